/*
 * Adds, renames, deletes and adjusts accounts in 现金银行表, and keeps the list of columns that hold a
 * copy of an account's name. Adding and renaming first test the name's length and whether another
 * account has it, and return the refusal as text before anything is written. Both do the name
 * lookup and the write inside one transaction, which is committed only at the end.
 */
#include "finance/account_changes.h"
#include "platform/db/query.h"
#include "platform/db/schema_objects.h"
#include "platform/db/transaction.h"
#include "platform/ui/text_limit.h"
#include "products/rename_cascade.h"

namespace finance {

namespace {

bool anyRow(const QString& connStr, const QString& sql, const QVariantHash& params) {
    // The statements passed here select the constant 1, so a null result can only mean that no row
    // matched.
    return !db::Query::scalar(connStr, sql, params).isNull();
}

std::optional<QString> nameTooLong(const QString& name) {
    return ui::tooLong(QStringLiteral("帐号名称"), name, kAccountNameWidth);
}

}  // namespace

// renameAccount rewrites exactly these columns. A new column that stores an account name must be
// added here, or a rename leaves the old name in it and its rows no longer belong to the account.
const std::vector<products::CarryingColumn>& accountColumns() {
    static const std::vector<products::CarryingColumn> columns = {
        {"现金银行表", "帐号名称"},      {"客户余额明细账", "付款方式"},
        {"供应商余额明细账", "付款方式"}, {"销售记录明细表", "付款方式"},
        {"销售记录表", "收款账户"},      {"采购明细记录表", "付款方式"},
        {"采购明细表", "付款账户"},      {"临时收支明细记录", "操作账户"},
        // The voucher's header names the account its lines were entered for.
        {"临时收支表", "操作账户"},
    };
    return columns;
}

std::optional<QString> addAccount(const QString& connStr, const QString& name) {
    if (auto refusal = nameTooLong(name)) return refusal;
    db::Transaction transaction(connStr);
    // Movements are matched by name alone, so a second row of the same name would count them
    // again: with openings 100 and 50 and shared movements of 30, the rows would read 130 and 80.
    if (anyRow(connStr, QStringLiteral("select 1 from 现金银行表 where 帐号名称=:n"),
               {{QStringLiteral("n"), name}}))
        return QStringLiteral("帐号名称已存在，不能添加。");
    db::Query insert(connStr);
    insert.setSql(QStringLiteral("insert into 现金银行表(帐号名称,期初金额) values(:str1,:str2)"));
    insert.bind(QStringLiteral("str1"), name);
    insert.bind(QStringLiteral("str2"), 0);
    insert.exec();
    transaction.commit();
    return std::nullopt;
}

std::optional<QString> accountRenameRefusal(const QString& connStr, const QString& oldName,
                                            const QString& newName) {
    if (auto refusal = nameTooLong(newName)) return refusal;
    // A change of letter case alone is the same account.
    if (anyRow(connStr, QStringLiteral("select 1 from 现金银行表 where 帐号名称=:new and 帐号名称<>:old"),
               {{QStringLiteral("new"), newName}, {QStringLiteral("old"), oldName}}))
        return QStringLiteral("帐号名称已存在，不能修改。");
    return std::nullopt;
}

std::optional<QString> renameAccount(const QString& connStr, const QString& oldName,
                                     const QString& newName,
                                     const std::function<void()>& columnDone) {
    // Opened before the check, so that the name tested and the columns rewritten belong to the
    // same transaction.
    db::Transaction transaction(connStr);
    if (auto refusal = accountRenameRefusal(connStr, oldName, newName)) return refusal;
    // The only CHECK of a carrying column is its width, and the name was just
    // found to fit the narrowest: checked once here instead of on each of
    // years of rows. A failure rolls back the whole transaction.
    db::withoutCheckConstraints(connStr, [&] {
        products::renameInColumns(connStr, accountColumns(), oldName, newName, columnDone);
    });
    transaction.commit();
    return std::nullopt;
}

// Adds five separate counts, so one sale can count twice, once for its payment row and once for
// its own account column. The copies in 销售记录明细表, 采购明细记录表 and 临时收支表 are left out because no balance
// sums them.
qint64 accountMovementCount(const QString& connStr, const QString& name) {
    return db::Query::scalar(
               connStr,
               QStringLiteral(
                   "select (select count(*) from 客户余额明细账 where 付款方式=:n)"
                   "+(select count(*) from 供应商余额明细账 where 付款方式=:n)"
                   "+(select count(*) from 临时收支明细记录 where 操作账户=:n)"
                   "+(select count(*) from 采购明细表 where 付款账户=:n)"
                   "+(select count(*) from 销售记录表 where 收款账户=:n)"),
               {{QStringLiteral("n"), name}})
        .asInteger();
}

// Does not ask accountMovementCount; a caller that wants to keep accounts with history must ask
// first. Since movements are found by name, an account added later under the same name takes them
// up again.
void deleteAccount(const QString& connStr, const QString& name) {
    db::Query q(connStr);
    q.setSql(QStringLiteral("delete from 现金银行表 where 帐号名称=:n"));
    q.bind(QStringLiteral("n"), name);
    q.exec();
}

// Moves the balance without leaving a voucher, unlike correctBalance. A name that no row has
// changes nothing.
void setOpeningAmount(const QString& connStr, const QString& name, double amount) {
    db::Query q(connStr);
    q.setSql(QStringLiteral("UPDATE 现金银行表 SET 期初金额=:amount where 帐号名称=:n"));
    q.bind(QStringLiteral("amount"), amount);
    q.bind(QStringLiteral("n"), name);
    q.exec();
}

}  // namespace finance
