#pragma once
#include <QString>
#include <functional>

class QModelIndex;

class QAbstractItemView;

namespace ui {

// The cells of an editing grid take what a person types as text, and the
// grid's model reads it: a number cell is edited in a plain text box
// holding the number as shown, and its model reads the text with the one
// reader of typed numbers (text::parseNumber), so "1,5" is no 15 and no
// decimal is cut off, whatever the locale. A text that is no typed number
// is said under the column's title as every amount box says it
// (text::numberRefusal: "<title>必须为数字。", or the range); what
// the model then refuses (a subtotal the line cannot hold) the model says;
// either way the cell keeps its value. A text left as it was shown changes
// nothing. Columns with a delegate of their
// own (pick lists) keep it. `ownRange`, when given, names for a cell the
// narrower range its model holds it to (a line's quantity), or nothing: a
// number typed beyond every number's range there is refused in those words,
// so that the cell names one range.
using OwnRange = std::function<QString(const QModelIndex&)>;
void typeCellsAsText(QAbstractItemView* grid, OwnRange ownRange = {});

}  // namespace ui
