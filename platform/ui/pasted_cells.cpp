/*
 * Moves spreadsheet rows between the clipboard and grids. Coming in, an event filter turns Ctrl+V
 * into the grid's paste action, a character-by-character parser splits the text into rows of
 * cells, and these are written line by line into the table behind the grid. Going out, the
 * selected cells are sorted into the order shown and joined with tabs and line ends.
 */
#include "platform/ui/pasted_cells.h"
#include "platform/ui/control_characters.h"
#include "platform/ui/mem_table.h"
#include "platform/ui/text_limit.h"
#include <QAction>
#include <QChildEvent>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>
#include <map>

namespace ui {
namespace {

// Looks at the raw text, so a single quoted cell with a line break inside also counts as rows.
bool clipboardHoldsRows() {
    const QString text = QGuiApplication::clipboard()->text();
    return text.contains(u'\t') || text.contains(u'\n') || text.contains(u'\r');
}

// The cell editors of a grid are children of its viewport, made as a cell
// opens: each is watched for Ctrl+V, which a line editor would otherwise
// take for itself.
class RowsOnCtrlV : public QObject {
public:
    // The grid owns the filter, which keeps a bare pointer to the action: the action must live as
    // long as the grid takes keys. Only editors created after this point are seen.
    RowsOnCtrlV(QAbstractItemView* grid, QAction* paste) : QObject(grid), paste_(paste) {
        grid->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::ChildAdded) {
            // The child may still be under construction when this event comes, so it is asked only
            // whether it is a widget, not for its final class.
            if (QObject* child = static_cast<QChildEvent*>(event)->child(); child->isWidgetType())
                child->installEventFilter(this);
            return false;
        }
        // An open line editor claims Ctrl+V before shortcuts are matched, so the action's own
        // shortcut stays silent there and the key arrives here as an ordinary press.
        if (event->type() != QEvent::KeyPress || !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste) ||
            !clipboardHoldsRows())
            return false;
        QMetaObject::invokeMethod(paste_, &QAction::trigger, Qt::QueuedConnection);
        // Swallows the key, or the editor would insert the whole clipboard text as well.
        return true;
    }

private:
    QAction* paste_;
};

}  // namespace

std::vector<QStringList> pastedRows(const QString& text) {
    std::vector<QStringList> rows;
    QStringList row;
    QString cell;
    bool quoted = false;
    // Tells an opening quote from one inside the text: a"b keeps its quote. It also makes a quoted
    // empty cell count as a cell when nothing follows it.
    bool cellStarted = false;
    auto endCell = [&] {
        row << cell;
        cell.clear();
        cellStarted = false;
    };
    // Ends the open cell first, since no tab follows the last one of a row. A blank line therefore
    // gives a row with one empty cell.
    auto endRow = [&] {
        endCell();
        rows.push_back(row);
        row.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // The doubled quote has to be tested before the single one, which would close the
            // cell: "a""b" reads as a"b.
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                cell += u'"';
                ++i;
            } else if (c == u'"') {
                // cellStarted stays true, so text after the closing quote joins the same cell:
                // "a"b reads as ab.
                quoted = false;
            } else if (!isControlCharacter(c)) {  // a cell is one line, as a box's text is
                cell += c;
            }
            continue;
        }
        if (c == u'"' && !cellStarted) {
            quoted = true;
            cellStarted = true;
        } else if (c == u'\t') {
            endCell();
        } else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            continue;  // the LF ends the row
        } else if (c == u'\n') {
            endRow();
        } else if (!isControlCharacter(c)) {
            cell += c;
            cellStarted = true;
        }
    }
    // Closes a last row that no line break ended. After a final LF all three conditions are false;
    // a text of "a" and a tab still gives two cells, because the row already holds one.
    if (cellStarted || !row.isEmpty() || !cell.isEmpty()) endRow();
    return rows;
}

QString spreadsheetText(const std::vector<QStringList>& rows) {
    QString text;
    for (const QStringList& row : rows) text += row.join(u'\t') + QStringLiteral("\r\n");
    return text;
}

QString selectedCellsText(const QTableView& grid) {
    // The selection comes in no promised order, so the nested maps sort it. Unselected cells leave
    // no gap: with the first and third columns selected, their texts end up side by side.
    std::map<int, std::map<int, QString>> cells;  // row -> shown position -> text
    for (const QModelIndex& index : grid.selectionModel()->selectedIndexes())
        if (!grid.isColumnHidden(index.column()))
            cells[index.row()][grid.horizontalHeader()->visualIndex(index.column())] = index.data().toString();
    std::vector<QStringList> rows;
    for (const auto& [row, columns] : cells) {
        QStringList texts;
        for (const auto& [position, text] : columns) texts << text;
        rows.push_back(texts);
    }
    return spreadsheetText(rows);
}

void copySelectedCells(const QTableView& grid) {
    const QString text = selectedCellsText(grid);
    if (!text.isEmpty()) QGuiApplication::clipboard()->setText(text);
}

void pasteRowsOnCtrlV(QAbstractItemView* grid, QAction* paste) {
    paste->setShortcut(QKeySequence::Paste);
    // Limits the shortcut to focus within this grid, so several grids of one window can each have
    // their own Ctrl+V.
    paste->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    grid->addAction(paste);
    new RowsOnCtrlV(grid, paste);
}

void pasteRowsAtCurrentCell(const QTableView& grid, MemTable& table, const QStringList& layout,
                            const std::vector<QStringList>& rows) {
    if (rows.empty()) return;
    const QModelIndex current = grid.currentIndex();
    // The grid's column number is used as an index into the table's fields, so the grid's model
    // must keep its columns in field order. indexOf gives -1 for a field outside the layout, which
    // max turns into the first field.
    const int firstField =
        current.isValid() ? std::max(0, int(layout.indexOf(table.fields()[size_t(current.column())].name))) : 0;
    int row = current.isValid() ? current.row() : table.recordCount();
    table.disableControls();
    for (const QStringList& cells : rows) {
        if (row < table.recordCount()) {
            table.moveTo(row);
            table.edit();
        } else {
            table.last();
            table.append();
        }
        for (int i = 0; i < cells.size() && firstField + i < layout.size(); ++i)
            table.setValue(layout[firstField + i], cells[i]);
        table.post();
        ++row;
    }
    // Pairs with disableControls above; a return added inside the loop would skip it.
    table.enableControls();
}

QString clipToGbkBytes(const QString& text, int bytes) {
    QString clipped = text;
    // Measures again after each cut, as a character may take one byte or two. The result can fall
    // short of the limit: 中文 cut to 3 bytes leaves 中, which is 2.
    while (textLength(clipped, TextUnit::GbkBytes) > bytes) {
        clipped.chop(1);
        // The cut removed the second half of a surrogate pair, so the first half must go too.
        if (!clipped.isEmpty() && clipped.back().isHighSurrogate()) clipped.chop(1);
    }
    return clipped;
}

}  // namespace ui
