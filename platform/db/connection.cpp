#include "platform/db/connection.h"
#include "platform/db/damage.h"
#include "platform/db/database_file.h"
#include "platform/db/error.h"
#include "platform/db/every_wait.h"
#include "platform/db/engine_kind.h"
#include "platform/db/jet_functions.h"
#include "platform/db/network_file_system.h"
#include "platform/db/query_server_reader.h"
#include "platform/db/server_link.h"
#include "platform/db/server_sql.h"
#include "platform/db/short_sorts.h"
#include "platform/os/debug_log.h"
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>
#include <QRegularExpression>
#include <QRandomGenerator>
#include <functional>
#include <map>
#include <sqlite3.h>
#include <thread>
#include <utility>

namespace db {

namespace {

// Open files by canonical path, and the same by connection string so that a
// query does not touch the file system to find its connection.
struct Registry {
    std::map<QString, std::shared_ptr<Connection>> byPath;
    std::map<QString, std::shared_ptr<Connection>> byConnectionString;
};

// Each thread's own: a connection serves the one thread that opened it, so a
// read on a thread of its own (db::ReadOffThread) opens its own connections,
// which close when that thread ends.
Registry& registry() {
    thread_local Registry r;
    return r;
}

// Runs statements without results. The message of a failure quotes a single
// statement; a whole script would bury the engine's message.
void run(sqlite3* db, const QString& sql, bool quoteSql = true) {
    const int result = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    tellEveryWaitOver();
    if (result == SQLITE_OK) return;
    throw engineError(db, quoteSql ? sql : QString());
}

void removeDatabaseFiles(const QString& path) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

// The page cache of a connection, and of one sorting in short runs, in KiB.
constexpr int kPageCacheKiB = 65536;
constexpr int kShortSortRunKiB = 4096;

void setPageCache(sqlite3* db, int kib) {
    run(db, QStringLiteral("PRAGMA cache_size=-%1").arg(kib));
}

std::chrono::milliseconds& currentBusyLimit() {
    static std::chrono::milliseconds limit = Connection::kBusyLimit;
    return limit;
}

}  // namespace

// Called by the engine while another program holds the lock this one needs.
// Waiters poll with short random sleeps, and the longer one has waited the
// more often it polls: when the holder commits, an old waiter most likely
// takes the lock before a newcomer, so no program waits for ever behind
// luckier ones. Gives up (the statement then fails as busy) after the limit.
int waitTurn(void* connection, int attempt) {
    auto* conn = static_cast<Connection*>(connection);
    auto& since = conn->waitingSince_;
    const auto now = std::chrono::steady_clock::now();
    if (attempt == 0) since = now;
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(now - since);
    if (waited >= currentBusyLimit()) return 0;
    if (conn->waiting_) conn->waiting_(Wait::Turn);
    tellEveryWait(Wait::Turn);
    // From about 4 ms between tries down to about 0.5 ms after a second.
    const qint64 longest = std::max<qint64>(500, 4000 - waited.count() * 35 / 10);
    std::this_thread::sleep_for(std::chrono::microseconds(
        longest / 2 + QRandomGenerator::global()->bounded(longest / 2 + 1)));
    return 1;
}

// Called by the engine after each commit with the pages the journal holds.
int journalGrew(void* connection, sqlite3*, const char*, int pages) {
    auto* conn = static_cast<Connection*>(connection);
    if (pages >= Connection::kCheckpointLimit)
        conn->checkpoint();
    else if (pages >= Connection::kCheckpointPages)
        conn->checkpointWhenIdle();
    return SQLITE_OK;
}

void Connection::checkpoint() {
    checkpointPending_ = false;
    if (!db_ || damageMet(db_)) return;  // a damaged file is written no more
    // Passive: never waits for a lock, so it cannot make anyone wait either.
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

void Connection::checkpointWhenIdle() {
    const std::weak_ptr<Connection> self = weak_from_this();
    if (!QCoreApplication::instance() || self.expired()) {
        checkpoint();
        return;
    }
    if (checkpointPending_) return;
    checkpointPending_ = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [self] {
        if (const auto conn = self.lock(); conn && conn->checkpointPending_) conn->checkpoint();
    });
}

std::function<void()> Connection::setProgressCallback(std::function<void()> callback) {
    // About a millisecond of the engine's work between calls: often enough
    // to paint smoothly, rare enough to cost nothing measurable.
    constexpr int kStepsPerCall = 20000;
    std::function<void()> previous = std::exchange(progress_, std::move(callback));
    if (!db_) return previous;  // a server works apart from the program's window
    if (progress_)
        sqlite3_progress_handler(
            db_, kStepsPerCall,
            [](void* connection) {
                static_cast<Connection*>(connection)->progress_();
                return 0;  // never interrupts the statement
            },
            this);
    else
        sqlite3_progress_handler(db_, 0, nullptr, nullptr);
    return previous;
}

WaitCallback Connection::setWaitCallback(WaitCallback callback) {
    WaitCallback previous = std::exchange(waiting_, std::move(callback));
    if (server_) {
        server_->setWaitCallback(waiting_);
        reader_->setWaitCallback(waiting_);
    }
    return previous;
}

void Connection::setBusyLimit(std::chrono::milliseconds limit) {
    currentBusyLimit() = limit;
    for (const auto& [name, conn] : registry().byPath)
        if (conn->isServer()) {
            conn->server().setBusyLimit(limit);
            conn->reader().setBusyLimit(limit);
        }
}

std::chrono::milliseconds Connection::busyLimit() {
    return currentBusyLimit();
}

namespace {

// Whether the file a connection has open is no longer the one at its path.
bool fileMoved(sqlite3* db) {
    int moved = 0;
    return sqlite3_file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved != 0;
}

// Opens the file at `path` (after `prepare`, which sets the busy wait) and
// reads its catalogue, which is what shows that a file is no database.
// A maintenance tool that holds the file while it replaces it keeps others
// waiting on the old file, which the path no longer names once their turn
// comes; the journal files they would then use are the new file's. Such a
// connection is closed before it writes anything, without the checkpoint of
// a closing connection (which would write the new file's log into the old
// file and remove it), and the path is opened again. Throws DbError.
sqlite3* openCurrent(const QString& path, int flags, const std::function<void(sqlite3*)>& prepare) {
    for (int attempt = 0;; ++attempt) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr) != SQLITE_OK) {
            const DbError error = engineError(db, path);
            sqlite3_close_v2(db);
            throw error;
        }
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        prepare(db);
        const int rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        if (fileMoved(db)) {
            sqlite3_close_v2(db);
            if (attempt < 3) continue;
            throw DbError(QStringLiteral("The file was replaced again and again while it was opened.\n") + path);
        }
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        if (rc != SQLITE_OK) {
            const DbError error = engineError(db, QStringLiteral("SELECT count(*) FROM sqlite_master"));
            sqlite3_close_v2(db);
            throw error;
        }
        return db;
    }
}

}  // namespace

