/*
 * Lists a folder's files by extension and tells a file's size, asking the file system at each
 * call.
 */
#include "platform/files/folder.h"
#include <QDirIterator>
#include <QFileInfo>

namespace files {

namespace {

// The extension as the callers write it: from the last dot on, dot included.
QString extensionOf(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // "a.tar.gz" gives ".gz"; a name without a dot gives an empty text.
    return dot < 0 ? QString() : fileName.mid(dot);
}

}  // namespace

QStringList GetAllFile(const QString& folder, const QString& ext) {
    const QString wanted = ext.toUpper();
    const bool all = wanted == QStringLiteral("*.*");
    QStringList result;
    // Only this copy has its backslashes turned; the results keep `folder` as the caller wrote it.
    QDirIterator it(QString(folder).replace(u'\\', u'/'),
                    QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        const QString name = it.nextFileInfo().fileName();
        if (all || extensionOf(name).toUpper() == wanted) result << folder + name;
    }
    return result;
}

qint64 GetFileSize(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() ? info.size() : -1;
}

}  // namespace files
