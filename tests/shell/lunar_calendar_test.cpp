/*
 * Checks the conversion of calendar dates to lunar ones, both as a number and as Chinese text,
 * first on hand-picked dates and then on each day from 1901 to 2050 against ICU. Dates outside
 * that span must give 0 and an empty text.
 */
#include "shell/lunar_calendar.h"
#include "tools/lunar_table/icu_lunar.h"
#include <gtest/gtest.h>

namespace {

struct Known {
    QDate date;
    // Month times 100 plus day, negative in a leap month: -229 is day 29 of leap month 2.
    int monthDay;
    // A leap month puts 闰 in front and drops 月, so the text keeps four characters.
    const char* text;
};

}  // namespace

TEST(LunarCalendar, KnownDates) {
    const Known cases[] = {
        {{2024, 2, 9}, 1230, "腊月三十"},   // the eve of the Spring Festival
        {{2024, 2, 10}, 101, "一月初一"},
        {{2024, 1, 1}, 1120, "冬月二十"},
        {{2023, 1, 22}, 101, "一月初一"},
        {{2025, 1, 29}, 101, "一月初一"},
        {{1990, 1, 27}, 101, "一月初一"},
        {{2023, 3, 22}, -201, "闰二初一"},  // a leap month
        {{2023, 4, 19}, -229, "闰二廿九"},
        {{2023, 4, 20}, 301, "三月初一"},
        {{2020, 5, 23}, -401, "闰四初一"},
        {{2020, 6, 21}, 501, "五月初一"},
        {{2034, 1, 1}, -1111, "闰冬十一"},   // a leap month across the new year
        {{1901, 1, 1}, 1111, "冬月十一"},   // the first and last supported days
        {{1901, 2, 19}, 101, "一月初一"},
        {{2050, 12, 31}, 1118, "冬月十八"},
        {{2024, 3, 1}, 121, "一月廿一"},
        {{2024, 2, 29}, 120, "一月二十"},
    };
    for (const Known& c : cases) {
        EXPECT_EQ(shell::NongliMonthDay(c.date), c.monthDay) << c.date.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(shell::NongliText(c.date), QString::fromUtf8(c.text)) << c.date.toString(Qt::ISODate).toStdString();
    }
    // This counts days of the ordinary calendar year; 2024 is a leap year, hence 366.
    EXPECT_EQ(shell::NongliDayOfYear(QDate(2024, 12, 31)), 366);
    EXPECT_EQ(shell::NongliDayOfYear(QDate(2023, 1, 1)), 1);
}

TEST(LunarCalendar, OutsideTheTableThereIsNoLunarDate) {
    for (const QDate date : {QDate(2051, 1, 1), QDate(2051, 6, 15), QDate(1900, 12, 31)}) {
        EXPECT_EQ(shell::NongliMonthDay(date), 0);
        EXPECT_EQ(shell::NongliText(date), QString());
    }
}

// Every day the table covers, against ICU's Chinese calendar.
TEST(LunarCalendar, EveryDayAgreesWithIcu) {
    // Stops the walk after five mismatches, so a broken table does not print thousands of
    // failures.
    int wrong = 0;
    for (QDate date(1901, 1, 1); date <= QDate(2050, 12, 31) && wrong < 5; date = date.addDays(1)) {
        const lunar_table::LunarDay icu = lunar_table::icuLunarDay(date);
        // Brings ICU's month, day and leap mark into the same signed form.
        const int expected = (icu.month * 100 + icu.day) * (icu.leap ? -1 : 1);
        if (shell::NongliMonthDay(date) == expected) continue;
        ++wrong;
        ADD_FAILURE() << date.toString(Qt::ISODate).toStdString() << ": " << shell::NongliMonthDay(date)
                      << " against " << expected;
    }
}
