#include "platform/db/backup.h"
#include "platform/db/connection.h"
#include "platform/db/damage.h"
#include "platform/db/database_file.h"
#include "platform/db/error.h"
#include "platform/db/engine_kind.h"
#include "platform/db/server_dump.h"
#include "platform/os/debug_log.h"
#include <QFile>
#include <QFileInfo>
#include <filesystem>

namespace db {

void backupDatabase(const QString& connStr, const QString& destPath) {
    if (isServer(connStr)) {
        const QString partial = destPath + QStringLiteral(".part");
        QFile::remove(partial);
        try {
            dumpServerDatabase(connStr, partial);
        } catch (...) {
            QFile::remove(partial);
            throw;
        }
        std::error_code error;
        std::filesystem::rename(partial.toStdU16String(), destPath.toStdU16String(), error);
        if (error) {
            QFile::remove(partial);
            throw DbError(QString::fromStdString(error.message()) + u'\n' + destPath);
        }
        return;
    }
    const QString source = QFileInfo(Connection::dataSourceOf(connStr)).canonicalFilePath();
    if (source.isEmpty())
        throw DbError(QStringLiteral("Could not find file '%1'.").arg(Connection::dataSourceOf(connStr)));
    const QString partial = destPath + QStringLiteral(".part");
    removeDatabaseFile(partial);
    try {
        // A copy is put in place only when the engine finds it whole. The
        // copy holds every page of the file as it is: what the copying or the
        // check finds is the file's damage, and the program writes to it no more.
        QStringList problems;
        try {
            copyInUse(source, partial);
            problems = flushAndCheck(partial);
        } catch (const DbError& e) {
            if (e.kind() != DbError::Kind::Damaged) throw;
            problems << e.message();
        }
        if (!problems.isEmpty()) {
            os::debugLog(problems.join(u'\n') + u'\n' + partial);
            noteDamage(Connection::shared(connStr)->handle());
            throw DbError(damagedMessage(false), DbError::Kind::Damaged);
        }
    } catch (...) {
        removeDatabaseFile(partial);
        throw;
    }
    // One rename replaces an older copy, so there is never a moment without one.
    std::error_code error;
    std::filesystem::rename(partial.toStdU16String(), destPath.toStdU16String(), error);
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        QFile::remove(partial + QLatin1String(suffix));
        if (!error) QFile::remove(destPath + QLatin1String(suffix));
    }
    if (error) {
        removeDatabaseFile(partial);
        throw DbError(QString::fromStdString(error.message()) + u'\n' + destPath);
    }
}

}  // namespace db
