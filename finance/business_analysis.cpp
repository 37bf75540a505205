/*
 * Works out a shop's business figures for a period and, where the data allows, one warehouse, and
 * turns them into texts and detail lists. analyseBusiness calls one helper for each area, and the
 * helpers fill separate fields of one BusinessFigures. figureTexts then formats the figures once,
 * and the printout and the text message take their lines from those texts, so they show the same
 * numbers. Partner balances, funds and the value of assets in use do not depend on the period or
 * the warehouse. detailList supplies the statements and parameters of the lists behind single
 * figures.
 */
#include "finance/business_analysis.h"
#include "finance/account_balances.h"
#include "finance/account_transfers.h"
#include "inventory/stock_view_logic.h"
#include "partners/partner_balance.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/os/locale_formats.h"
#include "platform/text/money.h"

namespace finance {

namespace {

// The period's bound values: both days whole as the document lists take
// them.
QVariantHash periodParams(const AnalysisRange& range) {
    // The statements test :d2 with "<=", unlike the account balances, whose end bound is the
    // following day and tested with "<". The two kinds of bounds cannot be exchanged.
    return {{QStringLiteral("d1"), range.from}, {QStringLiteral("d2"), db::midnightUpperBound(range.to)}};
}

// A condition on the chosen warehouse: " and <column>=:w" with its value, or
// nothing for every warehouse.
struct WarehouseFilter {
    // Starts with " and ", so it can only follow a where clause that already has a condition.
    QString condition;
    // Holds the period's values as well as :w, so it is the full set for a statement with both.
    QVariantHash params;
};
WarehouseFilter warehouseFilter(const AnalysisRange& range, const QString& column) {
    QVariantHash params = periodParams(range);
    // No :w is added here, since a statement without the condition has no such parameter.
    if (range.warehouse.isEmpty()) return {QString(), params};
    params.insert(QStringLiteral("w"), range.warehouse);
    return {QStringLiteral(" and ") + column + QStringLiteral("=:w"), params};
}

// One row of sums; a sum over no rows reads 0.
db::Query sums(const QString& connStr, const QString& sql, const QVariantHash& params) {
    // The statements passed here are aggregates without "group by", which give exactly one row
    // even when nothing matches. The callers therefore read the fields at once, without testing
    // for the end.
    db::Query q(connStr);
    q.setSql(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it) q.bind(it.key(), it.value());
    q.open();
    return q;
}

double number(const db::Query& q, int field) {
    return q.field(field).asNumber();
}

// Lets sales and purchases share the statements in documentFigures. Apart from the line's
// warehouse, the columns have the same names in both sets of tables.
struct DocumentTables {
    const char* header;
    const char* lines;
    // Payment rows, which are summed without a test for 有效.
    const char* ledger;
    const char* lineWarehouse;  // the warehouse a line's goods move at
};
constexpr DocumentTables kSales{"销售记录表", "销售记录明细表", "客户余额明细账", "发货仓库"};
constexpr DocumentTables kPurchases{"采购明细表", "采购明细记录表", "供应商余额明细账", "仓库"};

// Reads three tables: the headers for count, freight and discount, the lines for goods and
// returns, and the ledger for payments. Each is limited by its own date column, so a payment made
// in the period counts even when its document is older.
DocumentFigures documentFigures(const QString& connStr, const AnalysisRange& range, const DocumentTables& t) {
    // Two filters are needed because a sales line names its warehouse in 发货仓库, while the header
    // and the ledger use 仓库.
    const WarehouseFilter wh = warehouseFilter(range, QStringLiteral("仓库"));
    const WarehouseFilter lineWh = warehouseFilter(range, QString::fromUtf8(t.lineWarehouse));
    DocumentFigures f;
    // 运费 is empty only on a number still reserved.
    db::Query header = sums(connStr,
                            QStringLiteral("select count(编号),total(运费),total(优惠金额) from %1 where 有效=-1 "
                                           "and 运费 is not null and 日期>=:d1 and 日期<=:d2")
                                    .arg(QString::fromUtf8(t.header)) + wh.condition,
                            wh.params);
    f.count = int(header.field(0).asInteger());
    f.freight = number(header, 1);
    f.discount = number(header, 2);
    db::Query lines = sums(connStr,
                           QStringLiteral("select total(实价*数量),total(数量),"
                                          "total(case when ccur(数量)<0 then 数量*实价 end),"
                                          "total(case when ccur(数量)<0 then 数量 end) from %1 "
                                          "where 有效=-1 and 短日期>=:d1 and 短日期<=:d2")
                                   .arg(QString::fromUtf8(t.lines)) + lineWh.condition,
                           lineWh.params);
    // Returns are lines with a negative quantity and are already inside the amount. Three units
    // sold at 10, one returned at 10 and a discount of 2 give an amount of 18, a quantity of 2, a
    // return amount of -10 and a return quantity of -1.
    f.amount = money::currency(number(lines, 0) - f.discount);
    f.quantity = number(lines, 1);
    f.returnAmount = number(lines, 2);
    f.returnQuantity = number(lines, 3);
    f.payments = number(sums(connStr,
                             QStringLiteral("select total(付款金额) from %1 where 付款日期>=:d1 and 付款日期<=:d2")
                                     .arg(QString::fromUtf8(t.ledger)) + wh.condition,
                             wh.params),
                        0);
    return f;
}

void addTransfers(BusinessFigures& f, const QString& connStr, const AnalysisRange& range) {
    // 件数 is empty only on a number still reserved.
    db::Query headers = sums(connStr,
                             QStringLiteral("select count(编号),total(件数) from 调拨表 where 件数 is not null "
                                            "and 日期>=:d1 and 日期<=:d2"),
                             periodParams(range));
    // The count covers the whole shop even when a warehouse is chosen, as the header statement has
    // no warehouse condition.
    f.transferCount = int(headers.field(0).asInteger());
    if (range.warehouse.isEmpty()) {
        // Every move leaves one warehouse of the shop and enters another.
        f.transferredOut = f.transferredIn = number(headers, 1);
        return;
    }
    // Only the parameters of the filter are used. Its condition would test one side, but a line
    // matters here when the warehouse is its source or its target. If 8 units leave the warehouse
    // and 3 arrive, the results are 8 and 3.
    db::Query moved = sums(connStr,
                           QStringLiteral("select total(case when 来源仓库=:w then 调拨数 end),"
                                          "total(case when 目标仓库=:w then 调拨数 end) from 调拨明细表 "
                                          "where (来源仓库=:w or 目标仓库=:w) and 日期>=:d1 and 日期<=:d2"),
                           warehouseFilter(range, QStringLiteral("来源仓库")).params);
    f.transferredOut = number(moved, 0);
    f.transferredIn = number(moved, 1);
}

void addStocktakes(BusinessFigures& f, const QString& connStr, const AnalysisRange& range) {
    // Counted as saved, posted or not; 盘盈总额 is empty only on a number
    // still reserved.
    const WarehouseFilter wh = warehouseFilter(range, QStringLiteral("盘点仓库"));
    // Losses and gains are summed separately and never set off against each other, so a loss of 5
    // and a gain of 5 both show.
    db::Query q = sums(connStr,
                       QStringLiteral("select count(编号),total(损失总量),total(损失总额),total(盘盈总量),total(盘盈总额) "
                                      "from 盘点记录表 where 盘盈总额 is not null and 盘点日期>=:d1 and 盘点日期<=:d2") +
                           wh.condition,
                       wh.params);
    f.stocktakeCount = int(q.field(0).asInteger());
    f.lossQuantity = number(q, 1);
    f.lossAmount = number(q, 2);
    f.gainQuantity = number(q, 3);
    f.gainAmount = number(q, 4);
}

void addVouchersAndAssets(BusinessFigures& f, const QString& connStr, const AnalysisRange& range) {
    const QVariantHash params = periodParams(range);
    // A transfer moves money between the shop's own accounts: its voucher is
    // neither income nor expense.
    QVariantHash voucherParams = params;
    voucherParams.insert(QStringLiteral("transfer"), kTransferCategory);
    // "is distinct from" keeps vouchers whose 收支类别 is null; with "<>" the comparison would be null
    // and they would drop out of the sums.
    db::Query vouchers = sums(connStr,
                              QStringLiteral("select total(收入总额),total(支出总额) from 临时收支表 "
                                             "where 有效=-1 and 日期>=:d1 and 日期<=:d2 and 收支类别 is distinct from :transfer"),
                              voucherParams);
    f.otherIncome = number(vouchers, 0);
    f.otherExpense = number(vouchers, 1);
    // The period stands inside the case branches, not in a where clause, because the first two
    // sums take every asset in use whatever its purchase date. Two items in use, bought in the
    // period, with an original price of 1000 and a present price of 600 each, give 2000, 1200,
    // 1200 and 0. New assets are thus part of the present value and must not be added to it.
    db::Query assets = sums(connStr,
                            QStringLiteral("select total(case when 已报废=0 then 资产数量*资产原价 end),"
                                           "total(case when 已报废=0 then 资产数量*资产现价 end),"
                                           "total(case when 已报废=0 and 购置日期>=:d1 and 购置日期<=:d2 "
                                           "then 资产数量*资产现价 end),"
                                           "total(case when 已报废=-1 and 报废日期>=:d1 and 报废日期<=:d2 "
                                           "then 资产数量*资产现价 end) from 固定资产表"),
                            params);
    f.assetsOriginal = money::currency(number(assets, 0));
    f.assetsPresent = money::currency(number(assets, 1));
    f.newAssets = money::currency(number(assets, 2));
    f.scrappedAssets = money::currency(number(assets, 3));
}

// Takes no range: these are the balances as the partner statements give them. Each statement is
// set in brackets as a subquery, so it must stay a plain select that still has the column summed
// here.
void addPartners(BusinessFigures& f, const QString& connStr) {
    f.receivables = money::currency(
        db::Query::scalar(connStr, QStringLiteral("select total(总余额) from (") + partners::debtorCustomersSql() +
                                       QStringLiteral(") t"))
            .asNumber());
    f.payables = money::currency(
        db::Query::scalar(connStr, QStringLiteral("select total(余额) from (") + partners::owedSuppliersSql(connStr) + QStringLiteral(") t"))
            .asNumber());
}

// Of the range only the warehouse is passed on, so the stock figures do not follow the chosen
// dates.
void addStock(BusinessFigures& f, const QString& connStr, const AnalysisRange& range) {
    inventory::StockViewFilter filter;
    filter.warehouse = range.warehouse;
    filter.hideZero = false;
    inventory::StockViewMode mode;
    mode.merged = true;
    mode.showCost = true;
    const QHash<QString, double> stock = inventory::stockViewSums(connStr, filter, mode);
    // A column name missing from the hash reads as 0 without any error, so these names must match
    // the keys stockViewSums uses.
    f.stockQuantity = stock.value(QStringLiteral("库存数"));
    f.stockCost = stock.value(QStringLiteral("进价小计"));
    f.stockValue = stock.value(QStringLiteral("单价小计"));
}

// Adds to the fields instead of setting them, so it must run only once for each BusinessFigures.
// The same pass gives the total that fundTotal returns and the sum of the opening amounts.
void addFunds(BusinessFigures& f, const QString& connStr) {
    for (const AccountBalance& a : accountBalances(connStr)) {
        f.funds += a.balance;
        f.openingFunds += a.opening;
    }
    f.funds = money::currency(f.funds);
    f.openingFunds = money::currency(f.openingFunds);
}

QString plain(double value) {
    return money::formatCurrency(money::currency(value));
}

}  // namespace

// Starts from the opening amounts and applies only the period's movements, so it can differ from
// `funds`, which counts all movements. Sales payments 1000, purchase payments 600, freights 20 and
// 30, other income 50, other expense 40 and opening funds 500 give 860. A chosen warehouse narrows
// the payments and freights, but not the vouchers or the opening funds.
double BusinessFigures::cashFlow() const {
    return money::currency(sales.payments - purchases.payments - purchases.freight - sales.freight + otherIncome -
                           otherExpense + openingFunds);
}

BusinessFigures analyseBusiness(const QString& connStr, const AnalysisRange& range) {
    BusinessFigures f;
    f.purchases = documentFigures(connStr, range, kPurchases);
    f.sales = documentFigures(connStr, range, kSales);
    addTransfers(f, connStr, range);
    addStocktakes(f, connStr, range);
    addVouchersAndAssets(f, connStr, range);
    addPartners(f, connStr);
    addStock(f, connStr, range);
    addFunds(f, connStr);
    return f;
}

// Without figures each text becomes a row of zeros, so the same layout can be filled before any
// analysis has run.
FigureTexts figureTexts(const std::optional<BusinessFigures>& figures) {
    const QString noCount = QStringLiteral("000"), noSum = QStringLiteral("000000000.00");
    FigureTexts t;
    if (!figures) {
        for (FigureTexts::Documents* d : {&t.purchases, &t.sales})
            *d = {noCount, noSum, noSum, noSum, noSum, noSum, noSum, noSum};
        t.transferCount = t.stocktakeCount = noCount;
        // A new text field must be added to this list as well as to the assignments below, or it
        // stays empty while there are no figures.
        for (QString* s : {&t.transferredOut, &t.transferredIn, &t.otherIncome, &t.otherExpense, &t.lossQuantity,
                           &t.lossAmount, &t.gainQuantity, &t.gainAmount, &t.assetsPresent, &t.assetsOriginal,
                           &t.newAssets, &t.scrappedAssets, &t.payables, &t.receivables, &t.stockQuantity,
                           &t.stockCost, &t.stockValue, &t.funds, &t.openingFunds, &t.cashFlow})
            *s = noSum;
        return t;
    }
    const BusinessFigures& f = *figures;
    // The values are matched to the members by position and all of them are texts, so a wrong
    // order would compile and show figures under the wrong labels.
    const auto documents = [](const DocumentFigures& d) {
        return FigureTexts::Documents{QString::number(d.count), plain(d.quantity),     plain(d.amount),
                                      plain(d.discount),        plain(d.returnQuantity), plain(d.returnAmount),
                                      plain(d.freight),         plain(d.payments)};
    };
    t.purchases = documents(f.purchases);
    t.sales = documents(f.sales);
    t.transferCount = QString::number(f.transferCount);
    t.transferredOut = plain(f.transferredOut);
    t.transferredIn = plain(f.transferredIn);
    t.otherIncome = plain(f.otherIncome);
    t.otherExpense = plain(f.otherExpense);
    t.stocktakeCount = QString::number(f.stocktakeCount);
    t.lossQuantity = plain(f.lossQuantity);
    t.lossAmount = plain(f.lossAmount);
    t.gainQuantity = plain(f.gainQuantity);
    t.gainAmount = plain(f.gainAmount);
    t.assetsPresent = plain(f.assetsPresent);
    t.assetsOriginal = plain(f.assetsOriginal);
    t.newAssets = plain(f.newAssets);
    t.scrappedAssets = plain(f.scrappedAssets);
    t.payables = plain(f.payables);
    t.receivables = plain(f.receivables);
    // Stock and fund figures go straight to formatTwoDecimals, while the other sums pass through
    // `plain`, which applies money::currency first.
    t.stockQuantity = money::formatTwoDecimals(f.stockQuantity);
    t.stockCost = money::formatTwoDecimals(f.stockCost);
    t.stockValue = money::formatTwoDecimals(f.stockValue);
    t.funds = money::formatTwoDecimals(f.funds);
    t.openingFunds = money::formatTwoDecimals(f.openingFunds);
    t.cashFlow = plain(f.cashFlow());
    return t;
}

QString periodLine(QDate from, QDate to) {
    return QStringLiteral("开始时间：") + os::formatDate(from) + QStringLiteral(" -- ") + os::formatDate(to);
}

// Returns a title, a statement and its parameters, and leaves running the list to the caller. The
// payment lists use the same conditions as documentFigures, so their rows add up to the payments
// figure.
DetailList detailList(const QString& connStr, AnalysisDetail detail, const AnalysisRange& range) {
    // One list of the period: `head` + the period and warehouse + `tail`.
    const auto periodList = [&range](const char* title, const char* head, const char* warehouseColumn,
                                     const char* tail) {
        // The condition lands between `head` and `tail`, so `head` must end inside its where
        // clause and `tail` must begin with a space. Grouping and sorting can only stand in
        // `tail`.
        const WarehouseFilter wh = warehouseFilter(range, QString::fromUtf8(warehouseColumn));
        QVariantMap params;
        for (auto it = wh.params.cbegin(); it != wh.params.cend(); ++it) params.insert(it.key(), it.value());
        return DetailList{QString::fromUtf8(title), QString::fromUtf8(head) + wh.condition + QString::fromUtf8(tail),
                          params};
    };
    switch (detail) {
    case AnalysisDetail::SalesPayments:
        return periodList("本期销售收入总额",
                          "select 单号,付款日期,付款金额,备注,单位名称 as 购货单位,单位编号,操作员,付款方式 "
                          "from 客户余额明细账 where 付款日期>=:d1 and 付款日期<=:d2",
                          "仓库", " order by 付款日期,单号,编号");
    case AnalysisDetail::PurchasePayments:
        return periodList("本期进货支出总额",
                          "select 单号,付款日期,付款金额,备注,单位名称 as 供货单位,单位编号,操作员,付款方式 "
                          "from 供应商余额明细账 where 付款日期>=:d1 and 付款日期<=:d2",
                          "仓库", " order by 付款日期,单号,编号");
    // The columns carry a table alias because the lines are joined to their header, and both
    // tables have a 单号.
    case AnalysisDetail::SalesAmounts:
        return periodList("销售金额明细查询",
                          "select l.发货仓库 as 仓库,l.单号 as 单号,l.短日期 as 短日期,h.优惠金额 as 优惠金额,"
                          "sum(l.实价*l.数量)-h.优惠金额 as 本次总额,sum(l.数量) as 件数,l.客户名 as 购货单位,"
                          "l.录入员 as 操作员 from 销售记录明细表 l join 销售记录表 h on h.单号=l.单号 "
                          "where l.有效=-1 and l.短日期>=:d1 and l.短日期<=:d2",
                          "l.发货仓库",
                          " group by l.发货仓库,l.单号,l.短日期,l.客户名,l.录入员,h.优惠金额 "
                          "order by l.短日期,l.单号,l.发货仓库,l.客户名,l.录入员,h.优惠金额");
    // The list's total is therefore higher than the purchase amount of the analysis: lines of 500
    // with a discount of 20 show 500 here and 480 there.
    case AnalysisDetail::PurchaseAmounts:
        // The lines at their price, without the documents' discounts.
        return periodList("本期进货金额",
                          "select 仓库,单号,短日期,sum(实价*数量) as 本次总额,sum(数量) as 件数,商名 as 供货单位,"
                          "录入员 as 操作员 from 采购明细记录表 where 有效=-1 and 短日期>=:d1 and 短日期<=:d2",
                          "仓库", " group by 仓库,单号,短日期,商名,录入员 order by 短日期,单号,仓库,商名,录入员");
    case AnalysisDetail::SalesFreight:
        return periodList("销售运费查询",
                          "select 仓库,单号,日期,sum(运费) as 运费,客户名称 as 购货单位,操作员 from 销售记录表 "
                          "where 有效=-1 and 日期>=:d1 and 日期<=:d2",
                          "仓库", " group by 仓库,单号,日期,客户名称,操作员 order by 日期,单号,仓库,客户名称,操作员");
    case AnalysisDetail::PurchaseFreight:
        return periodList("进货运费查询",
                          "select 仓库,单号,日期,sum(运费) as 运费,商名 as 供货单位,操作员 from 采购明细表 "
                          "where 有效=-1 and 日期>=:d1 and 日期<=:d2",
                          "仓库", " group by 仓库,单号,日期,商名,操作员 order by 日期,单号,仓库,商名,操作员");
    // The two balance lists ignore the range and have no parameters, like the totals in
    // addPartners.
    case AnalysisDetail::OwedSuppliers:
        return {QStringLiteral("往来供应商余额"), partners::owedSuppliersSql(connStr), {}};
    case AnalysisDetail::Debtors:
        return {QStringLiteral("欠款客户金额"), partners::debtorBalancesSql(), {}};
    }
    // Reached only for a value that none of the cases names; the list is then empty, without title
    // or statement.
    return {};
}

// Each entry is one printed line, put together from finished texts without any further arithmetic.
// Discounts, the original value of assets, opening funds and the cash flow are not printed.
QStringList printoutLines(const FigureTexts& t) {
    const FigureTexts::Documents &p = t.purchases, &s = t.sales;
    return {
        QStringLiteral("=====进货情况====="),
        QStringLiteral("进货单量：") + p.count + QStringLiteral(" 进货数量：") + p.quantity +
            QStringLiteral(" 进货金额：") + p.amount,
        QStringLiteral(" 退货数量：") + p.returnQuantity + QStringLiteral(" 退货金额：") + p.returnAmount,
        QStringLiteral("本期进货支出总额：") + p.payments,
        QStringLiteral("=====销售情况====="),
        QStringLiteral("销售单量：") + s.count + QStringLiteral(" 销售数量：") + s.quantity +
            QStringLiteral(" 销售金额：") + s.amount,
        QStringLiteral(" 退货数量：") + s.returnQuantity + QStringLiteral(" 退货金额：") + s.returnAmount,
        QStringLiteral("本期销售收入总额：") + s.payments,
        QStringLiteral("=====调拨和运费====="),
        QStringLiteral("调拨单数：") + t.transferCount + QStringLiteral(" 调出数量：") + t.transferredOut +
            QStringLiteral(" 调入数量：") + t.transferredIn,
        QStringLiteral("进货运费：") + p.freight + QStringLiteral(" 销售运费：") + s.freight,
        QStringLiteral("=====盘点报损====="),
        QStringLiteral("盘点单数：") + t.stocktakeCount + QStringLiteral(" 报损数量：") + t.lossQuantity +
            QStringLiteral(" 报损金额：") + t.lossAmount,
        QStringLiteral("报溢数量：") + t.gainQuantity + QStringLiteral(" 报溢金额：") + t.gainAmount,
        QStringLiteral("=====其它收支====="),
        QStringLiteral(" 其它收入总额：") + t.otherIncome + QStringLiteral(" 其它支出总额：") + t.otherExpense,
        QStringLiteral("=====应收应付====="),
        QStringLiteral("应付供应商金额") + t.payables + QStringLiteral(" 未收客户金额：") + t.receivables,
        QStringLiteral("=====库存状况====="),
        QStringLiteral("库存总量：") + t.stockQuantity + QStringLiteral(" 库存总进价：") + t.stockCost +
            QStringLiteral(" 库存总单价：") + t.stockValue,
        QStringLiteral("=====财务状况====="),
        QStringLiteral("资金银行：") + t.funds,
        QStringLiteral("=====固定资产====="),
        QStringLiteral("资产现价：") + t.assetsPresent + QStringLiteral(" 新资产现价：") + t.newAssets +
            QStringLiteral(" 报废资产现价：") + t.scrappedAssets,
    };
}

// The analysis prints as text lines under a header that names the period, so the texts must come
// from the same range as `periodLine`.
ui::GridPrintOptions printoutOptions(const QString& periodLine, const FigureTexts& texts) {
    ui::GridPrintOptions options;
    options.header = QStringLiteral("营业分析 ") + periodLine;
    options.headerFontFamily = QStringLiteral("黑体");
    options.headerPointSize = 18;
    options.fitToPageWidth = true;
    options.textLines = printoutLines(texts);
    return options;
}

// A shorter choice than the printout: transfers, stocktakes, stock and fixed assets are left out.
// The dates are passed separately because FigureTexts does not hold the period.
QStringList smsLines(QDate from, QDate to, const FigureTexts& t) {
    const FigureTexts::Documents &p = t.purchases, &s = t.sales;
    return {
        QStringLiteral("开始:") + os::formatDate(from) + QStringLiteral(" 结束:") + os::formatDate(to),
        QStringLiteral("=进货=本期运费:") + p.freight,
        QStringLiteral("进货运费:") + p.freight,
        QStringLiteral("进货单量:") + p.count + QStringLiteral(",进货金额:") + p.amount,
        QStringLiteral("退货数量:") + p.returnQuantity + QStringLiteral(",退货金额:") + p.returnAmount,
        QStringLiteral("本期进货支出总额:") + p.payments,
        QStringLiteral("=销售=本期运费:") + s.freight,
        QStringLiteral("销售单量:") + s.count + QStringLiteral(",销售金额:") + s.amount,
        QStringLiteral("退货数量:") + s.returnQuantity + QStringLiteral(",退货金额:") + s.returnAmount,
        QStringLiteral("本期销售收入总额:") + s.payments,
        QStringLiteral("=其他=="),
        QStringLiteral("其他收入:") + t.otherIncome + QStringLiteral(",其他支出:") + t.otherExpense,
        QStringLiteral("应付供应商金额:") + t.payables + QStringLiteral(",未收客户金额:") + t.receivables,
        QStringLiteral("资金银行总额:") + t.funds,
    };
}

}  // namespace finance
