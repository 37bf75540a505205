#include "inventory/stock_view_logic.h"
#include "platform/db/engine_kind.h"
#include "platform/db/query.h"
#include "shell/keyword_search.h"
#include "shell/stock.h"

namespace inventory {

namespace {

// The 商品表 columns every row carries, 进价 apart.
const QStringList kProductColumns{"品名",   "规格",   "商品类别", "特价",     "辅助单位", "单位系数",
                                  "单价",   "批发价", "会员价",   "助记码",   "默认折扣", "单位",
                                  "品牌",   "备注",   "库存上限", "库存下限"};

// The 商品表 columns the footer's sums and the view's conditions read: the
// sums carry no other, so the engine copies less for every row it sums.
const QStringList kSummedProductColumns{"单价", "商品类别", "品名",     "规格",    "助记码",
                                        "备注", "品牌",     "库存上限", "库存下限"};

// The view's 单价小计, which the footer sums too.
constexpr const char* kPriceSubtotal = "单价*库存数";

// The shown columns, in the grid's order; the SKU and cost columns are
// filled in per mode.
constexpr const char* kHead = "仓库,商品编号,商品类别,品名,助记码,规格,%1,单位,品牌,备注,"
                              "期初数量,进货数量,销售数量,库存数,%2单价,%3 AS 单价小计,"
                              "批发价,会员价,特价,调出数量,调入数量,拆开数量,生成数量,盘点数量差,"
                              "库存上限,库存下限,辅助单位,单位系数,默认折扣";

// The product filters: each text keeps the products whose column contains it.
struct TextFilter {
    QString StockViewFilter::*text;
    const char* column;
};
constexpr TextFilter kProductTexts[] = {
    {&StockViewFilter::code, "商品编号"}, {&StockViewFilter::name, "品名"},
    {&StockViewFilter::guige, "规格"},     {&StockViewFilter::pinyin, "助记码"},
    {&StockViewFilter::note, "备注"},     {&StockViewFilter::brand, "品牌"},
};

struct Conditions {
    QStringList product;  // on 商品表's columns: they also narrow the movements read
    QStringList rows;     // on the view's rows
    QVariantHash params;
};

Conditions conditions(const StockViewFilter& f) {
    Conditions c;
    const QString category = f.category.trimmed();
    if (!category.isEmpty()) {
        c.product << QStringLiteral("商品类别 = :sv_category");
        c.params.insert(QStringLiteral("sv_category"), category);
    }
    int n = 0;
    for (const TextFilter& t : kProductTexts) {
        const QString text = (f.*t.text).trimmed();
        if (text.isEmpty()) continue;
        const QString param = QStringLiteral("sv_text%1").arg(n++);
        c.product << shell::containsCondition(QString::fromUtf8(t.column), param);
        c.params.insert(param, shell::likeLiteral(text));
    }
    const QString barcode = f.barcode.trimmed();
    if (!barcode.isEmpty()) {
        c.rows << shell::containsCondition(QStringLiteral("条码"), QStringLiteral("sv_barcode"));
        c.params.insert(QStringLiteral("sv_barcode"), shell::likeLiteral(barcode));
    }
    // 库存数 already is at currency scale (times a whole number of product
    // rows), so its sign needs no rounding of its own.
    if (f.hideZero) c.rows << QStringLiteral("库存数 > 0");
    if (f.mark == StockViewFilter::Mark::Low) c.rows << QStringLiteral("ccur(库存数) < ccur(库存下限)");
    if (f.mark == StockViewFilter::Mark::Excess) c.rows << QStringLiteral("ccur(库存数) > ccur(库存上限)");
    return c;
}

// The view's statement in parts: the WITH clause of the candidate products
// (empty without product filters), the FROM and WHERE that give its rows,
// and the expressions of its 进价 and 进价小计 (empty when costs are not shown).
struct Parts {
    QString with, from, cost, costSubtotal;
    QVariantHash params;
    bool mergeJoins = false;
};

// `products`: the 商品表 columns the rows carry, 进价 apart. Rows only
// summed come in any order, and so do the rows of some products only: in
// the totals' order a server could test the totals rows only one by one
// against every product asked for, minutes on a large shop.
enum class Use { Rows, Sums };
Parts statementParts(const StockViewFilter& filter, const StockViewMode& mode, const QStringList& products, Use use,
                     bool onServer = false) {
    shell::KucunQuery stock(mode.merged ? shell::StockGrouping::ProductWarehouse
                                        : shell::StockGrouping::SkuWarehouse);
    if (onServer) stock.onServer();
    Conditions c = conditions(filter);
    if (use == Use::Sums || !c.product.isEmpty()) stock.inAnyOrder();
    const bool splitByCost = mode.costByBatch && !mode.merged;
    if (splitByCost) stock.splitByCost();
    stock.withProductColumns(mode.showCost && !mode.costByBatch ? products + QStringList{QStringLiteral("进价")}
                                                                : products);
    // The whole range is stock as it stands: the kept totals, not the lines.
    if (filter.from != QDate(2001, 1, 1) || filter.to != QDate(2079, 1, 1))
        stock.between(filter.from, filter.to);
    const QString warehouse = filter.warehouse.trimmed();
    if (!warehouse.isEmpty()) stock.where(shell::StockKey::Warehouse, warehouse);

    QString with;
    if (!c.product.isEmpty()) {
        // The products asked for are found first, so only their lines are read.
        with = QStringLiteral("WITH 候选 AS MATERIALIZED (SELECT 商品编号 FROM 商品表 WHERE ") +
               c.product.join(QStringLiteral(" AND ")) + QStringLiteral(") ");
        stock.whereProductIn(QStringLiteral("候选"));
    }
    const shell::StockStatement s = stock.statement();

    Parts v;
    v.with = with;
    if (mode.showCost) {
        const bool noCost = mode.costByBatch && mode.merged;
        v.cost = noCost ? QStringLiteral("0") : QStringLiteral("进价");
        v.costSubtotal = noCost ? QStringLiteral("0") : QStringLiteral("进价*库存数");
    }
    v.from = QStringLiteral(" FROM (") + s.sql + QStringLiteral(") AS 库存行");
    const QStringList where = c.product + c.rows;
    if (!where.isEmpty()) v.from += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    v.params = s.params;
    v.params.insert(c.params);
    v.mergeJoins = s.mergeJoins;
    return v;
}

}  // namespace

StockViewStatement stockViewStatement(const StockViewFilter& filter, const StockViewMode& mode, bool onServer) {
    const Parts p = statementParts(filter, mode, kProductColumns, Use::Rows, onServer);
    const QString sku = mode.merged ? QStringLiteral("'' AS 颜色,'' AS 尺码,'' AS 条码,'' AS 批次")
                                    : QStringLiteral("颜色,尺码,条码,批次");
    const QString cost =
        p.cost.isEmpty() ? QString() : QStringLiteral("%1 AS 进价,%2 AS 进价小计,").arg(p.cost, p.costSubtotal);
    return {p.with + QStringLiteral("SELECT ") + QString::fromUtf8(kHead).arg(sku, cost, QString::fromUtf8(kPriceSubtotal)) + p.from, p.params,
            p.mergeJoins};
}

void openStockView(db::Query& q, const QString& connStr, const StockViewFilter& filter,
                   const StockViewMode& mode, int firstRows) {
    const StockViewStatement s = stockViewStatement(filter, mode, db::isServer(connStr));
    q.close();
    q.setConnectionString(connStr);
    q.setSql(s.sql);
    if (s.mergeJoins) q.planMergeJoins();
    for (auto it = s.params.begin(); it != s.params.end(); ++it) q.bind(it.key(), it.value());
    q.openFirst(firstRows);
}

QStringList summedColumns(const StockViewMode& mode) {
    QStringList columns{"期初数量", "进货数量", "销售数量", "库存数", "单价小计", "调出数量",
                        "调入数量", "拆开数量", "生成数量", "盘点数量差"};
    if (mode.showCost) columns << QStringLiteral("进价小计");
    return columns;
}

QHash<QString, double> stockViewSums(const QString& connStr, const StockViewFilter& filter,
                                     const StockViewMode& mode) {
    const Parts s = statementParts(filter, mode, kSummedProductColumns, Use::Sums);
    const QStringList columns = summedColumns(mode);
    // The subtotals are the view's: price times stock, row by row.
    const QHash<QString, QString> subtotals{{QStringLiteral("单价小计"), QString::fromUtf8(kPriceSubtotal)},
                                            {QStringLiteral("进价小计"), s.costSubtotal}};
    QStringList sums;
    for (const QString& c : columns) sums << QStringLiteral("ccur(total(%1)) AS %2").arg(subtotals.value(c, c), c);
    db::Query q(connStr);
    q.setSql(s.with + QStringLiteral("SELECT ") + sums.join(u',') + s.from);
    for (auto it = s.params.begin(); it != s.params.end(); ++it) q.bind(it.key(), it.value());
    q.open();
    QHash<QString, double> result;
    for (const QString& c : columns) result.insert(c, q.field(c).asNumber());
    return result;
}

products::PurchaseLine purchaseLine(const QVariantMap& row) {
    const auto text = [&row](const char* field) { return row.value(QString::fromUtf8(field)).toString(); };
    const auto number = [&row](const char* field) { return products::handedNumber(row.value(QString::fromUtf8(field))); };
    products::PurchaseLine line;
    line.product = {text("商品编号"), text("品名"), text("规格"), text("单位"), text("商品类别"), text("助记码"),
                    text("品牌"), text("备注"), text("条码"), text("颜色"), text("尺码"), text("批次"),
                    text("辅助单位"), number("单位系数")};
    line.quantity = 1;
    line.cost = number("进价");
    line.price = number("单价");
    line.wholesalePrice = number("批发价");
    line.memberPrice = number("会员价");
    return line;
}

}  // namespace inventory
