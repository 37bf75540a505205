#include "platform/ui/amount_box.h"
#include "documents/sales_lines_entry.h"
#include "documents/ask_amount.h"
#include "documents/saved_document.h"
#include "platform/db/error.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "purchasing/purchase_document_form.h"
#include "purchasing/purchase_look_form.h"
#include "purchasing/purchase_look_logic.h"
#include "purchasing/purchase_print.h"
#include "shell/app_context.h"
#include <cmath>

// Payments: the panel lists the document's supplier payments, which the
// operator with right 3 adds to, changes and deletes; the document's own
// header (paid, cleared) stays as it is.

void TJinHuoDan_Look::loadPayments() {
    try {
        purchasing::openSupplierPayments(ADOQuery1, FlatComboBox3->currentText(), FlatPanel2->text());
    } catch (const db::DbError& e) {
        ADOQuery1.close();
        ui::showFailure(QStringLiteral("读取付款记录失败。"), e.message());
    }
    DBGridEh2->setQuery(ADOQuery1);
}

void TJinHuoDan_Look::RzBitBtn1Click() {
    SearchKehu->setVisible(true);
    loadPayments();
}

void TJinHuoDan_Look::FlatButton3Click() { loadPayments(); }

void TJinHuoDan_Look::FlatButton5Click() {
    SearchKehu->setVisible(false);
    ADOQuery1.close();
}

void TJinHuoDan_Look::FlatButton4Click() {
    if (!right(3)) {
        ui::showMessage(QStringLiteral("您没有3号权限!"));
        return;
    }
    const auto amount = documents::askAmount(QStringLiteral("请输入付款金额"), QStringLiteral("请输入付款金额,付款方式为:") +
                                                                             FlatEdit7->currentText() + QString(17, u' '));
    if (!amount) return;
    const purchasing::SupplierPayment payment{FlatPanel2->text(),        FlatComboBox3->currentText(),
                                              FlatComboBox1->text(),     FlatEdit7->currentText(),
                                              context_.DefaultWarehouse, context_.CurUserName,
                                              *amount};
    try {
        purchasing::addSupplierPayment(context_.ConnStr, payment);
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("添加付款失败，没有保存。")), e.message());
        return;
    }
    context_.AddLog(QStringLiteral("添加付款记录,进货单号:") + FlatPanel2->text());
    ui::showMessage(QStringLiteral("操作完毕。"));
    loadPayments();
}

// The selected payment row, when the panel lists one and the operator may
// change payments.
bool TJinHuoDan_Look::selectedPayment(qint64& id) {
    if (!ADOQuery1.isOpen() || ADOQuery1.recordCount() == 0) return false;
    if (!right(3)) {
        ui::showMessage(QStringLiteral("您没有3号权限!"));
        return false;
    }
    ADOQuery1.moveTo(std::max(0, DBGridEh2->currentRecord()));
    id = ADOQuery1.field(QStringLiteral("编号")).asInteger();
    return true;
}

// What follows a change of one payment row: the row gone is said so, a
// success is logged.
void TJinHuoDan_Look::paymentChanged(bool done, const QString& logText) {
    if (!done) {
        ui::showMessage(QStringLiteral("此付款记录已不存在。"));
    } else {
        context_.AddLog(logText + FlatPanel2->text());
        ui::showMessage(QStringLiteral("操作完毕!"));
    }
    loadPayments();
}

void TJinHuoDan_Look::FlatButton6Click() {
    qint64 id = 0;
    if (!selectedPayment(id)) return;
    const auto amount =
        documents::askAmount(QStringLiteral("请输入新的付款金额"), QStringLiteral("请输入新的付款金额") + QString(9, u' '));
    if (!amount) return;
    bool done = false;
    try {
        done = documents::changeLedgerPayment(context_.ConnStr, documents::Ledger::Supplier, id, *amount);
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("修改付款失败，没有保存。")), e.message());
        return;
    }
    paymentChanged(done, QStringLiteral("修改付款记录,进货单号:"));
}

void TJinHuoDan_Look::FlatButton7Click() {
    qint64 id = 0;
    if (!selectedPayment(id)) return;
    if (ui::ask(QStringLiteral("确定删除所选付款记录吗？付款单号：") + ADOQuery1.field(QStringLiteral("单号")).asString(),
                ui::Buttons::OkCancel) == ui::Answer::Cancel)
        return;
    bool done = false;
    try {
        done = documents::deleteLedgerPayment(context_.ConnStr, documents::Ledger::Supplier, id);
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("删除付款失败。")), e.message());
        return;
    }
    paymentChanged(done, QStringLiteral("删除付款记录,进货单号:"));
}

// Return and copies: the lines go to a new document, which saves them under
// a number of its own; this window then closes.

void TJinHuoDan_Look::ToolButton11Click() {
    if (!RzCheckBox1->isChecked()) {
        ui::showMessage(QStringLiteral("未过账的进货单不能退货！"));
        return;
    }
    handOverToPurchase(true);
}

void TJinHuoDan_Look::ToolButton6Click() { handOverToPurchase(false); }

