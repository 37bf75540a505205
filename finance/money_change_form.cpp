/*
 * Dialog that brings an account's balance to a figure the user types, by having correctBalance
 * book the change. The opener calls handOver first; from then on balance_ and the amount box are
 * the two inputs from which the difference is worked out. Saving passes the account, the new
 * figure and today's date to correctBalance, then takes the balance it returns as the new starting
 * point, so the dialog can stay open for another correction.
 */
#include "finance/money_change_form.h"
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
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using ui::named;

TMoney_Change_Form::TMoney_Change_Form(shell::AppContext& context, QWidget* parent)
    : QDialog(parent), context_(context) {
    setObjectName(QStringLiteral("Money_Change_Form"));
    setWindowTitle(QStringLiteral("资金银行余额修改"));
    FlatComboBox2 = named(new QComboBox(this), "FlatComboBox2");
    // The combo holds the single account from handOver and is disabled, so FlatButton1Click can
    // read the account back from currentText.
    FlatComboBox2->setEnabled(false);
    RzNumericEdit1 = named(new QLineEdit(this), "RzNumericEdit1");
    RzNumericEdit1->setReadOnly(true);
    DBNumberEditEh1 = named(new QLineEdit(this), "DBNumberEditEh1");
    newBalance_ = new ui::AmountBox(DBNumberEditEh1, QStringLiteral("新的金额"), money::formatCurrency);
    newBalance_->onChange = [this] { showDifference(); };
    DBNumberEditEh2 = named(new QLineEdit(this), "DBNumberEditEh2");
    DBNumberEditEh2->setReadOnly(true);
    FlatEdit1 = named(new QLineEdit(QStringLiteral("修改资金银行"), this), "FlatEdit1");
    FlatEdit1->setReadOnly(true);
    RzCheckBox5 = named(new QCheckBox(QStringLiteral("使用“收支单”记录到收支明细"), this), "RzCheckBox5");
    RzCheckBox5->setChecked(true);
    RzCheckBox5->setEnabled(false);
    FlatButton1 = named(new QPushButton(QStringLiteral("确定修改"), this), "FlatButton1");
    FlatButton2 = named(new QPushButton(QStringLiteral("关  闭"), this), "FlatButton2");
    connect(FlatButton1, &QPushButton::clicked, this, &TMoney_Change_Form::FlatButton1Click);
    connect(FlatButton2, &QPushButton::clicked, this, &QWidget::close);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("帐号名称："), FlatComboBox2);
    fields->addRow(QStringLiteral("原来金额："), RzNumericEdit1);
    fields->addRow(QStringLiteral("新的金额："), DBNumberEditEh1);
    fields->addRow(QStringLiteral("差    额："), DBNumberEditEh2);
    fields->addRow(QStringLiteral("摘    要："), FlatEdit1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(RzCheckBox5);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(FlatButton1);
    buttons->addWidget(FlatButton2);
    layout->addLayout(buttons);
    setFixedSize(sizeHint());
    ui::FormRegistry::add(QStringLiteral("TMoney_Change_Form"), this);
}

void TMoney_Change_Form::handOver(const QString& account, double balance) {
    FlatComboBox2->clear();
    FlatComboBox2->addItem(account);
    // The box is filled before showBalance, because showBalance works out the difference from the
    // box's value; the other way round it would first subtract a figure left from the previous
    // account.
    newBalance_->setValue(balance);
    showBalance(balance);
}

void TMoney_Change_Form::showBalance(double balance) {
    balance_ = balance;
    RzNumericEdit1->setText(money::formatCurrency(balance));
    showDifference();
}

void TMoney_Change_Form::showDifference() {
    // Old minus new, so a reduction shows as positive: 100 brought to 80 gives 20, and 100 brought
    // to 130 gives -30.
    DBNumberEditEh2->setText(money::formatCurrency(money::currency(balance_ - newBalance_->value())));
}

void TMoney_Change_Form::FlatButton1Click() {
    if (!newBalance_->accept()) return;
    finance::AccountSaveResult result;
    try {
        result = finance::correctBalance(
            shell::numberingFor(context_.ConnStr, context_, context_.CurUserName, context_.CurUserEmpNo),
            FlatComboBox2->currentText(), newBalance_->value(), QDate::currentDate(),
            [this] { context_.figuresChanged(); });
    } catch (const db::DbError& e) {
        return ui::showFailure(e.forPerson(QStringLiteral("修改资金余额失败，未做任何修改。")), e.message());
    }
    // A refusal comes back as a status with its text in problem, while a database failure arrives
    // as an exception above; either way the balance shown here stays as it was.
    if (result.save.status != finance::VoucherSaveStatus::Saved) return ui::showMessage(result.save.problem);
    // The new figure stays in its box, so once the returned balance equals it the difference drops
    // to 0.
    showBalance(result.balance);
    TMoneyATMForm::refreshIfOpen();
    ui::showMessage(QStringLiteral("操作完毕"));
}
