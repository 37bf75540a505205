#pragma once
#include <QStyledItemDelegate>

namespace ui {

// Draws a cell empty when the row shown above holds the same text in that
// column, so a run of equal values reads as one group. Only the drawing
// changes: copying, printing and export still see every value.
class RepeatHidingDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

// Whether the cell repeats the one above it.
bool repeatsAbove(const QModelIndex& index);

}  // namespace ui
