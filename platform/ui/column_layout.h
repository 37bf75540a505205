#pragma once
#include <QString>
#include <QStringList>
#include <vector>

class QTableView;

namespace ui {

// The file that keeps the column choices of the grids and the views.
QString columnLayoutFile();

// The column choices of a plain table view (order, width, shown or hidden)
// kept in data/dbgirdset.ini under `section`, in the form the data grids
// keep theirs ("field=position,width,shown"). `fields` names the view's
// columns by logical index; they, not the titles a setting may change, are
// the keys.
// The entries of `keptAsStored` stay as the file holds them (columns the
// person could not see, whose layout is not theirs to change).
bool saveColumnLayout(const QTableView* view, const QString& section, const QStringList& fields,
                      const QStringList& keptAsStored = {});
void restoreColumnLayout(QTableView* view, const QString& section, const QStringList& fields);

// A column of a grid's design, named by its field; a width of 0 leaves the
// view's default.
struct DesignedColumn {
    QString field;
    bool shown = true;
    int width = 0;
};
// Lays `view` out as designed, before any kept layout: the designed
// columns first, in their order and widths, each shown or hidden; a column
// the design has none for is hidden.
void layOutAsDesigned(QTableView* view, const QStringList& fields, const std::vector<DesignedColumn>& design);
// Shows and hides the columns as designed, leaving their order and widths:
// for a grid that offers no choice of columns, over a kept layout that may
// show any field (a cost, an internal key).
void showAsDesigned(QTableView* view, const QStringList& fields, const std::vector<DesignedColumn>& design);

}  // namespace ui
