/*
 * Decides whether a path lies on a file system reached over the network. The path is reduced to an
 * existing folder, statfs gives that folder's magic number, and for FUSE the mount table adds the
 * type's name. isNetworkFileSystem judges the pair, and refuseNetworkFileSystem turns a yes into a
 * DbError. A source set from outside replaces the kernel's answer in onNetworkFileSystem, and so
 * in the refusal, but not in a direct call of fileSystemTypeOf.
 */
#include "platform/db/network_file_system.h"
#include "platform/db/error.h"
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <linux/magic.h>
#include <sys/vfs.h>

namespace db {

namespace {

constexpr unsigned long kGfs2Magic = 0x01161970;  // not among the kernel's shared magic numbers

std::function<FileSystemType(const QString&)>& typeSource() {
    static std::function<FileSystemType(const QString&)> source;
    return source;
}

// The nearest folder of `path` that exists, canonical: a file not yet made
// lies on its folder's file system.
QString existingFolderOf(const QString& path) {
    QFileInfo info(QFileInfo(path).absolutePath());
    while (!info.exists() && !info.isRoot()) info = QFileInfo(info.absolutePath());
    // Links must be resolved, because mountTypeOf compares this folder with mount points as plain
    // text.
    return info.canonicalFilePath();
}

// A mount point as the mount table writes it: space, tab, newline and
// backslash as three octal digits after a backslash.
QString unescapedMountPoint(const QString& field) {
    static const QRegularExpression escape(QStringLiteral(R"(\\([0-7]{3}))"));
    QString out;
    qsizetype from = 0;
    for (auto it = escape.globalMatch(field); it.hasNext();) {
        const auto m = it.next();
        // The digits 040 are octal for 32, a space. The text between two escapes is copied as it
        // stands.
        out += field.mid(from, m.capturedStart() - from) + QChar(m.captured(1).toInt(nullptr, 8));
        from = m.capturedEnd();
    }
    return out + field.mid(from);
}

bool under(const QString& folder, const QString& mountPoint) {
    // The added slash keeps /mnt/data from counting as above /mnt/database. The root stands apart
    // because it already ends in a slash.
    return mountPoint == QLatin1String("/") || folder == mountPoint ||
           folder.startsWith(mountPoint + u'/');
}

// The type the mount table gives the mount that holds `folder`: the
// deepest mount point above it, the last mounted where several share one.
QString mountTypeOf(const QString& folder) {
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    // Without the table the type stays empty, which matches no name in the FUSE list, so the mount
    // counts as local.
    if (!table.open(QIODevice::ReadOnly)) return {};
    QString type;
    qsizetype deepest = -1;
    for (const QByteArray& line : table.readAll().split('\n')) {
        const QStringList fields = QString::fromUtf8(line).split(u' ');
        // A varying number of optional fields comes before the lone hyphen, so the type is found
        // as the field after it. The search starts at 6, past the fixed fields.
        const qsizetype separator = fields.indexOf(QStringLiteral("-"), 6);
        if (fields.size() < 5 || separator < 0 || separator + 1 >= fields.size()) continue;
        const QString mountPoint = unescapedMountPoint(fields[4]);
        // Equal lengths here mean the same mount point, and >= lets the later line win.
        if (under(folder, mountPoint) && mountPoint.size() >= deepest) {
            deepest = mountPoint.size();
            type = fields[separator + 1];
        }
    }
    return type;
}

}  // namespace

bool isNetworkFileSystem(const FileSystemType& type) {
    switch (type.magic) {
    case NFS_SUPER_MAGIC:
    case SMB_SUPER_MAGIC:
    case SMB2_SUPER_MAGIC:
    case CIFS_SUPER_MAGIC:
    case V9FS_MAGIC:
    case AFS_SUPER_MAGIC:
    case AFS_FS_MAGIC:
    case CODA_SUPER_MAGIC:
    case CEPH_SUPER_MAGIC:
    case NCP_SUPER_MAGIC:
    case OCFS2_SUPER_MAGIC:
    case kGfs2Magic:
        return true;
    case FUSE_SUPER_MAGIC: {
        static const QStringList networked = {
            QStringLiteral("fuse.sshfs"),     QStringLiteral("fuse.gvfsd-fuse"), QStringLiteral("fuse.smbnetfs"),
            QStringLiteral("fuse.curlftpfs"), QStringLiteral("fuse.rclone"),     QStringLiteral("fuse.s3fs"),
            QStringLiteral("fuse.glusterfs")};
        return networked.contains(type.mountType);
    }
    default:
        return false;
    }
}

FileSystemType fileSystemTypeOf(const QString& path) {
    const QString folder = existingFolderOf(path);
    struct statfs fs {};
    // On failure the magic number stays 0, which isNetworkFileSystem takes for local.
    if (folder.isEmpty() || ::statfs(QFile::encodeName(folder).constData(), &fs) != 0) return {};
    FileSystemType type{static_cast<unsigned long>(fs.f_type), {}};
    if (type.magic == FUSE_SUPER_MAGIC) type.mountType = mountTypeOf(folder);
    return type;
}

bool onNetworkFileSystem(const QString& path) {
    const auto& source = typeSource();
    return isNetworkFileSystem(source ? source(path) : fileSystemTypeOf(path));
}

void refuseNetworkFileSystem(const QString& path) {
    if (onNetworkFileSystem(path))
        throw DbError(networkFileSystemMessage() + u'\n' + path, DbError::Kind::NetworkFileSystem);
}

void setFileSystemTypeSource(std::function<FileSystemType(const QString& path)> source) {
    typeSource() = std::move(source);
}

}  // namespace db
