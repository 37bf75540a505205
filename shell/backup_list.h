#pragma once
#include <QDateTime>
#include <QString>
#include <vector>

// What the backup page lists and which copies it may delete.
namespace shell {

struct BackupFile {
    QString name;      // file name with its extension
    qint64 sizeKb = 0;  // whole KB
    QDateTime written;
};

// The .mdb files of `folder` (any case of the extension, no subfolders), in
// the order the folder lists them. An empty folder text lists nothing.
std::vector<BackupFile> listBackups(const QString& folder);

// Why `fileName` of `folder` must stay, or empty when it may be deleted: the
// delivered database's name "data" and the file that `connStr` opens (an
// account set included) are never deleted from the list.
QString deleteRefusal(const QString& folder, const QString& fileName, const QString& connStr);

// A daily copy (named exactly by its date, yyyy-MM-dd.mdb) more than 31 days
// older than `now`. Copies with any other name are never pruned.
bool isPrunable(const QString& fileName, const QDateTime& now);

}  // namespace shell
