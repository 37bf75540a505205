/*
 * Lists the database copies in a folder and judges by name, path and age which may be deleted;
 * nothing is deleted here.
 */
#include "shell/backup_list.h"
#include "shell/backup.h"
#include <QDir>
#include <QFileInfo>

namespace shell {

namespace {

constexpr int kPruneDays = 31;

}  // namespace

std::vector<BackupFile> listBackups(const QString& folder) {
    std::vector<BackupFile> files;
    // QDir takes an empty path as the current directory, whose files would otherwise be listed.
    if (folder.trimmed().isEmpty()) return files;
    const QDir dir(folder);
    const QFileInfoList infos = dir.entryInfoList({QStringLiteral("*.mdb")},
                                                  QDir::Files, QDir::Unsorted);
    for (const QFileInfo& info : infos)
        files.push_back({info.fileName(), info.size() / 1024, info.lastModified()});
    return files;
}

QString deleteRefusal(const QString& folder, const QString& fileName, const QString& connStr) {
    // Only the last extension is dropped: "Data.mdb" is refused in any folder, while
    // "data.old.mdb" passes this test.
    if (QFileInfo(fileName).completeBaseName().compare(QLatin1String("DATA"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("这个是软件本身在使用的默认数据库，不能删除。");
    if (isOpenDatabase(QDir(folder).filePath(fileName), connStr))
        return QStringLiteral("这个是软件正在使用的数据库，不能删除。");
    return QString();
}

bool isPrunable(const QString& fileName, const QDateTime& now) {
    const QFileInfo info(fileName);
    if (info.suffix().compare(QLatin1String("mdb"), Qt::CaseInsensitive) != 0) return false;
    const QDate date = QDate::fromString(info.completeBaseName(), QStringLiteral("yyyy-MM-dd"));
    // Age counts from midnight of the named day: a copy named for 1 March becomes prunable just
    // after 1 April begins, at exactly 00:00 not yet.
    return date.isValid() && QDateTime(date, QTime(0, 0)).addDays(kPruneDays) < now;
}

}  // namespace shell
