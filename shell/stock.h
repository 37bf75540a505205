#pragma once
#include "shell/show_busy.h"
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantHash>
#include <functional>
#include <optional>
#include <vector>

namespace db {
class Query;
}

// Stock is never stored: it is derived from the rows that move goods, the
// opening quantities of the SKU rows and the lines of posted purchase, sales,
// stocktake and transfer documents and of assembly documents, with one sign
// rule:
//   库存数 = 期初数 + 进货数 − 销售数 + 数量差 − 调出 + 调入 − 拆开 + 生成
// Only movements of codes present in 商品表 count. Every screen that shows
// stock builds its statement here and differs only in grouping, filters and
// the product columns it shows.
//
// The sums per SKU and warehouse are kept in 库存汇总表 by triggers of the
// tables that move goods, with the stock they give beside them (库存数, the
// sign rule over the sums rounded to 4 decimals), so the stock as it stands
// now reads those rows;
// stock over a range of dates or split by cost is summed from the movement
// rows themselves. Both give the same figures.
namespace shell {

enum class StockGrouping {
    Product,           // 商品编号
    ProductWarehouse,  // 仓库, 商品编号
    SkuWarehouse,      // 仓库, 商品编号, 颜色, 尺码, 条码, 批次
};

// The movement values a filter can ask for. Warehouse is the warehouse a
// movement counts in: the opening warehouse, the receiving or shipping
// warehouse, the source of a transfer's outgoing and the target of its
// incoming half.
enum class StockKey { Product, Warehouse, Colour, Size, Barcode, Batch };

struct StockStatement {
    QString sql;
    QVariantHash params;  // names start with "kc_", so a caller's own stay free
    bool mergeJoins = false;  // to be opened with db::Query::planMergeJoins
    // Binds the values to `q`, whose text holds this statement (whole, or
    // wrapped as a derived table), and asks for its planning.
    void bindTo(db::Query& q) const;
};

// The derived-stock statement (KucunQuery). Its rows hold the grouping's
// columns, then 进价 when split by cost, then the chosen 商品表 columns, then
// the sums 期初数量, 进货数量, 销售数量, 盘点数量差, 调出数量, 调入数量,
// 拆开数量, 生成数量 and the stock 库存数. A caller that filters or sorts on
// other columns wraps the text as a derived table.
//
// Each filter is applied to the movement rows themselves, so the engine
// reads only the rows of the product or warehouse asked for; the result is
// the same as filtering the grouped rows.
class KucunQuery {
public:
    explicit KucunQuery(StockGrouping grouping);

    // Keeps the movements whose `key` equals `value` (compared as the
    // columns compare, without regard to case).
    KucunQuery& where(StockKey key, const QString& value);

    // Keeps the movements of the products listed in `table`: a table, or a
    // common table expression of the caller's statement, with the column
    // 商品编号. A search that knows its candidate products first (WITH …
    // AS MATERIALIZED …) then reads only their lines.
    KucunQuery& whereProductIn(const QString& table);

    // 商品表 columns carried into every row and grouped by, as the screen
    // shows them. Column names come from code; none may repeat a column of
    // the grouping.
    KucunQuery& withProductColumns(const QStringList& columns);

    // Counts only document lines dated from `from` to `to` inclusive (by
    // their 短日期, or 日期 where a line has no 短日期); opening quantities
    // always count.
    KucunQuery& between(QDate from, QDate to);

    // One row per cost price as well: each movement counts at its own cost
    // (opening 期初进价, purchase 实价, every other line its 进价).
    KucunQuery& splitByCost();

    // Of the sums only 库存数, for a caller that needs the stock alone. Stock
    // as it stands then finds the product rows of a code held by one row
    // along the code's index, as the rows of one SKU are found, instead of
    // grouping a copy of every product: the rows come in no set order, so a
    // caller that shows them sorts them.
    KucunQuery& stockOnly();

    // For a caller that wants the rows in no order (a sum over them): the
    // kept totals are read and the products joined as the engine finds
    // best, not along the totals' index in key order. A server then neither
    // sorts every totals row for an order nobody reads nor looks each row's
    // product up on its own.
    KucunQuery& inAnyOrder();

    // For a database server. Stock as it stands in key order then merges
    // the kept totals and the products, both read along their code's index
    // (StockStatement::mergeJoins), instead of looking each totals row's
    // product up on its own; a code held by one row is told by looking for
    // another row of it along the index, row by row, rather than by listing
    // the codes of several rows before the first row comes. Stock as it
    // stands per product (and warehouse) is summed along the totals' index
    // in key order too, and merged with the products.
    KucunQuery& onServer();

    // For a database server, for a caller that orders the rows itself and
    // shows the first of them before the rest are read (the picker). Stock
    // as it stands then reads the kept totals along their index, each row
    // looking up its code's product rows along the code's index and
    // grouping them there, and finds the candidate products'
    // (whereProductIn) totals along that index, candidate by candidate in
    // key order: the server then gives the rows in the order asked for
    // without sorting every one of them first, and joins no candidate list
    // row by row.
    KucunQuery& looksUpProductsOnServer();

