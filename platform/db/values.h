#pragma once
#include <QDate>
#include <QString>
#include <QStringView>
#include <QTime>
#include <optional>

// How values cross between the programs and the database file: the texts
// dates are stored as and the scale amounts are read back at.
namespace db {

// A point in time as the shop writes it: a wall-clock date and time with no
// time zone. A date written without a time is midnight.
struct DateValue {
    QDate date;
    QTime time{0, 0};
};

// Reads "yyyy-MM-dd" or "yyyy-MM-dd HH:mm[:ss]"; one-digit months, days and
// hours and '/' separators are accepted as people type them.
std::optional<DateValue> parseDateText(QStringView text);

QString dateText(QDate date);                     // "yyyy-MM-dd"
QString dateTimeText(QDate date, QTime time);     // "yyyy-MM-dd HH:mm:ss"

// A computed date as the old engine shows one: the bare date at midnight,
// else date and time.
QString jetDateText(const DateValue& value);

// Amounts are currency: four decimals, a tie rounded away from zero.
double toCurrency(double value);

}  // namespace db
