#include "partners/partner_balance.h"
#include "platform/db/engine_kind.h"

namespace partners {
namespace {

Figure firstRow(const QString& connStr, const QString& sql, const QString& code, const QString& name = {}) {
    db::Query q(connStr);
    q.setSql(sql);
    q.bind(QStringLiteral("code"), code);
    if (sql.contains(QStringLiteral(":name"))) q.bind(QStringLiteral("name"), name);
    q.open();
    if (q.recordCount() == 0) return std::nullopt;
    return q.field(2);
}

// One customer's posted sales lines (code :code) as balance rows, one per
// document, line customer name and code and header discount: what the lines
// owe, the document's discount added back. The lines are summed per
// document before its header is looked up, so a document costs one lookup
// whatever its number of lines; grouping again with the header's discount
// keeps what a document with several header rows, or a header without a
// discount, gives.
const char* const kCodeSalesRows =
    "select sum(d.金额)-h.优惠金额*-1 as 付款金额,d.客户名 as 客户名称,d.客户编号 as 客户编号 from ("
    "select 单号,客户名,客户编号,sum(-1*实价*数量) as 金额 from 销售记录明细表 "
    "where 有效=-1 and 客户编号=:code group by 单号,客户名,客户编号) d "
    "LEFT JOIN 销售记录表 h ON h.单号=d.单号 group by d.单号,d.客户名,d.客户编号,h.优惠金额";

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
               ") t group by 客户名称,客户编号")
        .arg(QString::fromUtf8(groupBy));
}

// A kept figure's rows (name, code, figure) for :code, in name order: the
// figure is null where none of the rows it sums has a value.
QString keptFigureSql(const QString& table, const QString& figure) {
    return QStringLiteral("select 客户名称,客户编号,case when 非空数>0 then %2 end as %2 from %1 "
                          "where 客户编号=:code order by 客户名称,客户编号")
        .arg(table, figure);
}

}  // namespace

Figure customerBalance(const QString& connStr, const QString& code) {
    return firstRow(connStr, keptFigureSql(QStringLiteral("客户余额汇总"), QStringLiteral("余额")), code);
}

Figure customerPoints(const QString& connStr, const QString& code) {
    return firstRow(connStr, keptFigureSql(QStringLiteral("客户积分汇总"), QStringLiteral("积分")), code);
}

Figure customerPointsByName(const QString& connStr, const QString& name) {
    static const QString sql = QStringLiteral(
        "select 客户名称,客户编号,sum(操作积分) as 积分 from ("
        "select sum(实价*数量)-优惠金额 as 操作积分,销售记录明细表.客户名 as 客户名称,"
        "销售记录明细表.客户编号 as 客户编号 from 销售记录明细表 "
        "LEFT JOIN 销售记录表 ON 销售记录表.单号=销售记录明细表.单号 "
        "where 销售记录明细表.有效=-1 and 销售记录明细表.特价=0 and 客户名=:code "
        "group by 短日期,销售记录明细表.客户名,销售记录明细表.客户编号,销售记录明细表.单号,录入员,"
        "销售记录明细表.备注,优惠金额 "
        "UNION all select 操作积分,客户名称,客户编号 from 积分明细账 where 客户名称=:code "
        "UNION all select 期初积分 as 操作积分,客户名称,客户表.客户编号 from 客户表 "
        "where 客户类型<>'供应商' and 客户表.客户名称=:code"
        ") t group by 客户名称,客户编号");
    return firstRow(connStr, sql, name);
}

