#pragma once
#include "platform/db/query.h"
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

namespace db {

// Rows added to one table, written in the order added through as few
// statements as the engine runs best. On a server many rows go in one
// statement: one round trip, and one start of the statement and of its
// triggers' plans instead of one for every row. Each row's triggers still
// run for that row, in the order of the rows, but after every row of the
// statement is in the table: a trigger that reads its own table would see
// the later rows too. On a database file one statement, compiled with its
// triggers once, runs for each row.
class RowInserter {
public:
    // The columns are fixed here; each row gives their values in this order.
    RowInserter(const QString& connStr, const QString& table, const QStringList& columns);
    void add(std::vector<QVariant> values);
    // Writes the rows added since the last write. Throws DbError.
    void write();

private:
    QString connStr_, table_;
    QStringList columns_;
    std::vector<std::vector<QVariant>> rows_;  // added, not yet written
    std::optional<Query> oneRow_;              // the file's kept statement
    void writeEach();
    void writeMany();
};

}  // namespace db
