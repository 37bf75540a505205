#include "shell/document_money.h"
#include "platform/text/money.h"
#include <cmath>

namespace shell {

Totals documentTotal(double lineSum, double discountAmount, bool roundTotal, TotalRounding rounding) {
    const double sum = money::currency(lineSum);
    const double whole = rounding == TotalRounding::Truncate ? std::trunc(sum) : std::round(sum);
    Totals t;
    t.discountAmount = roundTotal ? money::currency(sum - whole) : money::currency(discountAmount);
    t.total = money::currency(sum - t.discountAmount);
    return t;
}

double keptDiscount(double linesAtPrices, double total) { return money::currency(linesAtPrices - total); }

bool isSettled(double total, double paid, double balance) {
    const double t = money::currency(total), p = money::currency(paid), b = money::currency(balance);
    bool settled = p >= t;
    if (t < 0) settled = p <= t;
    if (b > 0 && t < b && p >= 0) settled = true;
    if (b != 0 && t == money::currency(p + b)) settled = true;
    return settled;
}

namespace {

// The back office posts what was paid, settled by isSettled; a document
// whose total is negative is a return, and the ledger row carries no note.
SaleSettlement backOfficeSettlement(double total, double paid, double balance) {
    SaleSettlement s;
    s.settled = isSettled(total, paid, balance);
    s.credited = paid;
    s.documentNote = money::currency(total) < 0 ? QStringLiteral("销售退货") : QStringLiteral("销售单");
    if (money::currency(paid) != 0) s.payment = LedgerPayment{paid, QString()};
    return s;
}

// The till's rules, a later one replacing an earlier one's value. The change
// handed back is no payment: of a sale paid over its total the ledger keeps
// the total. A refund is a return unless the customer owes, when it counts
// as a payment against the debt.
SaleSettlement tillSettlement(double total, double paid, double balance) {
    const double d = money::currency(total), p = money::currency(paid), b = money::currency(balance);
    SaleSettlement s;
    s.documentNote = QStringLiteral("销售单");
    s.credited = p >= d && d >= 0 ? total : paid;
    s.settled = p < 0 ? p <= d : p >= d;
    if (b > 0 && b > d) {
        if (p >= 0) s.settled = true;
        s.paidFromCredit = true;
        s.credited = total;
    }
    if (b > 0 && money::currency(p + b) == d) {
        s.settled = true;
        s.paidFromCredit = true;
        s.credited = total;
    }
    if (b < 0 && money::currency(p + b) == d) {
        s.settled = true;
        s.credited = total;
    }
    if (p != 0)
        s.payment = LedgerPayment{0 <= d && d <= p ? total : paid,
                                  p < 0 && b >= 0 ? QStringLiteral("销售退货") : QStringLiteral("销售单付款")};
    return s;
}

}  // namespace

SaleSettlement settleSale(SettlementRule rule, double total, double paid, double balance) {
    return rule == SettlementRule::Till ? tillSettlement(total, paid, balance)
                                        : backOfficeSettlement(total, paid, balance);
}

bool editedDocumentSettled(double total, double paid) { return money::currency(paid) >= money::currency(total); }

}  // namespace shell
