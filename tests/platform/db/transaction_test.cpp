/*
 * Inserts rows under transaction guards, then reads the table back to see which rows survived.
 * Helpers and guards use the same connection string, so an insert made while a guard lives falls
 * inside its transaction. Each test gets a fresh fixture with an empty table.
 */
#include "platform/db/error.h"
#include "platform/db/transaction.h"
#include "temp_database.h"

namespace {

class TransactionTest : public ::testing::Test {
protected:
    TempDatabase db{QStringLiteral("CREATE TABLE d (单号 TEXT NOT NULL);")};

    void insert(const char* number) const {
        db.exec(QStringLiteral("INSERT INTO d VALUES (:n)"),
                {{"n", number ? QVariant(QString::fromUtf8(number)) : QVariant()}});
    }
    QString rows() const {
        // Over no rows group_concat gives NULL, which the tests expect to read as an empty string.
        return db.scalar(QStringLiteral("SELECT group_concat(单号, ',') FROM d")).asString();
    }
};

TEST_F(TransactionTest, AFailureInTheMiddleLeavesNoRow) {
    try {
        db::Transaction t(db.connectionString());
        insert("XS001");
        insert(nullptr);  // NOT NULL fails
        // Not reached: the throw above destroys t uncommitted before the handler runs.
        t.commit();
    } catch (const db::DbError&) {
    }
    EXPECT_EQ(rows(), "");
    insert("XS002");  // the connection is usable again
    EXPECT_EQ(rows(), "XS002");
}

TEST_F(TransactionTest, NestedGuardsAreSavepoints) {
    {
        db::Transaction outer(db.connectionString());
        insert("A");
        {
            db::Transaction inner(db.connectionString());
            insert("B");
        }  // rolled back alone
        {
            db::Transaction inner(db.connectionString());
            insert("C");
            inner.commit();
        }
        outer.commit();
    }
    EXPECT_EQ(rows(), "A,C");

    {
        db::Transaction outer(db.connectionString());
        // Declared after outer, so it is destroyed first.
        db::Transaction inner(db.connectionString());
        insert("D");
        inner.commit();
    }  // the outer rollback takes the committed savepoint with it
    EXPECT_EQ(rows(), "A,C");
    EXPECT_EQ(db::Connection::shared(db.connectionString())->transactionDepth, 0);
}

}  // namespace
