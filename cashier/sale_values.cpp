/*
 * Flattens one sale into two plain records, one for the commit and one for the receipt. Both
 * functions take customer, price type and amounts from the sale list, and number, date,
 * salesperson, warehouse, account and summary from the window's boxes. Each reads the totals once
 * into a local, so the amounts of one record stem from a single reading, and neither changes its
 * arguments.
 */
#include "cashier/sale_values.h"
#include "cashier/sale_list.h"
#include "platform/text/money.h"

namespace cashier {

TillSale tillSaleOf(const SaleList& sale, const SaleBoxes& boxes, const CustomerPassword& password) {
    const SaleCustomer& c = sale.customer();
    const SaleTotals totals = sale.totals();
    TillSale s;
    s.number = boxes.number;
    s.date = boxes.date;
    s.customerCode = c.code;
    s.customerName = c.name;
    s.address = c.address;
    s.phone = c.phone;
    s.contact = c.contact;
    s.salesperson = boxes.salesperson;
    s.warehouse = boxes.warehouse;
    s.account = boxes.account;
    s.summary = boxes.summary;
    s.priceType = sale.priceType();
    s.discountText = money::formatCurrency(sale.uniformDiscount());
    s.paidText = money::formatCurrency(totals.paid);
    s.due = totals.total;
    s.balance = c.balance;
    s.editingHeldSale = boxes.editingHeldSale;
    s.commitInDoubt = boxes.commitInDoubt;
    // The password is handed on only if it was given for the customer now on the sale; after a
    // change of customer the field keeps its default.
    if (password.customerCode == c.code) s.customerPassword = password.given;
    return s;
}

ReceiptSale receiptSaleOf(const SaleList& sale, const SaleBoxes& boxes) {
    const SaleCustomer& c = sale.customer();
    const SaleTotals totals = sale.totals();
    ReceiptSale r;
    r.number = boxes.number;
    r.date = boxes.date;
    r.customerCode = c.code;
    r.customerName = c.name;
    r.contact = c.contact;
    r.address = c.address;
    r.phone = c.phone;
    r.priceType = sale.priceType();
    r.warehouse = boxes.warehouse;
    r.account = boxes.account;
    r.salesperson = boxes.salesperson;
    r.note = boxes.note;
    r.summary = boxes.summary;
    r.discountText = money::formatCurrency(sale.uniformDiscount());
    r.points = c.points;
    r.balance = c.balance;
    r.gross = totals.lineSum;
    r.due = totals.total;
    r.discountAmount = totals.discountAmount;
    r.paid = totals.paid;
    r.change = totals.change;
    r.paidText = money::formatCurrency(totals.paid);
    r.changeText = money::formatCurrency(totals.change);
    return r;
}

}  // namespace cashier
