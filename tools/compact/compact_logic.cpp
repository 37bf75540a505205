#include "tools/compact/compact_logic.h"
#include "platform/db/database_file.h"
#include "platform/db/error.h"
#include "platform/os/debug_log.h"
#include "platform/os/program_folder.h"
#include "shell/login_logic.h"
#include "shell/programs.h"
#include <QFileInfo>

namespace compact {

namespace {

const QString kFailed = QStringLiteral("出错了，无法压缩！");

// What the engine finds wrong in a database that could not be compacted.
QStringList damageOf(const QString& path) {
    try {
        return db::integrityProblems(path, false);
    } catch (const db::DbError& e) {
        return {e.message()};
    }
}

}  // namespace

Outcome compactDatabase() {
    const QString live = os::programPath(QStringLiteral("data/data.mdb"));
    const QString copy = os::programPath(QStringLiteral("data/temp.mdb"));
    if (!QFileInfo::exists(live)) return {false, shell::missingDatabaseMessage(), {}};
    if (shell::databaseProgramsRunning()) {
        os::debugLog(QStringLiteral("not compacted: the database is in use"));
        return {false, kFailed, {}};
    }
    if (const QString refusal = shell::databaseRefusal(live, QStringLiteral("data.mdb")); !refusal.isEmpty())
        return {false, refusal, {}};
    // A copy left by an earlier run is not ours to remove.
    if (QFileInfo::exists(copy)) {
        os::debugLog(QStringLiteral("not compacted: %1 exists").arg(copy));
        return {false, kFailed, {}};
    }
    try {
        db::compactInto(live, copy);
        if (const QStringList problems = db::flushAndCheck(copy); !problems.isEmpty()) {
            db::removeDatabaseFile(copy);
            return {false, kFailed, problems};
        }
    } catch (const db::DbError& e) {
        os::debugLog(QStringLiteral("not compacted: ") + e.message());
        db::removeDatabaseFile(copy);
        return {false, kFailed, damageOf(live)};
    }
    try {
        db::replaceDatabaseFile(copy, live);
    } catch (const db::DbError& e) {
        os::debugLog(QStringLiteral("compacted copy not put in place: ") + e.message());
        db::removeDatabaseFile(copy);
        return {false, kFailed, {}};
    }
    return {true, QStringLiteral("操作完成!"), {}};
}

}  // namespace compact
