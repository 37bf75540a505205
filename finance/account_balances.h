#pragma once
#include <QDate>
#include <QString>
#include <vector>

// The balance of a cash or bank account. An account is a name and an opening
// amount; every other figure is summed from the rows that name the account:
// payments to suppliers and from customers (every row, whatever its
// document), posted voucher lines, and the freight of posted purchase and
// sales documents, which the shop pays out of the named account. Nothing
// keeps a balance, so the cash and bank window, the transfer, the
// correction and the business analysis all read it from here and agree.
namespace finance {

struct AccountBalance {
    QString name;                // 帐号名称
    double opening = 0;          // 期初金额, counted whatever the period
    double supplierPayments = 0; // 进货金额: paid to suppliers
    double purchaseFreight = 0;  // 进货运费
    double customerPayments = 0; // 销售金额: received from customers, refunds negative
    double salesFreight = 0;     // 销售运费
    double otherIncome = 0;      // 其他收入: posted voucher lines
    double otherExpense = 0;     // 其他支出
    double balance = 0;          // 资金余额
};

// One row per account name and opening amount of 现金银行表, in name order,
// with the movements whose business date (付款日期, 短日期, 日期) falls from
// `from` to the whole of `to`. Throws db::DbError.
std::vector<AccountBalance> accountBalances(const QString& connStr, QDate from, QDate to);

// The same over every dated movement, past and future: the money an account
// holds now. Throws db::DbError.
std::vector<AccountBalance> accountBalances(const QString& connStr);

// One account's balance now, as accountBalances(connStr) gives it (the rows
// of 现金银行表 with that name summed; 0 for a name no account has).
// Throws db::DbError.
double accountBalance(const QString& connStr, const QString& account);

// The money all accounts hold now, summed. Throws db::DbError.
double fundTotal(const QString& connStr);

// The statement behind accountBalances, for a grid that shows its rows as
// they stand (columns 帐号名称, 期初金额, 进货金额, 进货运费, 销售金额, 销售运费,
// 其他收入, 其他支出, 资金余额); bind :from and :to from periodBounds.
QString accountBalancesSql();

// The bound values of a period: `from` itself and the day after `to`, so
// that a movement stamped at any time of the end day is inside.
struct PeriodBounds {
    QString from;
    QString toExclusive;
};
PeriodBounds periodBounds(QDate from, QDate to);
// Bounds that take every dated movement.
PeriodBounds allTime();

}  // namespace finance
