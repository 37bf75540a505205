#pragma once
#include <QList>
#include <QObject>

class QMenu;
class QTableView;

namespace ui {

// A table view's column chooser: right-clicking the header opens a menu of
// the offered columns by their titles, in the order the header shows them,
// ticked when shown; choosing one shows or hides it. A withheld column is
// hidden and left out of the menu, whatever a saved layout asked, until it
// is offered again.
class ColumnChooser : public QObject {
public:
    ColumnChooser(QTableView* grid, QList<int> offered);
    // The chooser of `grid`; null when it has none.
    static ColumnChooser* of(const QTableView* grid);

    // Hides `columns` and keeps them out of the menu; replaces what was
    // withheld before.
    void withhold(const QList<int>& columns);
    // The menu (objectName "ColumnChooser") as it stands now.
    QMenu* menu();

private:
    QTableView* grid_;
    QList<int> offered_, withheld_;
    QMenu* menu_;
};

}  // namespace ui
