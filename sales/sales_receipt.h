#pragma once
#include "sales/print_setup.h"
#include "sales/sales_print.h"
#include <QByteArray>
#include <QDateTime>

// Receipts of a sales document: the raw text a receipt printer takes on its
// port, and the receipt laid out by the receipt template.
namespace sales {

// `text` in GBK, padded with blanks to `width` bytes (a Chinese character
// takes two); a longer text stays whole, so a column is never cut.
QByteArray gbkPadded(const QString& text, int width);

// The second receipt line of line `row` (no line end): 规格, unit, quantity,
// price and subtotal in columns whose widths count bytes, the values as the
// line table gives them as text. A 规格 of 8 bytes or more starts nearer the
// edge so the columns stay in reach.
QByteArray receiptDetailLine(const ui::MemTable& lines, int row);

// The raw receipt in GBK, every line ending CR LF: the printer reset, the
// date and number, a dash line, the column header, two lines per document
// line (the name, then receiptDetailLine), a dash line, the total, the
// printing time, four blank lines and the paper cut.
QByteArray rawReceiptBytes(const SalesPrintHeader& header, const ui::MemTable& lines, const QDateTime& printedAt);

// What the person is told when a receipt does not go out: the port names
// no device, or the device cannot be opened or written. Each program keeps
// its own words.
struct ReceiptFailureTexts {
    QString noDevice = QStringLiteral("打印出错，无法打印小票!");
    QString notWritten = QStringLiteral("打印出错，无法打印小票!");
};

// Sends raw receipt bytes to the receipt printer on `receiptPort`: on "USB"
// a raw job to the default printer, else the port's device. Every raw
// receipt goes out through here. Empty when it went out; else what the
// person is to be told, for the caller to say.
[[nodiscard]] QString sendRawReceipt(const QByteArray& bytes, const QString& receiptPort,
                                     const ReceiptFailureTexts& texts = {});

// Writes the bytes to `device` (a port's device file). Empty when written;
// `failureText`, for the caller to say, when it cannot be opened or written.
[[nodiscard]] QString writeReceiptTo(const QString& device, const QByteArray& bytes,
                                     const QString& failureText = ReceiptFailureTexts().notWritten);

// Prints the document through the set-up's receipt template, with the
// printer dialog when the set-up asks for it. For a template that is not
// there nothing prints and the refusal is the outcome's notice.
documents::PrintOutcome printTemplateReceipt(ui::MemTable& lines, const SalesPrintHeader& header,
                                             const PrintSetup& setup);

}  // namespace sales
