#pragma once
#include "sales/sales_print.h"
#include <QByteArray>
#include <QDateTime>

// Receipts of a sales document: the raw text a receipt printer takes on its
// port, and the receipt laid out by the till's receipt template.
namespace sales {

// The raw receipt in GBK, every line ending CR LF: the printer reset, the
// date and number, a dash line, the column header, two lines per document
// line (the name, then 规格, unit, quantity, price and subtotal in
// columns whose widths count bytes, longer values not cut), a dash line,
// the total, the printing time, four blank lines and the paper cut.
QByteArray rawReceiptBytes(const SalesPrintHeader& header, const ui::MemTable& lines, const QDateTime& printedAt);

// Sends raw receipt bytes to the receipt printer of this computer's
// settings. Every raw receipt goes out through here. On failure the person
// is told and the result is false.
bool sendRawReceipt(const QByteArray& bytes);

// Writes the bytes to `device` (a port's device file). False, with the
// person told, when it cannot be opened or written.
bool writeReceiptTo(const QString& device, const QByteArray& bytes);

// Prints the document through the receipt template of this computer's
// settings, with the printer dialog when the settings ask for it. A
// template that is not there is reported and nothing prints.
bool printTemplateReceipt(ui::MemTable& lines, const SalesPrintHeader& header);

}  // namespace sales
