#pragma once
#include "platform/db/connection.h"
#include <QString>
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

}  // namespace db
