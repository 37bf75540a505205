/*
 * Pins how numbers are rounded, written through a picture and read back from text. The tables are
 * run through formatFloat, roundHalfAway and parseShownAmount, and one test chains all three: an
 * amount is shown, parsed, and compared with the amount rounded to the decimals of its picture.
 * Doubles are compared exactly, so a result must be the very double its literal denotes, though
 * 0.0 and -0.0 count as equal.
 */
#include "platform/text/number_format.h"
#include "platform/db/query.h"

#include <gtest/gtest.h>

TEST(NumberFormat, FormatsByPicture) {
    struct Case {
        const char* picture;
        double value;
        const char* expected;
    };
    // The double for 2.675 lies just below that number, so rounding its binary value would give
    // 2.67; the decimal form gives 2.68. Sections are chosen after rounding: -0.001 under "0.00"
    // becomes zero and takes the third section. An empty section falls back to the first, with the
    // minus sign put back for a negative value. A semicolon inside quotes is text and splits
    // nothing.
    const Case cases[] = {
        // ties away from zero, taken on the number as written
        {"0.00", 2.675, "2.68"},
        {"0.00", 1.005, "1.01"},
        {"0.00", 2.345, "2.35"},
        {"0.00", 0.125, "0.13"},
        {"0.00", 1.0049999, "1.00"},
        {"0.00", -2.675, "-2.68"},
        {"0", 0.5, "1"},
        {"0", -0.5, "-1"},
        {"0", 2.5, "3"},
        {"0.00", 0.1 + 0.2, "0.30"},
        // zero, and what rounds to zero, has no sign
        {"0.00", 0.0, "0.00"},
        {"0.00", -0.0, "0.00"},
        {"0.00", -0.004, "0.00"},
        {"0", -0.49, "0"},
        // grouping
        {"#,##0.00", 1234567.891, "1,234,567.89"},
        {"#,##0.00", 999.995, "1,000.00"},
        {"#,##0.00", -0.005, "-0.01"},
        {"#,##0.00", 1234567890123.45, "1,234,567,890,123.45"},
        {"#,##0", 0.0, "0"},
        {"#,##0", 100.0, "100"},
        {"#,##0", 1000.0, "1,000"},
        {"#,##0", -1234.5, "-1,235"},
        {"#,##0", 1e20, "100,000,000,000,000,000,000"},
        {"0", 1e20, "100000000000000000000"},
        {"0", 123456789012.0, "123456789012"},
        // optional digits
        {"0.####", 1.5, "1.5"},
        {"0.####", 2.0, "2"},
        {"0.####", 0.12345, "0.1235"},
        {"0.####", -0.00004, "0"},
        {"0.0#", 1.0, "1.0"},
        {"0.0#", 1.25, "1.25"},
        {"#.##", 0.5, ".5"},
        {"00000", 42.0, "00042"},
        // literal text
        {"0.00元", 3.0, "3.00元"},
        {"'¥'#,##0.00", 1234.5, "¥1,234.50"},
        {"\"a;b\"0", 5.0, "a;b5"},
        {"¥#,##0.00", -12.0, "-¥12.00"},
        // sections: positive; negative (written without the sign); zero
        {"0.00;(0.00);'zero'", 3.5, "3.50"},
        {"0.00;(0.00);'zero'", -3.5, "(3.50)"},
        {"0.00;(0.00);'zero'", 0.0, "zero"},
        {"0.00;(0.00);'zero'", -0.001, "zero"},
        {"0.00;;'zero'", -1.5, "-1.50"},
        {"0.00;(0.00)", 0.0, "0.00"},
        {"0.00;(0.00);", 0.0, "0.00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text::formatFloat(QString::fromUtf8(c.picture), c.value), QString::fromUtf8(c.expected))
            << c.picture << " of " << c.value;
    }
}

TEST(NumberFormat, RoundsHalfAwayFromZero) {
    struct Case {
        double value;
        int decimals;
        double expected;
    };
    // Scaling alone is not enough here: 1.005 * 100 comes out just under 100.5 and would round
    // down to 1.00. 99.995 checks the carry into a new leading digit.
    const Case cases[] = {
        {2.675, 2, 2.68}, {1.005, 2, 1.01}, {-1.005, 2, -1.01}, {-2.5, 0, -3.0},
        {0.004, 2, 0.0},  {99.995, 2, 100.0}, {1.23456, 3, 1.235}, {12.0, 2, 12.0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text::roundHalfAway(c.value, c.decimals), c.expected) << c.value << " to " << c.decimals;
}

// Every way the programs show an amount reads back to the amount shown:
// a window that took its own "-￥18" for 0 saved a refund as money received.
TEST(NumberFormat, ShownAmountsReadBack) {
    // The decimals must equal the digit places after the point in the picture, "#" and "0" alike,
    // since they set the rounding expected below.
    struct Picture {
        const char* picture;
        int decimals;
    };
    const Picture pictures[] = {{"￥0.####", 4}, {"0.####", 4}, {"0.00", 2}, {"0.##", 2}, {"0", 0}};
    const double amounts[] = {0.0, -0.0, 18.0, -18.0, 12.5, -12.5, 0.0001, -0.0001, 1234567.8912, -99999999.5};
    for (const Picture& p : pictures) {
        for (double amount : amounts) {
            // For example, 12.5 under "0" is shown as "13" and must read back as 13, which is also
            // 12.5 rounded to no decimals.
            const QString shown = text::formatFloat(QString::fromUtf8(p.picture), amount);
            EXPECT_EQ(text::parseShownAmount(shown), text::roundHalfAway(amount, p.decimals)) << shown.toStdString();
        }
    }
    // Text from a database field must give back the amount itself, with no rounding allowed for.
    // The amounts above therefore keep to four decimals, as parseShownAmount rounds at the fourth.
    for (double amount : amounts)
        EXPECT_EQ(text::parseShownAmount(db::Field(amount).asString()), amount) << amount;
}

TEST(NumberFormat, ReadsTypedAmountsStrictly) {
    struct Case {
        const char* typed;
        std::optional<double> amount;
    };
    // One minus sign may stand before or after the ￥, but not both. Exponents are refused even
    // where the value would be ordinary, as in "1e3". Refused text gives nullopt, which stays
    // distinct from a typed "0" or from "0.00004", which rounds to zero.
    const Case cases[] = {
        {"-￥18", -18.0}, {"￥-18", -18.0}, {" ￥ 12.5 ", 12.5}, {"-18", -18.0}, {"0", 0.0},
        {"1e-320", std::nullopt}, {"1e3", std::nullopt}, {"1E3", std::nullopt},
        {"0.00004", 0.0},  {"0.00005", 0.0001}, {"--18", std::nullopt},
        {"-￥-18", std::nullopt}, {"inf", std::nullopt}, {"nan", std::nullopt}, {"1e308", std::nullopt},
        {"1,5", std::nullopt}, {"", std::nullopt}, {"￥", std::nullopt}, {"18￥", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text::parseShownAmount(QString::fromUtf8(c.typed)), c.amount) << c.typed;
    // parseNumber does take the exponent form refused above, and a value this close to zero must
    // come back as exactly 0.0.
    EXPECT_EQ(text::parseNumber(QStringLiteral("1e-320")), 0.0);
}
