#include "platform/db/jet_dates.h"
#include "platform/db/sqlite_values.h"
#include "platform/db/values.h"
#include "platform/text/number_format.h"
#include <QDateTime>
#include <cmath>

namespace db::jet {

namespace {

constexpr qint64 kSecondsPerDay = 86400;

// Reads a date argument; on failure the function's result is already the error.
std::optional<DateValue> dateArg(sqlite3_context* ctx, const char* function, sqlite3_value* v) {
    const QString text = argText(v);
    auto value = parseDateText(text);
    if (!value) resultError(ctx, QStringLiteral("%1: '%2' is not a date").arg(function, text));
    return value;
}

bool anyNull(int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return true;
    return false;
}

// Dates carry no time zone, so arithmetic on them is plain wall-clock
// seconds: no day is ever 23 or 25 hours long.
qint64 secondsOf(const DateValue& v) {
    return v.date.toJulianDay() * kSecondsPerDay + v.time.msecsSinceStartOfDay() / 1000;
}

DateValue fromSeconds(qint64 seconds) {
    return {QDate::fromJulianDay(seconds / kSecondsPerDay),
            QTime(0, 0).addSecs(int(seconds % kSecondsPerDay))};
}

int monthIndex(QDate d) {
    return d.year() * 12 + d.month() - 1;
}

// Weeks counted from a Sunday: Julian day 6 is a Sunday.
qint64 sundayWeek(QDate d) {
    return (d.toJulianDay() + 1) / 7;
}

// Counts boundaries crossed from a to b, as the old engine does: whole days
// by calendar date, whole hours by the clock's hour, and so on.
std::optional<qint64> difference(const QString& interval, const DateValue& a, const DateValue& b) {
    const qint64 days = a.date.daysTo(b.date);
    if (interval == u"d" || interval == u"y") return days;
    if (interval == u"w") return days / 7;
    if (interval == u"ww") return sundayWeek(b.date) - sundayWeek(a.date);
    if (interval == u"m") return monthIndex(b.date) - monthIndex(a.date);
    if (interval == u"yyyy") return b.date.year() - a.date.year();
    const qint64 seconds[] = {secondsOf(a), secondsOf(b)};
    if (interval == u"h") return seconds[1] / 3600 - seconds[0] / 3600;
    if (interval == u"n") return seconds[1] / 60 - seconds[0] / 60;
    if (interval == u"s") return seconds[1] - seconds[0];
    return std::nullopt;
}

std::optional<DateValue> added(const QString& interval, qint64 n, const DateValue& d) {
    if (interval == u"d") return DateValue{d.date.addDays(n), d.time};
    if (interval == u"m") return DateValue{d.date.addMonths(int(n)), d.time};
    if (interval == u"yyyy") return DateValue{d.date.addYears(int(n)), d.time};
    if (interval == u"h") return fromSeconds(secondsOf(d) + n * 3600);
    if (interval == u"n") return fromSeconds(secondsOf(d) + n * 60);
    if (interval == u"s") return fromSeconds(secondsOf(d) + n);
    return std::nullopt;
}

bool isDatePicture(QStringView picture) {
    for (QChar c : picture)
        if (QStringView(u"ymdhns").contains(c.toLower())) return true;
    return false;
}

QString digits(int value, int run) {
    return run >= 2 ? QString::asprintf("%02d", value) : QString::number(value);
}

// yyyy year, yy its last two digits, y the day of the year; m/mm month,
// except after an hour, where it is the minute; d day, h hour, n minute,
// s second; doubled letters pad to two digits. Letters in any case.
QString formatDate(const DateValue& v, QStringView picture) {
    QString out;
    QChar lastField;
    for (qsizetype i = 0; i < picture.size();) {
        const QChar c = picture[i].toLower();
        int run = 1;
        while (i + run < picture.size() && picture[i + run].toLower() == c) ++run;
        switch (c.unicode()) {
        case u'y':
            out += run >= 3   ? QString::asprintf("%04d", v.date.year())
                   : run == 2 ? QString::asprintf("%02d", v.date.year() % 100)
                              : QString::number(v.date.dayOfYear());
            break;
        case u'm':
            out += digits(lastField == u'h' ? v.time.minute() : v.date.month(), run);
            break;
        case u'd':
            out += digits(v.date.day(), run);
            break;
        case u'h':
            out += digits(v.time.hour(), run);
            break;
        case u'n':
            out += digits(v.time.minute(), run);
            break;
        case u's':
            out += digits(v.time.second(), run);
            break;
        default:
            out += picture.mid(i, run);
        }
        if (QStringView(u"ymdhns").contains(c)) lastField = c;
        i += run;
    }
    return out;
}

// The local clock as text, read afresh once a second: reading it consults
// the time zone file each time, and a report may ask for now() on every row.
struct LocalClock {
    qint64 second = -1;
    QByteArray now;    // "yyyy-MM-dd HH:mm:ss", the bare date at midnight
    QByteArray today;  // "yyyy-MM-dd"
};

const LocalClock& localClock() {
    static LocalClock clock;
    const qint64 current = QDateTime::currentSecsSinceEpoch();
    if (current != clock.second) {
        const QDateTime local = QDateTime::currentDateTime();
        clock = {current, jetDateText({local.date(), local.time()}).toUtf8(),
                 dateText(local.date()).toUtf8()};
    }
    return clock;
}

void resultUtf8(sqlite3_context* ctx, const QByteArray& utf8) {
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

}  // namespace

void now(sqlite3_context* ctx, int, sqlite3_value**) {
    resultUtf8(ctx, localClock().now);
}

void date(sqlite3_context* ctx, int, sqlite3_value**) {
    resultUtf8(ctx, localClock().today);
}

void format(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const QString picture = argText(argv[1]);
    if (isDatePicture(picture)) {
        // A text that is no date shows as it is, as the old engine shows it.
        const QString text = argText(argv[0]);
        const auto value = parseDateText(text);
        return resultText(ctx, value ? formatDate(*value, picture) : text);
    }
    const int type = sqlite3_value_numeric_type(argv[0]);
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
        return resultText(ctx, text::formatFloat(picture, sqlite3_value_double(argv[0])));
    resultText(ctx, argText(argv[0]));
}

void dateDiff(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const auto a = dateArg(ctx, "datediff", argv[1]);
    const auto b = a ? dateArg(ctx, "datediff", argv[2]) : std::nullopt;
    if (!b) return;
    const QString interval = argText(argv[0]).toLower();
    if (const auto n = difference(interval, *a, *b)) return sqlite3_result_int64(ctx, *n);
    resultError(ctx, QStringLiteral("datediff: unknown interval '%1'").arg(interval));
}

void dateAdd(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const auto d = dateArg(ctx, "dateadd", argv[2]);
    if (!d) return;
    const QString interval = argText(argv[0]).toLower();
    // A fractional count is rounded as the old engine converts it to a whole number.
    const auto n = qint64(std::nearbyint(sqlite3_value_double(argv[1])));
    if (const auto value = added(interval, n, *d)) return resultText(ctx, jetDateText(*value));
    resultError(ctx, QStringLiteral("dateadd: unknown interval '%1'").arg(interval));
}

void cdate(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    if (const auto d = dateArg(ctx, "cdate", argv[0])) resultText(ctx, jetDateText(*d));
}

void weekday(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    if (const auto d = dateArg(ctx, "weekday", argv[0]))
        sqlite3_result_int(ctx, d->date.dayOfWeek() % 7 + 1);
}

}  // namespace db::jet
