#pragma once
#include <QString>
#include <QStringList>

namespace files {

// The files of `folder` (ending in '/' or '\\') whose extension, with its dot,
// is `ext` regardless of letter case (".fr3"), or every file for "*.*".
// Subfolders are skipped, not searched; hidden files are files. The result
// holds folder + file name in the order the file system lists them; a
// missing folder gives an empty list.
QStringList GetAllFile(const QString& folder, const QString& ext);

// The size of a file in bytes; -1 when there is no such file.
qint64 GetFileSize(const QString& path);

}  // namespace files
