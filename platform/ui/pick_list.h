#pragma once
#include <QStringList>

class QAbstractItemView;

namespace ui {

// The cells of `column` offer `*choices` in an editable drop-down, read each
// time a cell is edited (so the list may be filled later but must outlive
// the grid); other values may still be typed. With `blankFirst` the list
// starts with an empty entry, for columns where no value is a choice too.
void offerPickList(QAbstractItemView* grid, int column, const QStringList* choices,
                   bool blankFirst = false);

}  // namespace ui
