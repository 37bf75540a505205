#include "platform/text/money.h"
#include "platform/text/number_format.h"
#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace {

std::uint64_t bits(double v) { return std::bit_cast<std::uint64_t>(v); }

// Below 10^11 every amount at currency scale has at most 15 significant
// digits, so the decimal rounding (text::roundHalfAway) states the rule
// exactly there; currency() must give the very same double, the faster
// check for amounts already at scale included.
constexpr double kDecimalRange = 1e11;

TEST(Money, RoundsToCurrencyScale) {
    struct Case {
        double value;
        double expected;
    };
    const Case cases[] = {
        // Ties go away from zero, on either side of it.
        {0.00005, 0.0001}, {-0.00005, -0.0001}, {2.34565, 2.3457}, {-2.34565, -2.3457},
        {0.5, 0.5}, {-12.00015, -12.0002},
        // Not exact in binary: taken as the number typed.
        {1.00005, 1.0001}, {-1.00005, -1.0001}, {2.675, 2.675}, {1.005, 1.005}, {0.1 + 0.2, 0.3},
        {0.1 + 0.2 + 0.3 - 0.6, 0.0}, {4.35 * 100, 435.0},
        // Edges of the fourth decimal.
        {0.00004999, 0.0}, {0.0001, 0.0001}, {0.99995, 1.0}, {-0.99995, -1.0}, {9999.99995, 10000.0},
        {0.12344999, 0.1234}, {364.25, 364.25}, {1e-300, 0.0}, {5e-324, 0.0},
        // Large values: at scale they stay, past the fourth decimal they round.
        {123456789.12345, 123456789.1235}, {-98765432.10985, -98765432.1099}, {1e12, 1e12},
        {99999999999.99995, 1e11},
        // Above 10^11 an amount at scale may hold 16 digits, more than the
        // decimal rounding reads: it stays as it is all the same.
        {123456789012.3456, 123456789012.3456}, {-198765432109.8765, -198765432109.8765},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bits(money::currency(c.value)), bits(c.expected)) << c.value;
        if (std::fabs(c.value) < kDecimalRange) {
            EXPECT_EQ(bits(money::currency(c.value)), bits(text::roundHalfAway(c.value, 4))) << c.value;
        }
    }
    // Rounded to nothing is zero, never -0; what is no number stays so.
    EXPECT_FALSE(std::signbit(money::currency(-0.0)));
    EXPECT_FALSE(std::signbit(money::currency(-0.00004)));
    EXPECT_TRUE(std::isnan(money::currency(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_EQ(money::currency(-std::numeric_limits<double>::infinity()), -std::numeric_limits<double>::infinity());
}

// Half a million doubles across every magnitude an amount has: any at all,
// amounts at scale, and the neighbours of ties (a few ulps either side of
// x.xxxx5). The check for amounts at scale must never change what the
// decimal rounding gives.
TEST(Money, FastFormAgreesWithTheDecimalRounding) {
    std::mt19937_64 random(20240305);
    std::uniform_int_distribution<int> decade(-8, 10);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> ulps(-3, 3);
    std::uniform_int_distribution<std::uint64_t> anyBits(bits(1e-12), bits(kDecimalRange) - 1);
    int differences = 0;
    for (int i = 0; i < 500'000 && differences < 10; ++i) {
        double v = 0;
        switch (i % 3) {
        case 0:
            v = std::bit_cast<double>(anyBits(random));
            break;
        case 1:
            v = std::nearbyint(mantissa(random) * std::pow(10.0, decade(random)) * money::kScale) / money::kScale;
            break;
        default: {
            v = (std::floor(mantissa(random) * std::pow(10.0, decade(random)) * money::kScale) + 0.5) / money::kScale;
            for (int step = ulps(random); step != 0; step += step < 0 ? 1 : -1)
                v = std::nextafter(v, step < 0 ? 0.0 : kDecimalRange);
        }
        }
        if (i % 2) v = -v;
        if (std::fabs(v) >= kDecimalRange) continue;
        if (bits(money::currency(v)) != bits(text::roundHalfAway(v, 4))) {
            ++differences;
            ADD_FAILURE() << std::hexfloat << v << " gives " << money::currency(v) << ", the decimal rounding "
                          << text::roundHalfAway(v, 4);
        }
    }
}

TEST(Money, ComparesAndShowsAtCurrencyScale) {
    EXPECT_TRUE(money::sameCurrency(0.1 + 0.2, 0.3));
    EXPECT_TRUE(money::sameCurrency(1.00005, 1.0001));
    EXPECT_TRUE(money::sameCurrency(-0.00004, 0.0));
    EXPECT_FALSE(money::sameCurrency(0.0001, 0.0));
    EXPECT_FALSE(money::sameCurrency(2.67544, 2.6755));

    struct Shown {
        double value;
        const char* text;
    };
    const Shown shown[] = {
        {0.0, "0"},       {-0.0, "0"},         {-0.00004, "0"},        {12.5, "12.5"},
        {-3.0, "-3"},     {0.00005, "0.0001"}, {0.1 + 0.2, "0.3"},      {2.675, "2.675"},
        {1e12, "1000000000000"}, {-1234567.89125, "-1234567.8913"}, {123456789012.3456, "123456789012.3456"},
    };
    for (const Shown& s : shown) EXPECT_EQ(money::formatCurrency(s.value), QString::fromUtf8(s.text)) << s.value;
}

}  // namespace

// Every price and two-decimal figure is shown and kept by one rule: the text
// and the number agree, and a tie the person typed goes away from zero even
// where the double lies just below it.
TEST(Money, TwoDecimalPrices) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {2.01 * 0.5, "1.01"}, {2.675, "2.68"},   {1.115, "1.12"},     {-2.675, "-2.68"}, {1.005, "1.01"},
        {20 + 20 * 0.00025, "20.01"}, {12.345, "12.35"}, {12.344999, "12.34"}, {0.0, "0.00"}, {-0.0, "0.00"},
        {-0.004, "0.00"}, {-0.005, "-0.01"}, {30, "30.00"}, {99999.995, "100000.00"}, {1e12, "1000000000000.00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(money::formatTwoDecimals(c.value), QString::fromUtf8(c.text)) << c.value;
        EXPECT_EQ(bits(money::roundTwoDecimals(c.value)), bits(QString::fromUtf8(c.text).toDouble() + 0.0)) << c.value;
    }
}
