#include "tools/restore/restore_server.h"
#include "platform/db/backup.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/schema_objects.h"
#include "platform/db/server_admin.h"
#include "platform/db/server_dump.h"
#include "platform/db/transaction.h"
#include "platform/os/debug_log.h"
#include "shell/login_logic.h"
#include "shell/programs.h"
#include <chrono>

namespace restore {

namespace {

const QString kSettingsTable = QStringLiteral("缺省值设定表");

QString inUseMessage(int others) {
    return QStringLiteral("数据库正在使用中：还有%1个程序连接着服务器上的数据库，"
                          "请先关闭各台电脑上的软件再恢复，操作失败！")
        .arg(others);
}

// A program asked to close leaves the server a moment after its window.
constexpr std::chrono::seconds kLeaving{3};

// A dump of a shop database: the client reads it whole, and it holds the
// tables the start reads.
bool isShopDump(const QString& file) {
    try {
        for (const QString& entry : db::dumpContents(file))
            if (db::isDumpedTable(entry, kSettingsTable)) return true;
    } catch (const db::DbError& e) {
        os::debugLog(QStringLiteral("not a dump: %1: %2").arg(file, e.message()));
    }
    return false;
}

}  // namespace

Outcome restoreOnServer(const QString& connStr, const QString& backupFile, const Operator& who,
                        const std::function<void()>& safetyCopyKept, const tools::Progress& progress) {
    db::Connection::closeAll();
    // The operator answers to the database in use; only where it holds no
    // shop (a new or emptied one), to the restored one, before it counts.
    bool liveUsable = false;
    try {
        liveUsable = !db::tableColumns(connStr, kSettingsTable).isEmpty();
    } catch (const db::DbError& e) {
        return {false, e.forPerson(failedMessage())};
    }
    if (liveUsable)
        if (const QString refusal = operatorRefusal(connStr, who); !refusal.isEmpty()) return {false, refusal};
    if (!shell::closeDatabasePrograms())
        return {false, shell::databaseInUseMessage()};
    progress(QStringLiteral("正在检查所选的数据库文件……"));
    if (!isShopDump(backupFile)) return {false, notUsableMessage()};
    try {
        if (const int others = db::otherConnections(connStr, kLeaving); others > 0) return {false, inUseMessage(others)};
        progress(QStringLiteral("正在恢复数据库，请稍候……"));
        // The writers' turn, held until the end: a program that connects
        // meanwhile saves nothing that neither database would hold.
        db::Transaction restoring(connStr);
        if (!isSafetyCopy(backupFile)) {
            try {
                db::backupDatabase(connStr, safetyCopyPath());
            } catch (const db::DbError& e) {
                os::debugLog(QStringLiteral("safety copy not made: ") + e.message());
                return {false, safetyCopyFailedMessage() + QStringLiteral("文件不能写入。")};
            }
            if (safetyCopyKept) safetyCopyKept();
        }
        // Nothing may have connected while the person read the message (the
        // safety copy's own connection leaves a moment after it is made).
        if (const int others = db::otherConnections(connStr, kLeaving); others > 0) return {false, inUseMessage(others)};
        progress(QStringLiteral("正在替换数据库……"));
        db::loadDump(connStr, backupFile, [&progress] { progress({}); });
        if (!liveUsable)
            if (const QString refusal = operatorRefusal(connStr, who); !refusal.isEmpty()) return {false, refusal};
        restoring.commit();
    } catch (const db::DbError& e) {
        os::debugLog(QStringLiteral("database not restored from %1: %2").arg(backupFile, e.message()));
        return {false, e.forPerson(failedMessage())};
    }
    // The programs' next connection finds the restored tables afresh.
    db::Connection::closeAll();
    return {true, doneMessage()};
}

}  // namespace restore
