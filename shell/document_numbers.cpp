#include "shell/document_numbers.h"
#include "platform/db/query.h"
#include "platform/os/debug_log.h"

namespace shell {

void ClearEmptyDan(const QString& connStr, const QString& operatorName, const QString& table,
                   const QString& markerColumn) {
    if (connStr.isEmpty()) return;
    try {
        db::Query q(connStr);
        q.setSql(QStringLiteral("delete from %1 where %2 is null and 操作员=:op")
                     .arg(table, markerColumn));
        q.bind(QStringLiteral("op"), operatorName);
        q.exec();
    } catch (const db::DbError& e) {
        os::debugLog(QStringLiteral("reservations of %1 not released: %2").arg(table, e.message()));
    }
}

}  // namespace shell
