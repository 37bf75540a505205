#pragma once
#include <QString>
#include <QStringList>
#include <memory>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace shopgen {

// One prepared INSERT into a table, reused for every row: bind the values in
// the order of the columns given, then run(). Made for loading many rows at
// once, so texts are bound without a copy and must outlive run().
class RowInsert {
public:
    RowInsert(sqlite3* db, const QString& table, const QStringList& columns);
    ~RowInsert();
    RowInsert(const RowInsert&) = delete;
    RowInsert& operator=(const RowInsert&) = delete;

    RowInsert& text(std::string_view value);
    RowInsert& real(double value);
    RowInsert& integer(long long value);
    RowInsert& null();
    void run();  // inserts the bound row; throws db::DbError

private:
    [[noreturn]] void fail() const;
    int next();
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    int column_ = 0;
};

}  // namespace shopgen
