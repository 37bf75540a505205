#include "platform/db/backup.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include <QFile>
#include <sqlite3.h>

namespace db {

namespace {

void removeCopy(const QString& path) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

// The whole source copied into a new file at `path` in one backup step.
void copyInto(sqlite3* source, const QString& path) {
    sqlite3* dest = nullptr;
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &dest,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    QString message = QString::fromUtf8(sqlite3_errmsg(dest));
    if (rc == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(dest, "main", source, "main");
        if (!backup) {
            rc = sqlite3_errcode(dest);
            message = QString::fromUtf8(sqlite3_errmsg(dest));
        } else {
            // A busy source ends the step early without making finish fail.
            const int step = sqlite3_backup_step(backup, -1);
            const int finish = sqlite3_backup_finish(backup);
            rc = step == SQLITE_DONE ? finish : step;
            message = QString::fromUtf8(sqlite3_errstr(rc));
        }
    }
    sqlite3_close_v2(dest);
    if (rc != SQLITE_OK) throw DbError(message + u'\n' + path);
}

}  // namespace

void backupDatabase(const QString& connStr, const QString& destPath) {
    const auto source = Connection::shared(connStr);
    const QString partial = destPath + QStringLiteral(".part");
    removeCopy(partial);
    try {
        copyInto(source->handle(), partial);
    } catch (...) {
        removeCopy(partial);
        throw;
    }
    removeCopy(destPath);
    if (!QFile::rename(partial, destPath)) {
        removeCopy(partial);
        throw DbError(QStringLiteral("Could not replace the file.\n") + destPath);
    }
}

}  // namespace db
