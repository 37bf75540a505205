/*
 * Converts the one QVariant a field holds to text, number, truth or date on request. A null gives
 * an empty or zero value, not an error. Whole numbers and truth both go through asNumber, so text
 * that is no number throws there too.
 */
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/text/money.h"
#include "platform/text/number_format.h"

namespace db {

QString Field::asString() const {
    switch (value_.typeId()) {
    case QMetaType::UnknownType:
        return {};
    case QMetaType::Double:
        return money::formatCurrency(value_.toDouble());
    default:
        return value_.toString();
    }
}

double Field::asNumber() const {
    switch (value_.typeId()) {
    case QMetaType::UnknownType:
        return 0;
    case QMetaType::LongLong:
    case QMetaType::Double:
        return value_.toDouble();
    default: {
        const QString s = value_.toString();
        // Blank text counts as 0, as a null does.
        if (s.trimmed().isEmpty()) return 0;
        bool ok = false;
        const double v = s.toDouble(&ok);
        if (!ok) throw DbError(QStringLiteral("'%1' is not a number.").arg(s));
        return v;
    }
    }
}

qint64 Field::asInteger() const {
    return static_cast<qint64>(text::roundHalfAway(asNumber(), 0));
}

bool Field::asBool() const {
    return asNumber() != 0;
}

QDateTime Field::asDateTime() const {
    // Only text can give a date here: a null or a number yields an invalid QDateTime.
    if (value_.typeId() != QMetaType::QString) return {};
    const auto parsed = parseDateText(value_.toString());
    if (!parsed) return {};
    return QDateTime(parsed->date, parsed->time);
}

}  // namespace db
