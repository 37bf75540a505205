#pragma once
#include <QString>

namespace text {

// Formats a number by a picture such as "0.00", "#,##0.00", "0.####" or "0",
// as the shop's printed and shown amounts always have: digits placeholders
// '0' (always shown) and '#' (shown when significant), ',' for thousands
// groups and a tie rounded away from zero (2.345 -> "2.35", -0.5 -> "-1").
// A picture with ';' sections takes the first for positives, the second for
// negatives (written without the sign), the third for zero.
QString formatFloat(const QString& picture, double value);

// Rounds half away from zero to `decimals` places, exact for values that
// print with fewer digits than a double holds (1.005 -> 1.01).
double roundHalfAway(double value, int decimals);

}  // namespace text
