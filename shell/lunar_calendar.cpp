#include "shell/lunar_calendar.h"
#include <array>
#include <cstdint>
#include <cstdlib>

namespace shell {
namespace {

constexpr int kFirstYear = 1901;
constexpr int kLastYear = 2050;

// Per year: byte 0 bit 7 set when 1 January lies in the 12th lunar month
// (clear: the 11th), bits 0-6 the lunar day of 1 January; bytes 1-2 the
// lengths of the sixteen months from that one on, first month in bit 15
// (set: 30 days, clear: 29); byte 3 the month a leap month follows, 0 for none.
constexpr std::array<std::array<std::uint8_t, 4>, kLastYear - kFirstYear + 1> kYears = {{
#include "shell/lunar_table.inc"
}};

struct Month {
    int number;  // negative for a leap month
    int length;
};

int monthDay(const QDate& date) {
    const int year = date.year();
    if (year < kFirstYear || year > kLastYear) return 0;
    const auto& record = kYears[std::size_t(year - kFirstYear)];
    const int mask = (record[1] << 8) | record[2];
    const int leapAfter = record[3];
    std::array<Month, 16> months{};
    months[0] = {(record[0] & 0x80) ? 12 : 11, (mask & 0x8000) ? 30 : 29};
    for (int k = 1; k < 16; ++k) {
        const int previous = months[k - 1].number;
        int number = previous == leapAfter ? -previous : std::abs(previous) + 1;
        if (number == 13) number = 1;
        months[k] = {number, (mask >> (15 - k)) & 1 ? 30 : 29};
    }
    const int firstDay = record[0] & 0x7F;
    const int d = NongliDayOfYear(date) - 1;
    if (d <= months[0].length - firstDay) {
        // A leap month that runs across the new year is told by the last day
        // of the year before.
        const bool leap = year > kFirstYear && monthDay(QDate(year - 1, 12, 31)) < 0;
        const int value = months[0].number * 100 + firstDay + d;
        return leap ? -value : value;
    }
    int endedOn = months[0].length - firstDay;
    for (int k = 1; k < 16; ++k) {
        if (d <= endedOn + months[k].length) {
            const int value = std::abs(months[k].number) * 100 + d - endedOn;
            return months[k].number < 0 ? -value : value;
        }
        endedOn += months[k].length;
    }
    return 0;
}

}  // namespace

int NongliDayOfYear(const QDate& date) { return date.dayOfYear(); }

int NongliMonthDay(const QDate& date) { return monthDay(date); }

QString NongliMonthText(const QDate& date) {
    const int month = NongliMonthDay(date) / 100;
    if (month == 0) return {};
    const QChar name = QStringLiteral("一二三四五六七八九十冬腊").at(std::abs(month) - 1);
    return month < 0 ? QStringLiteral("闰") + name : name + QStringLiteral("月");
}

QString NongliDayText(const QDate& date) {
    const QString digits = QStringLiteral("一二三四五六七八九十");
    const int day = std::abs(NongliMonthDay(date)) % 100;
    if (day == 0) return {};
    if (day <= 10) return QStringLiteral("初") + digits.at(day - 1);
    if (day < 20) return QStringLiteral("十") + digits.at(day - 11);
    if (day == 20) return QStringLiteral("二十");
    if (day < 30) return QStringLiteral("廿") + digits.at(day - 21);
    return QStringLiteral("三十");
}

QString NongliText(const QDate& date) { return NongliMonthText(date) + NongliDayText(date); }

}  // namespace shell
