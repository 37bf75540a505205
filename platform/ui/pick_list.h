#pragma once
#include <QStringList>
#include <functional>

class QAbstractItemView;
class QModelIndex;

namespace ui {

// The cells of `column` offer `*choices` in an editable drop-down, read each
// time a cell is edited (so the list may be filled later but must outlive
// the grid); other values may still be typed. With `blankFirst` the list
// starts with an empty entry, for columns where no value is a choice too.
void offerPickList(QAbstractItemView* grid, int column, const QStringList* choices,
                   bool blankFirst = false);

// The cells of `column` are changed only by choosing from a drop-down whose
// list `choices` gives for the cell being edited, asked each time an edit
// starts (the list may depend on the row). A cell with nothing to choose
// opens no editor.
using CellChoices = std::function<QStringList(const QModelIndex&)>;
void offerCellChoices(QAbstractItemView* grid, int column, CellChoices choices);

}  // namespace ui
