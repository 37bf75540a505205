/*
 * Builds the SQL and bound values for a partner's purchases, returns and after-sales records, and
 * performs the writes to the after-sales table. The statement functions touch no database; they
 * hand back text and values for the caller to run. The write functions each open their own query
 * on the connection string and run a single statement. An entry should pass afterSalesRefusal
 * before it goes to addAfterSales, which does not report an unreadable day count but stores it as
 * 0.
 */
#include "partners/partner_history_logic.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/text/number_format.h"

namespace partners {
namespace {

// A period on a date column: from the first moment of `from` to the first
// moment of `to`, as the dates have always been compared.
QString period(const QString& column) {
    // The column name goes into the text unbound, so only literals of this file belong here. The
    // trailing space keeps the group by that callers append from running into the :d2 parameter.
    return column + QStringLiteral(">=:d1 and ") + column + QStringLiteral("<=:d2 ");
}

// Binds exactly :code, :d1 and :d2, so the statement passed in has to contain a :code condition of
// its own as well as the two that period() writes.
BoundSql withPeriod(const QString& sql, const QString& code, QDate from, QDate to) {
    return {sql, {{QStringLiteral("code"), code}, {QStringLiteral("d1"), from},
                  {QStringLiteral("d2"), db::midnightUpperBound(to)}}};
}

}  // namespace

// Returned lines have negative quantities and so lower a product's sum. The extra sort columns
// settle ties, which decides in a repeatable way who makes the ten. Since name and specification
// are in the grouping, a product sold under two names counts as two.
BoundSql favouriteProductsStatement(const QString& code) {
    return {QStringLiteral("select 商品编号,品名,规格,sum(数量) as 数量 from 销售记录明细表 where 客户编号=:code "
                           "group by 商品编号,品名,规格 order by sum(数量) desc,商品编号,品名,规格 limit 10"),
            {{QStringLiteral("code"), code}}};
}

// The last lines are those with the highest 编号, not the latest 短日期, so a line entered late for an
// old date still counts as recent.
BoundSql lastLinesStatement(const QString& code) {
    return {QStringLiteral("select * from 销售记录明细表 where 客户编号=:code order by 编号 desc limit 30"),
            {{QStringLiteral("code"), code}}};
}

// When totals is set, withCost has no effect: the summed form has neither price nor cost columns.
BoundSql salesHistoryStatement(const QString& code, QDate from, QDate to, bool withCost, bool totals) {
    if (totals)
        return withPeriod(QStringLiteral("select 商品编号,品名,规格,单位,sum(数量) as 总数 from 销售记录明细表 "
                                         "where 有效=-1 and 客户编号=:code and ") +
                              period(QStringLiteral("短日期")) + QStringLiteral("group by 商品编号,品名,规格,单位 "),
                          code, from, to);
    // Both heads select the same plain columns, so the one group by below fits either; a plain
    // column added here has to be added there too. With 实价 10, 进价 7 and 数量 3 a row shows 小计 30,
    // 当时进价 21 and 当时利润 9.
    const QString head = withCost
        ? QStringLiteral("select 销售记录明细表.单号,短日期,商品编号,品名,规格,单位,销售记录明细表.备注 as 备注行,实价,数量,"
                         "sum(实价*数量) as 小计,sum(进价*数量) as 当时进价,sum((实价-进价)*数量) as 当时利润 "
                         "from 销售记录明细表 ")
        : QStringLiteral("select 销售记录明细表.单号,短日期,商品编号,品名,规格,单位,销售记录明细表.备注 as 备注行,实价,数量,"
                         "sum(实价*数量) as 小计 from 销售记录明细表 ");
    return withPeriod(head + QStringLiteral("where 销售记录明细表.有效=-1 and 销售记录明细表.客户编号=:code and ") +
                          period(QStringLiteral("短日期")) +
                          QStringLiteral("group by 销售记录明细表.单号,短日期,商品编号,品名,规格,单位,"
                                         "销售记录明细表.备注,实价,数量 "),
                      code, from, to);
}

// The two forms can disagree on a document. One with lines of 5 and -2 shows its -2 line in the
// line form but is absent from the document form, because its sum is 3. One with lines of 2 and -5
// at price 10 appears there with 件数 -3 and 本次总额 -30 before the discount. The discount is grouped
// rather than summed, so the join does not subtract it once per line, and a null discount counts
// as 0.
BoundSql returnsStatement(const QString& code, QDate from, QDate to, bool lines) {
    if (lines)
        return withPeriod(QStringLiteral("select 单号,短日期,商品编号,品名,规格,单位,实价,数量,sum(实价*数量) as 小计 "
                                         "from 销售记录明细表 where 客户编号=:code and 数量<0 and ") +
                              period(QStringLiteral("短日期")) +
                              QStringLiteral("group by 单号,短日期,商品编号,品名,规格,单位,实价,数量 "),
                          code, from, to);
    // A document's quantity and received total are summed from its lines.
    return withPeriod(
        QStringLiteral("select h.客户名称 as 单位,h.单号 as 销售单号,h.日期 as 日期,sum(l.数量) as 件数,"
                       "sum(l.实价*l.数量)-ifnull(h.优惠金额,0) as 本次总额,h.业务员 as 业务员 "
                       "from 销售记录表 h join 销售记录明细表 l on l.单号=h.单号 where h.客户编号=:code and ") +
            period(QStringLiteral("h.日期")) +
            QStringLiteral("group by h.编号,h.客户名称,h.单号,h.日期,h.优惠金额,h.业务员 "
                           "having ccur(sum(l.数量))<0 order by h.日期,h.单号"),
        code, from, to);
}

BoundSql afterSalesStatement(const QString& code) {
    return {QStringLiteral("select * from 售后记录表 where 客户编号=:code order by 编号"),
            {{QStringLiteral("code"), code}}};
}

// Checks run in a fixed order (content, reminder days, date), and only the first failure is
// reported, so an entry with several faults is corrected one message at a time.
std::optional<QString> afterSalesRefusal(const AfterSalesEntry& e) {
    if (e.content.isEmpty()) return QStringLiteral("服务内容不能为空白");
    const QString days = e.advanceDays.trimmed();
    if (!days.isEmpty()) {
        const auto n = text::parseNumber(days);
        // The cast drops any fraction, so a difference means the number was not whole: 2.5 becomes
        // 2 and is refused, while 3 stays 3.
        if (!n || *n != qint64(*n)) return QStringLiteral("提前几天提醒必须为整数。");
    }
    if (!e.serviceDate.isValid()) return QStringLiteral("服务日期不是有效的日期。");
    return std::nullopt;
}

void addAfterSales(const QString& connStr, const AfterSalesEntry& e, const QString& operatorName,
                   const QString& partnerName, const QString& code) {
    db::Query q(connStr);
    q.setSql(QStringLiteral("insert into 售后记录表(服务日期,服务内容,服务结果,单号,业务员,操作员,提前提醒,客户名称,客户编号) "
                            "values(:str1,:str2,:str3,:str4,:str5,:str6,:str7,:str8,:str9)"));
    q.bind(QStringLiteral("str1"), e.serviceDate);
    q.bind(QStringLiteral("str2"), e.content);
    q.bind(QStringLiteral("str3"), e.result);
    q.bind(QStringLiteral("str4"), e.documentNo);
    q.bind(QStringLiteral("str5"), e.salesperson);
    q.bind(QStringLiteral("str6"), operatorName);
    // 0 is also what the silence functions write, so an entry without a day count starts out with
    // its reminder off.
    q.bind(QStringLiteral("str7"), qint64(text::parseNumber(e.advanceDays.trimmed()).value_or(0)));
    q.bind(QStringLiteral("str8"), partnerName);
    q.bind(QStringLiteral("str9"), code);
    q.exec();
}

int deleteAfterSales(const QString& connStr, qint64 id) {
    db::Query q(connStr);
    q.setSql(QStringLiteral("delete from 售后记录表 where 编号=:id"));
    q.bind(QStringLiteral("id"), id);
    return q.exec();
}

// Only the reminder is zeroed; the record stays and still comes back from afterSalesStatement.
int silenceAfterSales(const QString& connStr, qint64 id) {
    db::Query q(connStr);
    q.setSql(QStringLiteral("update 售后记录表 set 提前提醒=0 where 编号=:id"));
    q.bind(QStringLiteral("id"), id);
    return q.exec();
}

// Matches on the partner's code instead of a record's 编号, so one statement covers all of that
// partner's records whatever their dates.
int silenceAllAfterSales(const QString& connStr, const QString& code) {
    db::Query q(connStr);
    q.setSql(QStringLiteral("update 售后记录表 set 提前提醒=0 where 客户编号=:code"));
    q.bind(QStringLiteral("code"), code);
    return q.exec();
}

}  // namespace partners
