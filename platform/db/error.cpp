/*
 * Turns the engine's last failure on a connection into a DbError whose kind tells callers what
 * went wrong. The cases are tried in order, damage first, and the first match returns. A
 * recognised failure carries a fixed text for the operator, while the engine's words and the
 * context go to the debug log.
 */
#include "platform/db/error.h"
#include "platform/db/damage.h"
#include "platform/os/debug_log.h"
#include <cerrno>
#include <sqlite3.h>

namespace db {

QString busyMessage() {
    return QStringLiteral("数据库正被其他程序占用，等待超时，本次操作没有完成。请稍后再试。");
}

QString damagedMessage(bool server) {
    return (server ? QStringLiteral("数据库服务器上的数据已损坏") : QStringLiteral("数据库文件已损坏")) +
           QStringLiteral("，本次操作没有完成，程序不再向它写入任何内容。请关闭本软件的各个程序，"
                          "使用[Dalvren]程序用备份恢复数据库。");
}

QString networkFileSystemMessage() {
    return QStringLiteral("数据库文件在网络共享文件夹中，不能打开。");
}

namespace {

QString readOnlyMessage() {
    return QStringLiteral("数据库文件不能写入（只读或没有写入权限），本次操作没有完成。");
}

QString diskFullMessage() {
    return QStringLiteral("数据库文件所在的磁盘已满，本次操作没有完成。请腾出磁盘空间后再操作。");
}

}  // namespace

DbError engineError(sqlite3* db, const QString& context) {
    // The low byte is the primary code: SQLITE_IOERR_WRITE, 778, becomes 10, SQLITE_IOERR.
    const int code = sqlite3_extended_errcode(db) & 0xff;
    QString text = QString::fromUtf8(sqlite3_errmsg(db));
    if (!context.isEmpty()) text += u'\n' + context;
    // A write refused on a connection that met damage is said as the damage.
    if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB || (code == SQLITE_READONLY && damageMet(db))) {
        os::debugLog(text);
        noteDamage(db);
        return DbError(damagedMessage(false), DbError::Kind::Damaged);
    }
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED) {
        os::debugLog(text);
        return DbError(busyMessage(), DbError::Kind::Busy);
    }
    // Only a refusal on a connection with no damage met gets here.
    if (code == SQLITE_READONLY) {
        os::debugLog(text);
        return DbError(readOnlyMessage(), DbError::Kind::ReadOnly);
    }
    // A write the kernel refused for want of room may come as an I/O error.
    if (code == SQLITE_FULL || (code == SQLITE_IOERR && sqlite3_system_errno(db) == ENOSPC)) {
        os::debugLog(text);
        return DbError(diskFullMessage(), DbError::Kind::DiskFull);
    }
    // The kind stays Other, so forPerson leaves this raw text out of what it returns.
    return DbError(text);
}

}  // namespace db
