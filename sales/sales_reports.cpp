#include "sales/sales_reports.h"
#include <array>

namespace sales {

namespace {

using shell::ReportCondition;

// How a summary's value restricts its rows.
enum class Restrict { Equals, Contains, Ignored };

struct Summary {
    const char16_t* mode;
    const char16_t* title;    // the value follows it unless titleHasValue is false
    const char16_t* column;   // the column the value restricts
    const char16_t* dateColumn;
    const char16_t* sql;      // holds {where}
    Restrict restrict = Restrict::Equals;
    bool titleHasValue = true;
};

// The posted lines of a period: every summary over the lines starts here.
#define LINES u" FROM 销售记录明细表 where 有效=-1 {where}"

// Summaries that list one row per line group by the document and the day, so
// lines of one document merge only where every grouped column agrees.
const std::array<Summary, 17> kSummaries{{
    {u"按商品编号", u" 商品编号-", u"商品编号", u"短日期",
     u"select 发货仓库,单号,商品编号,品名,规格,单位,品牌,折扣,销售员 as 业务员,特价,sum(数量) as 数量,备注,"
     u"单价,实价,sum(数量*实价) as 实价小计" LINES
     u" group by 发货仓库,单号,商品编号,品名,规格,单位,品牌,数量,备注,单价,实价,短日期,折扣,销售员,特价 "},
    {u"按商品备注", u" 商品备注-", u"商品备注", u"短日期",
     u"select 单号,商品编号,品名,规格,单位,sum(数量) as 数量,商品备注,实价,sum(数量*实价) as 实价小计" LINES
     u" group by 单号,商品编号,品名,规格,单位,数量,商品备注,实价,短日期 "},
    {u"按发货数量累计", u" 仓库-", u"发货仓库", u"短日期",
     u"select 发货仓库,商品编号,品名,规格,单位,商品备注,sum(数量) as 销量" LINES
     u" group by 发货仓库,商品编号,品名,规格,单位,商品备注 "},
    {u"按备注行", u" 商品行-", u"备注", u"短日期",
     u"select 单号,客户名 as 客户名称,商品编号,品名,规格,单位,sum(数量) as 数量,备注 as 备注行,实价,"
     u"sum(数量*实价) as 实价小计" LINES
     u" group by 单号,客户名,商品编号,品名,规格,单位,数量,备注,实价,短日期 "},
    // Each document's discount is taken once, from its header, and
    // subtracted once from the group its lines fall into.
    {u"按业务员汇总", u" 业务员-", u"销售员", u"短日期",
     u"select 仓库,业务员,sum(销量) as 销量,sum(金额)-sum(优惠) as 实价小计,sum(优惠) as 优惠金额 from ("
     u"select 发货仓库 as 仓库,销售员 as 业务员,sum(数量) as 销量,sum(数量*实价) as 金额,"
     u"ifnull((select 优惠金额 from 销售记录表 where 销售记录表.单号=销售记录明细表.单号),0) as 优惠"
     LINES u" group by 发货仓库,销售员,单号) t group by 仓库,业务员 "},
    {u"按业务员查询", u" 业务员-", u"销售员", u"短日期",
     u"select 发货仓库 as 仓库,销售员 as 业务员,商品编号,品名,规格,单位,sum(数量) as 销量,"
     u"sum(数量*实价) as 实价小计" LINES u" group by 发货仓库,销售员,商品编号,品名,规格,单位"},
    {u"按商品类别汇总", u" 商品类别-", u"商品类别", u"短日期",
     u"select 商品类别,sum(数量) as 销量,sum(数量*实价) as 实价小计" LINES u" group by 商品类别 "},
    {u"按品牌汇总", u" 品牌-", u"品牌", u"短日期",
     u"select 品牌,sum(数量) as 销量,sum(数量*实价) as 实价小计" LINES u" group by 品牌 "},
    {u"按负数销售统计", u" 按负数销售统计", u"发货仓库", u"短日期",
     u"select 发货仓库,商品编号,品名,规格,单位,sum(数量) as 销量,sum(数量*实价) as 实价小计"
     u" FROM 销售记录明细表 where ccur(数量)<0 and 有效=-1 {where}"
     u" group by 发货仓库,商品编号,品名,规格,单位,短日期 ",
     Restrict::Equals, false},
    {u"按品名汇总", u" 品名-", u"品名", u"短日期",
     u"select 品名,单位,sum(数量) as 销量,sum(数量*实价) as 实价小计" LINES u" group by 品名,单位 "},
    {u"按付款方式汇总", u" 付款方式-", u"付款方式", u"付款日期",
     u"select 付款方式,sum(付款金额) as 付款金额 FROM 客户余额明细账 where 1=1 {where} group by 付款方式 "},
    // Single payments by day, those of a day in the order they were made.
    {u"按付款方式查询", u" 付款方式-", u"付款方式", u"付款日期",
     u"select 单号,仓库,单位名称,单位编号,付款日期,付款金额,付款方式,操作员 FROM 客户余额明细账 where 1=1 "
     u"{where} order by 付款日期,编号"},
    {u"按付款方式以操作员筛选", u" 操作员-", u"操作员", u"付款日期",
     u"select 单号,仓库,单位名称,单位编号,付款日期,付款金额,付款方式,操作员 FROM 客户余额明细账 where 1=1 "
     u"{where} order by 付款日期,编号"},
    {u"按仓库汇总", u" 仓库-", u"发货仓库", u"短日期",
     u"select 发货仓库,sum(数量) as 数量,sum(数量*实价) as 金额小计" LINES u" group by 发货仓库 "},
    // The difference of the two subtotals is the discount granted on the lines.
    {u"按优惠金额统计", u" 仓库-", u"", u"短日期",
     u"select 单号,发货仓库,商品编号,品名,规格,单位,品牌,折扣,销售员 as 业务员,sum(数量) as 数量,单价,"
     u"sum(数量*单价) as 单价小计,实价,sum(数量*实价) as 实价小计" LINES
     u" group by 发货仓库,单号,商品编号,品名,规格,单位,品牌,数量,备注,单价,实价,短日期,折扣,销售员,特价 ",
     Restrict::Ignored},
    {u"按仓库", u" 仓库-", u"发货仓库", u"短日期",
     u"select 客户名 as 客户名称,发货仓库,单号,商品类别,商品编号,品名,规格,单位,品牌,备注 as 备注行,"
     u"销售员 as 业务员,特价,折扣,单价,实价,sum(数量) as 数量,sum(数量*实价) as 小计" LINES
     u" group by 客户名,发货仓库,单号,商品类别,商品编号,品名,规格,单位,品牌,备注,短日期,折扣,销售员,特价,实价,"
     u"单价 "},
    {u"按客户名称", u" 按客户名称", u"客户名", u"短日期",
     u"select 单号,客户编号,客户名 as 客户名称,商品编号,品名,规格,单位,sum(数量) as 数量,单价,实价,"
     u"sum(数量*实价) as 小计" LINES u" group by 单号,客户编号,客户名,商品编号,品名,规格,单位,单价,实价 ",
     Restrict::Contains},
}};

#undef LINES

QString text(const char16_t* s) { return QString::fromUtf16(s); }

// The posted sales lines of the period as the table 全表, with what the
// profit reports need of each: its cost (成本) on the chosen basis, the
// salesman's commission rate (提成率), the rate stored on the line (行提成率)
// and its document's discount (优惠金额, 0 without a header). A report's text
// follows this head and reads 全表.
QString profitLines(bool averageCost) {
    static const QString columns = QStringLiteral(
        "select 短日期,单号,发货仓库,客户名,销售员,商品编号,颜色,尺码,条码,批次,品名,规格,单位,实价,数量,进价,"
        "提成率 as 行提成率,(select 提成率 from 员工资料表 where 员工资料表.姓名=销售记录明细表.销售员) as 提成率,"
        "ifnull((select 优惠金额 from 销售记录表 where 销售记录表.单号=销售记录明细表.单号),0) as 优惠金额");
    static const QString lines = QStringLiteral(" from 销售记录明细表 where 有效=-1 {where}");
    if (!averageCost)
        return QStringLiteral("with 全表 as (") + columns + QStringLiteral(",进价 as 成本") + lines + QStringLiteral(") ");
    // The moving average purchase cost of a SKU up to a day: every posted
    // purchase of a positive quantity on or before that day, in any
    // warehouse, and the opening stock dated 2001-01-01; 0 when there is
    // none. It is worked once for each SKU and day the period sold, reading
    // the SKU's purchases once, and each line takes its SKU's and day's.
    // The purchases are one row; max() reads it beside the opening rows' sums.
    static const QString sku = QStringLiteral(
        "商品编号=k.商品编号 and %1颜色=k.颜色 and %1尺码=k.尺码 and %1条码=k.条码 and %1批次=k.批次");
    static const QString average = QStringLiteral(
        "round(ifnull((select (max(进货.金额)+total(期初.期初进价*期初.期初数量))/"
        "nullif(max(进货.数量)+total(期初.期初数量),0) "
        "from (select total(实价*数量) as 金额,total(数量) as 数量 from 采购明细记录表 where 有效=-1 and ccur(数量)>0 "
        "and 短日期<=k.短日期 and %1) as 进货 left join 颜色尺码表 as 期初 on ccur(期初.期初数量)>0 "
        "and '2001-01-01'<=k.短日期 and 期初.%2),0),2)").arg(sku.arg(QString()), sku.arg(QStringLiteral("期初.")));
    static const QString same = QStringLiteral(
        "均价.商品编号 is not distinct from 明细.商品编号 and 均价.颜色 is not distinct from 明细.颜色 "
        "and 均价.尺码 is not distinct from 明细.尺码 and 均价.条码 is not distinct from 明细.条码 "
        "and 均价.批次 is not distinct from 明细.批次 and 均价.短日期 is not distinct from 明细.短日期");
    return QStringLiteral("with 明细 as materialized (") + columns + lines +
           QStringLiteral("),均价 as materialized (select 商品编号,颜色,尺码,条码,批次,短日期,") + average +
           QStringLiteral(" as 成本 from (select distinct 商品编号,颜色,尺码,条码,批次,短日期 from 明细) as k),"
                          "全表 as (select 明细.*,均价.成本 from 明细 join 均价 on ") +
           same + QStringLiteral(") ");
}

// A month's or a day's totals: each document's discount comes off its sales
// and its profit once, whatever discounts other documents of the day have.
QString periodProfit(const QString& period, const QString& column) {
    return QStringLiteral("select format(短日期,'%1') as %2,sum(销售总额) as 总额,sum(销售利润) as 总利润,"
                          "sum(优惠金额) as 优惠总额 from (select 短日期,单号,sum(实价*数量)-优惠金额 as 销售总额,"
                          "sum((实价-成本)*数量)-优惠金额 as 销售利润,优惠金额 from 全表"
                          " group by 短日期,单号,优惠金额) t group by format(短日期,'%1') order by 1")
               .arg(period, column);
}

// A report's text over 全表, its rows in the order of their groups (which a
// server does not give unasked).
QString profitBody(const QString& title, bool averageCost) {
    if (title == u"销售单据利润表") {
        if (averageCost)
            return QStringLiteral("select 短日期,单号,发货仓库,客户名 as 客户名称,销售员 as 业务员,优惠金额,"
                                  "sum(实价*数量)-优惠金额 as 销售总额,sum((实价-成本)*数量)-优惠金额 as 总利润,"
                                  "sum(提成率*(实价-成本)*数量) as 提成总额 from 全表"
                                  " group by 短日期,单号,发货仓库,客户名,销售员,优惠金额 order by 短日期,单号,发货仓库,客户名,销售员,优惠金额 ");
        // The commission of this form is the rate stored on each line.
        return QStringLiteral("select 短日期 as 日期,单号,发货仓库,客户名 as 客户名称,销售员 as 业务员,"
                              "sum(实价*数量)-优惠金额 as 本次总额,sum(成本*数量) as 进价总额,优惠金额,"
                              "sum((实价-成本)*数量)-优惠金额 as 利润,max(提成率) as 提成率,"
                              "sum((实价-成本)*数量*行提成率) as 利润提成 from 全表"
                              " group by 短日期,单号,发货仓库,客户名,销售员,优惠金额 order by 短日期,单号,发货仓库,客户名,销售员,优惠金额 ");
    }
    if (title == u"销售业绩排行榜") {
        if (averageCost)
            return QStringLiteral("select 销售员 as 业务员,sum(实价*数量) as 销售总额,sum((实价-成本)*数量) as 总利润,"
                                  "sum(提成率*(实价-成本)*数量) as 提成总额 from 全表"
                                  " group by 销售员 order by 销售员 ");
        return QStringLiteral("select 业务员,sum(本次总额) as 销售总额,sum(优惠金额) as 优惠总额,sum(利润) as 总利润,"
                              "sum(提成率*利润) as 提成总额 from (select 销售员 as 业务员,"
                              "sum(实价*数量)-优惠金额 as 本次总额,优惠金额,sum((实价-成本)*数量) as 利润,max(提成率) as 提成率 from 全表"
                              " group by 短日期,单号,发货仓库,客户名,销售员,优惠金额) t group by 业务员 order by 业务员 ");
    }
    if (title == u"销售明细利润表") {
        if (averageCost)
            return QStringLiteral("select 短日期,单号,发货仓库,客户名 as 客户名称,商品编号,颜色,尺码,条码,批次,品名,规格,"
                                  "实价,数量,sum(实价*数量) as 实价小计,max(成本) as 均价进价,sum(成本*数量) as 均价小计,"
                                  "sum(实价*数量)-sum(成本*数量) as 利润 from 全表"
                                  " group by 短日期,单号,发货仓库,客户名,商品编号,颜色,尺码,条码,批次,品名,规格,实价,数量 order by 短日期,单号,发货仓库,客户名,商品编号,颜色,尺码,条码,批次,品名,规格,实价,数量 ");
        return QStringLiteral("select 单号,短日期,发货仓库,客户名 as 客户名称,销售员 as 业务员,商品编号,品名,规格,单位,"
                              "颜色,尺码,批次,成本 as 进价,实价,数量,sum((实价-成本)*数量) as 利润,max(提成率) as 提成率 from 全表"
                              " group by 单号,短日期,发货仓库,客户名,销售员,商品编号,品名,规格,单位,颜色,尺码,批次,成本,"
                              "实价,数量 ");
    }
    if (title == u"销售每月利润表") return periodProfit(QStringLiteral("YYYY-MM"), QStringLiteral("销售月份"));
    if (title == u"销售每日利润表")
        return periodProfit(QStringLiteral("YYYY-MM-DD"), QStringLiteral("销售日期"));
    return {};
}

QString profitText(const QString& title, bool averageCost) {
    const QString body = profitBody(title, averageCost);
    return body.isEmpty() ? body : profitLines(averageCost) + body;
}

}  // namespace

std::optional<TitledStatement> salesSummary(const QString& mode, const QString& value, QDate from,
                                            QDate to) {
    for (const Summary& s : kSummaries) {
        if (mode != text(s.mode)) continue;
        std::vector<ReportCondition> conditions;
        if (s.restrict != Restrict::Ignored && value != kAllValues)
            conditions.push_back({text(s.column), value, s.restrict == Restrict::Contains});
        return TitledStatement{text(s.title) + (s.titleHasValue ? value : QString()),
                               shell::periodStatement(text(s.sql), text(s.dateColumn), from, to, conditions)};
    }
    return std::nullopt;
}

ValueSource summaryValueSource(const QString& mode) {
    const auto in = [&mode](std::initializer_list<const char16_t*> modes) {
        for (const char16_t* m : modes)
            if (mode == text(m)) return true;
        return false;
    };
    if (in({u"按业务员查询", u"按业务员汇总", u"按付款方式以操作员筛选"})) return {ValueList::Staff, {}};
    if (in({u"按仓库", u"按负数销售统计", u"按仓库汇总", u"按发货数量累计"})) return {ValueList::Warehouses, {}};
    if (in({u"按商品类别", u"按商品类别汇总"})) return {ValueList::Categories, {}};
    if (in({u"按付款方式汇总", u"按付款方式查询"})) return {ValueList::Accounts, {}};
    if (in({u"按品名", u"按品名汇总"})) return {ValueList::ProductNames, {}};
    if (in({u"按商品备注"})) return {ValueList::Dropdown, QStringLiteral("备注")};
    if (in({u"按备注行"})) return {ValueList::Dropdown, QStringLiteral("销售单备注行")};
    if (in({u"按品牌", u"按品牌汇总"})) return {ValueList::Dropdown, QStringLiteral("品牌")};
    return {};
}

std::optional<shell::ReportStatement> profitReport(const QString& title, bool averageCost,
                                                   const std::optional<QString>& warehouse, QDate from,
                                                   QDate to) {
    const QString sql = profitText(title, averageCost);
    if (sql.isEmpty()) return std::nullopt;
    std::vector<ReportCondition> conditions;
    if (warehouse) conditions.push_back({QStringLiteral("发货仓库"), *warehouse});
    return shell::periodStatement(sql, QStringLiteral("短日期"), from, to, conditions);
}

shell::ReportStatement dailyReportLines(const DailyReportFilter& f) {
    std::vector<ReportCondition> conditions;
    if (f.warehouse) conditions.push_back({QStringLiteral("销售记录表.仓库"), *f.warehouse});
    if (f.salesman) conditions.push_back({QStringLiteral("销售记录表.业务员"), *f.salesman});
    if (f.operatorName) conditions.push_back({QStringLiteral("销售记录表.操作员"), *f.operatorName});
    if (!f.customerCode.isEmpty()) conditions.push_back({QStringLiteral("销售记录表.客户编号"), f.customerCode});
    // The lines entered by the chosen operator, or by nobody recorded.
    const QString entered = f.operatorName ? QStringLiteral(" and (销售记录明细表.录入员=:enteredBy or "
                                                            "ifnull(销售记录明细表.录入员,'')='') ")
                                           : QString();
    shell::ReportStatement s = shell::periodStatement(
        QStringLiteral("select *,(select sum(d.数量*d.实价) from 销售记录明细表 d where d.单号=销售记录表.单号) as "
                       "本次总额 from 销售记录表, 销售记录明细表 where 销售记录表.单号=销售记录明细表.单号 and "
                       "销售记录表.有效=-1 ") +
            entered + QStringLiteral("{where} order by 销售记录表.") +
            (f.byDate ? QStringLiteral("日期") : QStringLiteral("单号")) +
            QStringLiteral(",销售记录表.编号,销售记录明细表.编号"),
        QStringLiteral("销售记录表.日期"), f.from, f.to, conditions);
    if (f.operatorName) s.params.insert(QStringLiteral("enteredBy"), *f.operatorName);
    return s;
}

namespace {

std::vector<ReportCondition> customerCondition(const DailyReportFilter& f) {
    if (f.customerCode.isEmpty()) return {};
    return {{QStringLiteral("客户编号"), f.customerCode}};
}

}  // namespace

// Each document's lines of the period, less its discount (优惠金额, the
// rounding's fraction included) once: what the customers were charged, as
// their balances count it.
shell::ReportStatement dailySalesTotal(const DailyReportFilter& f) {
    return shell::periodStatement(
        QStringLiteral("select sum(d.金额-ifnull(h.优惠金额,0)) as 总额 from (select 单号,sum(数量*实价) as 金额 "
                       "from 销售记录明细表 where 有效=-1 {where} group by 单号) d "
                       "left join 销售记录表 h on h.单号=d.单号"),
        QStringLiteral("短日期"), f.from, f.to, customerCondition(f));
}

shell::ReportStatement dailyReceivedTotal(const DailyReportFilter& f) {
    return shell::periodStatement(QStringLiteral("select sum(已付金额) as 总额 from 销售记录表 where 有效=-1 {where}"),
                                  QStringLiteral("日期"), f.from, f.to, customerCondition(f));
}

}  // namespace sales
