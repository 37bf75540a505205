/*
 * Builds and runs the SQL behind the sales list, its totals, and the posting and deletion of a
 * document, keeping no state between calls. List amounts are computed from the detail lines that
 * share the header's 单号. Filter values travel as bound parameters, while column names and
 * expressions are fixed text from the code. Posting and deletion touch several tables inside one
 * transaction and return Missing before the commit when no header row matches.
 */
#include "sales/sales_manger_logic.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/db/values.h"
#include "platform/text/number_format.h"
#include "shell/grid_helpers.h"
#include <QStringList>

namespace sales {

namespace {

// The header's own columns that the list shows or hands to the saved
// document's window.
constexpr const char* kHeaderColumns =
    "h.发运方式,h.优惠金额,h.时间,h.客户支付,h.付款单号,h.已清款,h.已对账,h.单号,h.收款账户,h.价格类型,h.客户名称,"
    "h.客户编号,h.业务员,h.部门,h.附加说明,h.摘要,h.操作员,h.日期,h.付款日期,h.客户地址,h.联系方式,h.仓库,h.运费,"
    "h.折扣,h.客户联系人,h.已结算,h.快递名称,h.快递单号,h.有效,h.备注";

// A sum over the document's lines, looked up by its number.
QString lineSum(const char* expression) {
    // Correlated subquery: the expression must use the alias l, and the surrounding select must
    // call the header table h. Lines of 3 at 10 and 2 at 5 give 40 for l.实价*l.数量; less a discount
    // of 5, 本次总额 is 35.
    return QStringLiteral("(select sum(") + QString::fromUtf8(expression) +
           QStringLiteral(") from 销售记录明细表 l where l.单号=h.单号)");
}

double sumOf(const QString& connStr, const QString& sql, const QVariantHash& params = {}) {
    return db::Query::scalar(connStr, sql, params).asNumber();
}

}  // namespace

void openSalesList(db::Query& q, const QString& connStr, const SalesListFilter& filter,
                   const SalesListOptions& options) {
    const QString paid = options.paidFromPayments
                             ? QStringLiteral("(select sum(p.付款金额) from 客户余额明细账 p where p.销售单号=h.单号)")
                             : QStringLiteral("h.已付金额");
    // 已付金额 is missing from kHeaderColumns because it is added here under that alias, whichever
    // source paid came from; the outer select and the grid rely on the name.
    QString columns = QString::fromUtf8(kHeaderColumns) + u',' + paid + QStringLiteral(" as 已付金额,") +
                      lineSum("l.实价*l.数量") + QStringLiteral("-h.优惠金额 as 本次总额,") +
                      lineSum("l.数量") + QStringLiteral(" as 件数");
    // Without the option the column is absent from the result, not just hidden. Four pieces sold
    // at 12 and bought at 9 give 12, less a discount of 2 leaves 10.
    if (options.withProfit)
        columns += u',' + lineSum("(l.实价-l.进价)*l.数量") + QStringLiteral("-h.优惠金额 as 参考利润");

    QStringList where{filter.posted ? QStringLiteral("h.有效=-1") : QStringLiteral("h.有效=0"),
                      QStringLiteral("h.日期>=:d1"), QStringLiteral("h.日期<=:d2")};
    // Any other text, 全部 included, adds no condition.
    if (filter.cleared.trimmed() == u"已清款") where << QStringLiteral("h.已清款=-1");
    if (filter.cleared.trimmed() == u"未清款") where << QStringLiteral("h.已清款=0");
    QVariantHash params{{QStringLiteral("d1"), filter.from},
                        {QStringLiteral("d2"), db::midnightUpperBound(filter.to)}};
    // Adds the condition and its parameter together, so each placeholder has a value to bind; a
    // blank value adds neither.
    const auto equal = [&](const QString& value, const char* column, const char* param) {
        if (value.trimmed().isEmpty()) return;
        where << QString::fromUtf8(column) + QStringLiteral("=:") + QString::fromUtf8(param);
        params.insert(QString::fromUtf8(param), value.trimmed());
    };
    const auto containing = [&](const QString& value, const char* column, const char* param) {
        if (value.trimmed().isEmpty()) return;
        where << shell::containsCondition(QString::fromUtf8(column), QString::fromUtf8(param));
        params.insert(QString::fromUtf8(param), shell::likeLiteral(value.trimmed()));
    };
    // Warehouse and salesman must match in full, while the four texts below match anywhere in the
    // column. A warehouse typed only in part finds nothing.
    equal(filter.warehouse, "h.仓库", "warehouse");
    equal(filter.salesman, "h.业务员", "salesman");
    containing(filter.customer, "h.客户名称", "customer");
    containing(filter.note, "h.附加说明", "note");
    containing(filter.summary, "h.摘要", "summary");
    containing(filter.number, "h.单号", "number");

    q.close();
    q.setConnectionString(connStr);
    // The outer select exists because standard SQL does not let a select list use aliases it
    // defines itself. With 本次总额 35 and 已付金额 20, 欠款余额 becomes 15.
    q.setSql(QStringLiteral("select *,本次总额-已付金额 as 欠款余额 from (select ") + columns +
             QStringLiteral(" from 销售记录表 h where ") + where.join(QStringLiteral(" and ")) +
             QStringLiteral(") order by 单号"));
    for (auto it = params.cbegin(); it != params.cend(); ++it) q.bind(it.key(), it.value());
    q.open();
}

// Returns only the period figures the grid cannot supply, received and returned amounts; the
// others cover all time.
SalesListTotals salesListTotals(const QString& connStr, QDate from, QDate to) {
    const QVariantHash range{{QStringLiteral("d1"), from}, {QStringLiteral("d2"), db::midnightUpperBound(to)}};
    SalesListTotals t;
    t.periodReceived =
        sumOf(connStr, QStringLiteral("select sum(付款金额) from 客户余额明细账 where 付款日期>=:d1 and 付款日期<=:d2"),
              range);
    // A negative quantity marks a return, so the sum is negative: 2 pieces returned at 30 count as
    // -60.
    t.periodReturns = sumOf(connStr,
                            QStringLiteral("select sum(数量*实价) from 销售记录明细表 "
                                           "where 短日期>=:d1 and 短日期<=:d2 and ccur(数量)<0"),
                            range);
    db::Query headers(connStr);
    headers.setSql(QStringLiteral("select count(编号) as 单数,sum(优惠金额) as 优惠 from 销售记录表 where 有效=-1"));
    headers.open();
    t.allCount = int(headers.field(QStringLiteral("单数")).asInteger());
    t.allDiscount = headers.field(QStringLiteral("优惠")).asNumber();
    db::Query lines(connStr);
    // The case has no else, so ordinary lines give null, which sum skips.
    lines.setSql(QStringLiteral("select sum(实价*数量) as 销售,sum(case when ccur(数量)<0 then 实价*数量 end) as 退货 "
                                "from 销售记录明细表 where 有效=-1"));
    lines.open();
    // Needs allDiscount from the header query above. Lines of 1000 with discounts of 50 give 950,
    // in line with 本次总额 in the list. Returns are already included as negative amounts.
    t.allSales = lines.field(QStringLiteral("销售")).asNumber() - t.allDiscount;
    t.allReturns = lines.field(QStringLiteral("退货")).asNumber();
    t.allReceived = sumOf(connStr, QStringLiteral("select sum(付款金额) from 客户余额明细账"));
    // In SQL a null 客户类型 does not satisfy <>, so customers without a type are left out along with
    // the suppliers.
    t.allOpening = sumOf(connStr, QStringLiteral("select sum(期初余额) from 客户表 where 客户类型<>'供应商'"));
    return t;
}

QString totalsText(double value) {
    return text::formatFloat(QString(), value);
}

DocumentChange postSalesDocument(const QString& connStr, const QString& number) {
    db::Transaction tx(connStr);
    db::Query q(connStr);
    q.setSql(QStringLiteral("update 销售记录表 set 有效=-1 where 单号=:n"));
    q.bind(QStringLiteral("n"), number);
    if (q.exec() == 0) return DocumentChange::Missing;
    // The lines carry their own 有效, which the all-time sums above filter on, so header and lines
    // must change together. The row count is ignored here: a document without lines can be posted
    // too.
    q.setSql(QStringLiteral("update 销售记录明细表 set 有效=-1 where 单号=:n"));
    q.bind(QStringLiteral("n"), number);
    q.exec();
    tx.commit();
    return DocumentChange::Done;
}

DocumentChange deleteSalesDocument(const QString& connStr, const QString& number, const QString& customerName) {
    db::Transaction tx(connStr);
    db::Query q(connStr);
    // Runs one statement for the document; withName must be true exactly when the text contains
    // :k.
    const auto run = [&](const char* sql, bool withName) {
        q.setSql(QString::fromUtf8(sql));
        q.bind(QStringLiteral("n"), number);
        if (withName) q.bind(QStringLiteral("k"), customerName);
        return q.exec();
    };
    // The header goes first because its row count tells whether the document exists. The counts of
    // the later deletions are ignored, since a document may have no payments or reminders.
    if (run("delete from 销售记录表 where 单号=:n", false) == 0) return DocumentChange::Missing;
    run("delete from 销售记录明细表 where 单号=:n", false);
    // Payments made with the document and those that settled it, of its own
    // customer only.
    run("delete from 客户余额明细账 where 单号=:n and 单位名称=:k", true);
    run("delete from 客户余额明细账 where 销售单号=:n and 单位名称=:k", true);
    // Its after-sales reminders would go on reminding of goods never sold.
    run("delete from 售后记录表 where 单号=:n", false);
    // Reached only after all five deletions ran without an exception, so they take effect
    // together.
    tx.commit();
    return DocumentChange::Done;
}

}  // namespace sales
