/*
 * Finds the shop databases on a server and words the refusal for one that cannot be switched to,
 * both judging by the settings table alone.
 */
#include "shell/server_account_sets.h"
#include "platform/db/error.h"
#include "platform/db/schema_objects.h"
#include "platform/db/server_admin.h"
#include "platform/os/debug_log.h"
#include "shell/server_settings.h"

namespace shell {

namespace {

// The table every program reads first: a database holding it is a shop's.
const QString kSettingsTable = QStringLiteral("缺省值设定表");

}  // namespace

QStringList serverAccountSets(const QString& connStr) { return db::serverDatabasesHolding(connStr, kSettingsTable); }

QString serverAccountSetRefusal(const QString& name) {
    try {
        // No columns means the table is absent: the database opened but falls through to the last
        // message.
        if (!db::tableColumns(serverConnectionString(name), kSettingsTable).isEmpty()) return {};
    } catch (const db::DbError& e) {
        // The caller gets a text, not the exception, so the raw error is logged here.
        os::debugLog(QStringLiteral("account set %1 not opened: %2").arg(name, e.message()));
        return e.forPerson(QStringLiteral("无法打开服务器上的数据库 %1。").arg(name));
    }
    return QStringLiteral("服务器上的数据库 %1 不是本软件的数据库，不能打开。").arg(name);
}

}  // namespace shell