    // With looksUpProductsOnServer and whereProductIn, for a caller that
    // reads every row before showing any (a scan, a lookup): the totals of
    // the candidates are then found along their index, candidate by
    // candidate, and the candidates' product rows grouped once and joined
    // to them whole, which a whole read finishes in half the time of the
    // row-by-row lookups that serve a first screen.
    KucunQuery& readWhole();

    StockStatement statement() const;

    // Runs the statement and returns the opened query.
    db::Query open(const QString& connStr) const;

private:
    QStringList keyColumns() const;
    QStringList groupColumns() const;
    bool fromMovements() const;  // sums the movement rows rather than reading the kept totals
    bool onePerKey() const;      // reads the kept totals' rows as they are
    bool mergesOnServer() const;
    bool groupsAlongIndexOnServer() const;
    bool looksUpOnServer() const;
    bool joinsCandidatesWhole() const;
    QString memberSql(int member) const;
    QString movementsSql() const;
    QString totalsSql() const;
    QString stockSql() const;
    enum class ProductRows { SoleOfCode, SharingCode };
    QStringList productWhere() const;
    QString sharedCodes() const;
    QString productSql(ProductRows rows) const;

    StockGrouping grouping_;
    std::vector<std::pair<StockKey, QString>> filters_;
    QString candidates_;  // the table whereProductIn names
    QString productsIn_;
    QStringList productColumns_;
    std::optional<std::pair<QDate, QDate>> range_;
    bool byCost_ = false;
    bool stockOnly_ = false;
    bool anyOrder_ = false;
    bool server_ = false;
    bool lookUps_ = false;
    bool whole_ = false;
    bool rowCounts_ = false;  // the members also count their rows (refilling the totals)

    friend QString freshStockTotalsSql();
    friend void rebuildStockTotals(const QString& connStr, const ShowBusy& showBusy);
};

// Every movement row summed afresh per SKU and warehouse, as 库存汇总表
// keeps them: a statement giving the table's key columns, its sums under
// their names there and 行数 (0 for a key none of whose rows counts, which
// the table keeps no row for).
QString freshStockTotalsSql();

// Sums every movement row afresh into 库存汇总表, replacing what it held, in
// one transaction. The triggers keep the totals current from then on. It
// takes seconds on years of lines: `showBusy` shows the person it is alive.
void rebuildStockTotals(const QString& connStr, const ShowBusy& showBusy = {});

// A bulk change of the key of movement rows, as the kept totals take it:
// the totals rows `where` selects (a condition over 库存汇总表's columns,
// with `whereParams`) move to the key that `keys` gives each (key column
// 仓库, 商品编号, 颜色, 尺码, 条码 or 批次 → an expression over the row's
// own columns, with `keyParams`; a key not listed stays). Rows that end on
// one key (compared as the totals compare, without regard to case) are
// added together.
struct StockKeyChange {
    QString where;
    QVariantHash whereParams;
    QHash<QString, QString> keys;
    QVariantHash keyParams;
};

// Runs `changeRows`, which changes the key columns of the movement rows of
// `tables` exactly as `change` describes for the totals (and nothing else
// that moves goods), with the stock triggers of those tables taken away, and
// then moves the totals rows whole instead of the triggers moving them one
// line at a time. Only the triggers that keep the totals go; any other
// trigger of those tables fires as always. Runs in the caller's
// transaction, or in its own; throws db::DbError, and then nothing has
// changed (triggers included) once that transaction is rolled back.
void moveStock(const QString& connStr, const QStringList& tables, const StockKeyChange& change,
               const std::function<void()>& changeRows);

// Renames warehouse `from` to `to` in the kept totals while `renameColumns`
// renames it in the rows: it must set every column that carries a warehouse
// (the movement rows' included) from `from` to `to`, and change nothing else
// that moves goods. Every movement of `from` then counts in `to`, added into
// a row `to` has for the same key. As moveStock.
void moveWarehouseStock(const QString& connStr, const QString& from, const QString& to,
                        const std::function<void()>& renameColumns);

// One SKU in one warehouse. A null value stands for a column left empty
// (NULL), apart from an empty text, as the kept totals hold them.
struct SkuKey {
    QVariant code, warehouse, colour, size, barcode, batch;
};

// Every movement of one SKU in one warehouse, whatever its date: its
// opening quantity and each line that counts, in the order 期初, 进货, 销售,
// 调入, 调出, 拆开, 生成, 盘点, each kind in table order. Rows: 商品编号,
// 单位名称 (the supplier of a purchase, the customer of a sale, else ''),
// 品名 (the product's for the opening), 颜色, 尺码, 条码, 批次, 进价 (only
// with a cost: the movement's cost, and only movements at that cost,
// compared at currency scale), 数量 (signed as the stock counts it), 备注
// (the kind) and 单号 ('' for the opening). The quantities sum to the stock
// of the SKU there (at that cost).
StockStatement stockMovementLines(const SkuKey& sku, std::optional<double> cost);

// The stock of one product summed over every warehouse and SKU. A product
// without any movement has 0; so has any failure, which is written to the
// debug log so that it stays apart from a real 0.
double loadkucun_number(const QString& connStr, const QString& productCode);

}  // namespace shell
