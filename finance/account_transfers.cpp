/*
 * Turns a transfer or a balance correction into a posted voucher and saves it through saveVoucher.
 * Both functions refuse bad input first, then prepare the voucher, and read the account's present
 * balance in the beforeWrite hook. The transfer uses that balance only to report what is left,
 * while the correction works out its voucher line from it.
 */
#include "finance/account_transfers.h"
#include "finance/account_balances.h"
#include "platform/text/money.h"
#include "platform/text/number_format.h"
#include "shell/document_numbers.h"

namespace finance {

namespace {

// Differs from kTransferCategory, the one category the business analysis leaves out, so a
// correction counts there as other income or expense.
const QString kCorrection = QStringLiteral("资金修改");

// Fills the header only; the caller adds the lines. The voucher is marked posted because account
// balances sum posted voucher lines only.
Voucher accountVoucher(const shell::Numbering& who, const QString& category, const QString& account,
                       const QString& summary, QDate date) {
    Voucher v;
    v.date = date;
    v.category = category;
    v.account = account;
    v.summary = summary;
    v.handler = who.operatorName;
    v.posted = true;
    return v;
}

}  // namespace

std::optional<QString> transferRefusal(const QString& source, const QString& target, double amount) {
    if (target.trimmed().isEmpty()) return QStringLiteral("目标帐号不能为空。");
    // Names that differ only in letter case are one account, so the comparison ignores case.
    if (source.compare(target, Qt::CaseInsensitive) == 0) return QStringLiteral("来源帐号和目标帐号不能相同。");
    // The range is tested before the amount is rounded, so inf or nan never reaches
    // money::currency. An amount of 0 passes both tests.
    if (!text::numberInRange(amount)) return QStringLiteral("调拨金额必须为数字。");
    if (money::currency(amount) < 0) return QStringLiteral("调拨金额不能为负数。");
    return std::nullopt;
}

AccountSaveResult transferMoney(const shell::Numbering& who, const QString& source, const QString& target,
                                double amount, const QString& summary, QDate date,
                                const std::function<void()>& afterCommit) {
    if (auto refusal = transferRefusal(source, target, amount))
        return {{VoucherSaveStatus::Refused, *refusal, {}}, 0};
    Voucher v = accountVoucher(who, kTransferCategory, target, summary, date);
    const double moved = money::currency(amount);
    // The second and third values are income and expense. Moving 200 gives the source an expense
    // of 200 and the target an income of 200, so the total of all accounts stays the same.
    v.lines = {{kTransferCategory, 0, moved, {}, source, {}}, {kTransferCategory, moved, 0, {}, target, {}}};
    double before = 0;
    VoucherSaveOptions options;
    options.logPrefix = QStringLiteral("资金调拨，单号：");
    options.beforeWrite = [&](Voucher&) {
        // Read before the voucher's own lines are written, which is why the amount is taken off
        // afterwards: 500 before and 200 moved leaves 300.
        before = accountBalance(who.connStr, source);
        return QString();
    };
    options.afterCommit = afterCommit;
    // Must come before the next line, because `before` gets its value only while saveVoucher runs.
    AccountSaveResult result{saveVoucher(who, v, VoucherSaveKind::OwnNumber, options), 0};
    result.balance = money::currency(before - moved);
    return result;
}

AccountSaveResult correctBalance(const shell::Numbering& who, const QString& account, double newBalance,
                                 QDate date, const std::function<void()>& afterCommit) {
    if (!text::numberInRange(newBalance))
        return {{VoucherSaveStatus::Refused, QStringLiteral("新的金额必须为数字。"), {}}, 0};
    Voucher v = accountVoucher(who, kCorrection, account, QStringLiteral("修改资金银行"), date);
    // Both amounts are 0 for now; the hook below fills them in.
    v.lines = {{kCorrection, 0, 0, {}, account, {}}};
    const double wanted = money::currency(newBalance);
    VoucherSaveOptions options;
    options.logPrefix = QStringLiteral("修改资金余额，单号：");
    // The difference to the balance as it stands when the save holds the
    // write lock, so a second press, or a save from another window between,
    // leaves the balance at the figure typed.
    options.beforeWrite = [&](Voucher& written) {
        const double current = accountBalance(who.connStr, account);
        VoucherLine& line = written.lines.front();
        // With 100 wanted, a current balance of 120 gives an expense of 20 and one of 80 gives an
        // income of 20, so neither amount is negative. Equal balances give 0 for both.
        line.income = current > wanted ? 0 : money::currency(wanted - current);
        line.expense = current > wanted ? money::currency(current - wanted) : 0;
        return QString();
    };
    options.afterCommit = afterCommit;
    return {saveVoucher(who, v, VoucherSaveKind::OwnNumber, options), wanted};
}

}  // namespace finance
