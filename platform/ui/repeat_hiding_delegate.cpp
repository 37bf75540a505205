/*
 * Blanks a cell at drawing time when the previous model row shows the same text in that column.
 */
#include "platform/ui/repeat_hiding_delegate.h"

namespace ui {

bool repeatsAbove(const QModelIndex& index) {
    // The first row has nothing above it, so its text is drawn in any case.
    if (index.row() == 0) return false;
    const QModelIndex above = index.siblingAtRow(index.row() - 1);
    return above.data().toString() == index.data().toString();
}

void RepeatHidingDelegate::initStyleOption(QStyleOptionViewItem* option,
                                           const QModelIndex& index) const {
    // The base class fills in the text, so clearing it has to come afterwards.
    QStyledItemDelegate::initStyleOption(option, index);
    if (repeatsAbove(index)) option->text.clear();
}

}  // namespace ui
