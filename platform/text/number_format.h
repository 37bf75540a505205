#pragma once
#include <QString>
#include <optional>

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

// The largest magnitude a typed number may have: far above any price,
// quantity or count a shop holds, and small enough that sums and the
// amount in words stay exact and finite.
inline constexpr double kMaxTypedNumber = 1e12;

// A typed number read as a whole: surrounding blanks allowed, nothing else
// ("12a", "" and "1,5" give nothing); "inf", "nan" and magnitudes above
// kMaxTypedNumber give nothing either, and a subnormal reads as 0. The one
// reader of typed numbers.
std::optional<double> parseNumber(const QString& text);

// The same range for a number that comes as a number (a grid's number
// editor, a product of two typed numbers, an amount handed to a save):
// nothing when it is not finite or its magnitude is above kMaxTypedNumber,
// 0 for a subnormal. A save that takes a number from anywhere but a box
// checks it with this, so no "inf", "nan" or 1e308 reaches a table.
std::optional<double> numberInRange(double value);

// A number as people write it in a box or a cell: what parseNumber reads,
// never with an exponent. Nobody types "1e3" for an amount or a quantity;
// read as 1000 it would be a number nobody wrote.
std::optional<double> parseWrittenNumber(const QString& text);

// An amount as an amount box shows it or a person types it: a written number,
// with or without the currency sign "￥" (a negative one shows as "-￥18"),
// rounded to currency scale (4 decimals) as the database keeps amounts.
// Every amount the programs show reads back to the number shown.
std::optional<double> parseShownAmount(const QString& text);

// What a person hears of a typed text that parseNumber (or
// parseShownAmount) does not take, under the name of the box or column that
// holds it: a number beyond kMaxTypedNumber is said with the range
// ("数量超出范围，只能在-1,000,000,000,000到1,000,000,000,000之间。"), or as
// `outOfRange` where what holds it has a narrower range of its own, so one
// range is named; anything else as no number, in the window's own words
// `notANumber` when it has them, else "<name>必须为数字。". The one wording
// of refused numbers.
QString numberRefusal(const QString& name, const QString& typed, const QString& notANumber = {},
                      const QString& outOfRange = {});

// numberRefusal for a text parseWrittenNumber does not take: one with an
// exponent is no number as written, whatever its size.
QString writtenNumberRefusal(const QString& name, const QString& typed, const QString& notANumber = {},
                             const QString& outOfRange = {});

// Why an amount box's text is refused, or nothing when parseShownAmount
// reads it: a blank text (or "￥" alone) is said as `blankRefusal` where the
// box has such words ("已付金额不能为空，可以填写为0"), anything else as
// writtenNumberRefusal says it.
std::optional<QString> amountRefusal(const QString& name, const QString& typed, const QString& blankRefusal = {});

}  // namespace text
