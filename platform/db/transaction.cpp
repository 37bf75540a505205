#include "platform/db/transaction.h"
#include "platform/db/damage.h"
#include "platform/db/error.h"
#include "platform/db/server_link.h"

namespace db {

namespace {

// A server refuses to end a transaction or savepoint in which a statement
// failed; debug and test builds refuse it on a file too.
void refuseAfterFailure(const Connection& conn) {
#ifdef SHOP_STRICT_SQL
    if (conn.failedAtDepth > 0 && conn.failedAtDepth >= conn.transactionDepth)
        throw DbError(QStringLiteral("A statement of the transaction failed outside a savepoint of its own."));
#else
    (void)conn;
#endif
}

}  // namespace

Transaction::Transaction(const QString& connectionString)
    : conn_(Connection::shared(connectionString)) {
    const int depth = conn_->transactionDepth;
    if (depth == 0) {
        // Take the write lock now: a save that reads before it writes must
        // not find another program's write between the two.
        if (conn_->isServer())
            conn_->server().beginWriting();
        else
            conn_->execScript(QStringLiteral("BEGIN IMMEDIATE"));
    } else {
        savepoint_ = QStringLiteral("sp%1").arg(depth);
        conn_->execScript(QStringLiteral("SAVEPOINT ") + savepoint_);
    }
    ++conn_->transactionDepth;
}

Transaction::~Transaction() {
    if (done_) return;
    // The rollback undoes a failure since its transaction or savepoint began.
    if (conn_->failedAtDepth >= conn_->transactionDepth) conn_->failedAtDepth = 0;
    --conn_->transactionDepth;
    try {
        if (!savepoint_.isEmpty())
            conn_->execScript(QStringLiteral("ROLLBACK TO %1; RELEASE %1").arg(savepoint_));
        else if (conn_->isServer())  // also ends a transaction the connection lost
            conn_->server().rollback();
        else if (conn_->inTransaction())  // the engine may have rolled back already
            conn_->execScript(QStringLiteral("ROLLBACK"));
    } catch (...) {
        // A destructor runs during unwinding; the first failure is the one to report.
    }
}

void Transaction::commit() {
    if (done_) return;
    // What a transaction wrote before damage was met stays unwritten.
    if (conn_->isServer() ? conn_->server().damaged() : damageMet(conn_->handle()))
        throw DbError(damagedMessage(conn_->isServer()), DbError::Kind::Damaged);
    refuseAfterFailure(*conn_);
    if (savepoint_.isEmpty() && conn_->isServer())
        conn_->server().commit();
    else
        conn_->execScript(savepoint_.isEmpty() ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE ") + savepoint_);
    done_ = true;
    --conn_->transactionDepth;
}

void withOwnSavepoint(const QString& connectionString, const std::function<void()>& work) {
    if (Connection::shared(connectionString)->transactionDepth == 0) {
        work();
        return;
    }
    Transaction savepoint(connectionString);
    work();
    savepoint.commit();
}

}  // namespace db
