#pragma once
#include <QString>

namespace shell {

// Appends one row to the operation log 日志表: operator, action text as
// given (cut to the column's 255 characters), local time "yyyy-MM-dd HH:mm:ss". An empty or blank text writes
// nothing. Never fails the caller: an error goes to the debug log.
void AddLog(const QString& connStr, const QString& operatorName, const QString& action);

// The same row for a log that belongs to a change: written inside the
// change's transaction, and a failure (db::DbError) reaches the caller, so
// the change and its log row are kept or lost together.
void insertLogRow(const QString& connStr, const QString& operatorName, const QString& action);

}  // namespace shell
