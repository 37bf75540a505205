#pragma once
#include "cashier/receipt_values.h"
#include "documents/document_templates.h"
#include "sales/print_setup.h"
#include "sales/sales_line_rules.h"
#include <QByteArray>
#include <QDateTime>
#include <QString>

class QWidget;
namespace ui {
class MemTable;
}

// The till's receipts: the raw receipt written to the receipt printer's
// port, the receipt printed through a template of data/销售单格式/, and the
// reprint of the operator's last posted sale.
namespace cashier {

// The sale as its receipt shows it, besides the lines: the header's boxes
// and the checkout's amounts.
struct ReceiptSale {
    QString number, date;
    QString customerCode, customerName, contact, address, phone, priceType;
    QString warehouse, account, salesperson, note, summary;
    QString discountText;  // the uniform discount box
    double points = 0;     // the customer's points before this sale
    double balance = 0;    // the customer's balance, a prepaid credit positive
    double gross = 0;           // 原价总额
    double due = 0;             // 本次总额
    double discountAmount = 0;  // 优惠金额
    double paid = 0;            // 客户支付
    double change = 0;          // 应找金额
    // The payment and the change as the checkout shows them; the raw
    // receipt prints these texts.
    QString paidText, changeText;
};

// What printing takes from the till rather than from the sale.
struct ReceiptSetup {
    sales::PrintSetup print;  // database, operator, company texts, ports, template, dialog, second printer
    QString headText, footText;  // the receipt's head and foot lines
    QString displayPort;         // the pole display's port; empty when there is none
    QString shiftStart;          // the start of the operator's shift, as shown
};

// The raw receipt in GBK: the printer's reset and Chinese mode, the head
// text, the number, the lines (the name, then sales::receiptDetailLine),
// the payment and the change, the printing time, the foot text and the
// paper feed; every line ends CR LF.
QByteArray rawReceipt(const ReceiptSale& sale, const ReceiptSetup& setup, const ui::MemTable& lines,
                      const QDateTime& printedAt);

// Prints the receipt as the set-up says: through its template, or raw to
// the receipt printer's port (the amount due shown on the pole display
// first). Nothing printed, with what the operator is to hear as the
// outcome's notices, when the template is not there or the port cannot be
// written; what a template's figure has to tell while the receipt is laid
// out goes to `tell` at once.
documents::PrintOutcome sendReceipt(ui::MemTable& lines, const ReceiptSale& sale, const ReceiptSetup& setup,
                                    const Tell& tell);

// The raw receipt to the port; a port that names no device and one that
// cannot be written come back by their error numbers 1 and 2.
documents::PrintOutcome sendReceiptToPort(const ui::MemTable& lines, const ReceiptSale& sale,
                                          const ReceiptSetup& setup);

// Opens the receipt's template preview of the sale; a till that prints
// raw receipts has no preview, and that comes back as the notice.
documents::PrintOutcome openReceiptPreview(ui::MemTable& lines, const ReceiptSale& sale, const ReceiptSetup& setup,
                                           const Tell& tell, QWidget* parent = nullptr);

// Prints the operator's last posted sale again from its stored rows, as it
// was sold, whatever sale is in progress: its lines in their order with
// their subtotals as `pricing` rounds them, and the total, the payment and
// the change its rows hold, so the receipt is the one printed at the sale.
// "没有上一单数据。" is the notice when there is none. The reprint of a sale
// found is logged, printed or not. Throws db::DbError when the sale cannot
// be read.
documents::PrintOutcome sendLastSaleAgain(const ReceiptSetup& setup, const sales::PricingSettings& pricing,
                                          const Tell& tell);

}  // namespace cashier
