#pragma once
#include <QString>
#include <functional>
#include <vector>

// Rows refer to one another by value, so renaming a master row (a category,
// a warehouse) rewrites every column that carries the old value.
namespace products {

// A column that holds a copy of a master value, as table and column.
struct CarryingColumn {
    const char* table;
    const char* column;
};

// Sets every listed column that holds `oldValue` (compared as the columns
// compare, without regard to letter case) to `newValue`. Where the value
// fills a large share of a table, the indexes holding the column are built
// afresh after the change instead of changed row by row. Runs in the
// caller's transaction, so either every table changes or none does.
// `columnDone` is called after each column, for a window to show progress.
// Throws db::DbError.
void renameInColumns(const QString& connStr, const std::vector<CarryingColumn>& columns,
                     const QString& oldValue, const QString& newValue,
                     const std::function<void()>& columnDone = {});

}  // namespace products
