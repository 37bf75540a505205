#include "platform/ui/grid_edit.h"
#include <QAbstractItemView>

namespace ui {

void commitPendingEdit(QAbstractItemView* grid) {
    // Leaving the cell commits its editor.
    const QModelIndex current = grid->currentIndex();
    grid->setCurrentIndex(QModelIndex());
    grid->setCurrentIndex(current);
}

}  // namespace ui