Connection::Connection(const QString& path, bool create) : path_(path) {
    refuseNetworkFileSystem(path);
    // An empty file would silently become a new database; a copy that
    // failed half-way must not.
    if (!create && QFileInfo(path).size() == 0) {
        os::debugLog(QString::fromUtf8(sqlite3_errstr(SQLITE_NOTADB)) + u'\n' + path);
        throw DbError(damagedMessage(false), DbError::Kind::Damaged);
    }
    // A connection serves the one thread that opened it, so the engine need
    // not lock around every call (reading a large result makes millions).
    const int flags =
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    // Wait for a writer in another program before anything else: even
    // reading the catalogue or switching the journal can meet its lock.
    db_ = openCurrent(path, flags, [this](sqlite3* db) { sqlite3_busy_handler(db, waitTurn, this); });
    followDamage(db_);
    try {
        run(db_, QStringLiteral("PRAGMA journal_mode=WAL"));
        run(db_, QStringLiteral("PRAGMA foreign_keys=off"));
        run(db_, QStringLiteral("PRAGMA recursive_triggers=ON"));  // rows REPLACE removes fire their delete triggers
        // Years of documents: a larger page cache and memory-mapped reads keep
        // counts and stock sums off the disk. Commits stay fully synchronous,
        // so a power cut never loses a saved sale.
        setPageCache(db_, kPageCacheKiB);
        run(db_, QStringLiteral("PRAGMA mmap_size=1073741824"));
        sqlite3_wal_hook(db_, journalGrew, this);  // in place of the engine's own checkpoints
        registerJetFunctions(db_);
    } catch (...) {
        forgetDamage(db_);
        sqlite3_close_v2(db_);
        throw;
    }
}

