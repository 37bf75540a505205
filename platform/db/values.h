#pragma once
#include "platform/db/error.h"
#include <QDate>
#include <QVariant>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QTime>
#include <optional>

// How values cross between the programs and the database file: the texts
// dates are stored as (amounts are read back at currency scale,
// platform/text/money.h).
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

// The greatest text midnight of `date` may be stored as: a column compared
// `<=` with it takes that midnight in either form ("yyyy-MM-dd", or
// "yyyy-MM-dd 00:00:00" in a database written before one form was kept)
// and nothing later, so a range ends at the first moment of its end date.
QString midnightUpperBound(QDate date);

// A date-time as the old engine shows one and every column keeps it: the
// bare date at midnight (any fraction of its first second included), else
// date and time.
QString jetDateText(const DateValue& value);

// How a value the programs bind is stored, whichever engine takes it.
enum class BoundKind { Null, Truth, Whole, Real, Date, DateTime, Text, Bytes, Unsupported };
BoundKind boundKindOf(const QVariant& value);

// A text as either engine takes it bound: its UTF-8 bytes. A text holding
// NUL is refused (nulInText): a server keeps no NUL in a text and would cut
// the text off there, so neither engine keeps one.
QByteArray boundText(const QString& text);
// The refusal of a text holding NUL (DbError::Kind::Value), in words for
// the person.
DbError nulInText();

// An INSERT of many rows at once into `table` of the database
// `connectionString` names: the rows are bound to :rows as one JSON array of
// arrays, each holding the values of `columns` in that order, and are
// written in array order. A table with triggers is costly to prepare a
// statement for, so a document of many lines is written with one.
QString jsonRowsInsert(const QString& connectionString, const QString& table, const QStringList& columns);

}  // namespace db