QString pointsLedgerSql() {
    // A ledger row's number as text, as the blank number of the other rows is:
    // one column holds one kind of value on every engine. The sales groups
    // come first in the order of their keys, then the manual changes and the
    // opening points, each in the order they were made (来源, 行序).
    return QStringLiteral(
        "select 编号,操作日期,客户名称,客户编号,操作积分,单号,操作员,备注 from ("
        "select '' as 编号,短日期 as 操作日期,销售记录明细表.客户名 as 客户名称,销售记录明细表.客户编号 as 客户编号,"
        "sum(实价*数量)-优惠金额 as 操作积分,销售记录明细表.单号 as 单号,录入员 as 操作员,销售记录明细表.备注 as 备注,"
        "1 as 来源,0 as 行序 "
        "from 销售记录明细表 LEFT JOIN 销售记录表 ON 销售记录表.单号=销售记录明细表.单号 "
        "where 销售记录明细表.有效=-1 and 销售记录明细表.特价=0 and 销售记录明细表.客户编号=:code "
        "group by 短日期,销售记录明细表.客户名,销售记录明细表.客户编号,销售记录明细表.单号,录入员,"
        "销售记录明细表.备注,优惠金额 "
        "UNION all select cast(编号 as text),操作日期,客户名称,客户编号,操作积分,'' as 单号,操作员,备注,"
        "2 as 来源,编号 as 行序 from 积分明细账 where 客户编号=:code "
        "UNION all select '' as 编号,'' as 操作日期,客户名称,客户编号,期初积分 as 操作积分,'' as 单号,"
        "录入员 as 操作员,'期初' as 备注,3 as 来源,ID as 行序 from 客户表 where 客户类型<>'供应商' and 客户编号=:code"
        ") t order by 来源,行序,操作日期,客户名称,客户编号,单号,操作员,备注");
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
        ") t group by 客户名称,客户编号");
    return firstRow(connStr, sql, code);
}

Figure customerBalanceByName(const QString& connStr, const QString& code, const QString& name) {
    static const QString sql = QStringLiteral(
        "select 客户名称,客户编号,sum(付款金额) as 余额 from (") + QString::fromUtf8(kCodeSalesRows) + QStringLiteral(
        " UNION all select 付款金额,单位名称 as 客户名称,单位编号 as 客户编号 "
        "from 客户余额明细账 where 单位名称=:name "
        "UNION all select 期初余额 as 付款金额,客户名称,客户编号 from 客户表 "
        "where 客户类型<>'供应商' and 客户名称=:name"
        ") t group by 客户名称,客户编号");
    return firstRow(connStr, sql, code, name);
}

Figure customerRawPoints(const QString& connStr, const QString& code) {
    static const QString sql = QStringLiteral(
        "select 客户名称,客户编号,sum(操作积分) as 积分 from ("
        "select (实价*数量) as 操作积分,客户名 as 客户名称,客户编号 from 销售记录明细表 "
        "where 有效=-1 and 特价=0 and 客户编号=:code "
        "UNION all select 操作积分,客户名称,客户编号 from 积分明细账 where 客户编号=:code "
        "UNION all select 期初积分 as 操作积分,客户名称,客户编号 from 客户表 "
        "where 客户类型<>'供应商' and 客户编号=:code"
        ") t group by 客户名称,客户编号");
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
        ") t group by 客户名称,客户编号");
    return firstRow(connStr, sql, code);
}

QString listWithBalancesSql(const QString& where) {
    // The kept balances of every name the code carries, less the opening
    // balances they hold: the row adds its own.
    return QStringLiteral(
               "select 客户表.ID,客户表.客户编号,客户类型,客户区域,客户名称,联系人,联系方式,客户地址,客户邮箱,客户备注,"
               "客户传真,其它资料,会员折扣,客户生日,兴趣爱好,消费品牌,QQ号码,MSN号码,客户简介,价格类型,助记码,"
               "期初积分,期初余额,业务员,录入员,客户密码,时间,"
               "ifnull((select sum(k.余额-k.期初) from 客户余额汇总 k where k.客户编号=客户表.客户编号),0)"
               "+期初余额 as 往来余额 from 客户表") +
           (where.isEmpty() ? QString() : QStringLiteral(" where ") + where) + QStringLiteral(" order by 客户表.ID");
}

QString allCustomerBalancesSql() {
    return QStringLiteral("select 客户名称,客户编号,case when 非空数>0 then 余额 end as 余额 from 客户余额汇总 "
                          "order by 客户名称,客户编号");
}

