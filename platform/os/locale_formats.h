#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>

namespace os {

// The program's short-date and time formats: "yyyy-MM-dd" / "HH:mm:ss"
// from the start, whatever the computer's locale, so every date the system
// writes has one form. The operator's login sets them again; the formats in
// force before are kept and restored at exit.
QString shortDateFormat();
QString timeFormat();
void setShortDateFormat(const QString& format);
void setTimeFormat(const QString& format);

QString formatDate(const QDate& date);          // by shortDateFormat()
QString formatDateTime(const QDateTime& time);  // date and time formats, one blank between

}  // namespace os
