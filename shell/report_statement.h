#pragma once
#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <vector>

// The reports' statements as the result window and the report templates run
// them: the text comes from code, every chosen value is bound.
namespace shell {

struct ReportStatement {
    QString sql;
    QVariantMap params;
};

// One condition a report adds when the operator restricts it: the column
// equals the value, or (contains) holds it as a literal substring.
struct ReportCondition {
    QString column;
    QVariant value;
    bool contains = false;
};

// Where a report's text takes its row conditions: the chosen conditions, then
// the inclusive period on `dateColumn` (the one date-range rule of the
// result window's reports). The text holds it once.
inline constexpr QStringView kReportWhere = u"{where}";

// The statement of `text` for the period `from` … `to` and the conditions.
ReportStatement periodStatement(const QString& text, const QString& dateColumn, QDate from, QDate to,
                                const std::vector<ReportCondition>& conditions = {});

// The first day of the month of `today`: where a report's period starts.
QDate monthStart(QDate today);

// What the report dialogs' warehouse box offers after the shop's warehouses:
// every warehouse, no condition.
inline constexpr QStringView kAllWarehouses = u"所有仓库";

}  // namespace shell
