/*
 * Shows a model's rows in a table with a footer, reads the rest of a long result in idle time and
 * keeps column settings by field name. New rows go to the model, whose reset applies the settings
 * again; then the first row becomes current and the feed timer starts if rows are still to come.
 * Widths take two steps in a fixed order: measureColumns fills needed_, then fitColumns uses it.
 * While adjusting_ is set, size changes count as the grid's own and are not remembered.
 */
#include "platform/ui/data_grid.h"

#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/files/gbk_ini.h"
#include "platform/os/debug_log.h"
#include "platform/ui/column_fit.h"
#include "platform/ui/column_layout.h"
#include "platform/ui/grid_footer.h"
#include "platform/ui/printers.h"

#include <QHeaderView>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScopedValueRollback>
#include <QTimer>
#include <utility>

#include <algorithm>

namespace ui {

DataGrid::DataGrid(QWidget* parent)
    : FooterTableView(
          [this](int column) {
              // The base class is built before model_, so this callback must not run until the
              // constructor has set the members.
              return GridFooter::Cell{model_->footerText(column), model_->footerAlignment(column)};
          },
          parent),
      model_(new GridModel(this)),
      feedTimer_(new QTimer(this)) {
    footer_->follow(model_);
    // A timer of interval 0 fires when the event loop has nothing else waiting; one batch a tick
    // leaves room for clicks and keys in between.
    feedTimer_->setInterval(0);
    connect(feedTimer_, &QTimer::timeout, this, &DataGrid::fetchBatch);
    setModel(model_);
    setEditTriggers(NoEditTriggers);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setWordWrap(false);
    verticalHeader()->hide();
    // Every row the same height: the view then never measures rows, which
    // keeps lists of a hundred thousand rows quick.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsMovable(true);
    // Turning sorting on sorts at once by the indicated column, so the indicator is cleared first
    // and the rows keep their loaded order.
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    setSortingEnabled(true);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int column, int, int size) { columnResized(column, size); });
    // Connected after setModel, so the view has handled the reset itself before the settings are
    // put on its columns.
    connect(model_, &QAbstractItemModel::modelReset, this, &DataGrid::applyColumnSettings);
    // New rows in the same columns: the first screen's are measured again.
    connect(model_, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first) {
        // Batches appended further down cannot change the measured rows: one starting at row 200
        // is passed over, one starting at row 0 is measured.
        if (first >= kMeasuredRows) return;
        measureColumns();
        fitColumns();
    });
}

void DataGrid::setColumns(const QStringList& fields) {
    model_->setColumns(fields);
}

void DataGrid::setQuery(const db::Query& query) {
    std::vector<std::vector<QVariant>> rows;
    rows.reserve(query.recordCount());
    for (int r = 0; r < query.recordCount(); ++r) rows.push_back(query.row(r));
    setRows(query.fieldNames(), std::move(rows));
}

// The feed made here outlives this call: it holds its own copy of `extend` but only a reference to
// `query`.
void DataGrid::showQuery(db::Query& query, const QStringList& extraFields, RowExtension extend) {
    // The grid reads the query's rows in place and keeps only what the
    // extension adds or changes.
    const auto changesFrom = [&query, extend](int from) {
        // One entry for each row from `from` on; it stays empty where the extension is missing or
        // changes nothing.
        std::vector<GridModel::Changes> changes(size_t(std::max(0, query.recordCount() - from)));
        if (!extend) return changes;
        for (int r = from; r < query.recordCount(); ++r) {
            const std::vector<QVariant> read = query.row(r);
            std::vector<QVariant> row = read;
            extend(row);
            GridModel::Changes& changed = changes[size_t(r - from)];
            // The size is tested first, so an appended field is never looked up in `read`. With
            // three fields read, an extension that alters field 1 and appends one leaves entries
            // for 1 and 3.
            for (size_t f = 0; f < row.size(); ++f)
                if (f >= read.size() || row[f] != read[f]) changed.emplace_back(int(f), std::move(row[f]));
        }
        return changes;
    };
    QStringList fields = query.fieldNames();
    // A query without fields gets no extra ones either, so the grid does not show calculated
    // columns alone.
    if (!fields.isEmpty()) fields << extraFields;
    GridModel::ChangesFeed more;
    if (query.hasMore()) {
        more = [&query, changesFrom](int count) {
            // Taken before reading on, as the new rows start here: with 200 rows held and 100 more
            // read, the changes cover rows 200 to 299.
            const int from = query.recordCount();
            try {
                query.fetchMore(count);
            } catch (const db::DbError& e) {
                os::debugLog(QStringLiteral("list: rest of the rows not read: ") + e.message());
                return std::vector<GridModel::Changes>();
            }
            return changesFrom(from);
        };
    }
    clearSortIndicator();
    model_->setQueryRows(std::move(fields), query, changesFrom(0), std::move(more));
    afterNewRows();
}

