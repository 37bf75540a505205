#include "shell/document_money.h"
#include "platform/text/number_format.h"
#include <cmath>

namespace shell {
namespace {

double currency(double v) { return text::roundHalfAway(v, 4); }

}  // namespace

Totals documentTotal(double lineSum, double discountAmount, bool roundTotal) {
    const double sum = currency(lineSum);
    Totals t;
    t.discountAmount = roundTotal ? currency(sum - std::trunc(sum)) : currency(discountAmount);
    t.total = currency(sum - t.discountAmount);
    return t;
}

bool isSettled(double total, double paid, double balance) {
    const double t = currency(total), p = currency(paid), b = currency(balance);
    bool settled = p >= t;
    if (t < 0) settled = p <= t;
    if (b > 0 && t < b && p >= 0) settled = true;
    if (b != 0 && t == currency(p + b)) settled = true;
    return settled;
}

bool editedDocumentSettled(double total, double paid) { return currency(paid) >= currency(total); }

}  // namespace shell
