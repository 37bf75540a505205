#include "finance/money_ledger.h"
#include "finance/account_balances.h"

namespace finance {

namespace {

// One source of movements: its business date, the time of day of its stamp,
// number, signed amount and note, taken as the balance takes it. A
// movement is shown on its business date at the time of day it was
// stamped: a stamp may lie on another day (a sales document's payment is
// stamped a day after its save), and only its time of day orders the
// movements of one day. Movements of one moment come source by source
// (`part`), each source's in the order its rows were made.
QString source(int part, const QString& date, const QString& number, const QString& account,
               const QString& amount, const QString& signedAmount, const QString& note,
               const QString& table, bool postedOnly) {
    return QStringLiteral("select %1 as 业务日期,substr(时间,12) as 时刻,"
                          "substr(%1,1,10)||coalesce(' '||nullif(substr(时间,12),''),'') as 短日期,"
                          "%2 as 单号,%3 as 帐号名称,%4 as 操作资金,%5 as 备注,%9 as 来源,编号 as 行序 from %6 "
                          "where %3=:account and %1>=:from and %1<:to%7 and ccur(%8)<>0")
        .arg(date, number, account, signedAmount, note, table,
             postedOnly ? QStringLiteral(" and 有效=-1") : QString(), amount)
        .arg(part);
}

}  // namespace

QString moneyLedgerSql() {
    const QStringList sources = {
        // The opening amount, before every movement, also when it is 0.
        QStringLiteral("select '0000-00-00' as 业务日期,'' as 时刻,'2001-01-01 00:00:01' as 短日期,'' as 单号,"
                       "帐号名称,coalesce(期初金额,0) as 操作资金,'期初' as 备注,0 as 来源,0 as 行序 from 现金银行表 "
                       "where 帐号名称=:account"),
        source(1, QStringLiteral("付款日期"), QStringLiteral("进货单号"), QStringLiteral("付款方式"),
               QStringLiteral("付款金额"), QStringLiteral("-付款金额"), QStringLiteral("备注"),
               QStringLiteral("供应商余额明细账"), false),
        source(2, QStringLiteral("付款日期"), QStringLiteral("销售单号"), QStringLiteral("付款方式"),
               QStringLiteral("付款金额"), QStringLiteral("付款金额"), QStringLiteral("备注"),
               QStringLiteral("客户余额明细账"), false),
        source(3, QStringLiteral("短日期"), QStringLiteral("单号"), QStringLiteral("操作账户"),
               QStringLiteral("收入金额"), QStringLiteral("收入金额"), QStringLiteral("''"),
               QStringLiteral("临时收支明细记录"), true),
        source(4, QStringLiteral("短日期"), QStringLiteral("单号"), QStringLiteral("操作账户"),
               QStringLiteral("支出金额"), QStringLiteral("-支出金额"), QStringLiteral("''"),
               QStringLiteral("临时收支明细记录"), true),
        source(5, QStringLiteral("日期"), QStringLiteral("单号"), QStringLiteral("付款账户"),
               QStringLiteral("运费"), QStringLiteral("-运费"), QStringLiteral("''"),
               QStringLiteral("采购明细表"), true),
        source(6, QStringLiteral("日期"), QStringLiteral("单号"), QStringLiteral("收款账户"),
               QStringLiteral("运费"), QStringLiteral("-运费"), QStringLiteral("''"),
               QStringLiteral("销售记录表"), true),
    };
    // Each source comes in its index's order of business dates, sorted by
    // time of day one date at a time, and the union merges them. The running
    // sum takes the rows as they come (a window of its own order would sort
    // them all again before the first row), and the outer query orders
    // nothing, so the engine keeps the union's order: the first screen shows
    // before the last row is read.
    return QStringLiteral("select 短日期,单号,帐号名称,操作资金,备注,"
                          "sum(操作资金) over (rows unbounded preceding) as 当时余额 from (") +
           sources.join(QStringLiteral(" union all ")) + QStringLiteral(" order by 1,2,来源,行序) t");
}

QStringList moneyLedgerUnsummed() { return {QStringLiteral("当时余额")}; }

QVariantMap moneyLedgerParams(const QString& account, QDate from, QDate to) {
    const PeriodBounds bounds = periodBounds(from, to);
    return {{QStringLiteral("account"), account},
            {QStringLiteral("from"), bounds.from},
            {QStringLiteral("to"), bounds.toExclusive}};
}

}  // namespace finance