Connection::Connection(const QByteArray& parameters, const QString& name)
    : server_(std::make_unique<ServerLink>(parameters)),
      reader_(std::make_unique<ServerReader>(parameters)),
      path_(name) {
    server_->setBusyLimit(busyLimit());
}

Connection::~Connection() {
    if (!db_) return;
    forgetDamage(db_);
    sqlite3_close_v2(db_);
}

bool Connection::inTransaction() const {
    return server_ ? server_->inTransaction() : !sqlite3_get_autocommit(db_);
}

QString Connection::dataSourceOf(const QString& connectionString) {
    static const QString key = QStringLiteral("Data Source=");
    const qsizetype at = connectionString.indexOf(key, 0, Qt::CaseInsensitive);
    if (at < 0) return connectionString;
    const qsizetype from = at + key.size();
    const qsizetype end = connectionString.indexOf(u';', from);
    return connectionString.mid(from, end < 0 ? -1 : end - from);
}

Connection::Probe Connection::probe(const QString& path) {
    if (!QFileInfo(path).isFile() || QFileInfo(path).size() == 0)
        throw DbError(QString::fromUtf8(sqlite3_errstr(SQLITE_CANTOPEN)) + u'\n' + path);
    refuseNetworkFileSystem(path);
    Probe probe;
    probe.readOnly = !writableAsDatabase(path);
    // A file the engine cannot write is read as an unchanging one: a reader
    // of a database in WAL mode would otherwise make its journal files
    // beside it wherever the folder lets it.
    const QString name = probe.readOnly
        ? QString::fromLatin1(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded()) +
              QStringLiteral("?immutable=1")
        : path;
    const int flags = probe.readOnly ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX
                                     : SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(
        openCurrent(name, flags, [](sqlite3* db) { sqlite3_busy_timeout(db, int(busyLimit().count())); }),
        sqlite3_close_v2);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db.get(), "SELECT name FROM sqlite_master WHERE type='table'", -1, &stmt,
                           nullptr) != SQLITE_OK)
        throw engineError(db.get(), path);
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> finalize(stmt, sqlite3_finalize);
    int step;
    while ((step = sqlite3_step(stmt)) == SQLITE_ROW)
        probe.tables << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    if (step != SQLITE_DONE) throw engineError(db.get(), path);
    probe.readOnly = probe.readOnly || sqlite3_db_readonly(db.get(), "main") == 1;
    return probe;
}

std::shared_ptr<Connection> Connection::shared(const QString& connectionString) {
    Registry& r = registry();
    if (auto it = r.byConnectionString.find(connectionString); it != r.byConnectionString.end())
        return it->second;
    if (db::isServer(connectionString)) {
        const QByteArray parameters = connectionString.mid(connectionString.indexOf(u':') + 1).toUtf8();
        // One connection per database, however its parameters are written.
        const QString key = ServerLink::canonical(parameters);
        auto& conn = r.byPath[key];
        if (!conn) {
            try {
                conn.reset(new Connection(parameters, key));
            } catch (...) {
                r.byPath.erase(key);
                throw;
            }
        }
        r.byConnectionString[connectionString] = conn;
        return conn;
    }
    const QString file = dataSourceOf(connectionString);
    const QString path = QFileInfo(file).canonicalFilePath();
    if (path.isEmpty()) throw DbError(QStringLiteral("Could not find file '%1'.").arg(file));
    auto& conn = r.byPath[path];
    if (!conn) {
        try {
            conn.reset(new Connection(path, false));
        } catch (...) {
            r.byPath.erase(path);
            throw;
        }
    }
    r.byConnectionString[connectionString] = conn;
    return conn;
}