void DataGrid::setRows(QStringList fields, std::vector<std::vector<QVariant>> rows,
                       GridModel::Feed more) {
    clearSortIndicator();
    model_->setRows(std::move(fields), std::move(rows), std::move(more));
    afterNewRows();
}

// New rows come in their own order, not sorted by the old click.
void DataGrid::clearSortIndicator() {
    // With sorting enabled, a change of the indicator makes the view sort; blocked, it only resets
    // the mark and does not sort rows about to be replaced.
    const QSignalBlocker block(horizontalHeader());
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
}

void DataGrid::afterNewRows() {
    if (model_->rowCount() > 0) setCurrentIndex(model_->index(0, 0));
    footerChanged();
    // The timer may still be running for the previous rows, so it and the flag are reset before
    // the new rows decide how to start.
    feedTimer_->stop();
    feedAfterPaint_ = false;
    if (model_->complete()) return;
    // Idle time comes before the window system's requests to draw, so a
    // shown grid would read batch after batch before its first screen
    // appeared: it starts reading once that screen is drawn.
    if (isVisible())
        feedAfterPaint_ = true;
    else
        feedTimer_->start();
}

void DataGrid::paintEvent(QPaintEvent* event) {
    FooterTableView::paintEvent(event);
    // The exchange clears the flag, so later paints do not start the timer again. The rest may
    // have been read meanwhile, by a print for example, and then there is nothing to start.
    if (std::exchange(feedAfterPaint_, false) && !model_->complete()) feedTimer_->start();
}

void DataGrid::fetchBatch() {
    model_->fetchMore({});
    // The footer waits for the last batch, so that its sums are not measured and drawn again for
    // each one.
    if (!model_->complete()) return;
    feedTimer_->stop();
    footerChanged();
}

void DataGrid::fetchAll() {
    model_->fetchAll();
    feedTimer_->stop();
    footerChanged();
}

// The sums are there once every row is: their columns are measured again.
void DataGrid::footerChanged() {
    if (model_->hasFooter()) {
        measureColumns();
        fitColumns();
    }
    footer_->update();
}

int DataGrid::currentRecord() const {
    const QModelIndex current = currentIndex();
    // The current row is a place on the screen, which sorting changes; the model turns it into the
    // record's place in loading order. Record 5 sorted to the top is row 0 and gives 5.
    return current.isValid() ? model_->sourceRow(current.row()) : -1;
}

void DataGrid::setColumnTitle(const QString& field, const QString& title) {
    model_->setTitle(field, title);
    measureColumns();
    fitColumns();
}

void DataGrid::setColumnWidth(const QString& field, int width) {
    // Remembered even when no column has this field yet: applyColumnSettings gives it the width
    // once one does.
    widths_.insert(field.toLower(), width);
    if (const int c = columnOf(field); c >= 0) {
        // Without this guard the resize would come back through columnResized and mark the column
        // as sized by hand, and fitColumns would then no longer widen it.
        const QScopedValueRollback adjusting(adjusting_, true);
        QTableView::setColumnWidth(c, width);
    }
    fitColumns();
}

