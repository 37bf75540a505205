/*
 * Checks the shell's text helpers against tables of inputs and expected texts: search codes,
 * amounts in capital numerals, digit and date checks, and the weekday name. The date and weekday
 * results also depend on the short date format and the clock, which the tests set through the os
 * functions before calling a helper. Both settings outlast a single call, so each test that
 * changes them has to put them back for the tests that follow.
 */
#include "platform/os/locale_formats.h"
#include "platform/os/program_folder.h"
#include "shell/text_helpers.h"
#include <gtest/gtest.h>
#include <limits>

namespace {

// Latin letters and digits pass through with their case kept, Chinese characters give a lower-case
// letter, and spaces vanish: 红色T恤 L becomes h, s, T, x, L.
TEST(GetPymX, SearchCodeKeepsOneOutputPerCharacter) {
    const struct {
        QString name;
        QString code;
    } cases[] = {
        {QStringLiteral("红色T恤 L"), QStringLiteral("hsTxL")},
        {QStringLiteral("Nike Air 90"), QStringLiteral("NikeAir90")},
        {QStringLiteral("李宁T恤2024款"), QStringLiteral("lnTx2024k")},
        // Range bounds belong to their range.
        {QStringLiteral("啊澳芭座"), QStringLiteral("aabz")},
        // 吸 lies in the gap between the w and x ranges and is listed; 昔 lies
        // there too and is not; 暖 is decided by its range, 煲 by the list.
        {QStringLiteral("吸昔暖煲"), QStringLiteral("x昔nb")},
        // A level-2 character that is not listed stays as it is; a character
        // GBK lacks becomes '?'.
        {QStringLiteral("璨😀é"), QStringLiteral("璨?é")},
        {QString(), QString()},
    };
    for (const auto& c : cases) EXPECT_EQ(shell::get_pymX(c.name), c.code) << c.name.toStdString();
}

TEST(MaxtoMin, CapitalNumerals) {
    // 整 closes an amount that has no fen, so 0.5 ends in it and 0.07 does not. A run of empty
    // places gives a single 零: in 100.05 the tens, units and jiao are all zero, yet only one
    // stands before 伍分.
    const struct {
        double amount;
        const char* text;
    } cases[] = {
        {0, "零元整"},
        {0.07, "柒分"},
        {0.5, "伍角整"},
        {1, "壹元整"},
        {10, "壹拾元整"},
        {100.05, "壹佰元零伍分"},
        {101, "壹佰零壹元整"},
        {1005.5, "壹仟零伍元伍角整"},
        {1234.56, "壹仟贰佰叁拾肆元伍角陆分"},
        {20000.09, "贰万元零玖分"},
        {100000, "壹拾万元整"},
        {10001, "壹万零壹元整"},
        {1000000, "壹佰万元整"},
        {100000000, "壹亿零元整"},
        {-25.3, "负贰拾伍元叁角整"},
        // Half a fen rounds away from zero, also where the double lies below it.
        {2.675, "贰元陆角捌分"},
        {0.005, "壹分"},
    };
    for (const auto& c : cases) EXPECT_EQ(shell::MaxtoMin(c.amount), QString::fromUtf8(c.text)) << c.amount;
}

TEST(MaxtoMin, AmountsWithoutWordsGiveNothingAndNeverCrash) {
    // 1e307 is itself finite, but its count of fen, 1e309, exceeds the largest double of about
    // 1.8e308.
    for (double amount : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN(), 1e307, -1e307, 1e308})
        EXPECT_EQ(shell::MaxtoMin(amount), QString()) << amount;
    EXPECT_FALSE(shell::MaxtoMin(1e300).isEmpty());
    EXPECT_EQ(shell::MaxtoMin(999999999999.99), QStringLiteral("玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分"));
}

TEST(IsNumber, AnyDigitPasses) {
    const struct {
        const char* text;
        bool number;
    } cases[] = {
        {"", false}, {"   ", false}, {"abc", false}, {"a1", true},
        {"12a", true}, {"1,5", true}, {"-3", true}, {"１２", false},  // full-width digits are not 0-9
    };
    for (const auto& c : cases) EXPECT_EQ(shell::Is_Number(QString::fromUtf8(c.text)), c.number) << c.text;
}

// GoogleTest builds a new fixture for each test, so the format is saved before the body changes it
// and restored even after a failed check.
class IsDate : public ::testing::Test {
protected:
    ~IsDate() override { os::setShortDateFormat(saved_); }
    QString saved_ = os::shortDateFormat();
};

TEST_F(IsDate, FollowsTheShortDateFormat) {
    os::setShortDateFormat(QStringLiteral("yyyy-MM-dd"));
    const struct {
        const char* text;
        bool date;
    } cases[] = {
        {"2024-02-05", true}, {"2024-2-5", true}, {" 2024-02-05 ", true}, {"2024-02-29", true},
        {"2024-02-30", false}, {"2023-02-29", false}, {"2024-13-01", false}, {"2024/02/05", false},
        {"2024-02", false}, {"2024-02-05 10:00", false}, {"2024-0x-05", false}, {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(shell::Is_Date(QString::fromUtf8(c.text)), c.date) << c.text;

    // The same process switches format here, so a format remembered from the earlier calls would
    // fail the checks below.
    os::setShortDateFormat(QStringLiteral("d/M/yyyy"));
    EXPECT_TRUE(shell::Is_Date(QStringLiteral("5/2/2024")));
    EXPECT_FALSE(shell::Is_Date(QStringLiteral("31/2/2024")));
    EXPECT_FALSE(shell::Is_Date(QStringLiteral("2024-2-5")));
}

TEST_F(IsDate, TwoDigitYearIsInTheCurrentCentury) {
    os::setShortDateFormat(QStringLiteral("yyyy-MM-dd"));
    // Pins the century to 20xx whatever day the test runs.
    os::setFixedNow(QDateTime(QDate(2023, 6, 1), QTime(12, 0)));
    EXPECT_TRUE(shell::Is_Date(QStringLiteral("24-2-29")));   // 2024: a leap year
    EXPECT_FALSE(shell::Is_Date(QStringLiteral("23-2-29")));
    // The fixture restores only the date format, so the clock is reset here; EXPECT checks, unlike
    // ASSERT, let a failing test still reach this line.
    os::setFixedNow({});
}

TEST(GetWeek, NamesTheDayOfTheClock) {
    const struct {
        QDate day;
        const char* name;
    } cases[] = {
        {QDate(2024, 3, 2), "星期六"}, {QDate(2024, 3, 3), "星期日"}, {QDate(2024, 3, 4), "星期一"},
    };
    for (const auto& c : cases) {
        // The last minute of the day would expose a result that slips into the next day.
        os::setFixedNow(QDateTime(c.day, QTime(23, 59)));
        EXPECT_EQ(shell::GetWeek(), QString::fromUtf8(c.name));
    }
    os::setFixedNow({});
}

}  // namespace
