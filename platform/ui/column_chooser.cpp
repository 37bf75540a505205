/*
 * Lets a table's header choose and reorder its columns. The chooser is a child of the grid, found
 * again by object name, and refills its single menu from the grid's current state at each request,
 * leaving out withheld columns.
 */
#include "platform/ui/column_chooser.h"
#include <QHeaderView>
#include <QMenu>
#include <QTableView>
#include <algorithm>

namespace ui {

ColumnChooser::ColumnChooser(QTableView* grid, QList<int> offered)
    : QObject(grid), grid_(grid), offered_(std::move(offered)), menu_(new QMenu(grid)) {
    setObjectName(QStringLiteral("ColumnChooserOwner"));
    menu_->setObjectName(QStringLiteral("ColumnChooser"));
    QHeaderView* header = grid->horizontalHeader();
    header->setSectionsMovable(true);
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header, &QWidget::customContextMenuRequested, this,
            [this, header](const QPoint& at) { menu()->popup(header->viewport()->mapToGlobal(at)); });
}

ColumnChooser* ColumnChooser::of(const QTableView* grid) {
    return grid->findChild<ColumnChooser*>(QStringLiteral("ColumnChooserOwner"), Qt::FindDirectChildrenOnly);
}

void ColumnChooser::withhold(const QList<int>& columns) {
    // A column dropped from the list returns to the menu but stays hidden until something shows
    // it.
    withheld_ = columns;
    for (int column : withheld_) grid_->setColumnHidden(column, true);
}

QMenu* ColumnChooser::menu() {
    menu_->clear();
    QList<int> listed;
    for (int column : std::as_const(offered_))
        if (!withheld_.contains(column)) listed << column;
    const QHeaderView* header = grid_->horizontalHeader();
    // Sorted by position on screen: column 2 dragged to the front has visual index 0 and comes
    // first.
    std::sort(listed.begin(), listed.end(),
              [header](int a, int b) { return header->visualIndex(a) < header->visualIndex(b); });
    for (int column : std::as_const(listed)) {
        QAction* item = menu_->addAction(grid_->model()->headerData(column, Qt::Horizontal).toString());
        item->setCheckable(true);
        item->setChecked(!grid_->isColumnHidden(column));
        // Connected after setChecked, so filling the menu does not itself show or hide columns.
        connect(item, &QAction::toggled, grid_, [grid = grid_, column](bool on) { grid->setColumnHidden(column, !on); });
    }
    return menu_;
}

}  // namespace ui
