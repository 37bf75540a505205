#pragma once
#include "platform/ui/grid_footer.h"
#include "platform/ui/grid_model.h"
#include "platform/ui/grid_print.h"
#include <QHash>
#include <QList>
#include <QSet>
#include <functional>

class QPrinter;
class QTimer;

namespace db {
class Query;
}

namespace ui {

// The read-only list grid of the programs: rows held in memory, columns
// named by their fields, sorting by a click on a column title, an optional
// footer row of sums or counts, column layouts saved per grid and printing.
//
// Rows are selected whole, one at a time, unless a form says otherwise.
// "Records" are the rows in the order they were loaded; sorting changes only
// the order in which they are shown.
class DataGrid : public FooterTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);

    // The designed columns, in order: the grid shows these fields (empty
    // where the rows lack one) before any rows arrive. Without it the grid
    // shows every field of the rows.
    void setColumns(const QStringList& fields);
    // Copies the rows of an open query; the query stays as it was.
    void setQuery(const db::Query& query);
    // With a feed, `rows` are the first screen and the feed gives the rest:
    // the grid reads them a batch at a time while the program is idle, so
    // the first rows show at once and the footer once every row is in.
    void setRows(QStringList fields, std::vector<std::vector<QVariant>> rows,
                 GridModel::Feed more = {});
    // Reads the rest of the rows at once.
    void fetchAll();

    // How many rows a shown list reads before it appears (Query::openFirst).
    static constexpr int kFirstScreenRows = 200;
    // Appends a list's calculated fields to one row of its query.
    using RowExtension = std::function<void(std::vector<QVariant>& row)>;
    // Shows the rows `query` has read and, while it has more, reads the rest
    // a batch at a time while the program is idle, so a long result opened
    // with openFirst shows its first screen at once. The grid reads the
    // values where the query keeps them, without a copy. `extend` appends
    // the fields `extraFields` to every row (or changes a field of it); the
    // grid keeps only what it added or changed. The query must stay open as
    // long as the grid shows it (it belongs to the same window); a failure
    // reading the rest goes to the debug log and ends the list where it
    // stands.
    void showQuery(db::Query& query, const QStringList& extraFields = {}, RowExtension extend = {});

    const QStringList& fieldNames() const { return model_->fieldNames(); }
    int recordCount() const { return model_->recordCount(); }
    int columnOf(const QString& field) const { return model_->columnOf(field); }
    // The record of the current row; -1 when there is none.
    int currentRecord() const;
    // A field of a record, whether or not a column shows it.
    QVariant value(int record, const QString& field) const { return model_->value(record, field); }

    // Column settings, by field. They hold for whatever rows come later.
    using QTableView::setColumnWidth;
    void setColumnTitle(const QString& field, const QString& title);
    void setColumnWidth(const QString& field, int width);
    void setColumnVisible(const QString& field, bool visible);
    void setColumnFormat(const QString& field, const QString& picture);
    void setFooter(const QString& field, Footer footer);
    void setFooterText(const QString& field, const QString& text);
    // The text the footer shows under the field's column, over every row.
    QString footerValue(const QString& field) const;
    // Scales the shown columns to fill the grid's width whenever it changes.
    void setAutoFitColumns(bool on);
    // Whatever width a column is given, it is shown no narrower than its
    // title, its footer and its first rows' texts need (ui::neededWidth: a
    // date, a time, a barcode or a sum is not cut). A column the person
    // sizes by hand keeps that size while the columns do not fit
    // themselves to the grid.
    int neededWidth(int column) const { return needed_.value(column); }

    // Column order, widths and visibility, in the section `name` of
    // data/dbgirdset.ini in the program folder. Saving rewrites the section;
    // restoring a missing section changes nothing.
    bool saveLayout(const QString& name) const;
    void restoreLayout(const QString& name);

    // The shown columns and every row, as they print.
    PrintTable toPrintTable() const;
    // Returns the number of pages printed.
    int print(QPrinter& printer, const GridPrintOptions& options) const;
    // 打印: the grid on the default printer, or said why not (no printer,
    // one that cannot start). False when nothing printed.
    bool printOnDefaultPrinter(const GridPrintOptions& options) const;
    void printPreview(const GridPrintOptions& options);

protected:
    bool footerShown() const override { return model_->hasFooter(); }
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void columnResized(int column, int size);
    void applyColumnSettings();
    void fitColumns();
    void measureColumns();
    void footerChanged();  // the footer's texts may have changed
    void fetchBatch();
    void clearSortIndicator();
    void afterNewRows();  // the current row, the footer and the reading of the rest

    GridModel* model_;
    QTimer* feedTimer_;  // reads the rest of a result while the program is idle
    bool feedAfterPaint_ = false;  // a shown grid's feed waits for its first screen to be drawn
    // By lower-case field name: the width and visibility set for a field,
    // applied again when the columns change. While the columns fit the
    // grid's width, the widths are their shares of it.
    QHash<QString, int> widths_;
    QHash<QString, bool> visible_;
    QSet<QString> sizedByHand_;  // by lower-case field name
    QList<int> needed_;          // by column: what its title and first rows need
    bool autoFit_ = false;
    bool adjusting_ = false;  // the grid itself is sizing columns
};

}  // namespace ui
