/*
 * Lists the payments recorded for the open document and adds, changes or deletes them at once,
 * apart from the saving of the document itself. ADOQuery1 holds the rows shown, and loadPayments()
 * fills it again after a successful change. Changing and deleting take the row's id from
 * selectedOwnPayment() and run through changePaymentRow(); adding needs no selected row and calls
 * sales::addPayment() itself.
 */
#include "platform/db/error.h"
#include "documents/ask_amount.h"
#include "documents/saved_document.h"
#include "platform/text/number_format.h"
#include "platform/ui/dialogs.h"
#include "sales/sales_look_form.h"
#include "sales/sales_look_logic.h"
#include "shell/app_context.h"

void TSales_Dan_Look::loadPayments() {
    try {
        sales::openPayments(ADOQuery1, FlatComboBox1->text(), FlatPanel2->text());
    } catch (const db::DbError& e) {
        // The closed query is still handed to the grid below, and selectedOwnPayment() finds it
        // closed and refuses, so no row of an earlier read can be changed.
        ADOQuery1.close();
        ui::showFailure(QStringLiteral("读取付款记录失败。"), e.message());
    }
    DBGridEh2->setQuery(ADOQuery1);
}

void TSales_Dan_Look::RzBitBtn1Click() {
    SearchKehu->setVisible(true);
    loadPayments();
}

void TSales_Dan_Look::FlatButton3Click() { loadPayments(); }

void TSales_Dan_Look::FlatButton5Click() {
    SearchKehu->setVisible(false);
    ADOQuery1.close();
}

// The selected payment row, when there is one, the operator may change
// payments, and it is the document's own: a batch settlement's share is
// changed only by the settlement.
bool TSales_Dan_Look::selectedOwnPayment(qint64& id) {
    if (!ADOQuery1.isOpen() || ADOQuery1.recordCount() == 0) return false;
    if (!right(23)) {
        ui::showMessage(QStringLiteral("您没有权限!"));
        return false;
    }
    // A negative index, as when no row is current, becomes 0 and means the first payment. The
    // query stays on this row, and FlatButton7Click() reads the number it asks about from there.
    ADOQuery1.moveTo(std::max(0, DBGridEh2->currentRecord()));
    const QString paymentNumber = ADOQuery1.field(QStringLiteral("单号")).asString();
    if (!sales::isOwnPayment(paymentNumber, FlatPanel2->text())) {
        ui::showMessage(QStringLiteral("这是批量结帐的付款记录（单号：") + paymentNumber +
                        QStringLiteral("），只能在批量结帐中修改。"));
        return false;
    }
    id = ADOQuery1.field(QStringLiteral("编号")).asInteger();
    return true;
}

// A change of one payment row and what follows it: the row gone is said
// so, a failure changes nothing, a success is logged.
void TSales_Dan_Look::changePaymentRow(const std::function<bool()>& change, const QString& failure,
                                       const QString& logText) {
    try {
        // False means the row is gone, so the list is read again; an exception means the change
        // failed, and the list stays as it is.
        if (!change()) {
            ui::showMessage(QStringLiteral("此付款记录已不存在。"));
            loadPayments();
            return;
        }
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(failure), e.message());
        return;
    }
    context_.AddLog(logText + FlatPanel2->text());
    ui::showMessage(QStringLiteral("操作完毕!"));
    loadPayments();
}

void TSales_Dan_Look::FlatButton4Click() {
    if (!right(23)) {
        ui::showMessage(QStringLiteral("您没有权限!"));
        return;
    }
    const auto amount = documents::askAmount(QStringLiteral("请输入付款金额"), QStringLiteral("请输入付款金额,付款方式为:") +
                                                                      FlatEdit7->currentText() + QString(13, u' '));
    // Tests whether an amount came back, not whether it is zero.
    if (!amount) return;
    // Takes what the window holds now, edits not yet saved included. The warehouse is the default
    // one from the context, not the one in the document's box.
    const sales::PaymentTarget target{FlatPanel2->text(),   FlatComboBox3->currentText(), FlatComboBox1->text(),
                                      FlatEdit7->currentText(), context_.DefaultWarehouse, context_.CurUserName,
                                      total_, paid()};
    try {
        sales::addPayment(context_.ConnStr, target, *amount);
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("添加付款失败，没有保存。")), e.message());
        return;
    }
    context_.AddLog(QStringLiteral("添加付款记录,销售单号:") + FlatPanel2->text());
    ui::showMessage(QStringLiteral("操作完毕。"));
    loadPayments();
}

void TSales_Dan_Look::FlatButton6Click() {
    qint64 id = 0;
    if (!selectedOwnPayment(id)) return;
    const auto amount = documents::askAmount(QStringLiteral("请输入新的付款金额"), QStringLiteral("请输入新的付款金额") + QString(9, u' '));
    if (!amount) return;
    // Capturing by reference is enough, because changePaymentRow() runs the function before it
    // returns.
    changePaymentRow(
        [&] { return documents::changeLedgerPayment(context_.ConnStr, documents::Ledger::Customer, id, *amount); },
        QStringLiteral("修改付款失败，没有保存。"), QStringLiteral("修改付款记录,销售单号:"));
}

void TSales_Dan_Look::FlatButton7Click() {
    qint64 id = 0;
    if (!selectedOwnPayment(id)) return;
    if (ui::ask(QStringLiteral("确定删除所选付款记录吗？付款单号：") + ADOQuery1.field(QStringLiteral("单号")).asString(),
                ui::Buttons::OkCancel) == ui::Answer::Cancel)
        return;
    changePaymentRow([&] { return documents::deleteLedgerPayment(context_.ConnStr, documents::Ledger::Customer, id); },
                     QStringLiteral("删除付款失败。"), QStringLiteral("删除付款记录,销售单号:"));
}
