#pragma once
#include <QString>

namespace shell {

// What a failed log write does: a log row never stops an action, nor costs
// a save; the till tells its operator of a missing trace of the drawer,
// opened outside any save.
enum class LogFailure { Swallow, Throw };

// Appends one row to the operation log 日志表: operator, action text as
// given (cut to the column's 255 characters), local time "yyyy-MM-dd HH:mm:ss". An empty or blank text writes
// nothing. By default never fails the caller: an error goes to the debug
// log; with LogFailure::Throw the db::DbError reaches the caller.
void AddLog(const QString& connStr, const QString& operatorName, const QString& action,
            LogFailure onFailure = LogFailure::Swallow);

}  // namespace shell
