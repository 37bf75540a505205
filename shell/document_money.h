#pragma once
#include <QString>
#include <optional>

// The money rules that the sales and purchase documents share: amounts
// compare at currency scale (4 decimals, half away from zero), so a sum of
// binary fractions never misses an equal amount by a leftover.
namespace shell {

// How a document total in whole units drops the sum's fraction: the back
// office truncates it, so the discount amount is the fraction itself; the
// till rounds half away from zero, so its discount amount is negative when
// the sum rounds up.
enum class TotalRounding { Truncate, HalfAwayFromZero };

// The document total from the sum of the line subtotals and the discount
// amount; with roundTotal the discount amount becomes what the rounding
// drops from the sum.
struct Totals {
    double total = 0;
    double discountAmount = 0;
};
Totals documentTotal(double lineSum, double discountAmount, bool roundTotal,
                     TotalRounding rounding = TotalRounding::Truncate);

// The discount amount a document keeps (优惠金额) for `total` charged on
// lines worth `linesAtPrices` (Σ 实价 × 数量): everything that takes the one
// down to the other, a discount typed and subtotals shown rounded alike.
// Every figure of the books (balances, points, the lists and reports) is
// the lines less it, and so the total charged.
double keptDiscount(double linesAtPrices, double total);

// 已清款: paid in full, a return refunded in full, or settled by the
// partner's credit (a balance that covers the total, or paid + balance
// equal to the total).
bool isSettled(double total, double paid, double balance);

// 已清款 of an edited document: paid at least the total (a return, refunded
// no more than its total, is settled).
bool editedDocumentSettled(double total, double paid);

// What a new sale's payment settles, by the program that takes it: the
// back office's document and the till's sale read the same three amounts
// (the total due, the amount paid, a refund being negative, and the
// customer's balance as shown, a prepaid credit being positive) under rules
// of their own.
enum class SettlementRule { BackOffice, Till };

// The customer's ledger row of the payment.
struct LedgerPayment {
    double amount = 0;  // 付款金额
    QString note;       // 备注
};

struct SaleSettlement {
    bool settled = false;                  // 已清款
    double credited = 0;                   // 已付金额, what the sale counts as paid
    QString documentNote;                  // the header's 备注
    std::optional<LedgerPayment> payment;  // none when nothing was paid
    // The till's sale counted as paid from the customer's prepaid credit,
    // which its header says in 附加说明.
    bool paidFromCredit = false;
};
SaleSettlement settleSale(SettlementRule rule, double total, double paid, double balance);

}  // namespace shell
