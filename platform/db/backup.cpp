#include "platform/db/backup.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include <QFile>
#include <filesystem>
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

// A copy is put in place only when the engine finds it whole.
void checkCopy(const QString& path) {
    sqlite3* copy = nullptr;
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &copy, SQLITE_OPEN_READONLY, nullptr);
    QString verdict = QString::fromUtf8(sqlite3_errmsg(copy));
    sqlite3_stmt* check = nullptr;
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(copy, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(check);
        verdict = rc == SQLITE_ROW
                      ? QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)))
                      : QString::fromUtf8(sqlite3_errmsg(copy));
    }
    sqlite3_finalize(check);
    sqlite3_close_v2(copy);
    if (verdict != QLatin1String("ok")) throw DbError(verdict + u'\n' + path);
}

}  // namespace

void backupDatabase(const QString& connStr, const QString& destPath) {
    const auto source = Connection::shared(connStr);
    const QString partial = destPath + QStringLiteral(".part");
    removeCopy(partial);
    try {
        copyInto(source->handle(), partial);
        checkCopy(partial);
    } catch (...) {
        removeCopy(partial);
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
        removeCopy(partial);
        throw DbError(QString::fromStdString(error.message()) + u'\n' + destPath);
    }
}

}  // namespace db
