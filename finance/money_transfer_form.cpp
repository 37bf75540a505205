/*
 * Dialog that moves money from one fixed source account to a target the user picks. The opener's
 * handOver sets the source and its balance, and showing the dialog then loads the targets and
 * summaries. balance_ and the amount box together give the remainder, worked out again when either
 * changes. Saving runs its checks and a confirmation before transferMoney, then carries the
 * returned balance into the dialog and refreshes the accounts window if that is open.
 */
#include "finance/money_transfer_form.h"
#include "finance/account_balances.h"
#include "finance/account_transfers.h"
#include "finance/money_accounts_form.h"
#include "platform/db/error.h"
#include "platform/text/money.h"
#include "platform/ui/amount_box.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/named_controls.h"
#include "shell/app_context.h"
#include "shell/document_numbers.h"
#include "shell/lookup_lists.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

using ui::named;

TMoneyDiaobo::TMoneyDiaobo(shell::AppContext& context, QWidget* parent)
    : QDialog(parent), context_(context) {
    setObjectName(QStringLiteral("MoneyDiaobo"));
    setWindowTitle(QStringLiteral("资金调拨"));
    FlatComboBox2 = named(new QComboBox(this), "FlatComboBox2");
    FlatComboBox2->setEnabled(false);
    RzNumericEdit1 = named(new QLineEdit(this), "RzNumericEdit1");
    RzNumericEdit1->setReadOnly(true);
    FlatComboBox1 = named(new QComboBox(this), "FlatComboBox1");
    DBNumberEditEh1 = named(new QLineEdit(this), "DBNumberEditEh1");
    amount_ = new ui::AmountBox(DBNumberEditEh1, QStringLiteral("调拨金额"), money::formatCurrency,
                                ui::AmountBox::Blank::IsZero);
    amount_->onChange = [this] { showRemainder(); };
    DBNumberEditEh2 = named(new QLineEdit(this), "DBNumberEditEh2");
    DBNumberEditEh2->setReadOnly(true);
    FlatComboBox6 = ui::editableCombo(this, "FlatComboBox6");
    RzCheckBox5 = named(new QCheckBox(QStringLiteral("使用“收支单”记录到收支明细"), this), "RzCheckBox5");
    RzCheckBox5->setChecked(true);
    RzCheckBox5->setEnabled(false);
    FlatButton1 = named(new QPushButton(QStringLiteral("确定调拨"), this), "FlatButton1");
    FlatButton2 = named(new QPushButton(QStringLiteral("关  闭"), this), "FlatButton2");
    connect(FlatButton1, &QPushButton::clicked, this, &TMoneyDiaobo::FlatButton1Click);
    connect(FlatButton2, &QPushButton::clicked, this, &QWidget::close);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("来源帐号："), FlatComboBox2);
    fields->addRow(QStringLiteral("金    额："), RzNumericEdit1);
    fields->addRow(QStringLiteral("目标帐号："), FlatComboBox1);
    fields->addRow(QStringLiteral("调拨金额："), DBNumberEditEh1);
    fields->addRow(QStringLiteral("帐号余额："), DBNumberEditEh2);
    fields->addRow(QStringLiteral("摘    要："), FlatComboBox6);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(RzCheckBox5);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(FlatButton1);
    buttons->addWidget(FlatButton2);
    layout->addLayout(buttons);
    // Comes after the rows and buttons are laid out, since the size hint is taken from the
    // finished layout.
    setFixedSize(sizeHint());
    ui::FormRegistry::add(QStringLiteral("TMoneyDiaobo"), this);
}

void TMoneyDiaobo::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // FormShow drops the chosen target, so it must not run when the window system merely restores
    // a minimised dialog.
    if (!event->spontaneous()) FormShow();
}

void TMoneyDiaobo::handOver(const QString& source, double balance, const QStringList& accounts) {
    FlatComboBox2->clear();
    FlatComboBox2->addItem(source);
    showBalance(balance);
    FlatComboBox1->clear();
    // When the dialog is shown after this call, FormShow replaces this list and its chosen first
    // entry with the shared lookups and no choice; on a dialog already visible they stay.
    FlatComboBox1->addItems(accounts);
    FlatComboBox1->setCurrentIndex(accounts.isEmpty() ? -1 : 0);
}

// Each showing offers every account again with none chosen, so a target
// is picked on purpose.
void TMoneyDiaobo::FormShow() {
    FlatComboBox1->clear();
    FlatComboBox1->addItems(context_.lookups.accounts);
    // With index -1 currentText is empty, and that empty name is what transferRefusal receives if
    // the user picks no account.
    FlatComboBox1->setCurrentIndex(-1);
    FlatComboBox6->clear();
    try {
        FlatComboBox6->addItems(shell::dropdownValues(context_.ConnStr, QStringLiteral("资金调拨摘要")));
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("摘要列表读取失败。")), e.message());
    }
    if (FlatComboBox6->count() > 0) FlatComboBox6->setCurrentIndex(0);
}

void TMoneyDiaobo::showBalance(double balance) {
    balance_ = balance;
    RzNumericEdit1->setText(money::formatCurrency(balance));
    showRemainder();
}

void TMoneyDiaobo::showRemainder() {
    // With a balance of 500, an amount of 120 shows 380 and one of 600 shows -100. A negative
    // remainder is only displayed here; it does not stop the transfer by itself.
    DBNumberEditEh2->setText(money::formatCurrency(money::currency(balance_ - amount_->value())));
}

void TMoneyDiaobo::FlatButton1Click() {
    if (!amount_->accept()) return;
    const double amount = amount_->value();
    // Zero ends the attempt without a message, ahead of the refusal check and the question.
    if (money::sameCurrency(amount, 0)) return;
    const QString source = FlatComboBox2->currentText();
    const QString target = FlatComboBox1->currentText();
    // Checked before the question, so the user is not asked to confirm a transfer that this check
    // turns down.
    if (auto refusal = finance::transferRefusal(source, target, amount)) return ui::showMessage(*refusal);
    if (ui::ask(QStringLiteral("确认把[") + source + QStringLiteral("]帐号的[") + money::formatCurrency(amount) +
                QStringLiteral("]元调拨到[") + target + QStringLiteral("]帐号上吗？")) != ui::Answer::Yes)
        return;
    finance::AccountSaveResult result;
    try {
        result = finance::transferMoney(
            shell::numberingFor(context_.ConnStr, context_, context_.CurUserName, context_.CurUserEmpNo), source,
            target, amount, FlatComboBox6->currentText(), QDate::currentDate(), [this] { context_.figuresChanged(); });
    } catch (const db::DbError& e) {
        return ui::showFailure(e.forPerson(QStringLiteral("资金调拨失败，未做任何修改。")), e.message());
    }
    if (result.save.status != finance::VoucherSaveStatus::Saved) return ui::showMessage(result.save.problem);
    // The amount stays in its box, so the remainder now previews a repeat: if 120 out of 500
    // leaves a balance of 380, the remainder reads 260.
    showBalance(result.balance);
    TMoneyATMForm::refreshIfOpen();
    ui::showMessage(QStringLiteral("操作完毕!"));
}
