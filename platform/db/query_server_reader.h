#pragma once
#include "platform/db/server_link.h"
#include <QByteArray>
#include <QSet>
#include <QString>
#include <chrono>
#include <memory>
#include <vector>

namespace db {

// The second link of a connection to a server, for results read a screen at
// a time outside a writer's transaction. A cursor kept past the end of its
// transaction is made whole by the server when that transaction commits, so
// a first screen read in a transaction of its own costs as much as the
// whole result. Here the cursors share one read-only transaction that stays
// open while any of them is, and ends when the last one closes or reaches
// its end. Each cursor sees the database as it stood when it was declared.
// The link opens on first use.
class ServerReader {
public:
    explicit ServerReader(QByteArray parameters) : parameters_(std::move(parameters)) {}
    ServerReader(const ServerReader&) = delete;
    ServerReader& operator=(const ServerReader&) = delete;

    // The name the reader's link gives the server, so that counting the
    // programs connected leaves it out: it lives beside its program's own
    // connection.
    static constexpr const char* kApplicationName = "sq_reader";

    // Declares a cursor over a statement as the server runs it; returns its
    // name. Throws DbError.
    // `mergeJoins`: planned as withMergeJoins plans it.
    QByteArray declare(const QByteArray& statement, const std::vector<ServerLink::Value>& values,
                       const QString& context, bool mergeJoins = false);
    // The next rows of a cursor. Throws DbError, in words for a person
    // when the cursor was lost (its link dropped, or its transaction broke
    // off when another cursor's statement failed).
    // `fetches` are FETCH statements, whose results go to `take` as they
    // come (ServerLink::runEach).
    void fetch(const QByteArray& cursor, const std::vector<QByteArray>& fetches, const QString& context,
               const std::function<void(const pg_result*)>& take);
    // Closes a cursor; the read transaction ends with the last one.
    void close(const QByteArray& cursor) noexcept;
    // Ends the read transaction now, for a change of layout on the writer's
    // link, which would otherwise wait until the busy limit for the locks of
    // the program's own open cursors. Their rest is kept whole on the
    // server and reads on as before.
    void release() noexcept;

    void setBusyLimit(std::chrono::milliseconds limit);
    void setWaitCallback(WaitCallback callback);

private:
    QByteArray parameters_;
    std::unique_ptr<ServerLink> link_;
    QSet<QByteArray> reading_;  // the cursors of the open read transaction
    QSet<QByteArray> held_;     // cursors kept whole past their transaction's end
    quint64 declared_ = 0;
    WaitCallback waiting_;
    void endTransaction() noexcept;
};

// Runs `run` (which plans a statement on `link`) with the planner joining
// and grouping only by merging inputs read in order, and sorting nothing it
// can read in order instead, when `merge` is set. Two sides read along
// their indexes in the join's key order then give their rows in that
// order, the first at once: otherwise the planner may hash one side whole
// first, or look each row's partner up on its own; and rows grouped along
// an index are summed as they come, where the planner, pricing a walk of
// the index above a read of the table, would sort them all first. The
// settings hold for that one statement. `sortsOff`: the link sorts nothing
// it can avoid all along (the reader's), which stays so after it.
template <class Run>
auto withMergeJoins(ServerLink& link, bool merge, Run&& run, bool sortsOff = false) {
    if (!merge) return run();
    link.runScript("SET enable_hashjoin = off; SET enable_hashagg = off; SET enable_nestloop = off; "
                   "SET enable_sort = off",
                   QString());
    const auto restore = [&link, sortsOff] {
        link.runScript(sortsOff ? "RESET enable_hashjoin; RESET enable_hashagg; RESET enable_nestloop"
                                : "RESET enable_hashjoin; RESET enable_hashagg; RESET enable_nestloop; RESET enable_sort",
                       QString());
    };
    try {
        auto result = run();
        restore();
        return result;
    } catch (...) {
        // A broken transaction undoes the settings as it rolls back, and a
        // new connection starts without them.
        if (link.connected() && !link.failedTransaction()) {
            try {
                restore();
            } catch (const DbError&) {
                // The statement's own error is the one to tell.
            }
        }
        throw;
    }
}

// Whether a script or statement, as the server runs it, changes the layout
// of tables (DROP, ALTER, TRUNCATE …) and so waits for every reader of them.
bool changesLayout(const QByteArray& serverText);
// Whether it makes, changes or drops a table, an index or another object
// whose layout a connection reads and keeps (ServerLink::layoutChanged).
bool changesSchema(const QByteArray& serverText);

}  // namespace db
