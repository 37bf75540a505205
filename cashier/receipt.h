#pragma once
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
// first). False, with the person told, when nothing was printed.
bool printReceipt(ui::MemTable& lines, const ReceiptSale& sale, const ReceiptSetup& setup);

// The raw receipt to the port; a port that names no device and one that
// cannot be written are told by their error numbers 1 and 2.
bool printRawReceipt(const ui::MemTable& lines, const ReceiptSale& sale, const ReceiptSetup& setup);

// The receipt through the set-up's template, with the printer dialog when
// asked for and no second printer is set; a second printer gets a second
// copy without a dialog. A template that is not there is reported.
bool printTemplateReceipt(ui::MemTable& lines, const ReceiptSale& sale, const ReceiptSetup& setup);

// Shows the receipt's template preview of the sale; a till that prints
// raw receipts has no preview and says so.
void previewReceipt(ui::MemTable& lines, const ReceiptSale& sale, const ReceiptSetup& setup,
                    QWidget* parent = nullptr);

// Prints the operator's last posted sale again from its stored rows, as it
// was sold, whatever sale is in progress: its lines in their order with
// their subtotals as `pricing` rounds them, and the total, the payment and
// the change its rows hold, so the receipt is the one printed at the sale.
// "没有上一单数据。" when there is none. Logged. Throws db::DbError when the
// sale cannot be read.
bool reprintLastSale(const ReceiptSetup& setup, const sales::PricingSettings& pricing);

}  // namespace cashier
