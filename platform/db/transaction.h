#pragma once
#include "platform/db/connection.h"
#include <QString>
#include <functional>
#include <memory>

namespace db {

// One business operation is one transaction: construct before the first
// statement, commit() after the last. Destroyed without commit() (an
// exception on the way), it rolls back, so no half-saved document remains.
// Nested guards on the same file become savepoints.
class Transaction {
public:
    explicit Transaction(const QString& connectionString);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    std::shared_ptr<Connection> conn_;
    QString savepoint_;
    bool done_ = false;
};

// Runs `work`, a statement or a few whose failure the caller tolerates (a
// log row, a probe, a schema change whose work may be done already). Inside
// a transaction it runs under a savepoint of its own: a file undoes a failed
// statement alone, but a server aborts the whole transaction at it and
// refuses its commit. A failure undoes what `work` did and reaches the
// caller, to tolerate. Outside a transaction `work` just runs.
void withOwnSavepoint(const QString& connectionString, const std::function<void()>& work);

}  // namespace db
