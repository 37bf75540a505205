#pragma once
#include "inventory/stock_document_rules.h"
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantHash>
#include <initializer_list>
#include <utility>
#include <vector>

#include <QObject>
#include <functional>

class QAction;
class QLayout;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QToolButton;
class QTableView;
class QWidget;
namespace ui {
class MemTable;
struct MemField;
}
namespace db {
class Query;
}
namespace shell {
struct SettingsState;
}

// What the transfer and assembly windows share: their line grids, the
// periods and filters of their lists, printing through a template of their
// folder and the date-range reports.
namespace inventory {

// A document window's line table: `fields`, under its designed name.
ui::MemTable* lineTable(QObject* parent, std::vector<ui::MemField> fields);

// Brings the picker up to add parts of the warehouse in `warehouse`; an
// empty warehouse is said instead.
void pickParts(QComboBox* warehouse, const QString& kind, ui::MemTable* lines, QWidget* caller);

// The neighbour `step` rows away of `current` in the numbers a list handed
// over; empty past either end.
QString neighbourNumber(const QStringList& numbers, const QString& current, int step);

// The sum of a line field as a footer shows it.
QString sumText(const ui::MemTable& lines, const char* field);

// A document window, top to bottom: the heading, the toolbar, the header
// boxes, `body` (taking the room left), `footer` when there is one, and the
// bottom row.
void layOutDocument(QWidget* window, const QString& heading, QLayout* toolbar, QLayout* header, QWidget* body,
                    QWidget* footer, QLayout* bottom);

// A toolbar button and the big heading of a document window, by their names.
QToolButton* toolButton(QWidget* parent, const char* name, const char* text);
QLabel* headingLabel(QWidget* parent, const QString& text);

// A document window's toolbar: the buttons, then the print template box.
QHBoxLayout* toolbarRow(QWidget* parent, std::initializer_list<QToolButton*> buttons, QComboBox* templateBox);
// A box under its caption in a header grid of caption and box pairs.
void addCaptioned(QGridLayout* grid, int row, int column, const char* caption, QWidget* box);

// Stores the line being edited; a value its field cannot hold is said and
// false returned.
bool postPendingLine(ui::MemTable& lines);

// A column of a line grid: the line field, its caption, shown at first,
// typed into.
struct LineColumn {
    const char* field;
    QString caption;
    bool shown = true;
    bool editable = false;
};

// A grid over `lines` showing the columns in the given order; the other
// fields stay hidden. Its current row follows the table's. Its column
// chooser offers these columns.
QTableView* makeLineGrid(QWidget* parent, const char* name, ui::MemTable* lines,
                         const std::vector<LineColumn>& columns);
// Each time the window is shown: the installation's titles, the layout kept
// under `section`, the colour, size and batch columns hidden by the settings,
// and the cost columns (进价, 进价小计) withheld, in the grid and its
// chooser, unless `costs` says the operator may see them.
void showLineGrid(const shell::SettingsState& settings, QTableView* grid, const ui::MemTable& lines,
                  const QString& section, const char* noteField, bool costs);
// An item of the grid's right-click menu, under its designed name.
QAction* addGridItem(QTableView* grid, const char* name, const QString& text);
// "导出列表到EXCEL": the grid's shown columns, every line, to a file the
// person names, proposed as `defaultName()`.
QAction* addExportItem(QTableView* grid, std::function<QString()> defaultName);
// Whether the grid takes typing at all (its editable columns only).
void setGridEditable(QTableView* grid, bool editable);

// A dropdown list of 属性设置表 into `box`: its items, and as text the first
// value (setText) or the text it had. Failures go to the debug log.
void fillDropdownBox(QComboBox* box, const QString& connStr, const QString& list, bool setText);

// Prints (through the printer dialog when the settings ask for it) or
// previews the lines through the template `templateName` of data/<folder>/
// with the given variables. A missing template is reported and nothing
// prints; false then.
bool printStockDocument(const shell::SettingsState& settings, ui::MemTable& lines, const QString& folder,
                        const QString& templateName, const QHash<QString, QString>& values, bool preview,
                        QWidget* parent);

// Shows the shared date-range dialog for a report over line rows, ranged
// on `dateColumn`.
void showDateReport(const QString& title, const QString& head, const QString& tail, const QString& filterColumn,
                    const QString& dateColumn = QStringLiteral("日期"));

}  // namespace inventory
