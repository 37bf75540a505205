#pragma once
#include <QString>

class QTableView;

namespace ui {

// The first shown row after `fromRow` (wrapping round to the top) that has
// `text` in one of its shown columns, regardless of letter case; -1 when
// none has.
int findRow(const QTableView& view, const QString& text, int fromRow);

// Asks for a text (the last one searched in this grid offered) and moves
// to the next row holding it, or says it is not there.
void findInGrid(QTableView* view);

// Ctrl+F in the grid asks for a text and moves to the next row holding it.
void installFindShortcut(QTableView* view);

}  // namespace ui
