#pragma once
#include "platform/db/waiting.h"
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

struct sqlite3;

namespace db {

class ServerLink;
class ServerReader;

// One open database: a file, or a database on a server (a connection string
// "postgresql:" and libpq's connection parameters). Queries and transactions that name the same file
// share one Connection, so a transaction covers every statement of the
// operation whichever query runs it.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The file named by a connection string: the value of "Data Source=" when
    // present, else the whole text taken as a path.
    static QString dataSourceOf(const QString& connectionString);

    // The shared connection of the file a connection string names, opened on
    // first use (WAL, busy timeout, the Jet functions and collations). Each
    // thread has its own (db::ReadOffThread).
    // Throws DbError when the file is missing or is no database, and before
    // opening it when it is in a network folder (db/network_file_system.h).
    static std::shared_ptr<Connection> shared(const QString& connectionString);

    // What a file holds, read without changing a byte of it (the journal mode
    // stays as it is): the names of its tables, and whether the engine can
    // write it (the file, and its folder, where the journal files go); a file
    // it cannot write is read without anything made beside it. A caller
    // refuses a file that is not its own, or that cannot be written, before
    // the shared connection switches it to WAL. Throws DbError when the file
    // is missing or is no database, or is in a network folder.
    struct Probe {
        QStringList tables;
        bool readOnly = false;
    };
    static Probe probe(const QString& path);

    // Closes every shared connection of the calling thread (tests and a
    // switch of database file).
    static void closeAll();

    // Creates a new database file and runs a script of statements in it
    // (the delivered schema). Throws DbError; a half-made file is removed.
    static void createFromScript(const QString& path, const QString& sqlScript);

    // What a script of statements leaves in a new database's catalogue: the
    // statement of each table, index and trigger it creates, as the engine
    // keeps it, in the order they were created. The script runs in memory.
    struct SchemaObject {
        QString type, name, table, sql;
    };
    static std::vector<SchemaObject> schemaOfScript(const QString& sqlScript);
    // The rows `query` reads in a new in-memory database after a script ran
    // in it, each value as text (NULL: a null string), for reading a
    // script's layout through the engine's own catalogue functions.
    static std::vector<QStringList> rowsAfterScript(const QString& sqlScript, const QString& query);
    // The same for several queries, after one run of the script.
    static std::vector<std::vector<QStringList>> rowsAfterScript(const QString& sqlScript, const QStringList& queries);

    sqlite3* handle() const { return db_; }  // null on a server
    const QString& path() const { return path_; }
    bool isServer() const { return server_ != nullptr; }
    ServerLink& server() const { return *server_; }
    // The server's second link, for results read a screen at a time outside
    // a transaction (query_server_reader.h).
    ServerReader& reader() const { return *reader_; }
    // Whether a transaction is open on the connection (the engine ends one
    // by itself after some failures).
    bool inTransaction() const;

    // Runs a script of several statements without results.
    void execScript(const QString& sql);
    // Runs a script written in the server's own SQL (what the upgrade adds
    // to a server database), untranslated, as execScript runs one.
    void execServerScript(const QString& sql);

    // Transaction depth, managed by Transaction.
    int transactionDepth = 0;
    // The depth at which a statement failed inside a transaction, 0 for
    // none: a server aborts its whole transaction at a failed statement,
    // and only a rollback to a savepoint made before it undoes that. Debug
    // and test builds hold the file to the same rule (Transaction), so that
    // a failure tolerated without a savepoint of its own (withOwnSavepoint)
    // shows on either engine.
    int failedAtDepth = 0;
    void statementFailed() {
        if (transactionDepth > 0 && (failedAtDepth == 0 || transactionDepth < failedAtDepth))
            failedAtDepth = transactionDepth;
    }

    // How long a statement waits for the lock another program holds before
    // it fails as busy, on every connection of the program: longer than the
    // longest transaction any of the programs runs, so that a write that
    // waits its turn gets it.
    static constexpr std::chrono::milliseconds kBusyLimit{30000};
    static void setBusyLimit(std::chrono::milliseconds limit);
    static std::chrono::milliseconds busyLimit();

    // Copying committed pages from the journal into the file (a checkpoint)
    // takes longer than the commit itself, with a second flush to disk, and
    // adds nothing to a commit's safety: the commit is on disk once the
    // journal is. So a commit leaves it to the next idle moment of the
    // program's event loop once the journal holds kCheckpointPages pages,
    // and runs it at once only when the journal reaches kCheckpointLimit
    // (a program without an event loop, or one that is never idle).
    static constexpr int kCheckpointPages = 1000;
    static constexpr int kCheckpointLimit = 10000;
    // Runs a checkpoint now (a commit schedules one as above). A checkpoint
    // that meets a reader or a writer copies what it can and leaves the rest.
    void checkpoint();

    // Calls `callback` every few thousand engine steps while a statement of
    // this connection runs (a window repaints during a long one); an empty
    // callback stops it. Returns the callback it replaces, for the caller to
    // put back. The callback must not use this connection, nor throw.
    std::function<void()> setProgressCallback(std::function<void()> callback);

    // Calls `callback` again and again while a statement of this connection
    // waits: for another program's lock (the file's, or the server's
    // writers' turn) up to the busy limit, or for the server's answer, which
    // a silent network keeps from coming until the keepalives give the
    // connection up. Returns the callback it replaces, for the caller to put
    // back; an empty one stops it.
    WaitCallback setWaitCallback(WaitCallback callback);

private:
    explicit Connection(const QString& path, bool create);
    explicit Connection(const QByteArray& parameters, const QString& name);
    sqlite3* db_ = nullptr;
    std::unique_ptr<ServerLink> server_;
    std::unique_ptr<ServerReader> reader_;
    QString path_;
    std::chrono::steady_clock::time_point waitingSince_;  // of the wait under way
    bool checkpointPending_ = false;
    std::function<void()> progress_;
    WaitCallback waiting_;
    void checkpointWhenIdle();
    void runServerScript(const QByteArray& text, const QString& sql);
    friend int waitTurn(void* connection, int attempt);
    friend int journalGrew(void* connection, sqlite3* db, const char* schema, int pages);
};

}  // namespace db
