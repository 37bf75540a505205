#include "products/rename_cascade.h"
#include "platform/db/query.h"
#include "platform/db/schema_objects.h"

namespace products {

namespace {

// Whether at least half of the table's rows hold `value`. Changing an
// indexed column row by row costs two searches in each index per row, while
// building an index afresh sorts every row of the table, and sorting text
// that compares without regard to case is slow: on years of document lines
// the rebuild wins only once most rows change (a third of the stocktake
// lines took twice as long rebuilt as changed in place).
bool manyRowsHold(const QString& connStr, const QString& table, const QString& column, const QString& value) {
    return db::Query::scalar(connStr,
                             QStringLiteral("select count(*) filter (where %2=:value)*2 >= count(*) from %1")
                                 .arg(db::quotedName(table), db::quotedName(column)),
                             {{QStringLiteral("value"), value}})
        .asInteger();
}

}  // namespace

void renameInColumns(const QString& connStr, const std::vector<CarryingColumn>& columns,
                     const QString& oldValue, const QString& newValue,
                     const std::function<void()>& columnDone) {
    for (const CarryingColumn& c : columns) {
        const QString table = QString::fromUtf8(c.table), column = QString::fromUtf8(c.column);
        const auto rename = [&] {
            db::Query q(connStr);
            // A row that already holds the new value exactly (a change of
            // letter case only) is left unwritten.
            q.setSql(QStringLiteral("update %1 set %2=:new where %2=:old and %2<>:new collate binary")
                         .arg(db::quotedName(table), db::quotedName(column)));
            q.bind(QStringLiteral("new"), newValue);
            q.bind(QStringLiteral("old"), oldValue);
            q.exec();
        };
        const auto indexes = db::indexesHolding(connStr, table, column);
        if (!indexes.empty() && manyRowsHold(connStr, table, column, oldValue))
            db::withoutSchemaObjects(connStr, indexes, rename);
        else
            rename();
        if (columnDone) columnDone();
    }
}

}  // namespace products
