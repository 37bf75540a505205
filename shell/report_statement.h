#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <initializer_list>
#include <optional>
#include <utility>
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

// Hands the statement to the result window under `title` and shows it.
// False when the window is missing or the statement did not run (the window
// has told the operator).
bool showReport(const QString& title, const ReportStatement& statement);

}  // namespace shell

class QComboBox;
class QDateEdit;
class QGridLayout;
class QWidget;

namespace shell {

// The report dialogs' warehouse box: the shop's `warehouses` plus
// "所有仓库", which is chosen; the chosen warehouse, none for "所有仓库".
inline constexpr QStringView kAllWarehouses = u"所有仓库";
void fillWarehouseChoice(QComboBox* box, const QStringList& warehouses);
std::optional<QString> chosenWarehouse(const QComboBox* box);

// A report dialog's date box, showing dates as the shop writes them.
QDateEdit* reportDateBox(QWidget* parent, const char* name);

// A report dialog's boxes, each under the one before with its caption left
// of it.
QGridLayout* captionedRows(QWidget* parent, std::initializer_list<std::pair<const char*, QWidget*>> rows);

}  // namespace shell