void DataGrid::setColumnVisible(const QString& field, bool visible) {
    visible_.insert(field.toLower(), visible);
    if (const int c = columnOf(field); c >= 0) setColumnHidden(c, !visible);
    fitColumns();
}

void DataGrid::setColumnFormat(const QString& field, const QString& picture) {
    model_->setFormat(field, picture);
    footerChanged();
}

void DataGrid::setFooter(const QString& field, Footer footer) {
    model_->setFooter(field, footer);
    // The footer is shown only if the model has one, which this call may have changed, so the
    // view's layout is worked out before the texts are measured.
    updateGeometries();
    footerChanged();
}

void DataGrid::setFooterText(const QString& field, const QString& text) {
    model_->setFooterText(field, text);
    updateGeometries();
    footerChanged();
}

// What a program reads, prints or exports is every row: the rest of a result
// still being read is read first.
QString DataGrid::footerValue(const QString& field) const {
    // This const method leaves the timer alone; if it is running, its next tick finds the model
    // complete and stops it.
    model_->fetchAll();
    const int c = columnOf(field);
    return c < 0 ? QString() : model_->footerText(c);
}

void DataGrid::setAutoFitColumns(bool on) {
    autoFit_ = on;
    fitColumns();
}

void DataGrid::columnResized(int column, int size) {
    // Hiding a column reports size 0, which must not replace the width remembered for when it is
    // shown again.
    if (adjusting_ || size <= 0) return;
    if (!autoFit_) {
        widths_.insert(model_->columnField(column).toLower(), size);
        sizedByHand_.insert(model_->columnField(column).toLower());
        return;
    }
    // The operator dragged a column wider or narrower: the widths as they
    // are now become the shares the columns keep.
    for (int c = 0; c < model_->columnCount(); ++c)
        if (!isColumnHidden(c)) widths_.insert(model_->columnField(c).toLower(), columnWidth(c));
}

void DataGrid::applyColumnSettings() {
    const QScopedValueRollback adjusting(adjusting_, true);
    for (int c = 0; c < model_->columnCount(); ++c) {
        const QString key = model_->columnField(c).toLower();
        // Fields without a remembered width keep the one the header gives them, and those without
        // a remembered visibility are shown.
        if (const auto w = widths_.constFind(key); w != widths_.cend())
            QTableView::setColumnWidth(c, *w);
        setColumnHidden(c, !visible_.value(key, true));
    }
    measureColumns();
    fitColumns();
}

void DataGrid::measureColumns() {
    // Twelve rows give 0 to 11 and 500 give 0 to 29. Without rows `last` is -1, an empty range
    // that leaves the title and footer to measure.
    const int last = std::min(model_->rowCount(), kMeasuredRows) - 1;
    needed_.clear();
    for (int c = 0; c < model_->columnCount(); ++c) needed_ << ui::neededWidth(this, c, 0, last);
}

