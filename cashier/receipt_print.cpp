/*
 * Connects receipt printing to the screen: ui::showMessage is passed wherever a `tell` is wanted,
 * and said() shows an outcome's notices and reduces it to whether anything was printed. Database
 * errors from the reprint are not caught here.
 */
#include "cashier/receipt_print.h"
#include "platform/ui/dialogs.h"

namespace cashier {
namespace {

// Says the print's notices in their order; whether anything went out.
bool said(const documents::PrintOutcome& outcome) {
    ui::showMessages(outcome.notices);
    return outcome.printed;
}

}  // namespace

bool printReceipt(ui::MemTable& lines, const ReceiptSale& sale, const ReceiptSetup& setup) {
    return said(sendReceipt(lines, sale, setup, ui::showMessage));
}

// Goes straight to the port, whatever receiptThroughTemplate says.
bool printRawReceipt(const ui::MemTable& lines, const ReceiptSale& sale, const ReceiptSetup& setup) {
    return said(sendReceiptToPort(lines, sale, setup));
}

void previewReceipt(ui::MemTable& lines, const ReceiptSale& sale, const ReceiptSetup& setup, QWidget* parent) {
    // The result can be dropped because said() has already shown any refusal.
    said(openReceiptPreview(lines, sale, setup, ui::showMessage, parent));
}

bool reprintLastSale(const ReceiptSetup& setup, const sales::PricingSettings& pricing) {
    return said(sendLastSaleAgain(setup, pricing, ui::showMessage));
}

report::ValueCallback receiptValues(const ReceiptSale& sale, const ui::MemTable& lines, const ReceiptSetup& setup) {
    return receiptValues(sale, lines, setup, ui::showMessage);
}

}  // namespace cashier
