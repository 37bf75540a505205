#pragma once
#include "platform/report/report.h"
#include <QString>
#include <functional>

namespace ui {
class MemTable;
}

namespace cashier {

struct ReceiptSale;
struct ReceiptSetup;

// Hears what a template's figure has to tell the operator while a receipt
// is laid out, at that moment: the window says it.
using Tell = std::function<void(const QString& text)>;

// Answers the variables of every template the till prints (the receipts
// and the shift settlement): the sale's boxes and amounts, the customer's
// figures, the company's texts, the shift and the stock. A customer with
// a prepaid credit prints "有预存" where a debt or a payment would stand.
// Figures read from the database are read when first asked for; one that
// cannot be read prints empty and is logged. The shift's sales without an
// open shift print empty, and `tell` hears why.
report::ValueCallback receiptValues(const ReceiptSale& sale, const ui::MemTable& lines, const ReceiptSetup& setup,
                                    const Tell& tell);

}  // namespace cashier
