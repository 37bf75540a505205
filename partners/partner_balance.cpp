#include "partners/partner_balance.h"

namespace partners {
namespace {

Figure firstRow(const QString& connStr, const QString& sql, const QString& code) {
    db::Query q(connStr);
    q.setSql(sql);
    q.bind(QStringLiteral("code"), code);
    q.open();
    if (q.recordCount() == 0) return std::nullopt;
    return q.field(2);
}

// The points statement, its sales rows grouped by `groupBy`: each group
// subtracts its document discount once.
QString pointsStatement(const char* groupBy) {
    return QStringLiteral(
               "select 客户名称,客户编号,sum(操作积分) as 积分 from ("
               "select sum(实价*数量)-优惠金额 as 操作积分,销售记录明细表.客户名 as 客户名称,"
               "销售记录明细表.客户编号 as 客户编号 from 销售记录明细表 "
               "LEFT JOIN 销售记录表 ON 销售记录表.单号=销售记录明细表.单号 "
               "where 销售记录明细表.有效=-1 and 销售记录明细表.特价=0 and 销售记录明细表.客户编号=:code "
               "group by %1 "
               "UNION all select 操作积分,客户名称,客户编号 from 积分明细账 where 客户编号=:code "
               "UNION all select 期初积分 as 操作积分,客户名称,客户表.客户编号 from 客户表 "
               "where 客户类型<>'供应商' and 客户表.客户编号=:code"
               ") group by 客户名称,客户编号")
        .arg(QString::fromUtf8(groupBy));
}

}  // namespace

Figure customerBalance(const QString& connStr, const QString& code) {
    static const QString sql = QStringLiteral(
        "select 客户名称,客户编号,sum(付款金额) as 余额 from ("
        "select sum(-1*实价*数量)-优惠金额*-1 as 付款金额,销售记录明细表.客户名 as 客户名称,"
        "销售记录明细表.客户编号 as 客户编号 from 销售记录明细表 "
        "LEFT JOIN 销售记录表 ON 销售记录表.单号=销售记录明细表.单号 "
        "where 销售记录明细表.有效=-1 and 销售记录明细表.客户编号=:code "
        "group by 销售记录明细表.单号,销售记录明细表.客户名,销售记录明细表.客户编号,销售记录表.优惠金额 "
        "UNION all select 付款金额,单位名称 as 客户名称,单位编号 as 客户编号 "
        "from 客户余额明细账 where 单位编号=:code "
        "UNION all select 期初余额 as 付款金额,客户名称,客户表.客户编号 from 客户表 "
        "where 客户类型<>'供应商' and 客户表.客户编号=:code"
        ") group by 客户名称,客户编号");
    return firstRow(connStr, sql, code);
}

Figure customerPoints(const QString& connStr, const QString& code) {
    static const QString sql = pointsStatement(
        "短日期,销售记录明细表.客户名,销售记录明细表.客户编号,销售记录明细表.单号,录入员,销售记录明细表.备注,优惠金额");
    return firstRow(connStr, sql, code);
}

Figure customerPointsPerDocument(const QString& connStr, const QString& code) {
    static const QString sql = pointsStatement(
        "销售记录明细表.单号,销售记录明细表.客户名,销售记录明细表.客户编号,销售记录表.优惠金额");
    return firstRow(connStr, sql, code);
}

Figure customerLineBalance(const QString& connStr, const QString& code) {
    static const QString sql = QStringLiteral(
        "select 客户名称,客户编号,sum(付款金额) as 余额 from ("
        "select (-1*实价*数量) as 付款金额,客户名 as 客户名称,客户编号 from 销售记录明细表 "
        "where 有效=-1 and 销售记录明细表.客户编号=:code "
        "UNION all select 付款金额,单位名称 as 客户名称,单位编号 as 客户编号 from 客户余额明细账 "
        "where 单位编号=:code "
        "UNION all select 期初余额 as 付款金额,客户名称,客户编号 from 客户表 "
        "where 客户类型<>'供应商' and 客户编号=:code"
        ") group by 客户名称,客户编号");
    return firstRow(connStr, sql, code);
}

Figure supplierBalance(const QString& connStr, const QString& code) {
    static const QString sql = QStringLiteral(
        "select 客户名称,客户编号,sum(付款金额) as 余额 from ("
        "select sum(-1*实价*数量)-优惠金额*-1 as 付款金额,采购明细记录表.商名 as 客户名称,"
        "采购明细记录表.商号 as 客户编号 from 采购明细记录表 "
        "LEFT JOIN 采购明细表 ON 采购明细表.单号=采购明细记录表.单号 "
        "where 采购明细记录表.有效=-1 and 采购明细记录表.商号=:code "
        "group by 采购明细记录表.单号,采购明细记录表.商名,采购明细记录表.商号,采购明细表.优惠金额 "
        "UNION all select 付款金额,单位名称 as 客户名称,单位编号 as 客户编号 "
        "from 供应商余额明细账 where 单位编号=:code "
        "UNION all select 期初余额 as 付款金额,客户名称,客户编号 from 客户表 "
        "where 客户类型='供应商' and 客户编号=:code"
        ") group by 客户名称,客户编号");
    return firstRow(connStr, sql, code);
}

QString balanceText(const Figure& balance) {
    return balance ? balance->asString() : QStringLiteral("0");
}

QString pointsText(const Figure& points, double pointsRate) {
    if (!points) return QStringLiteral("0");
    return db::Field(QVariant(points->asNumber() * pointsRate)).asString();
}

}  // namespace partners
