#include "platform/db/database_file.h"
#include "platform/db/error.h"
#include "platform/db/network_file_system.h"
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <thread>
#include <vector>
#include <sys/stat.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace db {

namespace {

// One raw connection of the engine, without the program's functions: these
// files are only read, copied and checked.
class RawFile {
public:
    RawFile(const QString& path, int flags) {
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, flags, nullptr) != SQLITE_OK) {
            const QString message = QString::fromUtf8(sqlite3_errmsg(db_));
            sqlite3_close_v2(db_);
            throw DbError(message + u'\n' + path);
        }
        sqlite3_busy_timeout(db_, 2000);
    }
    ~RawFile() { sqlite3_close_v2(db_); }
    RawFile(const RawFile&) = delete;
    RawFile& operator=(const RawFile&) = delete;
    sqlite3* handle() const { return db_; }
    void exec(const char* sql, const QString& context) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) throw engineError(db_, context);
    }

private:
    sqlite3* db_ = nullptr;
};

void syncFile(const QString& path, int flags) {
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0) throw DbError(QStringLiteral("Could not open the file.\n") + path);
    const int rc = ::fsync(fd);
    ::close(fd);
    if (rc != 0) throw DbError(QStringLiteral("Could not write the file to disk.\n") + path);
}

// A new file is on disk only once its folder's entry is too.
void syncFolderOf(const QString& path) { syncFile(QFileInfo(path).absolutePath(), O_RDONLY | O_DIRECTORY); }

// Runs `make` to write the new file `dest`; on any failure nothing of it stays.
template <class F>
void writeNew(const QString& dest, F make) {
    if (QFileInfo::exists(dest)) throw DbError(QStringLiteral("The file exists already.\n") + dest);
    try {
        make();
    } catch (...) {
        removeDatabaseFile(dest);
        throw;
    }
}

}  // namespace

namespace {

// What the engine's check finds wrong in the database `db` has open.
QStringList problemsOf(sqlite3* db, const QString& path, bool quick, int limit) {
    const QByteArray sql = (quick ? "PRAGMA quick_check(" : "PRAGMA integrity_check(") +
                           QByteArray::number(limit) + ')';
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK) throw engineError(db, path);
    QStringList problems;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        problems << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) throw engineError(db, path);
    if (problems == QStringList{QStringLiteral("ok")}) return {};
    return problems;
}

}  // namespace

QStringList integrityProblems(const QString& path, bool quick, int limit) {
    if (!QFileInfo(path).isFile()) throw DbError(QStringLiteral("No such file.\n") + path);
    RawFile file(path, SQLITE_OPEN_READONLY);
    return problemsOf(file.handle(), path, quick, limit);
}

bool writableAsDatabase(const QString& path) {
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0 &&
           ::access(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), W_OK | X_OK) == 0;
}

