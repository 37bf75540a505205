/*
 * Searches the shown cells of a table view for a text the user types, then makes the matching row
 * current. The shortcut opens the prompt, the prompt hands the current row to the search, and the
 * search looks at each row at most once.
 */
#include "platform/ui/grid_find.h"
#include "platform/ui/dialogs.h"
#include <QShortcut>
#include <QTableView>
#include <algorithm>

namespace ui {

int findRow(const QTableView& view, const QString& text, int fromRow) {
    const QAbstractItemModel* model = view.model();
    const int rows = model ? model->rowCount() : 0;
    if (text.isEmpty() || rows == 0) return -1;
    for (int step = 1; step <= rows; ++step) {
        // Counting from 1 visits the current row last: with 5 rows and fromRow 3 the order is 4,
        // 0, 1, 2, 3. A fromRow of -1 starts at row 0.
        const int row = (fromRow + step) % rows;
        for (int c = 0; c < model->columnCount(); ++c) {
            if (view.isColumnHidden(c)) continue;
            if (model->index(row, c).data().toString().contains(text, Qt::CaseInsensitive))
                return row;
        }
    }
    return -1;
}

void findInGrid(QTableView* view) {
    // The last text is offered again at the next search in this grid.
    const char* lastKey = "lastFindText";
    const std::optional<QString> text = Dialogs::current().inputText(
        QStringLiteral("查找"), QStringLiteral("查找内容："), view->property(lastKey).toString());
    if (!text || text->isEmpty()) return;
    view->setProperty(lastKey, *text);
    const int from = view->currentIndex().isValid() ? view->currentIndex().row() : -1;
    const int row = findRow(*view, *text, from);
    if (row < 0) {
        showMessage(QStringLiteral("没有找到“%1”。").arg(*text));
        return;
    }
    view->setCurrentIndex(view->model()->index(row, std::max(0, view->currentIndex().column())));
}

void installFindShortcut(QTableView* view) {
    auto* shortcut = new QShortcut(QKeySequence::Find, view);
    // With the default window-wide context, two grids in one window would make the key ambiguous.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(shortcut, &QShortcut::activated, view, [view] { findInGrid(view); });
}

}  // namespace ui
