#pragma once
#include "platform/db/error.h"
#include "platform/db/server_failures.h"
#include "platform/db/waiting.h"
#include <QByteArray>
#include <QCache>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct pg_conn;
struct pg_result;

namespace db {

struct ServerStatement;

// One connection to the database server, as a Connection of the server
// engine holds it. Every statement runs with its values bound, never pasted
// into its text.
class ServerLink {
public:
    // Opens the connection named by libpq's connection parameters. Throws
    // DbError, in words for a person, when the server cannot be reached or
    // refuses.
    //
    // A connection that breaks off (the server restarted, the network went
    // down) is made again by itself when the next statement comes with no
    // transaction open, and a read outside a transaction that meets the break
    // runs once more on the new connection. A transaction it broke off is
    // lost on the server: every statement is refused until the program ends
    // it (rollback()), so nothing of it is written on a connection made anew.
    explicit ServerLink(const QByteArray& parameters);
    ~ServerLink();
    ServerLink(const ServerLink&) = delete;
    ServerLink& operator=(const ServerLink&) = delete;

    struct ResultDeleter {
        void operator()(pg_result* r) const;
    };
    using Result = std::unique_ptr<pg_result, ResultDeleter>;

    // One value of a statement: null, text the server reads by the context
    // it meets (as the file engine's affinity does), or bytes.
    struct Value {
        std::optional<QByteArray> bytes;
        bool binary = false;
    };

    // Runs a statement; `prepare` keeps it compiled on the server for the
    // next run of the same text. Throws DbError quoting `context`. Outside a
    // transaction a statement only reads (a write takes the writers' turn
    // first), so one that meets a broken connection there runs again on a
    // new one.
    Result run(const QByteArray& text, const std::vector<Value>& values, bool prepare, const QString& context);
    // Runs statements without values or results; while the answer does not
    // come, the wait is told as `waitingFor`.
    void runScript(const QByteArray& text, const QString& context, Wait waitingFor = Wait::Server);
    // Runs statements without values, handing each one's result to `take`
    // as it comes, while the server goes on with the next. Throws DbError
    // once the answer is over (the last failure in it, as answer() keeps:
    // a failed statement ends the script, and a connection that ends after
    // it says so last), or what `take` threw; after either, `take` is
    // handed nothing more.
    void runEach(const std::vector<QByteArray>& statements, const QString& context,
                 const std::function<void(const pg_result*)>& take);

    // Whether a transaction is open, or one the connection lost waits for
    // the program to end it.
    bool inTransaction() const;
    // Whether the link to the server still stands.
    bool connected() const;
    // Whether the open transaction met an error, or was lost with the
    // connection, and takes no statement before its end.
    bool failedTransaction() const;
    // Whether the server found the data corrupted: the link writes no more.
    bool damaged() const { return damaged_; }
    // Damage met, here or elsewhere (the link that reads lists): this link
    // writes no more, and the program is told (db/damage.h) the first time.
    void noteDamage();
    // The connection's session: the next one once the connection was made
    // anew, which knows nothing of the last one's cursors.
    quint64 session() const { return session_; }
    // What is said when the connection broke off under an operation.
    DbError lostError() const;
    // A name for a new cursor of the connection.
    QByteArray newCursorName() { return "sq_cursor" + QByteArray::number(++cursors_); }

    // Runs a "COPY … FROM STDIN" statement, feeding it the rows that
    // `next` writes (in the server's text form, a line each) until it
    // returns false. Throws DbError quoting `context`.
    void copyIn(const QByteArray& statement, const std::function<bool(QByteArray&)>& next, const QString& context);

    // The parameters that tell one database from another, in one spelling.
    static QString canonical(const QByteArray& parameters);

    // Writers take their turn as on the file engine: one at a time, each
    // for its whole transaction, so a save that reads before it writes finds
    // nothing changed between the two. The turn ends with the transaction.
    void beginWriting();
    // Commits the open transaction. A transaction that met an error was
    // undone by the server and fails here. When the connection breaks off
    // during the commit, the server is asked on a new connection whether it
    // took: the commit stands if it did, and fails as lost if it did not, or
    // as of unknown outcome when that cannot be learnt.
    void commit();
    void rollback();