namespace {

// Each supplier's balance, in no order.
QString supplierBalancesSql(const QString& connStr) {
    // Grouped per document, so two documents with the same discount each
    // add it back. The lines are summed per supplier and document first and
    // each sum meets its header's discount after: no sort of every line. The
    // file sums them along the index that holds them in that order. The
    // server sums them by their exact text, which it groups at a fraction of
    // what case-insensitive keys cost on every line, and then merges the few
    // sums whose keys differ only in case, as the file's grouping does.
    const QString perDocument =
        db::isServer(connStr)
            ? QStringLiteral("select t.商号::citext as 商号,t.单号::citext as 单号,t.商名::citext as 商名,"
                             "sum(t.行额) as 行额 from (select 商号::text as 商号,单号::text as 单号,"
                             "商名::text as 商名,sum(实价*数量) as 行额 from 采购明细记录表 where 有效=-1 "
                             "group by 商号::text,单号::text,商名::text) t "
                             "group by t.商号::citext,t.单号::citext,t.商名::citext")
            : QStringLiteral("select 商号,单号,商名,sum(实价*数量) as 行额 "
                             "from 采购明细记录表 where 有效=-1 group by 商号,单号,商名");
    return QStringLiteral(
               "select 单位名称,单位编号,sum(付款金额) as 余额 from (select -g.行额-h.优惠金额*-1 as 付款金额,"
               "g.商名 as 单位名称,g.商号 as 单位编号 from (") +
           perDocument +
           QStringLiteral(
               ") g LEFT JOIN 采购明细表 h ON h.单号=g.单号 "
               "UNION all select 付款金额,单位名称,单位编号 from 供应商余额明细账 "
               "UNION all select 期初余额 as 付款金额,客户名称 as 单位名称,客户编号 as 单位编号 from 客户表 "
               "where 客户类型='供应商') DERIVEDTBL group by 单位名称,单位编号");
}

}  // namespace

QString allSupplierBalancesSql(const QString& connStr) {
    return supplierBalancesSql(connStr) + QStringLiteral(" order by 单位名称,单位编号");
}

QString owedSuppliersSql(const QString& connStr) {
    return QStringLiteral("select 单位名称,单位编号,余额 from (") + supplierBalancesSql(connStr) +
           QStringLiteral(") t where ccur(余额)<0 order by 单位名称,单位编号");
}

QString debtorCustomersSql() {
    return QStringLiteral("select 客户名称,客户编号,余额 as 总余额 from 客户余额汇总 "
                          "where 非空数>0 and ccur(余额)<0 order by 客户名称,客户编号");
}

QString debtorBalancesSql() {
    return QStringLiteral("select 客户名称,客户编号,总余额 as 余额 from (") + debtorCustomersSql() + QStringLiteral(") t");
}

QString allCustomerPointsSql() {
    return QStringLiteral(
        "select 客户名称,客户编号,sum(期初积分) as 期初积分,sum(操作积分) as 往来积分 from ("
        "select sum(实价*数量)-优惠金额 as 操作积分,销售记录明细表.客户名 as 客户名称,销售记录明细表.客户编号 as 客户编号,"
        "0 as 期初积分 from 销售记录明细表 LEFT JOIN 销售记录表 ON 销售记录表.单号=销售记录明细表.单号 "
        "where 销售记录明细表.有效=-1 and 销售记录明细表.特价=0 group by 短日期,销售记录明细表.客户名,"
        "销售记录明细表.客户编号,销售记录明细表.单号,录入员,销售记录明细表.备注,优惠金额 "
        "UNION all select 操作积分,客户名称,客户编号,0 as 期初积分 from 积分明细账 "
        "UNION all select 期初积分 as 往来积分,客户名称,客户编号,期初积分 from 客户表 where 客户类型<>'供应商'"
        ") t group by 客户名称,客户编号");
}

QString unpaidDocumentRankingSql() {
    return QStringLiteral(
        "SELECT 客户名称, 客户编号, COUNT(编号) AS 单数 FROM 销售记录表 WHERE (已清款 = 0) "
        "GROUP BY 客户名称, 客户编号 ORDER by COUNT(编号) desc, 客户名称, 客户编号");
}

QString balanceText(const Figure& balance) {
    return balance ? balance->asString() : QStringLiteral("0");
}

QString pointsText(const Figure& points, double pointsRate) {
    if (!points) return QStringLiteral("0");
    return db::Field(QVariant(points->asNumber() * pointsRate)).asString();
}

QString listWithBalancesSumsSql(const QString& where) {
    return QStringLiteral("select total(ccur(期初积分)) as 期初积分,total(ccur(期初余额)) as 期初余额,"
                          "total(ccur(往来余额)) as 往来余额 from (") +
           listWithBalancesSql(where) + u')';
}

}  // namespace partners
