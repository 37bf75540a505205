#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// The money-flow ledger of one cash or bank account: every movement the
// account's balance (finance/account_balances.h) counts, one row each, with
// the balance after it. Each source is ranged by its business date as the
// balance ranges it, so the last row's 当时余额 is the account's balance for
// the same period; the opening amount comes first whatever the period,
// since the balance always counts it.
namespace finance {

// Columns 短日期 (the movement's business date with the time of day of its
// stamp, the bare date when it has none), 单号, 帐号名称, 操作资金 (signed:
// money in is positive), 备注 and 当时余额, the balance after the row,
// ordered by business date, then the stamp's time of day, movements of one
// moment by their source, each source's as its rows were made. The opening row
// comes first, also for an opening amount of 0; movements of amount 0 are
// left out; rows alike in every column are kept, each one counting.
QString moneyLedgerSql();

// The columns of moneyLedgerSql whose sum means nothing: the running
// balance.
QStringList moneyLedgerUnsummed();

// The bound values of moneyLedgerSql for `account` and the period.
QVariantMap moneyLedgerParams(const QString& account, QDate from, QDate to);

}  // namespace finance