void DataGrid::fitColumns() {
    // The rollback restores the value it found, so a caller that had set the flag, as
    // applyColumnSettings does, still has it set afterwards.
    const QScopedValueRollback adjusting(adjusting_, true);
    QHeaderView* header = horizontalHeader();
    // Without auto fit, columns are only widened to their need, never narrowed, and those sized by
    // hand are left alone.
    if (!autoFit_) {
        for (int c = 0; c < model_->columnCount(); ++c)
            if (!isColumnHidden(c) && !sizedByHand_.contains(model_->columnField(c).toLower()) &&
                columnWidth(c) < neededWidth(c))
                QTableView::setColumnWidth(c, neededWidth(c));
        return;
    }
    // Gathered in screen order, so that the last entry, which takes the rounding remainder, is the
    // rightmost column.
    std::vector<std::pair<int, int>> shown;  // column, its share
    qint64 total = 0;
    for (int v = 0; v < header->count(); ++v) {
        const int c = header->logicalIndex(v);
        if (header->isSectionHidden(c)) continue;
        const int share = widths_.value(model_->columnField(c).toLower(), header->sectionSize(c));
        shown.emplace_back(c, share);
        total += share;
    }
    const int room = viewport()->width();
    // Before the grid has any width, or with no column shown, there is nothing to share out; a
    // total of 0 would also be a division by zero below.
    if (shown.empty() || total <= 0 || room <= 0) return;
    // Each column gets its share of the room; the last takes what rounding
    // leaves, so the columns end exactly at the right edge.
    std::vector<int> widths;
    int used = 0;
    for (size_t i = 0; i < shown.size(); ++i) {
        // Shares 100, 200 and 300 in a room of 900 give 150, 300 and 450; three equal shares of
        // 100 give 33, 33 and 34. The product is taken in 64 bits so that it cannot overflow.
        int width = i + 1 == shown.size() ? room - used : int(shown[i].second * qint64(room) / total);
        // Raising earlier columns to the minimum can use up the room and leave the last a negative
        // remainder, which is raised here too.
        width = std::max(width, header->minimumSectionSize());
        widths.push_back(width);
        used += width;
    }
    // A column narrower than it needs gets what it needs, from the room the
    // others have beyond theirs, in proportion to it; where that room is too
    // little the columns run past the right edge.
    qint64 lacking = 0, spare = 0;
    // For example, widths 50, 150 and 200 with needs 80, 100 and 120 lack 30 and have 50 + 80 =
    // 130 to spare.
    for (size_t i = 0; i < shown.size(); ++i) {
        const int need = neededWidth(shown[i].first);
        if (widths[i] < need)
            lacking += need - widths[i];
        else
            spare += widths[i] - need;
    }
    if (lacking > 0) {
        // No more is taken than there is to spare, so no column gives up width that it needs
        // itself.
        const qint64 taken = std::min(lacking, spare);
        qint64 left = taken;
        for (size_t i = 0; i < shown.size(); ++i) {
            const int need = neededWidth(shown[i].first);
            if (widths[i] < need) {
                widths[i] = need;
            } else if (spare > 0) {
                // Rounded down: in the example the second column gives 50 * 30 / 130 = 11 and the
                // third 80 * 30 / 130 = 18, which leaves 1 of the 30 to take.
                const int give = int((widths[i] - need) * taken / spare);
                widths[i] -= give;
                left -= give;
            }
        }
        // Takes the rounding remainder from the right, again never below a column's need. The
        // example ends at 80, 139 and 181, which is the room of 400.
        for (size_t i = shown.size(); i-- > 0 && left > 0;) {
            const int give = int(std::min<qint64>(left, widths[i] - neededWidth(shown[i].first)));
            widths[i] -= give;
            left -= give;
        }
    }
    for (size_t i = 0; i < shown.size(); ++i) header->resizeSection(shown[i].first, widths[i]);
}

bool DataGrid::saveLayout(const QString& name) const {
    // The file holds other layouts too; they are read and written back with this one.
    files::GbkIni ini = files::GbkIni::read(columnLayoutFile());
    ini.removeSection(name);
    for (int c = 0; c < model_->columnCount(); ++c) {
        const QString field = model_->columnField(c);
        // The remembered width comes before the one on screen, which may have been widened for the
        // texts, scaled to the grid, or be 0 for a hidden column.
        const int width = widths_.value(field.toLower(), columnWidth(c));
        ini.setValue(name, field,
                     QStringLiteral("%1,%2,%3")
                         .arg(horizontalHeader()->visualIndex(c))
                         .arg(width)
                         .arg(isColumnHidden(c) ? 0 : 1));
    }
    return ini.write(columnLayoutFile());
}

