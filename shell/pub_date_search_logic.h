#pragma once
#include <QDate>
#include <QString>
#include <QVariantMap>

namespace shell {

// The columns a date-range report may be filtered by. Only these ever go
// into a statement's text as a filter column.
bool isFilterColumn(const QString& column);
// The column's own name, without the table a join qualifies it with.
QString filterCaption(const QString& column);

// Where the values offered for a filter column come from.
struct FilterSource {
    QString sql;
    QVariantMap params;
    QString valueColumn;
};
FilterSource filterSource(const QString& column);

// The default period of the dialog: from 1 January of this year to tomorrow.
QDate defaultStart(const QDate& today);
QDate defaultEnd(const QDate& today);

// The filter value that adds a condition: anything but empty and "全部".
bool filters(const QString& value);

struct DateRangeStatement {
    QString sql;
    QVariantMap params;  // the caller's, the two dates and the filter value
};

// head + the date condition + the filter condition + tail. The range runs
// from the first moment of the start date to the first moment of the end
// date, whichever form a midnight is stored in. The filter value is bound too; the
// filter column must be one of isFilterColumn's (empty: no filter).
DateRangeStatement dateRangeStatement(const QString& head, const QString& dateField,
                                      const QString& tail, const QVariantMap& callerParams,
                                      const QDate& start, const QDate& end,
                                      const QString& filterColumn, const QString& filterValue);

}  // namespace shell
