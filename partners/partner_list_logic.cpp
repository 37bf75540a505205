/*
 * Builds the SQL of the partner list from its filter boxes, and counts or deletes rows by partner
 * code. partnerListStatement joins the filled boxes into one condition and puts it into the
 * statements for rows, count and sums, so that the three cover the same partners with one set of
 * bound values. The deletion does not ask partnerRecordCount, so a caller that wants to keep
 * partners in use must check first.
 */
#include "partners/partner_list_logic.h"
#include "partners/partner_balance.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/text/number_format.h"
#include "shell/keyword_search.h"
#include <QStringList>

namespace partners {

void openBound(db::Query& q, const BoundSql& statement, int rows) {
    q.setSql(statement.sql);
    for (auto p = statement.params.cbegin(); p != statement.params.cend(); ++p) q.bind(p.key(), p.value());
    q.openFirst(rows);
}

bool isSupplierType(const QString& type) { return type.trimmed() == QStringLiteral("供应商"); }

std::variant<PartnerListStatements, QString> partnerListStatement(const PartnerFilters& f, bool withBalances) {
    PartnerListStatements lists;
    BoundSql& out = lists.rows;
    QStringList where;
    const struct {
        const QString& text;
        const char* column;
    } likes[] = {
        {f.code, "客户表.客户编号"}, {f.name, "客户名称"},  {f.type, "客户类型"},    {f.region, "客户区域"},
        {f.mnemonic, "助记码"},      {f.priceType, "价格类型"}, {f.contact, "联系人"}, {f.phone, "联系方式"},
        {f.salesperson, "业务员"},
    };
    int n = 0;
    for (const auto& l : likes) {
        const QString text = l.text.trimmed();
        if (text.isEmpty()) continue;
        // Only filled boxes are numbered: with just name and phone filled, 客户名称 gets f1 and 联系方式
        // f2.
        const QString param = QStringLiteral("f%1").arg(++n);
        where << shell::containsCondition(QString::fromUtf8(l.column), param);
        out.params.insert(param, shell::likeLiteral(text));
    }
    if (f.type.trimmed().isEmpty()) where << QStringLiteral("客户类型<>'供应商'");
    if (!f.discount.trimmed().isEmpty()) {
        // Parsed before binding and compared through ccur on both sides, so a typed 0.90 finds a
        // stored 0.9.
        const auto discount = text::parseNumber(f.discount);
        if (!discount) return text::numberRefusal(QStringLiteral("默认折扣"), f.discount);
        where << QStringLiteral("ccur(会员折扣)=ccur(:discount)");
        out.params.insert(QStringLiteral("discount"), *discount);
    }
    const QString condition = where.join(QStringLiteral(" and "));
    const QString whereClause = condition.isEmpty() ? QString() : QStringLiteral(" where ") + condition;
    if (withBalances && !isSupplierType(f.type)) {
        // Both builders take the bare condition, without the leading "where" of whereClause.
        out.sql = listWithBalancesSql(condition);
        lists.sumsSql = listWithBalancesSumsSql(condition);
    } else {
        // The constant 0 keeps 往来余额 among the columns, so the list finds the same field on either
        // path.
        out.sql = QStringLiteral("select *,0 as 往来余额 from 客户表") + whereClause + QStringLiteral(" order by ID");
        lists.sumsSql = QStringLiteral("select total(ccur(期初积分)) as 期初积分,total(ccur(期初余额)) as 期初余额,"
                                       "0 as 往来余额 from 客户表") +
                        whereClause;
    }
    lists.countSql = QStringLiteral("select count(*) from 客户表") + whereClause;
    return lists;
}

// The code is bound once and used in all eight counts, on the customer and the supplier side
// alike, so the partner's type does not matter. One sale document with three lines adds 4.
int partnerRecordCount(const QString& connStr, const QString& code) {
    return int(db::Query::scalar(
                   connStr,
                   QStringLiteral(
                       "select (select count(*) from 销售记录表 where 客户编号=:code)"
                       "+(select count(*) from 销售记录明细表 where 客户编号=:code)"
                       "+(select count(*) from 客户余额明细账 where 单位编号=:code)"
                       "+(select count(*) from 采购明细表 where 商号=:code)"
                       "+(select count(*) from 采购明细记录表 where 商号=:code)"
                       "+(select count(*) from 供应商余额明细账 where 单位编号=:code)"
                       "+(select count(*) from 积分明细账 where 客户编号=:code)"
                       "+(select count(*) from 积分兑换明细表 where 客户编号=:code)"),
                   {{QStringLiteral("code"), code}})
                   .asInteger());
}

// Touches 客户表 only; documents and ledger rows with the code stay. The result is above 1 when
// several rows shared the code and 0 when none had it.
int deletePartner(const QString& connStr, const QString& code) {
    db::Transaction t(connStr);
    db::Query q(connStr);
    q.setSql(QStringLiteral("delete from 客户表 where 客户编号=:code"));
    q.bind(QStringLiteral("code"), code);
    const int deleted = q.exec();
    t.commit();
    return deleted;
}

}  // namespace partners
