/*
 * Turns dates, texts and sets of rows into the forms the database stores, and reads date texts
 * back. parseDateText walks a text once with Reader and yields a value only when the whole text
 * fits. dateText and dateTimeText write the zero-padded forms that midnightUpperBound and
 * jetDateText build on. boundKindOf sorts a QVariant into a storage kind, and boundText encodes a
 * text after refusing NUL. jsonRowsInsert only builds the SQL, in one shape for a server and
 * another for a file; the caller still has to bind :rows.
 */
#include "platform/db/values.h"
#include "platform/db/engine_kind.h"

namespace db {

namespace {

// A hand-written reader: reports group years of rows by their dates, so this
// runs once per row and must not cost a regular expression.
class Reader {
public:
    explicit Reader(QStringView text) : s_(text) {}
    bool atEnd() const { return i_ == s_.size(); }
    // Past the end this gives a null QChar, which matches no separator, so take() simply fails
    // there.
    QChar peek() const { return atEnd() ? QChar() : s_[i_]; }
    bool take(QChar c) {
        if (peek() != c) return false;
        ++i_;
        return true;
    }
    // Reads minDigits..maxDigits ASCII digits.
    std::optional<int> number(int minDigits, int maxDigits) {
        // Digits beyond maxDigits stay unread, and the caller's next take() or atEnd() refuses
        // them: in "2024-123-01" the month reads as 12 and the '-' expected next meets the 3.
        int value = 0;
        int digits = 0;
        while (digits < maxDigits && !atEnd() && s_[i_] >= u'0' && s_[i_] <= u'9') {
            value = value * 10 + (s_[i_].unicode() - u'0');
            ++digits;
            ++i_;
        }
        if (digits < minDigits) return std::nullopt;
        return value;
    }

private:
    QStringView s_;
    qsizetype i_ = 0;
};

}  // namespace

std::optional<DateValue> parseDateText(QStringView text) {
    Reader r(text.trimmed());
    const auto year = r.number(4, 4);
    // The first separator is kept and demanded again, so "2024/3/5" passes and "2024-3/5" does
    // not.
    const QChar sep = r.peek();
    if (!year || (sep != u'-' && sep != u'/') || !r.take(sep)) return std::nullopt;
    const auto month = r.number(1, 2);
    if (!month || !r.take(sep)) return std::nullopt;
    const auto day = r.number(1, 2);
    if (!day) return std::nullopt;
    DateValue value{QDate(*year, *month, *day)};
    if (!value.date.isValid()) return std::nullopt;
    if (r.atEnd()) return value;
    if (!r.take(u' ')) return std::nullopt;
    const auto hour = r.number(1, 2);
    if (!hour || !r.take(u':')) return std::nullopt;
    const auto minute = r.number(2, 2);
    if (!minute) return std::nullopt;
    // Seconds may be missing and then count as 0, but a ':' after the minutes makes two digits
    // obligatory: "8:05" is complete, "8:05:" and "8:05:7" are refused.
    std::optional<int> second = 0;
    if (r.take(u':')) second = r.number(2, 2);
    if (!second || !r.atEnd()) return std::nullopt;
    value.time = QTime(*hour, *minute, *second);
    if (!value.time.isValid()) return std::nullopt;
    return value;
}

QString dateText(QDate date) {
    return QString::asprintf("%04d-%02d-%02d", date.year(), date.month(), date.day());
}

QString dateTimeText(QDate date, QTime time) {
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", date.year(), date.month(),
                             date.day(), time.hour(), time.minute(), time.second());
}

QString midnightUpperBound(QDate date) {
    // Texts compare character by character: "2024-03-05" is a prefix of "2024-03-05 00:00:00" and
    // sorts before it, while "2024-03-05 00:00:01" sorts after.
    return dateTimeText(date, QTime(0, 0));
}

QString jetDateText(const DateValue& value) {
    if (value.time.msecsSinceStartOfDay() < 1000) return dateText(value.date);
    return dateTimeText(value.date, value.time);
}

BoundKind boundKindOf(const QVariant& v) {
    // In Qt 6 isNull() does not look into the held value: a null QString still counts as Text, and
    // an invalid date needs its own isValid() test below.
    if (v.isNull()) return BoundKind::Null;
    switch (v.typeId()) {
    case QMetaType::Bool:
        return BoundKind::Truth;
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return BoundKind::Whole;
    case QMetaType::Float:
    case QMetaType::Double:
        return BoundKind::Real;
    case QMetaType::QDate:
        return v.toDate().isValid() ? BoundKind::Date : BoundKind::Null;
    case QMetaType::QDateTime:
        return v.toDateTime().isValid() ? BoundKind::DateTime : BoundKind::Null;
    case QMetaType::QString:
        return BoundKind::Text;
    case QMetaType::QByteArray:
        return BoundKind::Bytes;
    default:
        return BoundKind::Unsupported;
    }
}

DbError nulInText() {
    return DbError(QStringLiteral("要保存的文字中有看不见的空字符（NUL），数据库不能保存，本次操作没有完成。"
                                  "请删去这个字符后再保存。"),
                   DbError::Kind::Value);
}

QByteArray boundText(const QString& text) {
    if (text.contains(QChar(u'\0'))) throw nulInText();
    return text.toUtf8();
}

QString jsonRowsInsert(const QString& connectionString, const QString& table, const QStringList& columns) {
    if (isServer(connectionString)) {
        // A row of the table made from the array's values, so that each
        // takes its column's type as the file engine's columns take theirs.
        QStringList pairs, fields;
        for (int i = 0; i < columns.size(); ++i) {
            const QString name = QString(columns[i]).toLower();
            // The server folds unquoted column names to lower case, and json_populate_record
            // matches keys exactly, so the key must be lower case too. Column "Qty" at index 1
            // gives 'qty', e.value->1 here and (s.r).Qty in the outer select.
            pairs << QStringLiteral("'%1', e.value->%2").arg(name).arg(i);
            fields << QStringLiteral("(s.r).") + columns[i];
        }
        return QStringLiteral("insert into ") + table + u'(' + columns.join(u',') + QStringLiteral(") select ") +
               fields.join(u',') + QStringLiteral(" from (select json_populate_record(cast(null as ") + table +
               QStringLiteral("), json_build_object(") + pairs.join(u',') +
               QStringLiteral(")) r, e.key from json_array_elements(cast(:rows as json)) with ordinality e(value, key)) s "
                              "order by s.key");
    }
    // json_each gives one row per inner array, with its index as key; the columns are picked by
    // position, so the second one reads json_extract(value,'$[1]').
    QStringList values;
    for (int i = 0; i < columns.size(); ++i) values << QStringLiteral("json_extract(value,'$[%1]')").arg(i);
    return QStringLiteral("insert into ") + table + u'(' + columns.join(u',') + QStringLiteral(") select ") +
           values.join(u',') + QStringLiteral(" from json_each(:rows) order by key");
}

}  // namespace db
