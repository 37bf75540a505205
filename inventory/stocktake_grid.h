#pragma once
#include <QString>
#include <initializer_list>
#include <utility>

class QTableView;
class QComboBox;
class QLineEdit;
class QToolButton;
class QWidget;
namespace ui {
class MemTable;
}
namespace report {
class Report;
}
namespace shell {
struct AppContext;
struct SettingsState;
}

// What the new stocktaking sheet and the saved one's window share: the line
// grid and printing.
namespace inventory {

struct StocktakeHeader;

// The header boxes' captions and boxes laid out on `panel`, four a row.
void layOutStocktakeHeader(QWidget* panel, std::initializer_list<std::pair<const char*, QWidget*>> boxes);
// A read-only box of a total, under its designed name.
QLineEdit* stocktakeFigureBox(QWidget* parent, const char* name);
// A toolbar button under its designed name.
QToolButton* stocktakeTool(QWidget* parent, const char* caption, const char* name);

// Sets the grid up over `lines`: the designed column order, the columns
// shown at first, the grid's current row as the table's current line, its
// actions as its context menu. `editable` lists the fields a person may
// type into.
void setUpStocktakeGrid(QTableView* grid, ui::MemTable& lines, std::initializer_list<const char*> editable);
// What the settings of the logged-in run ask, applied on every show after
// the saved layout: the installation's captions, the colour, size and batch
// columns hidden, the grid's hint.
void applyStocktakeGridSettings(const shell::SettingsState& settings, QTableView* grid, const ui::MemTable& lines);
void setStocktakeGridEditable(QTableView* grid, ui::MemTable& lines, std::initializer_list<const char*> editable);

// Whether the sub-count columns 仓库1 and 仓库2 are both shown: the count is
// then their sum.
bool subCountsShown(const QTableView* grid, const ui::MemTable& lines);

// Shows the totals of the lines in the four boxes, as "0.##".
void showStocktakeTotals(const ui::MemTable& lines, QLineEdit* gainQuantity, QLineEdit* lossQuantity,
                         QLineEdit* gainAmount, QLineEdit* lossAmount);

// What comes before a save writes anything: the header's checks, a line
// being edited stored, the totals shown and the person's confirmation.
// False when the save stops.
bool confirmStocktakeSave(const StocktakeHeader& header, ui::MemTable& lines, QLineEdit* gainQuantity,
                          QLineEdit* lossQuantity, QLineEdit* gainAmount, QLineEdit* lossAmount);

// Fills the print-format box with the stocktake templates and shows the
// configured one, `chosen`.
void fillStocktakeTemplates(QComboBox* box, const QString& chosen);

// The header as a printed sheet shows it.
struct StocktakePrint {
    QString number, date, counter, warehouse, method, kind, summary;
    QString lossQuantity, lossAmount, gainQuantity, gainAmount;
    QString operatorName;
};

// Prints or previews the sheet through the chosen template. Previewing needs
// the operator's right 2; printing asks for the printer when the settings
// say so. A missing template is said and nothing prints.
void printStocktake(const shell::AppContext& context, ui::MemTable& lines, const StocktakePrint& header,
                    const QString& templateName, bool preview, QWidget* parent);

}  // namespace inventory
