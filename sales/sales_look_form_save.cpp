/*
 * Writes the edited document back under its own number. FlatButton2Click() settles the lines and
 * the total, checks lines, amounts and header texts in that order, asks for confirmation, and then
 * hands the header and the line table to saveEditedSalesDocument(). A step that fails returns with
 * the window open and the edits in place; success logs the change and closes it.
 */
#include "platform/db/error.h"
#include "platform/ui/dialogs.h"
#include "sales/sales_look_form.h"
#include "sales/sales_look_save.h"
#include "sales/sales_save.h"
#include "shell/app_context.h"

void TSales_Dan_Look::FlatButton2Click() {
    // The save changes a posted document whoever unlocked the window.
    if (!right(23)) {
        ui::showMessage(QStringLiteral("您没有23权限!"));
        return;
    }
    // An unfinished line must be in the table before the total is derived and the lines are
    // checked.
    MemTableEh1->post();
    MemTableEh1AfterPost();
    const int current = MemTableEh1->recNo();
    for (int r = 0; r < MemTableEh1->recordCount(); ++r) {
        MemTableEh1->moveTo(r);
        // The check moves the table's current record, so on a problem the cursor stays on the line
        // the message is about; otherwise it returns to where it was.
        if (const QString problem = sales::savedLineProblem(*MemTableEh1); !problem.isEmpty()) {
            ui::showMessage(problem);
            return;
        }
    }
    MemTableEh1->moveTo(current);
    // Has to come before the total is checked, shown and saved, because an amount still being
    // typed may change it.
    if (!acceptTypedAmounts()) return;
    const QString date = RzDateTimeEdit1->date().toString(Qt::ISODate);
    const sales::TypedHeaderTexts typed{FlatComboBox3->currentText(), RzEdit1->text(),
                                        FlatDBEdit2->text(),          RzEdit2->text(),
                                        RzComboBox2->currentText(),   FlatComboBox2->currentText(),
                                        FlatEdit7->currentText(),     RzComboBox4->currentText()};
    QString problem = sales::editedHeaderProblem({DBNumberEditEh2->text(), date});
    if (problem.isEmpty()) problem = sales::tooLongText(typed);
    if (!problem.isEmpty()) {
        ui::showMessage(problem);
        return;
    }
    if (ui::ask(QStringLiteral("本次总额为：") + DBNumberEditEh2->text() + QStringLiteral(" ,确认修改吗？"),
                ui::Buttons::OkCancel) == ui::Answer::Cancel)
        return;

    sales::EditedSalesHeader h;
    h.number = FlatPanel2->text();
    h.date = date;
    h.customerName = FlatComboBox3->currentText();
    h.customerCode = FlatComboBox1->text();
    h.address = RzEdit1->text();
    h.phone = FlatDBEdit2->text();
    h.contact = RzEdit2->text();
    h.priceType = JiaLabel->text();
    h.warehouse = FlatComboBox2->currentText();
    h.salesperson = RzComboBox2->currentText();
    h.account = FlatEdit7->currentText();
    h.note = RzComboBox1->currentText();
    h.summary = edit1->currentText();
    h.shipping = RzComboBox4->currentText();
    h.freight = freight();
    h.discountAmount = discountAmount();
    h.paid = paid();
    h.total = total_;
    h.posted = RzCheckBox1->isChecked();
    documents::EditResult result;
    try {
        result = sales::saveEditedSalesDocument(context_.ConnStr, h, *MemTableEh1, context_.CurUserName);
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("保存修改失败，销售单没有改变。")), e.message());
        return;
    }
    // Not an error from the database: the document was no longer there to change, so nothing is
    // logged.
    if (result == documents::EditResult::DocumentGone) {
        ui::showMessage(QStringLiteral("此销售单已不存在，修改没有保存。"));
        return;
    }
    context_.AddLog(QStringLiteral("修改销售单，单号：") + h.number);
    ui::showMessage(QStringLiteral("修改销售单成功，请稍候3-5秒再刷新查看"));
    close();
}
