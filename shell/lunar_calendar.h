#pragma once
#include <QDate>
#include <QString>

namespace shell {

// The Chinese lunar date of a Western date, for the years 1901 to 2050.

// The day of the date's year, 1 for 1 January.
int NongliDayOfYear(const QDate& date);
// month × 100 + day, negated in a leap month; 0 outside 1901 to 2050.
int NongliMonthDay(const QDate& date);
// "一月" … "十月", "冬月", "腊月"; a leap month "闰" and the name without "月".
// Empty outside 1901 to 2050.
QString NongliMonthText(const QDate& date);
// "初一" … "三十"; empty outside 1901 to 2050.
QString NongliDayText(const QDate& date);
QString NongliText(const QDate& date);

}  // namespace shell
