#include "tools/compact/compact_logic.h"
#include "platform/db/database_file.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/server_admin.h"
#include "platform/os/debug_log.h"
#include "platform/os/program_folder.h"
#include "shell/login_logic.h"
#include "shell/programs.h"
#include <QDir>
#include <QFileInfo>
#include <optional>

namespace compact {

namespace {

const QString kFailed = QStringLiteral("出错了，无法压缩！");

// Refused because another program has the database: said as the restore
// says it, so the person knows what to close.
QString inUseMessage() { return kFailed + u'\n' + shell::databaseInUseMessage(); }

// What the engine finds wrong in a database that could not be compacted,
// read while it is still held: a connection of its own would leave its
// journal files beside the file.
QStringList damageOf(const db::HeldDatabase& held) {
    try {
        return held.integrityProblems();
    } catch (const db::DbError& e) {
        os::debugLog(QStringLiteral("not checked: ") + e.message());
        return {QStringLiteral("数据库文件无法打开，文件已损坏或不是数据库文件。")};
    }
}

}  // namespace

Outcome compactOnServer(const QString& connStr, bool reindex, const tools::Progress& progress) {
    if (shell::databaseProgramsRunning()) {
        os::debugLog(QStringLiteral("not compacted: the database is in use"));
        return {false, inUseMessage(), {}};
    }
    progress(QStringLiteral("正在整理数据库，请稍候……"));
    try {
        // The back office that started this tool has only just closed.
        if (const int others = db::otherConnections(connStr, std::chrono::seconds(3)); others > 0) {
            os::debugLog(QStringLiteral("not compacted: %1 other connections").arg(others));
            return {false, kFailed + QStringLiteral("\n还有%1个程序连接着服务器上的数据库，请先关闭各台电脑上的软件。").arg(others), {}};
        }
        // The upkeep works on a connection of its own.
        db::Connection::closeAll();
        db::maintainServerDatabase(connStr, reindex, [&progress] { progress({}); });
    } catch (const db::DbError& e) {
        os::debugLog(QStringLiteral("not compacted: ") + e.message());
        return {false, e.forPerson(kFailed), {}};
    }
    return {true, QStringLiteral("操作完成!"), {}};
}

Outcome compactDatabase(const tools::Progress& progress) {
    const QString live = os::programPath(QStringLiteral("data/data.mdb"));
    const QString copy = os::programPath(QStringLiteral("data/temp.mdb"));
    if (!QFileInfo::exists(live)) return {false, shell::missingDatabaseMessage(), {}};
    if (shell::databaseProgramsRunning()) {
        os::debugLog(QStringLiteral("not compacted: the database is in use"));
        return {false, inUseMessage(), {}};
    }
    if (const QString refusal = shell::databaseRefusal(live, QStringLiteral("data.mdb")); !refusal.isEmpty())
        return {false, refusal, {}};
    progress(QStringLiteral("正在压缩数据库，请稍候……"));
    std::optional<db::HeldDatabase> held;
    try {
        held.emplace(live);
    } catch (const db::DbError& e) {
        // Another program has the database open: what it saves meanwhile
        // would be in neither file.
        os::debugLog(QStringLiteral("not compacted: the database is in use: ") + e.message());
        return {false, inUseMessage(), {}};
    }
    // A copy left by a compaction that was stopped midway is ours, and no
    // other compaction can be running while the database is held.
    db::removeDatabaseFile(copy);
    if (QFileInfo::exists(copy)) {
        os::debugLog(QStringLiteral("not compacted: %1 cannot be removed").arg(copy));
        return {false, kFailed + QStringLiteral("\n请先删除文件 %1 再压缩。").arg(QDir::toNativeSeparators(copy)), {}};
    }
    try {
        held->compactInto(copy, [&progress] { progress({}); });
        progress(QStringLiteral("正在检查压缩后的数据库……"));
        if (const QStringList problems = db::flushAndCheck(copy); !problems.isEmpty()) {
            db::removeDatabaseFile(copy);
            return {false, kFailed, problems};
        }
    } catch (const db::DbError& e) {
        os::debugLog(QStringLiteral("not compacted: ") + e.message());
        db::removeDatabaseFile(copy);
        return {false, kFailed, damageOf(*held)};
    }
    progress(QStringLiteral("正在替换数据库文件……"));
    try {
        held->replaceWith(copy);
    } catch (const db::DbError& e) {
        os::debugLog(QStringLiteral("compacted copy not put in place: ") + e.message());
        db::removeDatabaseFile(copy);
        return {false, kFailed, {}};
    }
    return {true, QStringLiteral("操作完成!"), {}};
}

}  // namespace compact
