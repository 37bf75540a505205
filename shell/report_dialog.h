#pragma once
#include "shell/report_statement.h"
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <optional>
#include <utility>

class QComboBox;
class QGridLayout;
class QWidget;

// What the report dialogs of the back office build their boxes with, and how
// they show a report's rows.
namespace shell {

// Hands the statement to the result window under `title` and shows it.
// False when the window is missing or the statement did not run (the window
// has told the operator).
bool showReport(const QString& title, const ReportStatement& statement);

// The warehouse box: the shop's `warehouses` plus kAllWarehouses, which is
// chosen; the chosen warehouse, none for kAllWarehouses.
void fillWarehouseChoice(QComboBox* box, const QStringList& warehouses);
std::optional<QString> chosenWarehouse(const QComboBox* box);

// A report dialog's boxes, each under the one before with its caption left
// of it.
QGridLayout* captionedRows(QWidget* parent, std::initializer_list<std::pair<const char*, QWidget*>> rows);

}  // namespace shell
