// Printing the open sales document: the header as its boxes show it, through
// the template chosen in the form's template box.
#include "platform/ui/amount_box.h"
#include "platform/ui/dialogs.h"
#include "sales/context_print_setup.h"
#include "sales/sales_document_form.h"
#include "sales/sales_print.h"

// Takes the boxes as they stand at the call, so printDocument first has the typed amounts
// accepted. Amounts go along twice, as the text shown and as a number, and both must come from the
// same moment to agree on paper.
sales::SalesPrintHeader TSales_Dan::printHeader() const {
    sales::SalesPrintHeader h;
    h.number = RzEdit1->text();
    h.date = RzDateTimeEdit1->text();
    h.warehouse = FlatComboBox2->currentText();
    h.shippingMethod = RzComboBox1->currentText();
    h.salesperson = FlatComboBox5->currentText();
    h.account = FlatComboBox6->currentText();
    h.customerCode = Label9->text();
    h.customerName = RzButtonEdit1->text();
    h.priceType = JiaLabel->text();
    h.contact = FlatDBEdit3->text();
    h.address = FlatEdit1->text();
    h.phone = FlatEdit2->text();
    h.pointsText = Label1->text();
    h.balanceText = Label6->text();
    h.balance = balance_;
    h.totalText = RzNumericEdit1->text();
    h.discountAmountText = RzNumericEdit2->text();
    h.paidText = text2->text();
    h.total = total_;
    h.discountAmount = discountAmount();
    h.paid = paid();
    h.discountText = FlatEdit4->text();
    h.freightText = DBNumberEditEh2->text();
    h.freight = freight_->value();
    h.note = FlatComboBox4->currentText();
    h.summary = edit1->currentText();
    return h;
}

void TSales_Dan::printDocument(const QString& kind) {
    // An amount that is not accepted stops the print before the header is read.
    if (!acceptTypedAmounts()) return;
    // Only the exact word for preview opens one; another kind prints. After a save this must run
    // before ToolButton2Click, which empties the boxes and lines it reads.
    ui::showMessages(sales::printSalesDocument(*MemTableEh1, printHeader(), ComboBox1->currentText(),
                                               kind == QStringLiteral("预览"), sales::printSetupOf(context_), this)
                         .notices);
}