// The new purchase document is cleared (a new number) and takes the header
// boxes, the lines (for a return each quantity −|quantity|) and the
// supplier, chosen through its own search so that its balance comes along.
// A copy hands over the paid amount as it stands; a return hands it over as
// a refund received (−|amount|), so the returned goods and the money coming
// back from the supplier cancel out instead of counting as a second payment.
void TJinHuoDan_Look::handOverToPurchase(bool asReturn) {
    if (MemTableEh1->isEmpty()) return;
    if (!right(1)) {
        ui::showMessage(QStringLiteral("您没有1号权限!"));
        return;
    }
    if (!acceptTypedAmounts()) return;
    auto* dan = qobject_cast<TJinHuoDan*>(ui::FormRegistry::find(QStringLiteral("TJinHuoDan")));
    if (!dan) return;
    MemTableEh1->post();
    const double total = total_->value();
    purchasing::HandedPurchase handed;
    handed.paid = asReturn ? -std::fabs(total) : total;
    handed.account = FlatEdit7->currentText();
    handed.purchaser = FlatComboBox5->currentText();
    handed.note = Label8->currentText();
    handed.summary = edit1->currentText();
    handed.freight = freight_->value();
    handed.warehouse = FlatComboBox2->currentText();
    handed.supplierName = FlatComboBox3->currentText();
    static const char* const kFields[] = {"商品编号", "pinming", "guige",   "tiaoma",   "danwei",  "jinjia",
                                          "shijia",   "danjia",  "pifajia", "leibie",   "zjma",    "pinpai",
                                          "SPbeizhu", "beizhu",  "Beizhu2", "huiyuanjia", "yanse", "chima",
                                          "fzdanwei", "fzxishu", "pici"};
    for (int r = 0; r < MemTableEh1->recordCount(); ++r) {
        QVariantMap line;
        for (const char* field : kFields)
            line.insert(QString::fromUtf8(field), MemTableEh1->value(r, QString::fromUtf8(field)));
        const double quantity = MemTableEh1->value(r, QStringLiteral("shuliang")).toDouble();
        line.insert(QStringLiteral("shuliang"), asReturn ? -std::fabs(quantity) : quantity);
        line.insert(QStringLiteral("gybianhao"), FlatComboBox1->text());
        handed.lines << line;
    }
    dan->takeHandedDocument(handed);
    close();
}

// The lines are added to whatever the new sales document holds, charging
// the retail price and carrying the purchase cost.
void TJinHuoDan_Look::ToolButton12Click() {
    if (!right(21)) {
        ui::showMessage(QStringLiteral("您没有21号权限!"));
        return;
    }
    MemTableEh1->post();
    std::vector<documents::SalesLine> lines;
    for (int r = 0; r < MemTableEh1->recordCount(); ++r) {
        const auto text = [&](const char* field) { return MemTableEh1->value(r, QString::fromUtf8(field)).toString(); };
        const auto number = [&](const char* field) {
            return products::handedNumber(MemTableEh1->value(r, QString::fromUtf8(field)));
        };
        documents::SalesLine line;
        line.product = products::lineProductFrom([&](const QString& field) { return MemTableEh1->value(r, field); });
        line.quantity = number("shuliang");
        line.price = number("danjia");
        line.wholesalePrice = number("pifajia");
        line.memberPrice = number("huiyuanjia");
        line.discount = number("zhekou");
        line.cost = number("shijia");
        line.note = text("beizhu");
        line.note2 = text("Beizhu2");
        lines.push_back(line);
    }
    if (!documents::appendSalesLines(FlatComboBox2->currentText(), lines)) return;
    close();
}

// Printing: the document as the window shows it, with the supplier's
// balance as the printed statement gives it.

purchasing::PurchasePrintHeader TJinHuoDan_Look::printHeader() const {
    purchasing::PurchasePrintHeader h;
    h.number = FlatPanel2->text();
    h.date = RzDateTimeEdit1->text();
    h.supplierCode = FlatComboBox1->text();
    h.supplierName = FlatComboBox3->currentText();
    h.address = RzComboBox1->text();
    h.phone = FlatDBEdit2->text();
    h.contact = RzEdit1->text();
    h.warehouse = FlatComboBox2->currentText();
    h.account = FlatEdit7->currentText();
    h.purchaser = FlatComboBox5->currentText();
    h.total = total_->value();
    h.freight = freight_->value();
    h.paid = paid_->value();
    h.discount = discount_->value();
    h.note = Label8->currentText();
    h.summary = edit1->currentText();
    return h;
}

void TJinHuoDan_Look::print(bool preview) {
    if (!acceptTypedAmounts()) return;
    purchasing::PurchasePrintHeader h = printHeader();
    try {
        h.balanceText = purchasing::printedSupplierBalance(context_.ConnStr, h.supplierName);
    } catch (const db::DbError& e) {
        ui::showFailure(QStringLiteral("读取供应商余额失败，没有打印。"), e.message());
        return;
    }
    purchasing::PurchasePrintContext context = purchasing::purchasePrintContext(context_);
    context.operatorName = RzComboBox2->text();
    ui::showMessages(
        purchasing::printPurchaseDocument(*MemTableEh1, h, context, ComboBox1->currentText(), preview, this).notices);
}

void TJinHuoDan_Look::ToolButton3Click() {
    if (!right(15)) return;
    print(false);
}

void TJinHuoDan_Look::ToolButton9Click() { print(true); }
