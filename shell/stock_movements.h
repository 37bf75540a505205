#pragma once
#include "shell/trigger_text.h"
#include <QString>
#include <QStringList>
#include <span>

// Every table whose rows move goods, stated once: which rows count, by how
// much, in which warehouse, on which date, at what cost and in which
// direction. The triggers that keep 库存汇总表, the stock statement and the
// ledger of one SKU, the tables a bulk change of stock keys rewrites and the
// warehouse columns a rename must reach are read from here.
namespace shell {

// One way a table's rows move goods. A transfer line moves twice: out of its
// source and into its target; an assembly line counts by its kind.
struct Movement {
    const char* totalsColumn;  // the sum of 库存汇总表 it adds to
    const char* warehouse;     // the column naming the warehouse it counts in
    int sign;                  // +1: into that warehouse, -1: out of it
    const char* rowValue;      // the SQL value of the table's test column on the rows that count
};

struct MovementTable {
    const char* table;
    const char* testColumn;  // 有效 (posted) or 拆装类别 (kind); empty: every row counts
    const char* quantity;
    const char* cost;
    const char* date;  // the date a row counts on over a range of dates; empty: every range
    std::span<const Movement> movements;
};

// In the order of the sums of 库存汇总表.
std::span<const MovementTable> movementTables();

// The columns besides the warehouse that key a SKU's movements and totals.
inline constexpr const char* kSkuColumns[] = {"商品编号", "颜色", "尺码", "条码", "批次"};

// The goods-moving table `table` (compared without regard to letter case),
// or nullptr.
const MovementTable* movementTable(const QString& table);

// The sign rule over the sums of 库存汇总表, each sum added or taken away as
// its movement comes in or goes out: "期初数+进货数-销售数+…".
QString stockFormula();

// The names of the three triggers that keep 库存汇总表 for a table: after an
// insert, a delete and an update.
QStringList stockTriggerNames(const MovementTable& table);

// Their statements, as the delivered database holds them (or as the server
// runs them): each posted row adds its quantity to its key's sum and counts
// itself in 行数, a removed one takes both back and a key left without rows
// loses its row.
QStringList stockTriggerStatements(const MovementTable& table, TriggerDialect dialect = TriggerDialect::File);

}  // namespace shell
