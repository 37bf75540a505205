#pragma once
#include "cashier/receipt.h"
#include "cashier/receipt_values.h"

class QWidget;

// The till's receipts as its windows print them, through cashier/receipt.h,
// saying what went wrong as it happens: a template's figure that has
// something to tell while the receipt is laid out, then a refusal, a
// template that is not there or a port that cannot be written once the
// print is over.
namespace cashier {

// sendReceipt, said; false when nothing was printed.
bool printReceipt(ui::MemTable& lines, const ReceiptSale& sale, const ReceiptSetup& setup);

// sendReceiptToPort, said; false when nothing was printed.
bool printRawReceipt(const ui::MemTable& lines, const ReceiptSale& sale, const ReceiptSetup& setup);

// openReceiptPreview, said.
void previewReceipt(ui::MemTable& lines, const ReceiptSale& sale, const ReceiptSetup& setup,
                    QWidget* parent = nullptr);

// sendLastSaleAgain, said; false when nothing was printed. Throws
// db::DbError when the sale cannot be read.
bool reprintLastSale(const ReceiptSetup& setup, const sales::PricingSettings& pricing);

// receiptValues whose figures say what they have to tell at once, for a
// template the window lays out itself.
report::ValueCallback receiptValues(const ReceiptSale& sale, const ui::MemTable& lines, const ReceiptSetup& setup);

}  // namespace cashier
