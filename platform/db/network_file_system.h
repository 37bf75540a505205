#pragma once
#include <QString>
#include <functional>

// The engine's write-ahead log keeps its index in memory that the programs
// share through a file mapped beside the database, and its locks are the
// file system's: neither reaches from one computer to another through a
// shared folder, so two computers writing one file there corrupt it. A
// database file on a file system reached over the network is refused before
// the engine opens it, so nothing is written or made beside it.
namespace db {

// What the kernel says of the file system holding a folder: statfs's f_type,
// and for a file system in user space (whose f_type says only that) the
// mount's type as the mount table names it ("fuse.sshfs").
struct FileSystemType {
    unsigned long magic = 0;
    QString mountType;
};

// Whether a file system of that type lies on another computer: NFS, SMB and
// CIFS (SMB2 too), 9P, AFS (both kinds), Coda, Ceph, NCP, and the cluster
// file systems OCFS2 and GFS2; in user space sshfs, a desktop's network
// folders (gvfsd-fuse), smbnetfs, curlftpfs, rclone, s3fs and GlusterFS.
// Every other type counts as the computer's own disk (a user-space NTFS
// disk, for one, is local).
bool isNetworkFileSystem(const FileSystemType& type);

// The type of the file system that holds the file `path` (its folder, so
// the file need not exist yet). A type it cannot tell is no network type.
FileSystemType fileSystemTypeOf(const QString& path);

// Whether the database file `path` is on a network file system.
bool onNetworkFileSystem(const QString& path);

// Throws DbError (Kind::NetworkFileSystem) when the database file `path` is on
// a network file system; every opening of a database file asks this first.
void refuseNetworkFileSystem(const QString& path);

// Tests give the type a path's file system has, since they cannot mount a
// share; an empty function asks the kernel again.
void setFileSystemTypeSource(std::function<FileSystemType(const QString& path)> source);

}  // namespace db
