/*
 * Composes the SQL of a partner's account statements and carries out corrections on single rows.
 * The statement functions run nothing: they pass text, partner and dates to partnerRange, and
 * whoever receives the BoundSql executes it. The corrections open their own query and report
 * whether a row was hit. Amounts are computed from stored lines, discounts and payments when a
 * statement runs, so a correction shows at the next load.
 */
#include "partners/account_records.h"
#include "platform/db/query.h"

namespace partners {

namespace {

bool isCustomer(const SettlementLedger& l) { return l.ledgerTable == customerLedger().ledgerTable; }

// Payments count positive and goods negative, so the rows add up to a balance: a sale of 2 at 50
// with discount 5 gives -100+5 = -95, and a payment of 95 brings it to 0. The opening row is
// included whatever the dates. In the sort, nullif turns a blank 编号 into null, because a strict
// engine cannot cast empty text to an integer.
QString runningAccountSql(const SettlementLedger& l) {
    // A ledger row's number as text, as the blank number of the other rows is:
    // one column holds one kind of value on every engine.
    const bool customer = isCustomer(l);
    // Column names of the customer's account; the supplier's names the partner 单位.
    const QString name = customer ? QStringLiteral("客户名称") : QStringLiteral("单位名称");
    const QString code = customer ? QStringLiteral("客户编号") : QStringLiteral("单位编号");
    // The line table's own names for the partner; the select renames them to the two above.
    const QString lineName = customer ? QStringLiteral("客户名") : QStringLiteral("商名");
    const QString lineCode = customer ? QStringLiteral("客户编号") : QStringLiteral("商号");
    const QString kind = customer ? QStringLiteral("销售") : QStringLiteral("进货");
    // The payments' numbers are read as text beside the other rows' empty
    // text: the server joins the rows of a union only as one type. Rows of
    // one moment come as the file lists them: the opening row, the
    // documents by number, the payments in the order they were made.
    return QStringLiteral(
               "select * from ("
               "select 时间,'' as 编号,'' as 单号,format(时间,'YYYY-MM-DD') as 日期,期初余额 as 付款金额,"
               "'期初' as 类型,'期初' as 备注,客户名称 as %1,客户编号 as %2,'' as 操作员,'' as 付款方式 "
               "from 客户表 where 客户编号=:code "
               "UNION all select 短日期 as 时间,'' as 编号,d.单号,短日期,sum(-1*实价*数量)+h.优惠金额 as 付款金额,"
               "'%3' as 类型,'' as 备注,d.%4 as %1,d.%5 as %2,录入员 as 操作员,付款方式 "
               "from %6 d LEFT JOIN %7 h ON h.单号=d.单号 where d.有效=-1 and d.%5=:code "
               "and d.短日期>=:from and d.短日期<=:to "
               "group by d.单号,短日期,付款说明,d.%4,d.%5,录入员,付款方式,h.优惠金额 "
               "UNION all select 时间,cast(编号 as text),单号,付款日期 as 日期,付款金额,'付款' as 类型,备注,单位名称 as %1,"
               "单位编号 as %2,操作员,付款方式 from %8 where 单位编号=:code and 付款日期>=:from and 付款日期<=:to"
               ") t order by 时间,case 类型 when '期初' then 0 when '付款' then 2 else 1 end,单号,"
               "cast(nullif(编号,'') as integer)")
        .arg(name, code, kind, lineName, lineCode, l.lineTable, l.headerTable, l.ledgerTable);
}

}  // namespace

// Only the running view looks at `l`; the other three name the customer's tables outright.
BoundSql accountStatement(const SettlementLedger& l, AccountView view, const QString& code, QDate from, QDate to) {
    switch (view) {
    case AccountView::Running: return partnerRange(runningAccountSql(l), code, from, to);
    case AccountView::Payments:
        // The ledger's numbers as text, as in the running account.
        return partnerRange(QStringLiteral(
                         "select * from (select '' as 编号,'' as 单号,format(时间,'YYYY-MM-DD') as 日期,"
                         "期初余额 as 付款金额,'期初' as 备注,客户名称,客户编号,'' as 操作员,'' as 付款方式,"
                         "'' as 销售单号 from 客户表 where 客户编号=:code "
                         "UNION all select cast(编号 as text),单号,付款日期 as 日期,付款金额,'付款' as 备注,单位名称 as 客户名称,"
                         "单位编号 as 客户编号,操作员,付款方式,销售单号 from 客户余额明细账 where 单位编号=:code "
                         "and 付款日期>=:from and 付款日期<=:to) t order by 日期,单号"),
                     code, from, to);
    // Lines of 3 at 20 and 1 at 10 with discount 5 give 60+10-5 = 65, positive here although the
    // running account shows sales as negative. The discount stands outside the sum, so it is not
    // taken off once per line.
    case AccountView::Sales:
        return partnerRange(QStringLiteral(
                         "select '' as 编号,单号,短日期 as 日期,sum(实价*数量)-(select 优惠金额 from 销售记录表 h "
                         "where h.单号=销售记录明细表.单号) as 付款金额,'销售' as 备注,客户名 as 客户名称,客户编号,"
                         "录入员 as 操作员,付款方式 from 销售记录明细表 where 有效=-1 and 数量>0 and 客户编号=:code "
                         "and 短日期>=:from and 短日期<=:to group by 单号,短日期,付款说明,客户名,客户编号,录入员,付款方式"),
                     code, from, to);
    // A returned line of -2 at 30 gives 60. A document with sold and returned lines appears here
    // and in Sales; only Sales takes off its discount.
    case AccountView::Returns:
        return partnerRange(QStringLiteral(
                         "select '' as 编号,单号,短日期 as 日期,sum(-1*实价*数量) as 付款金额,'销售' as 备注,"
                         "客户名 as 客户名称,客户编号,录入员 as 操作员,付款方式 from 销售记录明细表 "
                         "where 有效=-1 and 数量<0 and 客户编号=:code and 短日期>=:from and 短日期<=:to "
                         "group by 单号,短日期,付款说明,客户名,客户编号,录入员,付款方式"),
                     code, from, to);
    }
    return {};
}

// The LEFT JOIN keeps a document without lines as one row with null line columns; the sort keeps
// each document's lines together.
BoundSql statementLines(const SettlementLedger& l, const QString& partner, QDate from, QDate to) {
    const QString byPartner = isCustomer(l) ? QStringLiteral("客户名称") : QStringLiteral("商号");
    return partnerRange(QStringLiteral("SELECT %1.*, %2.* FROM %1 LEFT JOIN %2 ON %1.单号 = %2.单号 "
                                "where %1.有效=-1 and %1.已清款=0 and %1.%3=:code and %1.日期>=:from "
                                "and %1.日期<=:to order by %1.日期,%1.单号,%2.编号")
                     .arg(l.headerTable, l.lineTable, byPartner),
                 partner, from, to);
}

// SQL cannot bind a table name, so it comes from the ledger description; the values are bound.
bool changeLedgerPayment(const QString& connStr, const SettlementLedger& l, qint64 id, double amount) {
    db::Query q(connStr);
    q.setSql(QStringLiteral("update %1 set 付款金额=:amount where 编号=:id").arg(l.ledgerTable));
    q.bind(QStringLiteral("amount"), amount);
    q.bind(QStringLiteral("id"), id);
    return q.exec() > 0;
}

// Removes the ledger row alone; 已清款 on the documents stays as it was.
bool deleteLedgerPayment(const QString& connStr, const SettlementLedger& l, qint64 id) {
    db::Query q(connStr);
    q.setSql(QStringLiteral("delete from %1 where 编号=:id").arg(l.ledgerTable));
    q.bind(QStringLiteral("id"), id);
    return q.exec() > 0;
}

bool changeDocumentDiscount(const QString& connStr, const SettlementLedger& l, const QString& number,
                            double discount) {
    db::Query q(connStr);
    q.setSql(QStringLiteral("update %1 set 优惠金额=:discount where 单号=:n").arg(l.headerTable));
    q.bind(QStringLiteral("discount"), discount);
    q.bind(QStringLiteral("n"), number);
    return q.exec() > 0;
}

}  // namespace partners
