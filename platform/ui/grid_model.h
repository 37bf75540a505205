#pragma once
#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <utility>
#include <vector>

namespace db {
class Query;
}

namespace ui {

// What a grid's footer cell shows under a column.
enum class Footer { None, Sum, Count, Average };

// The rows a grid shows, held in memory. A column stands for a field, found
// by name regardless of letter case; the settings of a column (title, number
// picture, footer) belong to its field and stay when new rows arrive.
//
// "Source rows" are the rows in the order they were handed over; sorting
// changes only the order in which they are shown.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using Row = std::vector<QVariant>;

    explicit GridModel(QObject* parent = nullptr);

    // The designed columns, in order. Empty: one column per field of the rows.
    void setColumns(const QStringList& fields);
    // The rest of a result that is still being read: gives up to `count`
    // further rows, fewer once it has given its last.
    using Feed = std::function<std::vector<Row>(int count)>;

    // Replaces the rows. When the shown columns stay the same only the rows
    // are swapped, so a view keeps its column order, widths and hidden columns.
    // With a feed, `rows` are the first and the feed gives the rest, as the
    // view scrolls to them (fetchMore) or when all are wanted (fetchAll).
    void setRows(QStringList fields, std::vector<Row> rows, Feed more = {});
    // What a row extension added to a row of a query or changed in it: the
    // values by field index.
    using Changes = std::vector<std::pair<int, QVariant>>;
    using ChangesFeed = std::function<std::vector<Changes>(int count)>;
    // Replaces the rows by those `query` has read, read in place: the model
    // keeps no copy of their values, only `changes`, one per row read, so a
    // list of a hundred thousand rows costs what the query holds. `more`
    // reads further rows into the query and gives their changes. The query
    // must stay open, unchanged, as long as the model shows it.
    void setQueryRows(QStringList fields, const db::Query& query, std::vector<Changes> changes,
                      ChangesFeed more = {});
    // Every row is in: there is no feed, or it has given its last row.
    bool complete() const { return !more_; }
    void fetchAll();
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;  // one batch

    const QStringList& fieldNames() const { return fields_; }
    int recordCount() const { return records_; }
    int columnOf(const QString& field) const;  // -1 when no column shows it
    QString columnField(int column) const;
    // The value of a field in a source row; invalid for an unknown field or row.
    QVariant value(int record, const QString& field) const;
    int sourceRow(int row) const { return order_.at(row); }

    void setTitle(const QString& field, const QString& title);
    // A picture for text::formatFloat; empty shows amounts at currency scale
    // without trailing zeros.
    void setFormat(const QString& field, const QString& picture);
    void setFooter(const QString& field, Footer footer);
    void setFooterText(const QString& field, const QString& text);  // a fixed text
    // A sum, count or average shows once every row is in.
    QString footerText(int column) const;
    Qt::Alignment footerAlignment(int column) const;  // figures right, fixed texts left
    bool hasFooter() const;

    // The shown text of a value in a column.
    QString displayText(int column, const QVariant& value) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    // Stable: rows equal in the column keep the order they were shown in.
    // A column of -1 goes back to the source order. Sorts every row: the
    // rest of a result still being read is read first.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    struct ColumnSetup {
        QString title;
        QString picture;
        Footer footer = Footer::None;
        QString footerText;
    };
    QStringList shownColumns() const;
    // Gives up to `count` further rows into the model's storage; returns how
    // many it gave.
    using Reader = std::function<int(int count)>;
    void replaceRows(QStringList fields, int count, Reader more, const std::function<void()>& store);
    void take(QStringList fields);
    void mapColumns();
    ColumnSetup& setup(const QString& field);
    const ColumnSetup* findSetup(const QString& field) const;
    int fieldIndex(const QString& field) const;
    QString computeFooter(int column) const;
    void append(std::vector<Row> rows);
    void appendChanges(std::vector<Changes> changes);
    void beginAppending(int count);
    // A field of a source row, wherever the rows are kept.
    QVariant cell(int record, int field) const;

    QStringList designed_;
    QStringList fields_;
    QHash<QString, int> fieldIndex_;    // by lower-case field name
    std::vector<Row> rows_;  // handed-over rows
    // Or the rows of a query, with what an extension changed: the changes of
    // record r are changedFields_/changedValues_ [changesStart_[r], changesStart_[r + 1]).
    const db::Query* query_ = nullptr;
    std::vector<quint32> changesStart_;
    std::vector<int> changedFields_;
    std::vector<QVariant> changedValues_;
    int records_ = 0;
    Reader more_;
    std::vector<int> order_;       // shown row -> source row
    std::vector<int> fieldOf_;     // column -> index in a row, -1 when absent
    QHash<QString, ColumnSetup> setups_;  // by lower-case field name
    mutable QHash<int, QString> footerCache_;
};

}  // namespace ui
