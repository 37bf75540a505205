/*
 * Reads a saved sales document back from the database and books payments against it. The open
 * functions leave the caller's query open on its rows, and loadSavedLines then moves an opened
 * line query into a table. The average cost is worked out inside the line SQL, from text pieced
 * together by the helpers at the top. addPayment is the one writer here: it adds a ledger row and,
 * when that settles the document, updates the header in the same transaction.
 */
#include "sales/sales_look_logic.h"
#include "documents/saved_document.h"
#include "platform/db/transaction.h"
#include "platform/text/number_format.h"
#include <QDate>

namespace sales {
namespace {

// The purchase lines and the opening stock of the sale line d's SKU up to
// the line's moment, as `what` over each.
QString purchasesUpToSale(const char* what) {
    // Null attributes count as equal through `is not distinct from`; with a plain = a SKU without
    // a colour or size would find no purchases.
    return QStringLiteral("coalesce((select sum(%1) from 采购明细记录表 p where p.有效=-1 "
                          "and p.商品编号=d.商品编号 and p.颜色 is not distinct from d.颜色 and p.尺码 is not distinct from d.尺码 "
                          "and p.条码 is not distinct from d.条码 and p.批次 is not distinct from d.批次 and p.时间<=d.时间),0)")
        .arg(QString::fromUtf8(what));
}
QString openingUpToSale(const char* what) {
    // An opening quantity of zero or below adds neither cost nor quantity.
    return QStringLiteral("coalesce((select sum(%1) from 颜色尺码表 c where c.商品编号=d.商品编号 "
                          "and c.颜色 is not distinct from d.颜色 and c.尺码 is not distinct from d.尺码 and c.条码 is not distinct from d.条码 and c.批次 is not distinct from d.批次 "
                          "and ccur(c.期初数量)>0 and d.时间>='2001-01-01 01:01:01'),0)")
        .arg(QString::fromUtf8(what));
}

QString averageCostColumn() {
    const QString amount = purchasesUpToSale("p.实价*p.数量") + QLatin1Char('+') +
                           openingUpToSale("c.期初进价*c.期初数量");
    const QString quantity = purchasesUpToSale("p.数量") + QLatin1Char('+') + openingUpToSale("c.期初数量");
    // Opening stock of 10 at 4 and a purchase of 5 at 6 give 70/15, so 4.67. A quantity of 0
    // becomes null through nullif, which avoids a division by zero, and the outer coalesce turns
    // that into 0. The brackets round %1 keep the whole sum above the division.
    return QStringLiteral("case when d.有效=-1 then coalesce(round((%1)/nullif(ccur(%2),0),2),0) else 0 end")
        .arg(amount, quantity);
}

double cents(double v) { return text::roundHalfAway(v, 2); }

}  // namespace

void openSavedHeader(db::Query& q, const QString& number) {
    // A row under the number without a 运费 is passed over; addPayment's update has the same
    // condition.
    q.setSql(QStringLiteral("select * from 销售记录表 where 单号=:n and 运费 is not null order by 编号 limit 1"));
    q.bind(QStringLiteral("n"), number);
    q.open();
}

void openSavedLines(db::Query& q, const QString& number, bool averageCosts) {
    static const QString withCosts = averageCostColumn();
    // With costs off the column is a plain 0, which spares the subqueries yet still gives
    // loadSavedLines its 均价进价.
    q.setSql(QStringLiteral("select d.*, %1 as 均价进价 from 销售记录明细表 d where d.单号=:n order by d.编号")
                 .arg(averageCosts ? withCosts : QStringLiteral("0")));
    q.bind(QStringLiteral("n"), number);
    q.open();
}

void loadSavedLines(ui::MemTable& lines, db::Query& rows) {
    static const documents::StoredColumn kColumns[] = {
        {"ID", "编号"},          {"商品编号", "商品编号"}, {"pinming", "品名"},     {"guige", "规格"},
        {"shuliang", "数量"},    {"tiaoma", "条码"},       {"yanse", "颜色"},       {"chima", "尺码"},
        {"danjia", "单价"},      {"yuanjia", "单价"},      {"danwei", "单位"},      {"jinjia", "进价"},
        {"jinhuodanhao", "进货单号"}, {"cangku", "发货仓库"}, {"shijia", "实价"},   {"zjma", "助记码"},
        {"leibie", "商品类别"},  {"pinpai", "品牌"},       {"beizhu", "备注"},      {"pifajia", "批发价"},
        {"huiyuanjia", "会员价"}, {"zhekou", "折扣"},      {"SPbeizhu", "商品备注"}, {"fzdanwei", "辅助单位"},
        {"Beizhu2", "备注行二"}, {"pici", "批次"},         {"fandian", "返点"},     {"SHday", "售后提醒"},
        {"junjiajinjia", "均价进价"}};
    documents::appendStoredLines(lines, rows, kColumns, [&] {
        // A unit factor is a number: none reads as 0.
        lines.setValue(QStringLiteral("fzxishu"), rows.field(QStringLiteral("单位系数")).asNumber());
        const bool special = rows.field(QStringLiteral("特价")).asBool();
        lines.setValue(QStringLiteral("tejia"), special);
        lines.setValue(QStringLiteral("bujifen"), special);
    });
}

double paymentSum(const QString& connStr, const QString& customerName, const QString& number) {
    return db::Query::scalar(connStr,
                             QStringLiteral("select sum(付款金额) from 客户余额明细账 where 单位名称=:c and 销售单号=:n"),
                             {{QStringLiteral("c"), customerName}, {QStringLiteral("n"), number}})
        .asNumber();
}

void openPayments(db::Query& q, const QString& customerCode, const QString& number) {
    q.setSql(QStringLiteral("select 编号,单号,付款日期 as 日期,付款金额,'付款' as 类型,备注,单位名称 as 客户名称,"
                            "单位编号 as 客户编号,操作员,付款方式 from 客户余额明细账 where 单位编号=:c and 销售单号=:n "
                            "order by 编号"));
    q.bind(QStringLiteral("c"), customerCode);
    q.bind(QStringLiteral("n"), number);
    q.open();
}

bool addPayment(const QString& connStr, const PaymentTarget& t, double amount) {
    db::Transaction transaction(connStr);
    db::Query q(connStr);
    q.setSql(QStringLiteral("insert into 客户余额明细账(付款金额,付款日期,付款方式,操作员,单位名称,单位编号,备注,仓库,"
                            "单号,销售单号) values(:str1,:str2,:str3,:str4,:str5,:str6,:str8,:str9,:str10,:str11)"));
    // The numbers are those of the placeholders, with no 7. 单号 and 销售单号 both get the document's
    // number, which makes isOwnPayment true for this row.
    const std::pair<int, QVariant> values[] = {
        {1, amount},         {2, QDate::currentDate().toString(Qt::ISODate)},
        {3, t.account},      {4, t.operatorName},
        {5, t.customerName}, {6, t.customerCode},
        {8, QStringLiteral("查看销售单付款")},
        {9, t.warehouse},    {10, t.number},
        {11, t.number}};
    for (const auto& [s, v] : values) q.bind(QStringLiteral("str%1").arg(s), v);
    q.exec();
    // With a total of 100 and 60 paid, 40 settles and 30 does not; with 120 paid, −20 settles. An
    // amount that does not settle adds the ledger row only and leaves the header's 已付金额 as it was.
    // The outstanding amount comes from the caller's figures, not from a fresh read.
    const bool settles = cents(amount) == cents(t.total - t.paid);
    if (settles) {
        q.setSql(QStringLiteral("update 销售记录表 set 已清款=-1,已付金额=:total where 单号=:n and 运费 is not null"));
        q.bind(QStringLiteral("total"), t.total);
        q.bind(QStringLiteral("n"), t.number);
        q.exec();
    }
    transaction.commit();
    return settles;
}

bool isOwnPayment(const QString& paymentNumber, const QString& documentNumber) {
    return paymentNumber.compare(documentNumber, Qt::CaseInsensitive) == 0;
}

}  // namespace sales
