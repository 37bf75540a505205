#include "platform/db/transaction.h"
#include "platform/db/server_link.h"

namespace db {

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
    if (savepoint_.isEmpty() && conn_->isServer())
        conn_->server().commit();
    else
        conn_->execScript(savepoint_.isEmpty() ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE ") + savepoint_);
    done_ = true;
    --conn_->transactionDepth;
}

}  // namespace db
