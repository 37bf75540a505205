#pragma once
#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>
#include <QVariant>
#include <stdexcept>
#include <utility>
#include <vector>

namespace ui {

// What a field holds; every value set is converted to it.
enum class FieldType { Text, Number, Integer, Boolean };

struct MemField {
    QString name;
    FieldType type = FieldType::Text;
};

// A value that its field cannot hold: text that is no number where a
// number goes ("abc"), a number beyond text::kMaxTypedNumber (typed, or what
// a line's rules make of a typed one), or a field the table lacks. what()
// says it for the debug log; forPerson() for the person.
class MemTableError : public std::runtime_error {
public:
    enum class Kind { NotANumber, OutOfRange, NoField };
    MemTableError(Kind kind, const QString& detail) : std::runtime_error(detail.toStdString()), kind_(kind) {}
    Kind kind() const { return kind_; }
    // In Chinese, naming the column by `title` (a grid column's caption)
    // when there is one.
    QString forPerson(const QString& title = {}) const;

private:
    Kind kind_;
};

// The line table of a document window: rows held in memory only, until the
// window saves them. It walks like a data set (a current row, first/next,
// bof/eof), changes rows through an edit buffer (append or edit, set
// values, post or cancel) and is the item model of the window's grid, one
// column per field.
//
// Fields are found by name regardless of letter case. A null value reads
// as "" and 0.
class MemTable : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class State { Browse, Edit, Insert };
    using Row = std::vector<QVariant>;

    explicit MemTable(QObject* parent = nullptr);

    // Defines the fields in column order; the table is emptied.
    void setFields(const std::vector<MemField>& fields);
    const std::vector<MemField>& fields() const { return fields_; }
    int fieldIndex(const QString& name) const;  // -1 when there is none
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }

    // Posted rows and the walk over them. As a data set walks: next() on the
    // last row sets eof() and stays there, prior() on the first sets bof();
    // an empty table is both. Moving posts a pending change first.
    int recordCount() const { return int(rows_.size()); }
    bool isEmpty() const { return rows_.empty(); }
    // Whether it holds a line: a posted row, or a new one being typed.
    bool holdsLines() const { return !rows_.empty() || state_ == State::Insert; }
    int recNo() const { return current_; }  // 0-based; -1 when empty
    bool bof() const { return bof_; }
    bool eof() const { return eof_; }
    void first();
    void next();
    void prior();
    void last();
    void moveTo(int row);

    // Changes. append() starts a new row (posted after the last one),
    // edit() a change of the current row; setValue() on a row not being
    // changed starts edit() itself. post() emits beforePost() (whose
    // handlers may still set values) and then writes the row.
    // A value refused, by its field or by the rules its change runs (the
    // handlers of fieldChanged and beforePost), drops the whole change in
    // progress before the error goes on: the table is back to browsing, its
    // rows as they were, so nothing half-changed is ever posted later.
    State state() const { return state_; }
    void append();
    void edit();
    void post();
    void cancel();
    void deleteRecord();  // the current row; a pending new row is cancelled
    void emptyTable();

    // Values of the current row, or of the row being changed.
    QVariant value(const QString& field) const;
    QString text(const QString& field) const;
    double number(const QString& field) const;
    // Throws MemTableError when the value does not fit the field, or the
    // table has no such field.
    void setValue(const QString& field, const QVariant& value);
    // A posted row's value, whatever the current row.
    QVariant value(int row, const QString& field) const;

    // Makes the first row whose fields read (as text) the given values the
    // current row. False, with the current row unchanged, when none does.
    bool locate(const std::vector<std::pair<QString, QVariant>>& values);

    // Puts the posted rows in ascending order of `field` (numbers by value,
    // texts regardless of letter case, empty first), keeping the order of
    // equal rows and the current row. A pending change is posted first.
    void sortBy(const QString& field);

    // The sum of a numeric field over the posted rows, for a footer.
    double sum(const QString& field) const;

    // While disabled (calls nest), changes are not reported row by row; a
    // grid shows the table anew when the last enableControls() comes.
    void disableControls();
    void enableControls();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // An edit in the grid: edits that row, sets the value and posts it.
    // A value the line refuses is said to the person, naming the column by
    // its title, and the row stays exactly as it was (false).
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    // The same, for a grid that shows the column under `title`.
    bool editCell(const QModelIndex& index, const QVariant& value, const QString& title);

signals:
    void beforePost();
    void fieldChanged(const QString& field);

private:
    int requireField(const QString& name) const;
    void checkBrowse();
    void setCurrent(int row);
    const Row* shownRow() const;
    bool reporting() const { return controlsDisabled_ == 0; }

    std::vector<MemField> fields_;
    QHash<QString, int> index_;  // by lower-case name
    std::vector<Row> rows_;
    Row buffer_;
    State state_ = State::Browse;
    int current_ = -1;
    bool bof_ = true;
    bool eof_ = true;
    int controlsDisabled_ = 0;
};

}  // namespace ui
