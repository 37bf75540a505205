#pragma once
#include <QString>
#include <QStringList>
#include <functional>

struct sqlite3;

// Work on whole database files, done while no program has them open: the
// checks, copies and swaps of the maintenance tools.
namespace db {

// What the engine's integrity check finds wrong in the database file at
// `path`, at most `limit` lines; empty when it is sound. `quick` runs the
// quick check (no index is compared with its table). Throws DbError when the
// file cannot be opened or is no database.
QStringList integrityProblems(const QString& path, bool quick, int limit = 10);

// Whether the engine can write the file at `path` as a database, and a
// rename can replace it: the file itself, and its folder, where the journal
// files are made. Asked of the kernel, which knows what the permission bits
// leave out (a read-only file system, an immutable file, an owner's rights).
bool writableAsDatabase(const QString& path);

// Copies the database file `source` (with what its write-ahead log holds)
// as the new file `dest`: byte for byte when no log is beside it, else page
// by page through the engine. Throws DbError; a failed copy leaves no file
// behind. The copy is not yet on disk: flushAndCheck.
void copyInto(const QString& source, const QString& dest);

// Copies the database file `source`, which other connections may be reading
// and writing meanwhile, as the new file `dest` holding one committed state
// of it: the file's bytes and then its write-ahead log's, under one read
// transaction, the copied log then written into the copy. Nothing is
// written into `source`, not even its own log: a damaged file is copied as
// it is, for the check of the copy to find. Throws DbError; a failed copy
// leaves no file behind. The copy is not yet on disk: flushAndCheck.
void copyInUse(const QString& source, const QString& dest);

// Writes the new database file `path` to disk while the engine's quick check
// reads it (from memory, where it was just written): what the check finds
// wrong, empty when the file is sound. Throws DbError when the file cannot be
// written to disk or opened as a database.
QStringList flushAndCheck(const QString& path);

// A database file taken for this program alone, from the check that no
// other connection has it open until it is replaced: the engine's exclusive
// lock (exclusive locking mode and a write transaction, set before the
// write-ahead log is first read, so the log's index is kept in this
// connection's memory and no other connection can read the file either),
// held until the object goes. A program that opens the file meanwhile waits
// its turn or fails as busy; once the file is replaced, the programs' own
// connections open the new one (db::Connection). While it is held, nothing
// else of this program may open the file: closing any other descriptor of
// it would drop the lock.
class HeldDatabase {
public:
    // How long the taking waits for another connection's brief read or write.
    static constexpr int kWaitMs = 1000;

    // Takes the database file `path`. Throws DbError, busy(), when another
    // connection, of this program or another, has the file open: a program
    // keeps it open, reading or not, for as long as it works on it. A file
    // that is missing, empty, or that the engine cannot read as a database,
    // is held without a lock: no program can be using it as one. A file in a
    // network folder is refused (DbError, Kind::NetworkFileSystem) untouched.
    explicit HeldDatabase(const QString& path);
    ~HeldDatabase();
    HeldDatabase(const HeldDatabase&) = delete;
    HeldDatabase& operator=(const HeldDatabase&) = delete;

    // Writes a compacted copy of the file (with what its write-ahead log
    // holds) as the new file `dest`, calling `whileWorking` now and then
    // meanwhile. Throws DbError (the engine's reason why the file could not
    // be read); a failed copy leaves no file behind. The copy is not yet on
    // disk: flushAndCheck.
    void compactInto(const QString& dest, const std::function<void()>& whileWorking = {}) const;

    // What the engine's integrity check finds wrong in the held file, at
    // most `limit` lines; empty when it is sound. Throws DbError when the
    // file is no database, or the check cannot read it.
    QStringList integrityProblems(int limit = 10) const;

    // Writes a copy of the file, as it is, as the new file `dest`, on disk:
    // of a database every committed page, of any other file its bytes.
    // Throws DbError; a failed copy leaves no file behind.
    void copyInto(const QString& dest) const;

    // Gives the file, its write-ahead log written into it first, the second
    // name `keep` (in place of an older `keep`), made as `part` first and
    // renamed, so that `keep` is always a whole file. Once the file is
    // replaced by replaceWith, `keep` is the old database whole, kept without
    // copying a byte. False when the file system cannot give the file a
    // second name there; nothing is changed then.
    bool keepUnderSecondName(const QString& keep, const QString& part);

    // Whether `path` names the held file, under this name or another.
    bool isNamedBy(const QString& path) const;

    // Puts the finished file `replacement` in place of the held file with
    // one rename, so a reader finds either the whole old file or the whole
    // new one. First the old file's write-ahead log is written into it, the
    // file is taken out of WAL mode (writing no journal of its own, so a
    // stop at any moment leaves no journal that only a writer could roll
    // back) and its journal files are removed: left behind, they would be
    // applied to the new file. Throws DbError when the rename fails; the
    // file is then the old database, whole. The lock is
    // kept on the old file until the object goes; a program that waited for
    // it then finds the old file in rollback mode, which the engine refuses
    // to write once its name is the new file's (this system's programs open
    // the new one, db::Connection), so no log of the old file is ever
    // written under the live name.
    void replaceWith(const QString& replacement);

    // The connection that holds the file, to read it through while it is
    // held (never to be closed: only it may have the file open); null for a
    // file that is no database the engine can read.
    sqlite3* handle() const { return db_; }

private:
    QString path_;
    sqlite3* db_ = nullptr;  // the connection holding the lock; none for a file that is no database
    QString unreadable_;     // why the engine could not read the file, then
    bool replaced_ = false;
    void foldLog(bool leaveWal);
};

// Removes a database file and its journal files.
void removeDatabaseFile(const QString& path);

}  // namespace db
