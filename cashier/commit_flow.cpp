#include "cashier/commit_flow.h"
#include "cashier/receipt_print.h"
#include "platform/db/error.h"
#include "platform/os/debug_log.h"
#include "platform/text/money.h"
#include "platform/ui/busy_progress.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/outcome_wait.h"
#include "shell/pos_devices.h"

namespace cashier {

namespace {

// Whether the sale's commit in doubt took, learnt once the database
// answers; nullopt while the operator leaves it unknown.
std::optional<bool> learnCommit(const CommitFlowSettings& settings, const TillSale& sale) {
    const QString& connStr = settings.commit.connStr;
    return ui::learnOutcome(connStr, QStringLiteral("本单"), [&] { return saleCommitted(connStr, sale.number); });
}

const QString kSavedAfterAll = QStringLiteral("与数据库服务器的连接已经恢复：本单已经保存。");

// The checks' messages, the questions and the commit: whether the sale was
// committed. `outcome` receives what the window keeps of a sale that was
// not; `confirmed` is the sale as the status bar keeps it.
bool confirmAndWrite(const CommitFlowSettings& settings, const TillSale& sale, const ui::MemTable& lines,
                     const SaleCheck& check, const QStringList& confirmed, const ReceiptSale& receipt,
                     CommitOutcome& outcome) {
    for (const QString& warning : check.warnings) ui::showMessage(warning);
    if (!check.refusal.isEmpty()) {
        ui::showMessage(check.refusal);
        return false;
    }
    const QString dueText = money::formatCurrency(sale.due);
    if (!settings.displayPort.trimmed().isEmpty()) shell::ShowMoney(settings.displayPort, dueText);
    if (paidOf(sale) < money::currency(sale.due) &&
        ui::ask(QStringLiteral("提示：客户的付款金额不足，请确认，如果有预存余额将会从预存金额中扣除？。"),
                ui::Buttons::OkCancel) != ui::Answer::Ok)
        return false;
    // The status bar keeps a sale whose amounts were accepted, also when
    // its confirmation is then cancelled.
    outcome.lastSale = confirmed;
    if (ui::ask(QStringLiteral("客户名称：%1，本次总额为：%2 应找：%3 ，确定吗?")
                    .arg(sale.customerName, dueText, receipt.changeText),
                ui::Buttons::OkCancel) != ui::Answer::Ok)
        return false;
    // A sale the commit refuses or cannot save is no last sale: the status
    // bar keeps the one before.
    outcome.lastSale.reset();
    try {
        double balanceNow = 0;
        const CommitResult result = [&] {
            // A commit that waits (for another program's save, or for a
            // server that does not answer) says so within a second instead
            // of freezing the till, and takes no key meanwhile.
            const ui::BusyProgress busy(QStringLiteral("正在保存本单……"), 0, settings.commit.connStr);
            return commitSale(settings.commit, sale, lines, &balanceNow);
        }();
        switch (result) {
        case CommitResult::Committed: return true;
        case CommitResult::Refused:
            ui::showMessage(checkSale(sale, lines, settings.commit).refusal);
            return false;
        case CommitResult::BalanceChanged:
            ui::showMessage(QStringLiteral("客户余额已变为%1，交易没有保存，请重新确认。")
                                .arg(money::formatCurrency(balanceNow)));
            outcome.balanceNow = balanceNow;
            return false;
        case CommitResult::PasswordRequired:
            ui::showMessage(QStringLiteral("提示：客户有预存余额，请输入客户密码"));
            return false;
        case CommitResult::NumberTaken:
            ui::showMessage(kNumberChanged);
            outcome.numberTaken = true;
            return false;
        }
    } catch (const db::DbError& e) {
        if (e.kind() != db::DbError::Kind::InDoubt) {
            ui::showFailure(e.forPerson(QStringLiteral("交易没有保存。")), e.message());
            return false;
        }
        os::debugLog(QStringLiteral("a till sale's commit in doubt: ") + e.message());
        const std::optional<bool> saved = learnCommit(settings, sale);
        outcome.inDoubt = !saved;
        if (!saved) return false;
        ui::showMessage(*saved ? kSavedAfterAll
                               : QStringLiteral("与数据库服务器的连接已经恢复：本单没有保存，请重新确认。"));
        return *saved;
    }
    return false;
}

}  // namespace

CommitOutcome confirmAndCommit(const CommitFlowSettings& settings, const TillSale& sale, ui::MemTable& lines,
                               const ReceiptSale& receipt, const ReceiptSetup& receiptSetup) {
    CommitOutcome outcome;
    const SaleCheck check = checkSale(sale, lines, settings.commit);
    const QStringList confirmed{QStringLiteral("上次应找：") + receipt.changeText,
                                QStringLiteral("上次总额：") + money::formatCurrency(sale.due),
                                QStringLiteral("上次件数：") + money::formatCurrency(check.quantity)};
    // A sale whose last commit is in doubt is done if that commit took, and
    // else confirmed again under its own number.
    const std::optional<bool> savedBefore = sale.commitInDoubt ? learnCommit(settings, sale) : false;
    if (!savedBefore) {
        outcome.inDoubt = true;
        return outcome;
    }
    if (*savedBefore)
        ui::showMessage(kSavedAfterAll);
    else if (!confirmAndWrite(settings, sale, lines, check, confirmed, receipt, outcome))
        return outcome;
    outcome.committed = true;
    outcome.lastSale = confirmed;
    if (settings.noPrinting) return outcome;
    if (settings.printAlways ||
        ui::ask(QStringLiteral("操作完毕，是否打印小票吗？"), ui::Buttons::OkCancel) == ui::Answer::Ok)
        printReceipt(lines, receipt, receiptSetup);
    return outcome;
}

}  // namespace cashier
