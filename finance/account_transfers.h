#pragma once
#include "finance/voucher_save.h"
#include <QDate>
#include <QString>
#include <functional>

// Moving money between cash and bank accounts and correcting an account's
// balance, without a sale or a purchase: each writes an ordinary posted
// voucher (finance/voucher_save.h) under a number of its own, so an open
// voucher window keeps its reservation. Both read the account's balance
// now (finance/account_balances.h) under the save's write lock.
namespace finance {

// The 收支类别 of a transfer's voucher. Its lines move money between two
// accounts, so it is no income or expense of the shop.
inline const QString kTransferCategory = QStringLiteral("资金调拨");

// Why moving `amount` from `source` to `target` is refused, or nothing:
// no target, the same account twice, an amount that is no typed number
// (inf, nan, 1e308), a negative amount.
std::optional<QString> transferRefusal(const QString& source, const QString& target, double amount);

struct AccountSaveResult {
    VoucherSaveResult save;
    double balance = 0;  // the account's balance now (the source's for a transfer)
};

// Writes the transfer voucher of 收支类别 "资金调拨": an expense line on the
// source and an income line on the target, 收入总额 and 支出总额 both the
// amount, and logs it. The refusals of transferRefusal come back as
// VoucherSaveStatus::Refused. Throws db::DbError; then nothing is written.
AccountSaveResult transferMoney(const shell::Numbering& who, const QString& source, const QString& target,
                                double amount, const QString& summary, QDate date,
                                const std::function<void()>& afterCommit = {});

// Writes the correction voucher of 收支类别 "资金修改" that brings the
// account's balance now to `newBalance`: one line with the difference as
// income or expense, and logs it. A `newBalance` that is no typed number
// (inf, nan, 1e308) is refused as VoucherSaveStatus::Refused. Throws
// db::DbError; then nothing is written.
AccountSaveResult correctBalance(const shell::Numbering& who, const QString& account, double newBalance,
                                 QDate date, const std::function<void()>& afterCommit = {});

}  // namespace finance