namespace {

// The bytes of a file whose every change is in it, copied by the kernel.
void copyBytes(const QString& source, const QString& dest) {
    const int from = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
    const int to = ::open(QFile::encodeName(dest).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    bool copied = from >= 0 && to >= 0;
    while (copied) {
        const ssize_t n = ::copy_file_range(from, nullptr, to, nullptr, 1 << 30, 0);
        if (n == 0) break;
        copied = n > 0;
    }
    if (from >= 0) ::close(from);
    if (to >= 0) ::close(to);
    if (!copied) throw DbError(QStringLiteral("Could not copy the file.\n") + source);
}

// The bytes of one of the files the connection `from` has open (the
// database, or its write-ahead log), read through the engine's own
// descriptor of it. A descriptor of our own would not do: closing any
// descriptor of a file drops every lock this process holds on it, the
// engine's shared locks among them, and another program closing its last
// connection would then take itself for the file's last user and delete the
// write-ahead log this program's connections still write. A file that
// shrinks meanwhile reads as zeros past its end: what lay there is no part
// of the state being copied.
void copyOpenBytes(sqlite3_file* file, const QString& source, const QString& dest) {
    sqlite3_int64 size = 0;
    if (!file || !file->pMethods || file->pMethods->xFileSize(file, &size) != SQLITE_OK)
        throw DbError(QStringLiteral("Could not read the file.\n") + source);
    const int to = ::open(QFile::encodeName(dest).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    bool copied = to >= 0;
    std::vector<char> buffer(std::size_t(1) << 20);
    for (sqlite3_int64 offset = 0; copied && offset < size;) {
        const int n = int(std::min<sqlite3_int64>(sqlite3_int64(buffer.size()), size - offset));
        const int read = file->pMethods->xRead(file, buffer.data(), n, offset);
        copied = (read == SQLITE_OK || read == SQLITE_IOERR_SHORT_READ) &&
                 ::pwrite(to, buffer.data(), std::size_t(n), offset) == n;
        offset += n;
    }
    if (to >= 0) ::close(to);
    if (!copied) throw DbError(QStringLiteral("Could not copy the file.\n") + source);
}

sqlite3_file* openFile(sqlite3* db, int which) {
    sqlite3_file* file = nullptr;
    return sqlite3_file_control(db, "main", which, &file) == SQLITE_OK ? file : nullptr;
}

// Every page of `from` copied into the new file `dest` in one step of the
// engine's online backup, which reads one committed state.
void onlineBackup(sqlite3* from, const QString& source, const QString& dest) {
    RawFile to(dest, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    to.exec("PRAGMA synchronous=OFF", dest);  // flushAndCheck writes it to disk once
    sqlite3_backup* backup = sqlite3_backup_init(to.handle(), "main", from, "main");
    if (!backup) throw engineError(to.handle(), dest);
    const int step = sqlite3_backup_step(backup, -1);
    const int finish = sqlite3_backup_finish(backup);
    if (step != SQLITE_DONE || finish != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errstr(step != SQLITE_DONE ? step : finish)) + u'\n' + source);
}

}  // namespace

void copyInto(const QString& source, const QString& dest) {
    // Without a write-ahead log beside it the file holds every change.
    if (!QFileInfo::exists(source + QStringLiteral("-wal"))) {
        writeNew(dest, [&] { copyBytes(source, dest); });
        return;
    }
    writeNew(dest, [&] { onlineBackup(RawFile(source, SQLITE_OPEN_READWRITE).handle(), source, dest); });
}

void copyInUse(const QString& source, const QString& dest) {
    writeNew(dest, [&] {
        {
            RawFile from(source, SQLITE_OPEN_READWRITE);
            // The copy writes nothing into the file it copies, not even a
            // checkpoint of its log at the close: the file may be damaged
            // where no one has read yet, and only the check of the copy tells.
            sqlite3_db_config(from.handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            from.exec("PRAGMA query_only=1", source);
            from.exec("BEGIN", source);
            try {
                from.exec("SELECT count(*) FROM sqlite_master", source);
                // While the read lasts, a checkpoint writes into the file
                // only pages the log holds for the state read, and the log
                // only grows past that state: the file's bytes with the log's
                // read after them hold the state read, or a later one.
                copyOpenBytes(openFile(from.handle(), SQLITE_FCNTL_FILE_POINTER), source, dest);
                sqlite3_file* log = openFile(from.handle(), SQLITE_FCNTL_JOURNAL_POINTER);
                sqlite3_int64 logSize = 0;
                if (log && log->pMethods && log->pMethods->xFileSize(log, &logSize) == SQLITE_OK && logSize > 0)
                    copyOpenBytes(log, source, dest + QStringLiteral("-wal"));
            } catch (...) {
                sqlite3_exec(from.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
                throw;
            }
            from.exec("ROLLBACK", source);
        }
        if (!QFileInfo::exists(dest + QStringLiteral("-wal"))) return;
        // The copied log is folded into the copy: the engine takes only its
        // whole committed frames, and the last connection's close removes it.
        RawFile copy(dest, SQLITE_OPEN_READWRITE);
        copy.exec("PRAGMA synchronous=OFF", dest);  // flushAndCheck writes it to disk once
        copy.exec("PRAGMA wal_checkpoint(TRUNCATE)", dest);
    });
}

QStringList flushAndCheck(const QString& path) {
    // The disk writes and the check's reads of memory overlap.
    std::exception_ptr notFlushed;
    std::thread flush([&] {
        try {
            syncFile(path, O_RDONLY);
        } catch (...) {
            notFlushed = std::current_exception();
        }
    });
    QStringList problems;
    try {
        problems = integrityProblems(path, true);
    } catch (...) {
        flush.join();
        throw;
    }
    flush.join();
    if (notFlushed) std::rethrow_exception(notFlushed);
    return problems;
}

HeldDatabase::HeldDatabase(const QString& path) : path_(path) {
    refuseNetworkFileSystem(path);
    if (!QFileInfo(path).isFile()) {
        unreadable_ = QStringLiteral("No such file.\n") + path;
        return;
    }
    // The engine takes an empty file for a new database, and its copy for
    // one made from it.
    if (QFileInfo(path).size() == 0) {
        unreadable_ = QString::fromUtf8(sqlite3_errstr(SQLITE_NOTADB)) + u'\n' + path;
        return;
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, kWaitMs);
        // Once the file is replaced, the journal files' names are the new
        // file's: closing must not write their log into the old file and
        // remove them, as a closing last connection does.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        // Exclusive before anything is read: a write-ahead log first read in
        // this mode keeps its index in this connection's memory, and the
        // lock on the file keeps every other connection from reading it.
        for (const char* sql : {"PRAGMA locking_mode=EXCLUSIVE", "BEGIN EXCLUSIVE", "COMMIT"})
            if ((rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr)) != SQLITE_OK) break;
    }
    if (rc == SQLITE_OK) {
        db_ = db;
        return;
    }
    const int code = sqlite3_extended_errcode(db) & 0xff;
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED) {
        const DbError busy = engineError(db, path);
        sqlite3_close_v2(db);
        throw busy;
    }
    unreadable_ = QString::fromUtf8(sqlite3_errmsg(db)) + u'\n' + path;
    // Closed as any last connection closes: the log it began is removed.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    sqlite3_close_v2(db);
}

HeldDatabase::~HeldDatabase() {
    // The file not replaced is closed as any last connection closes it: its
    // log written into it and removed.
    if (db_ && !replaced_) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    sqlite3_close_v2(db_);
}

namespace {

// Calls a caller's `whileWorking` from the engine's progress handler.
int whileWorkingCall(void* whileWorking) {
    (*static_cast<const std::function<void()>*>(whileWorking))();
    return 0;
}

// The engine's instructions between two calls of a long statement's progress handler.
constexpr int kInstructionsPerCall = 100000;

}  // namespace

void HeldDatabase::compactInto(const QString& dest, const std::function<void()>& whileWorking) const {
    if (!db_) throw DbError(unreadable_);
    if (whileWorking)
        sqlite3_progress_handler(db_, kInstructionsPerCall, whileWorkingCall,
                                 const_cast<std::function<void()>*>(&whileWorking));
    const auto stopCalling = qScopeGuard([this] { sqlite3_progress_handler(db_, 0, nullptr, nullptr); });
    writeNew(dest, [&] {
        if (sqlite3_exec(db_, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr) != SQLITE_OK)
            throw engineError(db_, path_);  // the copy's: flushAndCheck writes it to disk
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, "VACUUM INTO ?1", -1, &stmt, nullptr) != SQLITE_OK)
            throw engineError(db_, path_);
        const QByteArray target = QFile::encodeName(dest);
        sqlite3_bind_text(stmt, 1, target.constData(), int(target.size()), SQLITE_TRANSIENT);
        const int rc = sqlite3_step(stmt);
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) throw engineError(db_, path_);
    });
}

