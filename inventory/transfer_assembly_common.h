#pragma once
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantHash>
#include <initializer_list>
#include <utility>
#include <vector>

#include <QObject>

class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QToolButton;
class QDateEdit;
class QLineEdit;
class QTableView;
class QWidget;
namespace ui {
class MemTable;
}
namespace db {
class Query;
}

// What the transfer and assembly windows share: their line grids, the
// periods and filters of their lists, printing through a template of their
// folder and the date-range reports.
namespace inventory {

// The number box of a new document: a number reserved for the date shown
// (again when the date box is left), a number typed into the box reserved
// when the box is left (refused when any document holds it), a fresh number
// after a save found its number gone, and the operator's unfilled
// reservations released when the window closes.
class ReservedNumber : public QObject {
public:
    ReservedNumber(QLineEdit* box, QDateEdit* date, QString table, QString marker);
    void reserve();
    void reserveTyped();  // the box was left after typing
    void redrawTaken();
    void release() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* box_;
    QDateEdit* date_;
    QString table_, marker_;
    bool typed_ = false;
};

// A toolbar button and the big heading of a document window, by their names.
QToolButton* toolButton(QWidget* parent, const char* name, const char* text);
QLabel* headingLabel(QWidget* parent, const QString& text);
QDateEdit* dateBox(QWidget* parent, const char* name);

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
// fields stay hidden. Its current row follows the table's.
QTableView* makeLineGrid(QWidget* parent, const char* name, ui::MemTable* lines,
                         const std::vector<LineColumn>& columns);
// Titles the product columns with the installation's captions (品名, 规格,
// 条码, 颜色, 尺码, 单价, 批发价, 会员价, 品牌, 批次, and `noteField` with the
// note caption), as they stand when the window is shown.
void retitleProductColumns(QTableView* grid, const char* noteField);
// Whether the grid takes typing at all (its editable columns only).
void setGridEditable(QTableView* grid, bool editable);
void hideGridColumn(QTableView* grid, const ui::MemTable& lines, const char* field, bool hidden = true);

// The date range of a list's period button.
enum class Period { Today, ThisMonth, LastMonth, ThisYear, All };
std::pair<QDate, QDate> periodRange(Period period, QDate today);

// The conditions of a list statement; every value is bound. A value that is
// empty after trimming adds nothing.
struct ListConditions {
    QStringList where;
    QVariantHash params;
    void dated(QDate from, QDate to);  // 日期 from `from` to `to`, both days included
    void equal(const QString& column, const QString& value);
    void containing(const QString& column, const QString& value);
    QString sql() const;  // " where a and b", or empty
};
// Opens the header rows of `table` that meet the conditions, by date and
// counter. Throws db::DbError.
void openHeaderList(db::Query& q, const QString& connStr, const QString& table, const ListConditions& conditions);

// A dropdown list of 属性设置表 into `box`: its items, and as text the first
// value (setText) or the text it had. Failures go to the debug log.
void fillDropdownBox(QComboBox* box, const QString& connStr, const QString& list, bool setText);

// Prints or previews the lines through the template `templateName` of
// data/<folder>/ with the given variables. A missing template is reported
// and nothing prints; false then.
bool printStockDocument(ui::MemTable& lines, const QString& folder, const QString& templateName,
                        const QHash<QString, QString>& values, bool preview, QWidget* parent);

// Shows the shared date-range dialog for a report over line rows.
void showDateReport(const QString& title, const QString& head, const QString& tail, const QString& filterColumn);

}  // namespace inventory
