#pragma once
#include <QString>

// Money: amounts are kept at currency scale, four decimals with a tie rounded
// away from zero, as the database reads every amount back and as ccur()
// rounds inside a statement. The one rule for rounding, comparing and showing
// an amount; every window, save, print and the database go through it.
namespace money {

inline constexpr int kCurrencyDecimals = 4;
// Ten-thousandths in one unit of money: an amount at currency scale times
// this is a whole number.
inline constexpr double kScale = 1e4;

// `value` at currency scale. An amount already at scale (the nearest double
// to a number of at most four decimals: 364.25, whole quantities) comes back
// as it stands, -0 as 0; any other is read at the 15 significant digits a
// double always holds, so 2.675, stored as 2.67499999..., rounds as the tie
// it was typed as (2.675 -> 2.675, 1.00005 -> 1.0001). NaN and infinities
// pass through.
double currency(double value);

// Whether two amounts are equal at currency scale: a sum of binary fractions
// (0.1 + 0.2) is the amount it reads as (0.3).
bool sameCurrency(double a, double b);

// An amount at currency scale as the programs show a bare amount: at most
// four decimals, no trailing zeros, "0" for zero ("12.5", "-3", "0.0001").
QString formatCurrency(double value);

// A number at two decimals ("0.00"): how prices and the other two-decimal
// figures are shown, and how a computed price is kept. A tie is rounded away
// from zero on the decimal text the number reads as, as currency() rounds:
// 2.01 × 0.5, stored as 1.00499999..., gives 1.01, and 2.675 gives 2.68.
// The text and the number always agree.
QString formatTwoDecimals(double value);  // "1.01", "-3.00", "0.00"
double roundTwoDecimals(double value);

}  // namespace money
