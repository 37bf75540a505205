#pragma once
#include <QString>

class QTableView;

namespace ui {

// The first shown row after `fromRow` (wrapping round to the top) that has
// `text` in one of its shown columns, regardless of letter case; -1 when
// none has.
int findRow(const QTableView& view, const QString& text, int fromRow);

// Ctrl+F in the grid asks for a text and moves to the next row holding it.
void installFindShortcut(QTableView* view);

}  // namespace ui
