#pragma once
#include "products/purchase_lines_entry.h"
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantHash>
#include <QVariantMap>
#include <limits>

namespace db {
class Query;
}

// The stock view without its window: its statement over the one stock
// rule (shell/stock.h), the footer's sums, and what the view hands on.
namespace inventory {

// The filters as the operator left them. Texts are trimmed here; one that
// is empty after trimming adds no condition. Every value is bound.
struct StockViewFilter {
    QDate from{2001, 1, 1}, to{2079, 1, 1};  // document lines dated in the range; openings always count
    QString category;   // 商品类别 equal to it
    QString warehouse;  // 仓库 equal to it
    QString code, name, guige, pinyin, note, brand, barcode;  // containing the text
    bool hideZero = true;  // only rows with stock above 0
    enum class Mark { None, Low, Excess };
    Mark mark = Mark::None;  // below 库存下限 / above 库存上限
};

struct StockViewMode {
    bool merged = false;       // 重叠库存: one row per warehouse and product
    bool costByBatch = false;  // one row per cost as well (per SKU only)
    // The operator may see costs. Without it the rows carry no 进价 and no
    // 进价小计 at all, so no layout, print or export can show one.
    bool showCost = false;
};

// Rows: 仓库, 商品编号, 商品类别, 品名, 助记码, 规格, 颜色, 尺码, 条码, 批次, 单位,
// 品牌, 备注, 期初数量, 进货数量, 销售数量, 库存数, [进价, 进价小计], 单价, 单价小计,
// 批发价, 会员价, 特价, 调出数量, 调入数量, 拆开数量, 生成数量, 盘点数量差, 库存上限,
// 库存下限, 辅助单位, 单位系数, 默认折扣. Merged rows hold '' in the four SKU
// columns, and a cost of 0 when costs are split by batch. No ordering, so
// the first rows come before the last is read.
struct StockViewStatement {
    QString sql;
    QVariantHash params;
    bool mergeJoins = false;  // to be opened with db::Query::planMergeJoins
};
// `onServer`: the statement as a database server reads it best
// (shell::KucunQuery::onServer).
StockViewStatement stockViewStatement(const StockViewFilter& filter, const StockViewMode& mode,
                                      bool onServer = false);

// Opens `q` on the view's rows, reading the first `firstRows`. Throws db::DbError.
void openStockView(db::Query& q, const QString& connStr, const StockViewFilter& filter,
                   const StockViewMode& mode, int firstRows = std::numeric_limits<int>::max());

// The columns the footer sums, those of costs only when the mode shows them.
QStringList summedColumns(const StockViewMode& mode);
// The footer's sums over every row of the statement, by column, at currency
// scale. Throws db::DbError.
QHash<QString, double> stockViewSums(const QString& connStr, const StockViewFilter& filter,
                                     const StockViewMode& mode);

// The line the purchase document takes for a stock row: quantity 1, priced
// at the row's cost.
products::PurchaseLine purchaseLine(const QVariantMap& row);

}  // namespace inventory
