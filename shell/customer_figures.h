#pragma once
#include <QString>
#include <QStringList>
#include <functional>

// The customers' balances and points as they stand are kept per name and
// code in 客户余额汇总 and 客户积分汇总 (with the sales lines summed per
// group in 客户余额分组 and 客户积分分组), by triggers of every table the
// figures sum: the sales lines and headers, the two ledgers and 客户表 (see
// data/schema.sql). partners/partner_balance.h reads them.
namespace shell {

// Sums every row afresh into the kept tables, replacing what they held, in
// one transaction (the caller's, or its own). Throws db::DbError.
void rebuildCustomerFigures(const QString& connStr);

// Runs `rewrite`, a change of many rows the figures sum (emptying a table,
// giving every line of a customer a new code), without the triggers, and
// then sums the kept tables afresh: one pass instead of a trigger's work
// for each row. Runs in the caller's transaction, or in its own; throws
// db::DbError, and then nothing has changed once that transaction is
// rolled back.
void rewriteCustomerRows(const QString& connStr, const std::function<void()>& rewrite);

// The same for a rewrite that touches only the customers whose code is in
// `codes` or whose name is in `names` (before or after the rewrite: give
// both): only their figures are summed afresh.
void rewriteCustomerRowsOf(const QString& connStr, const QStringList& codes, const QStringList& names,
                           const std::function<void()>& rewrite);

}  // namespace shell