void DataGrid::restoreLayout(const QString& name) {
    const files::GbkIni ini = files::GbkIni::read(columnLayoutFile());
    struct Saved {
        int column;
        int position;
    };
    std::vector<Saved> saved;
    for (const QString& field : ini.keys(name)) {
        const int c = columnOf(field);
        const QStringList parts = ini.value(name, field).split(u',');
        bool okPosition = false;
        bool okWidth = false;
        const int position = parts.value(0).toInt(&okPosition);
        const int width = parts.value(1).toInt(&okWidth);
        if (c < 0 || parts.size() != 3 || !okPosition || !okWidth) continue;
        const bool visible = parts[2].trimmed() != u'0';
        // Goes through the grid's own setters, so the restored choices are remembered and also
        // hold for rows loaded later. An entry "3,120,0" means place 3, width 120, hidden; a width
        // of 0 is not applied.
        if (width > 0) setColumnWidth(field, width);
        setColumnVisible(field, visible);
        saved.push_back({c, position});
    }
    // The saved columns first, in their saved order; columns the section
    // does not name follow in the order they had.
    std::stable_sort(saved.begin(), saved.end(),
                     [](const Saved& a, const Saved& b) { return a.position < b.position; });
    QHeaderView* header = horizontalHeader();
    // Saved places serve only as an order: 1, 4 and 6 become 0, 1 and 2. Filling from the left
    // keeps the columns already placed where they are.
    for (int i = 0; i < int(saved.size()); ++i)
        header->moveSection(header->visualIndex(saved[i].column), i);
    fitColumns();
}

PrintTable DataGrid::toPrintTable() const {
    model_->fetchAll();
    PrintTable table;
    table.font = font();
    // The widths below are in screen pixels, so the resolution they were measured at goes with
    // them.
    table.screenDpi = logicalDpiX();
    const QHeaderView* header = horizontalHeader();
    std::vector<int> columns;
    for (int v = 0; v < header->count(); ++v) {
        const int c = header->logicalIndex(v);
        if (isColumnHidden(c)) continue;
        columns.push_back(c);
        table.titles << model_->headerData(c, Qt::Horizontal).toString();
        table.widths << columnWidth(c);
        // The first row's alignment stands for the whole column; with no rows the column is
        // aligned left.
        const QVariant align = model_->rowCount() > 0
                                   ? model_->index(0, c).data(Qt::TextAlignmentRole)
                                   : QVariant();
        table.alignments << (align.isValid() ? Qt::Alignment(align.toInt()) : Qt::AlignLeft);
        if (model_->hasFooter()) table.footer << model_->footerText(c);
    }
    table.rows.reserve(model_->rowCount());
    for (int r = 0; r < model_->rowCount(); ++r) {
        QStringList& cells = table.rows.emplace_back();
        // Read by model row, so the rows print in the order the grid shows them, sorted or not.
        for (int c : columns) cells << model_->index(r, c).data().toString();
    }
    return table;
}

int DataGrid::print(QPrinter& printer, const GridPrintOptions& options) const {
    return printTable(printer, toPrintTable(), options);
}

bool DataGrid::printOnDefaultPrinter(const GridPrintOptions& options) const {
    const std::optional<QPrinterInfo> found = findPrinter({});
    if (!found) return false;
    QPrinter printer(*found, QPrinter::HighResolution);
    if (print(printer, options) > 0) return true;
    sayPrinterFailed(found->printerName());
    return false;
}

void DataGrid::printPreview(const GridPrintOptions& options) {
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle(QStringLiteral("打印预览"));
    // The preview may ask for its pages more than once, and each request builds the table anew.
    // Capturing `options` by reference works because exec returns only when the dialog is closed.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [&](QPrinter* target) { print(*target, options); });
    preview.exec();
}

void DataGrid::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    // With auto fit the new width is shared out again; without it the columns do not follow the
    // grid's width.
    fitColumns();
}

}  // namespace ui