    // How long a statement waits for a lock another program holds.
    void setBusyLimit(std::chrono::milliseconds limit);
    // Told while a statement waits for the writers' turn or for the server's
    // answer, or a connection waits to be made (connection.h).
    void setWaitCallback(WaitCallback callback) { waiting_ = std::move(callback); }

    // The tables with a row number (rowid): an INSERT into one reports the
    // number it made, as the file engine's does.
    bool hasCounterKey(const QString& table);
    // A column's name as the file engine spells it, where the server folds
    // its ASCII letters ("id" is "ID"); the name itself where it does not.
    QString spelling(const QString& folded) const { return spellings_.value(folded, folded); }
    // The name of a table, for the qualified names of a join's columns.
    QString tableName(unsigned oid);
    // The terms of an index, in its order and as the server orders them
    // ("商品编号" NULLS FIRST, …), for reading along it; none for a name no
    // index has.
    QStringList indexOrder(const QString& index);
    // Whether a table (its name as the server folds it) holds no NULL in
    // that column, for an order along its key.
    bool neverNull(const QString& table, const QString& column);
    // A statement of the programs' SQL as this database's server runs it
    // (server_sql.h), translated on its first use and kept while it is
    // among the most recently used: its translation reads this database's
    // indexes, and a program that makes statements from changing text
    // (lists of values, a report's conditions) must not keep every one.
    // What the link read of the layout (the tables with a row number, index
    // orders, NOT NULL columns, table names, the translations made from
    // them) is forgotten
    // when a statement of its own changes the layout, and again when the
    // transaction that changed it rolls back.
    std::shared_ptr<const ServerStatement> statement(const QString& sql);

private:
    pg_conn* conn_ = nullptr;
    quint64 session_ = 0;
    bool broken_ = false;           // the connection broke off and is not yet made again
    bool lostTransaction_ = false;  // and a transaction was open on it
    std::optional<std::chrono::milliseconds> busyLimit_;
    QByteArray backendPid_, backendStart_;  // the server's process of the session, and when it began
    QHash<QByteArray, QByteArray> prepared_;  // statement text -> its name on the server
    std::optional<QSet<QString>> counterTables_;
    QHash<unsigned, QString> tableNames_;
    QHash<QString, QStringList> indexOrders_;
    QHash<QString, QSet<QString>> notNullColumns_;  // table -> its NOT NULL columns
    QCache<QString, std::shared_ptr<const ServerStatement>> statements_;
    bool layoutChanging_ = false;  // the open transaction changed the layout
    bool damaged_ = false;         // the server found the data corrupted: nothing more is written
    bool writesRefused_ = false;   // and the session refuses writes
    QHash<QString, QString> spellings_;
    quint64 cursors_ = 0;
    WaitCallback waiting_;
    // The server's answer to what was last sent, as PQexec gives it (the
    // last result; none when nothing could be sent), waited for without
    // blocking in one call: the wait is told as `waitingFor` meanwhile.
    pg_result* answer(bool sent, Wait waitingFor);
    // The next result of the answer, once it has come; none at its end.
    pg_result* nextResult(Wait waitingFor);
    void startSession();
    void forgetLayout();
    // Forgets the layout before `text` runs when it may change it.
    void noteLayoutChange(const QByteArray& text);
    void reconnect();
    // Sets the session read-only, once damage was met.
    void refuseWrites();
    // Makes a broken connection again before a statement, unless a lost
    // transaction waits for its end (then refused). Returns whether no
    // transaction is open.
    bool readyForStatement();
    // Runs statements without values; the last one's result.
    Result script(const QByteArray& text, const QString& context, Wait waitingFor);
    Result runOnce(const QByteArray& text, const std::vector<Value>& values, bool prepare, const QString& context,
                   bool outside);
    bool usable() const;
    ServerPlace place() const;
    // Throws the failure of `result` (or of the connection, without one);
    // `outside` tells whether the statement began with no transaction open.
    [[noreturn]] void fail(pg_result* result, const QString& context, bool outside);
    // Throws why the connection could not be made; `again` when it was being
    // made again after one that worked.
    [[noreturn]] void failToConnect(bool again);
};

}  // namespace db
