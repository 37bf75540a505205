/*
 * Builds one SQL statement that works out account balances from the opening amount and six
 * movement sums, and runs it for a period, for all time or for one account. movementSum writes a
 * single sum, balancesSql sets the sums into the whole statement, and readBalances binds the
 * bounds and copies the rows out. The public functions differ only in the bounds and the account
 * condition they hand over, so the balance formula stands in one place.
 */
#include "finance/account_balances.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/text/money.h"

namespace finance {

namespace {

// One movement sum of the account `a.帐号名称`: a correlated sum over the
// source's covering index (account, business date, amounts), 0 when the
// account has no rows. The posted condition is written as the partial
// indexes state it, so the planner takes them.
QString movementSum(const QString& amount, const QString& table, const QString& account,
                    const QString& date, bool postedOnly) {
    // The range is half open: a movement at :from counts, one at :to does not. The name test
    // refers to the outer table as `a`, so this text works only inside a select that gives 现金银行表
    // that alias. Without coalesce, one account with no rows in one table would get a null
    // balance.
    return QStringLiteral("coalesce((select sum(%1) from %2 where %3=a.帐号名称 and %4>=:from "
                          "and %4<:to%5),0)")
        .arg(amount, table, account, date,
             postedOnly ? QStringLiteral(" and 有效=-1") : QString());
}

// `where` is a condition on 现金银行表 written by this file, never a value.
QString balancesSql(const QString& where) {
    // readBalances reads the columns by position, so the order of these sums, the outer column
    // list and the field numbers there must change together.
    const QString sums =
        movementSum(QStringLiteral("付款金额"), QStringLiteral("供应商余额明细账"),
                    QStringLiteral("付款方式"), QStringLiteral("付款日期"), false) +
        QStringLiteral(" as 进货金额,") +
        movementSum(QStringLiteral("运费"), QStringLiteral("采购明细表"), QStringLiteral("付款账户"),
                    QStringLiteral("日期"), true) +
        QStringLiteral(" as 进货运费,") +
        movementSum(QStringLiteral("付款金额"), QStringLiteral("客户余额明细账"),
                    QStringLiteral("付款方式"), QStringLiteral("付款日期"), false) +
        QStringLiteral(" as 销售金额,") +
        movementSum(QStringLiteral("运费"), QStringLiteral("销售记录表"), QStringLiteral("收款账户"),
                    QStringLiteral("日期"), true) +
        QStringLiteral(" as 销售运费,") +
        movementSum(QStringLiteral("收入金额"), QStringLiteral("临时收支明细记录"),
                    QStringLiteral("操作账户"), QStringLiteral("短日期"), true) +
        QStringLiteral(" as 其他收入,") +
        movementSum(QStringLiteral("支出金额"), QStringLiteral("临时收支明细记录"),
                    QStringLiteral("操作账户"), QStringLiteral("短日期"), true) +
        QStringLiteral(" as 其他支出");
    // The sums get their names in the inner select because the formula cannot use an alias of its
    // own select list. With opening 100, supplier payments 30, customer payments 80, other income
    // 10, other expense 5 and freights 2 and 3, 资金余额 is 150.
    return QStringLiteral(
               "select 帐号名称,期初金额,进货金额,进货运费,销售金额,销售运费,其他收入,其他支出,"
               "coalesce(期初金额,0)-进货金额+销售金额+其他收入-其他支出-销售运费-进货运费 as 资金余额 "
               "from (select a.帐号名称,a.期初金额,") +
           sums + QStringLiteral(" from 现金银行表 a") + where +
           QStringLiteral(" group by a.帐号名称,a.期初金额) t order by 帐号名称");
}

std::vector<AccountBalance> readBalances(const QString& connStr, const QString& sql,
                                         const PeriodBounds& bounds,
                                         const QString* account = nullptr) {
    db::Query q(connStr);
    q.setSql(sql);
    q.bind(QStringLiteral("from"), bounds.from);
    q.bind(QStringLiteral("to"), bounds.toExclusive);
    // Bound only for the statement that has an :account condition; the others pass no account.
    if (account) q.bind(QStringLiteral("account"), *account);
    q.open();
    std::vector<AccountBalance> rows;
    rows.reserve(q.recordCount());
    for (q.first(); !q.eof(); q.next()) {
        AccountBalance row;
        row.name = q.field(0).asString();
        row.opening = q.field(1).asNumber();
        row.supplierPayments = q.field(2).asNumber();
        row.purchaseFreight = q.field(3).asNumber();
        row.customerPayments = q.field(4).asNumber();
        row.salesFreight = q.field(5).asNumber();
        row.otherIncome = q.field(6).asNumber();
        row.otherExpense = q.field(7).asNumber();
        row.balance = q.field(8).asNumber();
        rows.push_back(row);
    }
    return rows;
}

}  // namespace

PeriodBounds periodBounds(QDate from, QDate to) {
    // The end is moved on by one day because the statement tests it with "<": a period ending on
    // the 31st binds the 1st of the next month.
    return {db::dateText(from), db::dateText(to.addDays(1))};
}

PeriodBounds allTime() {
    // Every stored date text lies between these two.
    return {QStringLiteral("0000"), QStringLiteral("9999-99")};
}

QString accountBalancesSql() {
    return balancesSql(QString());
}

std::vector<AccountBalance> accountBalances(const QString& connStr, QDate from, QDate to) {
    return readBalances(connStr, accountBalancesSql(), periodBounds(from, to));
}

std::vector<AccountBalance> accountBalances(const QString& connStr) {
    return readBalances(connStr, accountBalancesSql(), allTime());
}

double accountBalance(const QString& connStr, const QString& account) {
    double balance = 0;
    // A name held by rows with different opening amounts gives several rows here, and no row
    // leaves the balance at 0.
    for (const AccountBalance& row :
         readBalances(connStr, balancesSql(QStringLiteral(" where a.帐号名称=:account")), allTime(),
                      &account))
        balance += row.balance;
    return money::currency(balance);
}

double fundTotal(const QString& connStr) {
    double total = 0;
    for (const AccountBalance& row : accountBalances(connStr)) total += row.balance;
    return money::currency(total);
}

}  // namespace finance
