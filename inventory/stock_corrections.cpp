/*
 * Bulk changes to warehouses, SKU fields and product records, each run as a few set-wide
 * statements inside one transaction. The tables and columns to rewrite come from the shared list
 * of goods movements, so a table added there is covered here too. Moving the stock goes warehouse
 * by warehouse through the shared rename helper, while the other changes pick their rows by
 * product code.
 */
#include "inventory/stock_corrections.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "shell/stock.h"
#include "shell/stock_movements.h"
#include <algorithm>
#include <vector>

namespace inventory {

namespace {

// The columns that name the warehouse a row moves goods in, each table with
// each of its columns once (an assembly line counts in one warehouse both ways).
std::vector<std::pair<QString, QString>> warehouseColumns() {
    std::vector<std::pair<QString, QString>> columns;
    for (const shell::MovementTable& t : shell::movementTables())
        for (const shell::Movement& m : t.movements) {
            std::pair<QString, QString> column{QString::fromUtf8(t.table), QString::fromUtf8(m.warehouse)};
            if (std::find(columns.begin(), columns.end(), column) == columns.end()) columns.push_back(column);
        }
    return columns;
}

// The tables that carry a product's SKU: every goods-moving table.
QStringList skuTables() {
    QStringList tables;
    for (const shell::MovementTable& t : shell::movementTables()) tables << QString::fromUtf8(t.table);
    return tables;
}

// Table and column names are already in the text, since SQL cannot bind them; values are bound.
// Every entry of `params` is bound, so pass only names the statement uses.
int exec(const QString& connStr, const QString& sql, const QVariantHash& params) {
    db::Query q(connStr);
    q.setSql(sql);
    for (auto it = params.begin(); it != params.end(); ++it) q.bind(it.key(), it.value());
    return q.exec();
}

}  // namespace

// Works in two passes, because a comparison with = does not match NULL: first the rows of each
// other named warehouse, then those without a name. Both passes lie in the one transaction.
void moveAllStockTo(const QString& connStr, const QString& warehouse) {
    db::Transaction transaction(connStr);
    const auto columns = warehouseColumns();
    QStringList named;
    for (const auto& [table, column] : columns)
        named << QStringLiteral("SELECT %2 AS 仓库 FROM %1 WHERE %2 IS NOT NULL").arg(table, column);
    // The list is complete before the first update changes any row. NOCASE leaves out names that
    // differ from the target only in the case of Latin letters: for the target Main, rows with
    // main, East and East yield just East.
    const QStringList others = db::Query::firstColumn(
        connStr, QStringLiteral("SELECT DISTINCT 仓库 FROM (") + named.join(QStringLiteral(" UNION ")) +
                     QStringLiteral(") t WHERE 仓库 <> :to COLLATE NOCASE"),
        {{QStringLiteral("to"), warehouse}});
    // Each other warehouse is folded in whole, as a rename is, rather than
    // moving the kept totals one line at a time.
    for (const QString& from : others) {
        shell::moveWarehouseStock(connStr, from, warehouse, [&] {
            for (const auto& [table, column] : columns)
                exec(connStr, QStringLiteral("UPDATE %1 SET %2 = :to WHERE %2 = :from").arg(table, column),
                     {{QStringLiteral("to"), warehouse}, {QStringLiteral("from"), from}});
        });
    }
    // The rows that named no warehouse at all.
    for (const auto& [table, column] : columns)
        exec(connStr, QStringLiteral("UPDATE %1 SET %2 = :to WHERE %2 IS NULL").arg(table, column),
             {{QStringLiteral("to"), warehouse}});
    transaction.commit();
}

void unifyBarcode(const QString& connStr, const QString& code, const QString& barcode) {
    db::Transaction transaction(connStr);
    for (const QString& table : skuTables())
        exec(connStr, QStringLiteral("UPDATE %1 SET 条码 = :barcode WHERE 商品编号 = :code").arg(table),
             {{QStringLiteral("barcode"), barcode}, {QStringLiteral("code"), code}});
    transaction.commit();
}

// Rows are not merged: a red M and a blue L of the code stay two rows with their own quantities,
// but then carry the same SKU.
void blankSku(const QString& connStr, const QString& code) {
    db::Transaction transaction(connStr);
    for (const QString& table : skuTables())
        exec(connStr,
             QStringLiteral("UPDATE %1 SET 批次=' ',颜色=' ',尺码=' ',条码=' ' WHERE 商品编号 = :code").arg(table),
             {{QStringLiteral("code"), code}});
    transaction.commit();
}

int productRecordCount(const QString& connStr, const QString& code) {
    return int(db::Query::scalar(connStr, QStringLiteral("SELECT count(*) FROM 商品表 WHERE 商品编号 = :code"),
                                 {{QStringLiteral("code"), code}})
                   .asNumber());
}

// Product records are matched by code, not by ID, so where several share the code all of them go.
void deleteProduct(const QString& connStr, const QString& code) {
    db::Transaction transaction(connStr);
    for (const char* table : {"商品表", "颜色尺码表"})
        exec(connStr, QStringLiteral("DELETE FROM %1 WHERE 商品编号 = :code").arg(QString::fromUtf8(table)),
             {{QStringLiteral("code"), code}});
    transaction.commit();
}

// If IDs 3, 7 and 9 share a code, the first subquery picks the code and the second gives 3, so 7
// and 9 are deleted. Records without a code stay, since count(商品编号) is 0 for NULL.
void deleteDuplicateProducts(const QString& connStr) {
    db::Transaction transaction(connStr);
    exec(connStr,
         QStringLiteral("DELETE FROM 商品表 WHERE 商品编号 IN (SELECT 商品编号 FROM 商品表 GROUP BY 商品编号 "
                        "HAVING count(商品编号) > 1) AND ID NOT IN (SELECT min(ID) FROM 商品表 GROUP BY 商品编号 "
                        "HAVING count(商品编号) > 1)"),
         {});
    transaction.commit();
}

}  // namespace inventory
