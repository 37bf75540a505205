#include "platform/os/locale_formats.h"
#include <QLocale>

namespace os {
namespace {
QString& dateFormatRef() {
    static QString f = QLocale::system().dateFormat(QLocale::ShortFormat);
    return f;
}
QString& timeFormatRef() {
    static QString f = QLocale::system().timeFormat(QLocale::LongFormat);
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
