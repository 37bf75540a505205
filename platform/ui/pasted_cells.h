#pragma once
#include <QString>
#include <QStringList>
#include <vector>

class QAbstractItemView;
class QAction;
class QTableView;

namespace ui {

class MemTable;

// The cells of spreadsheet rows as the clipboard holds them: rows end in
// CR LF (or LF), cells are separated by tabs, and a cell holding a line
// break, a tab or a quote comes in double quotes with its quotes doubled.
// The line break that ends the last row makes no empty row. A cell keeps
// no control character: a quoted line break or tab is dropped, as a
// one-line box drops it.
std::vector<QStringList> pastedRows(const QString& clipboardText);

// Rows of cells as a spreadsheet takes them back: cells separated by tabs,
// each row ended by CR LF.
QString spreadsheetText(const std::vector<QStringList>& rows);

// The cells selected in `grid` as spreadsheet rows: a row for each grid row
// with a selected cell, its cells in the order the grid shows its columns.
// Hidden columns stay out: a person copies what he sees.
QString selectedCellsText(const QTableView& grid);
// Puts them on the clipboard. With nothing selected the clipboard keeps
// what it holds.
void copySelectedCells(const QTableView& grid);

// Ctrl+V in `grid` runs `paste`, the grid's 粘贴数据, whether a cell is
// selected or a cell editor is open, when the clipboard holds spreadsheet
// rows (a tab or a line break): the rows go where 粘贴数据 puts them, never as
// one text into one cell. A text without either goes into an open editor as
// typed. The paste runs once the key event is over, so it may close the
// editor and ask questions.
void pasteRowsOnCtrlV(QAbstractItemView* grid, QAction* paste);

// Pastes spreadsheet `rows` into the line table `table` that `grid` shows,
// as a grid's own paste does: from the current cell on (the table's end
// when there is none), each row over the next line or appended past the
// last, its cells into the fields of `layout` from the current column's
// field on (the first when that column is not in the layout); cells beyond
// the layout are dropped. Each line is posted, so the table's rules run on
// it as on a typed one.
void pasteRowsAtCurrentCell(const QTableView& grid, MemTable& table, const QStringList& layout,
                            const std::vector<QStringList>& rows);

// `text` cut to at most `bytes` bytes of its GBK form, whole characters only.
QString clipToGbkBytes(const QString& text, int bytes);

}  // namespace ui
