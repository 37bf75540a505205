#include "shell/document_money.h"
#include "platform/text/money.h"
#include <cmath>

namespace shell {
Totals documentTotal(double lineSum, double discountAmount, bool roundTotal) {
    const double sum = money::currency(lineSum);
    Totals t;
    t.discountAmount = roundTotal ? money::currency(sum - std::trunc(sum)) : money::currency(discountAmount);
    t.total = money::currency(sum - t.discountAmount);
    return t;
}

bool isSettled(double total, double paid, double balance) {
    const double t = money::currency(total), p = money::currency(paid), b = money::currency(balance);
    bool settled = p >= t;
    if (t < 0) settled = p <= t;
    if (b > 0 && t < b && p >= 0) settled = true;
    if (b != 0 && t == money::currency(p + b)) settled = true;
    return settled;
}

bool editedDocumentSettled(double total, double paid) { return money::currency(paid) >= money::currency(total); }

}  // namespace shell
