#include "platform/text/money.h"
#include "platform/text/number_format.h"
#include <cmath>

namespace money {

double currency(double value) {
    // Most amounts are at scale already (every stored price and quantity):
    // they stay as they are without the decimal rounding, which gives the
    // same double back below 10^11 and above that could drop a sixteenth
    // digit the amount holds. Adding 0 turns -0 into 0, as the rounding does.
    if (std::nearbyint(value * kScale) / kScale == value) return value + 0.0;
    return text::roundHalfAway(value, kCurrencyDecimals);
}

bool sameCurrency(double a, double b) { return currency(a) == currency(b); }

QString formatCurrency(double value) {
    const double v = currency(value);
    if (v == 0) return QStringLiteral("0");
    QString s = QString::number(v, 'f', kCurrencyDecimals);
    while (s.endsWith(u'0')) s.chop(1);
    if (s.endsWith(u'.')) s.chop(1);
    return s;
}

QString formatTwoDecimals(double value) { return text::formatFloat(QStringLiteral("0.00"), value); }

double roundTwoDecimals(double value) { return text::roundHalfAway(value, 2); }

}  // namespace money
