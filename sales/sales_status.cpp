#include "sales/sales_status.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

namespace sales {

int makeSalesInvalid(const QString& connStr, const QString& number, const QString& customerName) {
    if (number.trimmed().isEmpty()) return 0;
    db::Transaction tx(connStr);
    db::Query q(connStr);
    const auto run = [&](const char* sql, bool withName) {
        q.setSql(QString::fromUtf8(sql));
        q.bind(QStringLiteral("n"), number);
        if (withName) q.bind(QStringLiteral("k"), customerName);
        return q.exec();
    };
    const int headers = run("update 销售记录表 set 有效=0,已清款=0,付款单号='' where 单号=:n", false);
    if (headers == 0) return 0;
    run("update 销售记录明细表 set 有效=0 where 单号=:n", false);
    // Only the customer's own rows: another customer's payment that names
    // the document stays his.
    run("delete from 客户余额明细账 where 单号=:n and 单位名称=:k", true);
    run("delete from 客户余额明细账 where 销售单号=:n and 单位名称=:k", true);
    tx.commit();
    return headers;
}

SalesLineCheck checkSalesLines(const QString& connStr, const QString& priceCaption, const QDateTime& now) {
    db::Transaction tx(connStr);
    db::Query q(connStr);
    SalesLineCheck check;
    // Only where a partner of that name exists: else the code would be lost.
    const auto code = [&](const char* table, const char* codeColumn, const char* nameColumn) {
        const QString t = QString::fromUtf8(table), c = QString::fromUtf8(codeColumn), n = QString::fromUtf8(nameColumn);
        const QString partner = QStringLiteral("from 客户表 k where k.客户名称=%1.%2").arg(t, n);
        q.setSql(QStringLiteral("update %1 set %2=(select k.客户编号 %3 order by k.ID limit 1) "
                                "where %2='0' and exists(select 1 %3)")
                     .arg(t, c, partner));
        check.codes += q.exec();
    };
    code("销售记录表", "客户编号", "客户名称");
    code("销售记录明细表", "客户编号", "客户名");
    code("客户余额明细账", "单位编号", "单位名称");

    // The first line of each number without a header; a line without a
    // number gets none, as a header without one would belong to nothing.
    const QString firstLines = QStringLiteral(
        "from 销售记录明细表 l where l.编号 in (select min(x.编号) from 销售记录明细表 x where ifnull(x.单号,'')<>'' "
        "and not exists(select 1 from 销售记录表 h where h.单号=x.单号) group by x.单号)");
    check.documents = db::Query::firstColumn(connStr, QStringLiteral("select l.单号 ") + firstLines +
                                                          QStringLiteral(" order by l.编号"));
    q.setSql(QStringLiteral(
                 "insert into 销售记录表(客户名称,客户编号,业务员,仓库,收款账户,附加说明,摘要,有效,客户地址,联系方式,日期,运费,"
                 "时间,客户联系人,备注,价格类型,已清款,客户支付,利润,已付金额,优惠金额,上传,单号) "
                 "select l.客户名,l.客户编号,l.销售员,l.发货仓库,l.付款方式,'','',-1,'','',l.短日期,0,:now,'','销售单',:price,"
                 "0,0,0,0,0,0,l.单号 ") +
             firstLines);
    q.bind(QStringLiteral("now"), now);
    q.bind(QStringLiteral("price"), priceCaption);
    q.exec();
    tx.commit();
    return check;
}

}  // namespace sales
