#pragma once
#include <QString>
#include <QStringList>

class QTableView;

namespace ui {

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

}  // namespace ui
