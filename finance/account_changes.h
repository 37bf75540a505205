#pragma once
#include "products/rename_cascade.h"
#include <QString>
#include <functional>
#include <optional>
#include <vector>

// The cash and bank accounts of 现金银行表, without a window. Other tables
// name an account by value, so a rename rewrites every copy. Every function
// throws db::DbError; refusals the operator must read come back as the
// message text, with nothing written.
namespace finance {

// The columns that carry an account name, 现金银行表 first.
const std::vector<products::CarryingColumn>& accountColumns();

// The narrowest column that carries an account name holds 50 characters.
inline constexpr int kAccountNameWidth = 50;

// Adds the account `name` (as typed) with opening amount 0. Refused: a name
// too long for the columns that carry it, or one an account has already
// (the two would count the same movements twice).
std::optional<QString> addAccount(const QString& connStr, const QString& name);

// Why `newName` (as typed) cannot replace `oldName`, or nothing: too long,
// or the name of another account (their histories would merge for good).
std::optional<QString> accountRenameRefusal(const QString& connStr, const QString& oldName,
                                            const QString& newName);

// Renames the account in every column of accountColumns() in one
// transaction, calling `columnDone` after each column. Returns the refusal
// of accountRenameRefusal (checked again inside the transaction), or
// nothing when renamed.
std::optional<QString> renameAccount(const QString& connStr, const QString& oldName,
                                     const QString& newName,
                                     const std::function<void()>& columnDone = {});

// How many movements name the account: the payment rows, voucher lines and
// documents whose money its balance counts, posted or not.
qint64 accountMovementCount(const QString& connStr, const QString& name);

// Deletes the account's rows of 现金银行表; the movements keep the name.
void deleteAccount(const QString& connStr, const QString& name);

// Sets the opening amount of the account's rows.
void setOpeningAmount(const QString& connStr, const QString& name, double amount);

}  // namespace finance
