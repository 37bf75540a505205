#pragma once
#include <QString>

namespace shell {

// What a failed log write does: the back office never lets the log stop an
// action; the till tells its operator, for whom a missing row is a missing
// trace of the drawer or the sale.
enum class LogFailure { Swallow, Throw };

// Appends one row to the operation log 日志表: operator, action text as
// given (cut to the column's 255 characters), local time "yyyy-MM-dd HH:mm:ss". An empty or blank text writes
// nothing. By default never fails the caller: an error goes to the debug
// log; with LogFailure::Throw the db::DbError reaches the caller.
void AddLog(const QString& connStr, const QString& operatorName, const QString& action,
            LogFailure onFailure = LogFailure::Swallow);

}  // namespace shell