ShortSortRuns::ShortSortRuns(const QString& connectionString)
    : connection_(Connection::shared(connectionString)) {
    setPageCache(connection_->handle(), kShortSortRunKiB);
}

ShortSortRuns::~ShortSortRuns() {
    try {
        setPageCache(connection_->handle(), kPageCacheKiB);
    } catch (const DbError& e) {
        os::debugLog(QStringLiteral("page cache not restored: ") + e.message());
    }
}

void Connection::closeAll() {
    Registry& r = registry();
    r.byConnectionString.clear();
    r.byPath.clear();
}

void Connection::createFromScript(const QString& path, const QString& sqlScript) {
    if (QFileInfo::exists(path))
        throw DbError(QStringLiteral("File already exists.\n%1").arg(path));
    try {
        Connection conn(path, true);
        run(conn.db_, QStringLiteral("BEGIN IMMEDIATE"));
        conn.execScript(sqlScript);
        run(conn.db_, QStringLiteral("COMMIT"));
    } catch (...) {
        removeDatabaseFiles(path);
        throw;
    }
}

std::vector<Connection::SchemaObject> Connection::schemaOfScript(const QString& sqlScript) {
    Connection conn(QStringLiteral(":memory:"), true);
    conn.execScript(sqlScript);
    sqlite3_stmt* stmt = nullptr;
    const char* sql =
        "SELECT type, name, tbl_name, sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY rowid";
    if (sqlite3_prepare_v2(conn.db_, sql, -1, &stmt, nullptr) != SQLITE_OK)
        throw engineError(conn.db_, QString());
    const auto text = [stmt](int column) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)));
    };
    std::vector<SchemaObject> objects;
    while (sqlite3_step(stmt) == SQLITE_ROW) objects.push_back({text(0), text(1), text(2), text(3)});
    sqlite3_finalize(stmt);
    return objects;
}

std::vector<QStringList> Connection::rowsAfterScript(const QString& sqlScript, const QString& query) {
    return rowsAfterScript(sqlScript, QStringList{query}).front();
}

std::vector<std::vector<QStringList>> Connection::rowsAfterScript(const QString& sqlScript,
                                                                  const QStringList& queries) {
    Connection conn(QStringLiteral(":memory:"), true);
    conn.execScript(sqlScript);
    std::vector<std::vector<QStringList>> results;
    for (const QString& query : queries) {
        sqlite3_stmt* stmt = nullptr;
        const QByteArray sql = query.toUtf8();
        if (sqlite3_prepare_v2(conn.db_, sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK)
            throw engineError(conn.db_, query);
        std::vector<QStringList> rows;
        int step;
        while ((step = sqlite3_step(stmt)) == SQLITE_ROW) {
            QStringList row;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
                row << (text ? QString::fromUtf8(text) : QString());
            }
            rows.push_back(row);
        }
        sqlite3_finalize(stmt);
        if (step != SQLITE_DONE) throw engineError(conn.db_, query);
        results.push_back(std::move(rows));
    }
    return results;
}

void Connection::execScript(const QString& sql) {
    if (!server_) {
        try {
            run(db_, sql, false);
        } catch (...) {
            statementFailed();
            throw;
        }
        return;
    }
    runServerScript(serverScript(sql), sql);
}

void Connection::execServerScript(const QString& sql) {
    if (!server_) throw DbError(QStringLiteral("A script of the server's SQL for a file.\n") + sql);
    runServerScript(sql.toUtf8(), sql);
}

void Connection::runServerScript(const QByteArray& text, const QString& sql) {
    static const QRegularExpression control(
        QStringLiteral("^\\s*(begin|commit|end|rollback|savepoint|release)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    // The program's own open lists must not keep a change of layout waiting.
    if (changesLayout(text)) reader_->release();
    if (transactionDepth > 0 || server_->inTransaction() || control.match(sql).hasMatch()) {
        server_->runScript(text, sql);
        return;
    }
    // Outside a transaction a script writes in the writers' turn, whole or
    // not at all.
    server_->beginWriting();
    try {
        server_->runScript(text, sql);
        server_->commit();
    } catch (...) {
        server_->rollback();
        throw;
    }
}

}  // namespace db
