/*
 * Dialog that replaces one account's opening amount after a confirmation. The opener calls
 * setAccount with the name and the present amount, which is kept in opening_ so that saving can
 * tell whether anything would change; each showing by the program reloads the list of summaries.
 * Saving checks the entry, compares, asks, writes through setOpeningAmount, logs and closes. An
 * entry that is not accepted, a declined question or a database failure leaves the dialog open.
 */
#include "finance/money_set_form.h"
#include "finance/account_changes.h"
#include "platform/db/error.h"
#include "platform/text/money.h"
#include "platform/ui/amount_box.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/named_controls.h"
#include "shell/app_context.h"
#include "shell/lookup_lists.h"
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

using ui::named;

TMoneySetForm::TMoneySetForm(shell::AppContext& context, QWidget* parent)
    : QDialog(parent), context_(context) {
    setObjectName(QStringLiteral("MoneySetForm"));
    setWindowTitle(QStringLiteral("期初金额调整"));
    FlatComboBox2 = named(new QComboBox(this), "FlatComboBox2");
    FlatComboBox2->setEnabled(false);
    RzNumericEdit1 = named(new QLineEdit(this), "RzNumericEdit1");
    RzNumericEdit1->setReadOnly(true);
    DBNumberEditEh1 = named(new QLineEdit(this), "DBNumberEditEh1");
    newAmount_ = new ui::AmountBox(DBNumberEditEh1, QStringLiteral("新期初金"), money::formatCurrency);
    FlatComboBox6 = ui::editableCombo(this, "FlatComboBox6");
    FlatButton1 = named(new QPushButton(QStringLiteral("保存修改"), this), "FlatButton1");
    FlatButton2 = named(new QPushButton(QStringLiteral("关  闭"), this), "FlatButton2");
    connect(FlatButton1, &QPushButton::clicked, this, &TMoneySetForm::FlatButton1Click);
    connect(FlatButton2, &QPushButton::clicked, this, &QWidget::close);

    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral(" 请输入新的金额。"), this));
    head->addStretch();
    head->addWidget(FlatButton2);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("帐号名称："), FlatComboBox2);
    fields->addRow(QStringLiteral("期初金额："), RzNumericEdit1);
    fields->addRow(QStringLiteral("新期初金："), DBNumberEditEh1);
    fields->addRow(QStringLiteral("摘    要："), FlatComboBox6);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addLayout(fields);
    layout->addWidget(FlatButton1, 0, Qt::AlignRight);
    setFixedSize(sizeHint());
    ui::FormRegistry::add(QStringLiteral("TMoneySetForm"), this);
}

void TMoneySetForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance on restoring a minimised
    // window; skipping them keeps the summary the user has chosen or typed.
    if (!event->spontaneous()) FormShow();
}

void TMoneySetForm::setAccount(const QString& name, double opening) {
    FlatComboBox2->clear();
    FlatComboBox2->addItem(name);
    opening_ = opening;
    RzNumericEdit1->setText(money::formatCurrency(opening));
}

double TMoneySetForm::newAmount() const { return newAmount_->value(); }

void TMoneySetForm::FormShow() {
    FlatComboBox6->clear();
    try {
        // dropdownValues returns before addItems runs, so a failed read leaves the list empty
        // instead of half filled. The dialog stays usable then, as the summary takes no part in
        // the save.
        FlatComboBox6->addItems(shell::dropdownValues(context_.ConnStr, QStringLiteral("资金调整摘要")));
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("摘要列表读取失败。")), e.message());
    }
    if (FlatComboBox6->count() > 0) FlatComboBox6->setCurrentIndex(0);
}

void TMoneySetForm::FlatButton1Click() {
    if (!newAmount_->accept()) return;
    const double amount = newAmount_->value();
    // An unchanged amount ends here without a question, a write or a log entry: with an opening
    // amount of 500, entering 500 again does nothing, while entering 0 goes on to the question.
    if (money::sameCurrency(amount, opening_)) return;
    const QString account = FlatComboBox2->currentText();
    if (ui::ask(QStringLiteral("确认把[") + account + QStringLiteral("]帐号的期初金额修改为：") +
                money::formatCurrency(amount) + QStringLiteral(" 吗？")) != ui::Answer::Yes)
        return;
    try {
        finance::setOpeningAmount(context_.ConnStr, account, amount);
    } catch (const db::DbError& e) {
        return ui::showFailure(e.forPerson(QStringLiteral("修改期初金额失败。")), e.message());
    }
    // Reached only once setOpeningAmount has returned without throwing, so a failed change is not
    // logged here as done.
    context_.AddLog(QStringLiteral("修改期初金额,帐号：") + account);
    ui::showMessage(QStringLiteral("操作完毕!"));
    close();
}
