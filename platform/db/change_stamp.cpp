/*
 * Pairs two counters the engine keeps, without reading a table; the connection must be a file's,
 * since a server's handle is null.
 */
#include "platform/db/change_stamp.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include <sqlite3.h>

namespace db {

ChangeStamp changeStamp(const Connection& connection) {
    sqlite3* db = connection.handle();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA data_version", -1, &stmt, nullptr) != SQLITE_OK ||
        sqlite3_step(stmt) != SQLITE_ROW) {
        // Also reached when the prepare failed: finalizing null does nothing.
        sqlite3_finalize(stmt);
        throw engineError(db, QStringLiteral("PRAGMA data_version"));
    }
    const long long version = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    // This connection's own commits leave data_version unmoved, so the second number covers them.
    return {version, sqlite3_total_changes64(db)};
}

}  // namespace db
