#pragma once
#include "cashier/checkout.h"
#include "cashier/receipt.h"
#include "cashier/sale_commit.h"

// The sale list and the cashier window's boxes as the commit and the
// receipt take them.
namespace cashier {

class SaleList;

// What the sale's rows carry besides the sale list: the cashier window's
// boxes as they stand.
struct SaleBoxes {
    QString number, date;  // the reserved number, the date box (yyyy-MM-dd)
    QString salesperson, warehouse, account, summary, note;
    bool editingHeldSale = false;
    bool commitInDoubt = false;
};

TillSale tillSaleOf(const SaleList& sale, const SaleBoxes& boxes, const CustomerPassword& password);
ReceiptSale receiptSaleOf(const SaleList& sale, const SaleBoxes& boxes);

}  // namespace cashier