QStringList HeldDatabase::integrityProblems(int limit) const {
    if (!db_) throw DbError(unreadable_);
    return problemsOf(db_, path_, false, limit);
}

void HeldDatabase::copyInto(const QString& dest) const {
    writeNew(dest, [&] {
        if (db_)
            onlineBackup(db_, path_, dest);
        else
            copyBytes(path_, dest);
        syncFile(dest, O_RDONLY);
    });
}

// Writes what the write-ahead log holds into the file itself and removes
// the journal files beside it, which no other connection can be using.
// `leaveWal` also takes the file out of WAL mode, for the swap:
//
// another program's connection may have the file open without a lock (it
// has read nothing yet) and wait for it; once the file is replaced, its turn
// comes on the old file while the journal files it finds by name are the
// new file's. In WAL mode it would write its log under the live name, pages
// of the old file that the new one would take for its own; in rollback mode
// the engine refuses its save, as it writes no journal for a file that its
// name no longer names.
void HeldDatabase::foldLog(bool leaveWal) {
    if (db_) {
        // Fully synchronous again after a compaction's copy: the file may
        // stay the database.
        if (sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK)
            throw engineError(db_, path_);
        // Leaving WAL mode first writes the log into the file, then changes
        // one page, the header, which says the mode. Under a rollback
        // journal a program stopped between that journal's writes would
        // leave it hot beside the file, and no program that may only read
        // could open the file until one that writes rolled it back. Without
        // a journal the page goes into the file in one write: a stop at any
        // moment leaves the file whole, in the one mode or the other.
        sqlite3_stmt* stmt = nullptr;
        const char* sql = leaveWal ? "PRAGMA journal_mode=OFF" : "PRAGMA wal_checkpoint(TRUNCATE)";
        if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) throw engineError(db_, path_);
        const bool stepped = sqlite3_step(stmt) == SQLITE_ROW;
        // The mode the file is in now; the engine keeps WAL mode where it cannot leave it.
        const bool stillWal = leaveWal && stepped &&
                              qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "off") != 0;
        sqlite3_finalize(stmt);
        if (!stepped) throw engineError(db_, path_);
        if (stillWal) throw DbError(QStringLiteral("The file stays in WAL mode.\n") + path_);
    }
    // Of a file that is no database, they are of no use to anything.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) QFile::remove(path_ + QLatin1String(suffix));
}

bool HeldDatabase::keepUnderSecondName(const QString& keep, const QString& part) {
    foldLog(false);
    QFile::remove(part);
    if (::link(QFile::encodeName(path_).constData(), QFile::encodeName(part).constData()) != 0) return false;
    if (::rename(QFile::encodeName(part).constData(), QFile::encodeName(keep).constData()) != 0) {
        QFile::remove(part);
        return false;
    }
    // Where `keep` already was a name of the file (left by a run stopped
    // before its swap), the rename leaves both names as they were.
    QFile::remove(part);
    syncFolderOf(keep);
    return true;
}

bool HeldDatabase::isNamedBy(const QString& path) const {
    struct stat held, named;
    return ::stat(QFile::encodeName(path_).constData(), &held) == 0 &&
           ::stat(QFile::encodeName(path).constData(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

void HeldDatabase::replaceWith(const QString& replacement) {
    foldLog(true);
    if (::rename(QFile::encodeName(replacement).constData(), QFile::encodeName(path_).constData()) != 0)
        throw DbError(QStringLiteral("Could not replace the file.\n") + path_);
    replaced_ = true;
    syncFolderOf(path_);
}

void removeDatabaseFile(const QString& path) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) QFile::remove(path + QLatin1String(suffix));
}

}  // namespace db
