// The saved document's window as it prints: its boxes, as shown.
#include "sales/sales_look_form.h"
#include "sales/sales_look_form_print.h"

namespace sales {

// Reads nothing from the database, so edits not yet saved go into the result as well. The total,
// discount, paid amount and freight are each passed twice, as the text in the box and as the
// number the window holds. The customer's payment is the exception to the boxes: it comes from the
// value openDocument() read from the header.
SavedDocumentPrint savedDocumentPrint(const TSales_Dan_Look& look) {
    SavedDocumentPrint doc;
    SalesPrintHeader& h = doc.header;
    h.number = look.FlatPanel2->text();
    h.date = look.RzDateTimeEdit1->text();
    h.warehouse = look.FlatComboBox2->currentText();
    h.shippingMethod = look.RzComboBox4->currentText();
    h.salesperson = look.RzComboBox2->currentText();
    h.account = look.FlatEdit7->currentText();
    h.customerCode = look.FlatComboBox1->text();
    h.customerName = look.FlatComboBox3->currentText();
    h.priceType = look.JiaLabel->text();
    h.contact = look.RzEdit2->text();
    h.address = look.RzEdit1->text();
    h.phone = look.FlatDBEdit2->text();
    h.totalText = look.DBNumberEditEh2->text();
    h.discountAmountText = look.RzNumericEdit4->text();
    h.paidText = look.RzNumericEdit3->text();
    h.total = look.total();
    h.discountAmount = look.discountAmount();
    h.paid = look.paid();
    h.freightText = look.FlatEdit1->text();
    h.freight = look.freight();
    h.note = look.RzComboBox1->currentText();
    h.summary = look.edit1->currentText();
    doc.operatorName = look.RzComboBox3->text();
    doc.customerPaid = look.customerPaid();
    return doc;
}

}  // namespace sales
