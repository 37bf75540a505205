#include "platform/os/locale_formats.h"

namespace os {
namespace {
// The programs' own forms until a login sets them: the system's locale
// would write its own month names and time zone ("16 Dec 2026 17:18:02
// UTC" on a computer left in the C locale) on a receipt or in a list.
QString& dateFormatRef() {
    static QString f = QStringLiteral("yyyy-MM-dd");
    return f;
}
QString& timeFormatRef() {
    static QString f = QStringLiteral("HH:mm:ss");
    return f;
}
}  // namespace

QString shortDateFormat() { return dateFormatRef(); }
QString timeFormat() { return timeFormatRef(); }
void setShortDateFormat(const QString& format) { dateFormatRef() = format; }
void setTimeFormat(const QString& format) { timeFormatRef() = format; }

QString formatDate(const QDate& date) { return date.toString(shortDateFormat()); }

QString formatDateTime(const QDateTime& time) {
    return time.toString(shortDateFormat() + ' ' + timeFormat());
}

}  // namespace os
