#pragma once

// The money rules that the sales and purchase documents share: amounts
// compare at currency scale (4 decimals, half away from zero), so a sum of
// binary fractions never misses an equal amount by a leftover.
namespace shell {

// The document total from the sum of the line subtotals and the discount
// amount; with roundTotal the discount amount becomes the sum's fraction.
struct Totals {
    double total = 0;
    double discountAmount = 0;
};
Totals documentTotal(double lineSum, double discountAmount, bool roundTotal);

// 已清款: paid in full, a return refunded in full, or settled by the
// partner's credit (a balance that covers the total, or paid + balance
// equal to the total).
bool isSettled(double total, double paid, double balance);

// 已清款 of an edited document: paid at least the total (a return, refunded
// no more than its total, is settled).
bool editedDocumentSettled(double total, double paid);

}  // namespace shell
