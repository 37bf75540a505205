/*
 * Decides where a backup goes and whether its name is allowed, then has db::backupDatabase make
 * the copy. Bakdata checks the name, the folder and a clash with the open database in that order,
 * and stops at the first failure with the reason in `why`. Database errors end there too, as a
 * message instead of an exception.
 */
#include "shell/backup.h"
#include "platform/db/backup.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/os/debug_log.h"
#include "platform/os/program_folder.h"
#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace shell {

namespace {

// Comes to 512,000,000 bytes.
constexpr qint64 kLowSpaceBytes = 500LL * 1000 * 1024;  // 500000 KB
constexpr int kMaxNameLength = 100;

// Chinese characters count as letters and pass; slashes, backslashes and colons do not, which
// keeps a name inside its folder.
bool allowedNameChar(QChar c) {
    return c.isLetterOrNumber() || QStringLiteral(" -_.()（）").contains(c);
}

// canonicalFilePath() is empty for a missing file, so two different missing files would compare
// equal without the absolute path as fallback.
QString canonical(const QString& path) {
    const QFileInfo info(path);
    return info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
}

}  // namespace

QString backupFolder(const QString& backupPath) {
    const QString folder = backupPath.trimmed();
    if (folder.isEmpty()) return os::programPath(QStringLiteral("data/"));
    // A relative path is resolved against the program folder, not the current directory; an
    // absolute one stays as it is.
    return QDir(os::programFolder()).absoluteFilePath(folder);
}

QString backupNameRefusal(const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) return QStringLiteral("请输入备份名称。");
    if (trimmed.size() > kMaxNameLength)
        return QStringLiteral("备份名称不能超过%1个字。").arg(kMaxNameLength);
    if (trimmed.startsWith(u'.') || trimmed.contains(QStringLiteral("..")) ||
        !std::all_of(trimmed.begin(), trimmed.end(), allowedNameChar))
        return QStringLiteral("备份名称只能由文字、数字、空格和 - _ . ( ) 组成，且不能以 . 开头。");
    return QString();
}

QString backupPath(const QString& folder, const QString& name) {
    return QDir(folder).absoluteFilePath(name.trimmed() + QStringLiteral(".mdb"));
}

bool isOpenDatabase(const QString& path, const QString& connStr) {
    return canonical(path) == canonical(db::Connection::dataSourceOf(connStr));
}

bool lowDiskSpace(const QString& folder) {
    const QStorageInfo storage(folder);
    // An unknown disk or a negative size counts as not low, so no warning is raised on a guess.
    return storage.isValid() && storage.bytesAvailable() >= 0 &&
           storage.bytesAvailable() < kLowSpaceBytes;
}

BackupOutcome Bakdata(const QString& connStr, const QString& folder, const QString& name) {
    BackupOutcome outcome;
    // Measures the program's own disk, whatever `folder` is, and is set even when the backup is
    // then refused.
    outcome.lowDiskSpace = lowDiskSpace(os::programFolder());
    outcome.why = backupNameRefusal(name);
    if (!outcome.why.isEmpty()) return outcome;
    if (!QFileInfo(folder).isDir()) {
        outcome.why = QStringLiteral("备份文件夹不存在：%1").arg(QDir::toNativeSeparators(folder));
        return outcome;
    }
    outcome.path = backupPath(folder, name);
    // With the default folder a copy named "data" would land on the live file.
    if (isOpenDatabase(outcome.path, connStr)) {
        outcome.why = QStringLiteral("这个是软件正在使用的数据库，不能用作备份名称。");
        return outcome;
    }
    try {
        db::backupDatabase(connStr, outcome.path);
        outcome.ok = true;
    } catch (const db::DbError& e) {
        os::debugLog(QStringLiteral("backup to %1 failed: %2").arg(outcome.path, e.message()));
        const QString shown = QDir::toNativeSeparators(outcome.path);
        // Damage gets the error's own wording, since advice about folder rights or disk space
        // would mislead there.
        outcome.why = e.kind() == db::DbError::Kind::Damaged
                          ? e.forPerson(QStringLiteral("没有写成备份文件%1。").arg(shown))
                          : QStringLiteral("无法写入备份文件%1，请检查备份文件夹是否可写、磁盘空间是否足够。").arg(shown);
    }
    return outcome;
}

}  // namespace shell
