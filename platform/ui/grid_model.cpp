/*
 * Serves rows to table views from one of two stores: its own vectors of values, or a query read in
 * place with a sparse list of changes over it. A view's row passes through order_ to a source
 * record and its column through fieldOf_ to a field index; cell() then reads whichever store is
 * active. New rows arrive through replaceRows() or, in batches, through the feed behind
 * fetchMore(), and views are told in step with records_. Sorting rearranges order_, not the stored
 * rows, and computed footer texts are cached.
 */
#include "platform/ui/grid_model.h"
#include "platform/ui/numeric_value.h"

#include "platform/db/query.h"
#include "platform/text/gbk.h"
#include "platform/text/money.h"
#include "platform/text/number_format.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <numeric>

namespace ui {
namespace {

// Booleans are counted in so that they sort by value, false before true, and align right like
// numbers.
bool isNumber(const QVariant& v) { return v.typeId() == QMetaType::Bool || isNumericValue(v); }

// How the cells of a column sort: nulls first, then numbers by value, then
// everything else by its text in GBK order (pinyin order for Chinese, byte
// order for dates written yyyy-MM-dd and for plain ASCII). The GBK bytes of
// texts compare as text::compareGbk compares the texts; taking them once per
// row, all in one buffer, leaves a long sort plain byte comparisons.
class SortKeys {
public:
    SortKeys(int count, const std::function<QVariant(int record)>& value);
    bool less(int a, int b) const;

private:
    enum Rank { Null, Number, Text };
    struct Key {
        Rank rank = Null;
        double number = 0;
        qsizetype offset = 0;  // of the text's bytes in gbk_
        qsizetype size = 0;
    };
    std::vector<Key> keys_;
    QByteArray gbk_;
};

SortKeys::SortKeys(int count, const std::function<QVariant(int record)>& value) : keys_(size_t(count)) {
    for (int r = 0; r < count; ++r) {
        const QVariant v = value(r);
        Key& key = keys_[size_t(r)];
        if (v.isNull()) continue;
        if (isNumber(v)) {
            key.rank = Number;
            key.number = v.toDouble();
            continue;
        }
        key.rank = Text;
        // An offset rather than a pointer, as gbk_ may move its bytes when it grows.
        key.offset = gbk_.size();
        gbk_ += v.typeId() == QMetaType::QString
                    ? text::toGbk(*static_cast<const QString*>(v.constData()))
                    : text::toGbk(v.toString());
        key.size = gbk_.size() - key.offset;
    }
}

bool SortKeys::less(int a, int b) const {
    const Key& x = keys_[a];
    const Key& y = keys_[b];
    if (x.rank != y.rank) return x.rank < y.rank;
    if (x.rank == Number) return x.number < y.number;
    if (x.rank == Null) return false;
    const int c = std::memcmp(gbk_.constData() + x.offset, gbk_.constData() + y.offset,
                              size_t(std::min(x.size, y.size)));
    // When the shared length is equal the shorter text comes first: "ab" before "abc" after
    // comparing two bytes.
    return c != 0 ? c < 0 : x.size < y.size;
}

}  // namespace

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {}

QStringList GridModel::shownColumns() const {
    return designed_.isEmpty() ? fields_ : designed_;
}

void GridModel::setColumns(const QStringList& fields) {
    beginResetModel();
    designed_ = fields;
    mapColumns();
    footerCache_.clear();
    endResetModel();
}

void GridModel::setRows(QStringList fields, std::vector<Row> rows, Feed more) {
    Reader reader;
    if (more) {
        reader = [this, more = std::move(more)](int count) {
            std::vector<Row> given = more(count);
            // Taken before the move empties the vector; fetchMore() reads a count below its
            // request as the end of the feed.
            const int n = int(given.size());
            append(std::move(given));
            return n;
        };
    }
    const int count = int(rows.size());
    replaceRows(std::move(fields), count, std::move(reader), [&] {
        query_ = nullptr;
        rows_ = std::move(rows);
        changesStart_.clear();
        changedFields_.clear();
        changedValues_.clear();
        records_ = count;
    });
}

void GridModel::setQueryRows(QStringList fields, const db::Query& query, std::vector<Changes> changes,
                             ChangesFeed more) {
    Reader reader;
    if (more) {
        reader = [this, more = std::move(more)](int count) {
            std::vector<Changes> given = more(count);
            const int n = int(given.size());
            appendChanges(std::move(given));
            return n;
        };
    }
    const int count = int(changes.size());
    replaceRows(std::move(fields), count, std::move(reader), [&] {
        query_ = &query;
        // Swapping with an empty vector releases the memory of the old rows, which clear() would
        // keep reserved.
        std::vector<Row>().swap(rows_);
        // Starts with 0 and gains one end per row, so n rows give n + 1 entries: rows with 2, 0
        // and 1 changes give 0, 2, 2, 3, and the second row's range is empty.
        changesStart_.assign(1, 0);
        changedFields_.clear();
        changedValues_.clear();
        records_ = 0;
        for (Changes& row : changes) {
            for (auto& [field, value] : row) {
                changedFields_.push_back(field);
                changedValues_.push_back(std::move(value));
            }
            changesStart_.push_back(quint32(changedFields_.size()));
            ++records_;
        }
    });
}

// `store` puts the new rows in place of the old, `count` of them.
void GridModel::replaceRows(QStringList fields, int count, Reader more, const std::function<void()>& store) {
    more_ = std::move(more);
    const QStringList after = designed_.isEmpty() ? fields : designed_;
    // Compared before take() replaces fields_. With designed columns the two lists are the same,
    // so new fields cause no reset, merely a new mapping.
    if (after != shownColumns()) {
        beginResetModel();
        store();
        take(std::move(fields));
        endResetModel();
        return;
    }
    if (records_ > 0) {
        beginRemoveRows({}, 0, records_ - 1);
        // Nothing is read from the old rows meanwhile: none is left.
        records_ = 0;
        order_.clear();
        endRemoveRows();
    }
    // Zero rows make no valid range for beginInsertRows(), so the new state is stored without a
    // signal.
    if (count == 0) {
        store();
        take(std::move(fields));
        return;
    }
    beginInsertRows({}, 0, count - 1);
    store();
    // take() sizes order_ from records_, so store() has to run first.
    take(std::move(fields));
    endInsertRows();
}

namespace {
// Rows a view asks for at a time as it scrolls to the end of those read.
constexpr int kFetchBatch = 2000;
}  // namespace

bool GridModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && more_;
}

void GridModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid() || !more_) return;
    // A short batch ends the feed. With 4000 rows left, two full batches leave it open and a third
    // that gives 0 rows closes it.
    if (more_(kFetchBatch) < kFetchBatch) more_ = nullptr;
}

void GridModel::fetchAll() {
    while (more_) fetchMore({});
}

// Leaves the insertion open: the caller has stored its rows already and must call endInsertRows()
// after this. New records go to the end of order_, which is still in source order here, because
// sort() drains the feed first.
void GridModel::beginAppending(int count) {
    beginInsertRows({}, records_, records_ + count - 1);
    for (int i = 0; i < count; ++i) order_.push_back(records_ + i);
    records_ += count;
    footerCache_.clear();
}

void GridModel::append(std::vector<Row> rows) {
    // Cleared even for an empty batch: that ends the feed, and totals cached as blank while rows
    // were missing must be computed again.
    footerCache_.clear();
    if (rows.empty()) return;
    std::move(rows.begin(), rows.end(), std::back_inserter(rows_));
    // The range move above empties the elements, not the vector, so its size still holds.
    beginAppending(int(rows.size()));
    endInsertRows();
}

void GridModel::appendChanges(std::vector<Changes> changes) {
    footerCache_.clear();
    if (changes.empty()) return;
    for (Changes& row : changes) {
        for (auto& [field, value] : row) {
            changedFields_.push_back(field);
            changedValues_.push_back(std::move(value));
        }
        changesStart_.push_back(quint32(changedFields_.size()));
    }
    beginAppending(int(changes.size()));
    endInsertRows();
}

void GridModel::take(QStringList fields) {
    fields_ = std::move(fields);
    fieldIndex_.clear();
    for (int f = 0; f < fields_.size(); ++f) {
        const QString key = fields_[f].toLower();
        // Of names that differ just in letter case the first wins: Name at 0 and NAME at 3 both
        // resolve to 0.
        if (!fieldIndex_.contains(key)) fieldIndex_.insert(key, f);
    }
    order_.resize(size_t(records_));
    // Back to source order, so a sort does not outlast the rows it was made for.
    std::iota(order_.begin(), order_.end(), 0);
    mapColumns();
    footerCache_.clear();
}

void GridModel::mapColumns() {
    const QStringList columns = shownColumns();
    fieldOf_.clear();
    for (const QString& name : columns) fieldOf_.push_back(fieldIndex(name));
}

int GridModel::fieldIndex(const QString& field) const {
    return fieldIndex_.value(field.toLower(), -1);
}

int GridModel::columnOf(const QString& field) const {
    const QStringList columns = shownColumns();
    for (int c = 0; c < columns.size(); ++c)
        if (columns[c].compare(field, Qt::CaseInsensitive) == 0) return c;
    return -1;
}

QString GridModel::columnField(int column) const {
    return shownColumns().value(column);
}

QVariant GridModel::value(int record, const QString& field) const {
    const int f = fieldIndex(field);
    if (f < 0 || record < 0 || record >= recordCount()) return {};
    return cell(record, f);
}

QVariant GridModel::cell(int record, int field) const {
    if (!query_) {
        const Row& row = rows_[size_t(record)];
        return field < int(row.size()) ? row[size_t(field)] : QVariant();
    }
    // Changes come before the query's own values, and the first entry for a field wins. A field an
    // extension added has an index past the query's own and is found nowhere else.
    for (quint32 i = changesStart_[size_t(record)]; i < changesStart_[size_t(record) + 1]; ++i)
        if (changedFields_[i] == field) return changedValues_[i];
    // A query closed or opened anew before the model is handed its new rows
    // shows nothing where it has no such row or field.
    if (record >= query_->recordCount() || field >= query_->fieldCount()) return {};
    return query_->value(record, field);
}

// Creates the entry when the field has none, where findSetup() returns null. The reference points
// into the hash, so use it before another entry is added.
GridModel::ColumnSetup& GridModel::setup(const QString& field) {
    return setups_[field.toLower()];
}

const GridModel::ColumnSetup* GridModel::findSetup(const QString& field) const {
    const auto it = setups_.constFind(field.toLower());
    return it == setups_.cend() ? nullptr : &*it;
}

void GridModel::setTitle(const QString& field, const QString& title) {
    setup(field).title = title;
    if (const int c = columnOf(field); c >= 0) emit headerDataChanged(Qt::Horizontal, c, c);
}

void GridModel::setFormat(const QString& field, const QString& picture) {
    setup(field).picture = picture;
    footerCache_.clear();
    if (const int c = columnOf(field); c >= 0 && rowCount() > 0)
        emit dataChanged(index(0, c), index(rowCount() - 1, c), {Qt::DisplayRole});
}

void GridModel::setFooter(const QString& field, Footer footer) {
    ColumnSetup& s = setup(field);
    s.footer = footer;
    // A computed footer and a fixed text exclude each other; each setter clears the other's
    // setting.
    s.footerText.clear();
    footerCache_.clear();
}

void GridModel::setFooterText(const QString& field, const QString& text) {
    ColumnSetup& s = setup(field);
    s.footer = Footer::None;
    s.footerText = text;
    footerCache_.clear();
}

bool GridModel::hasFooter() const {
    return std::any_of(setups_.cbegin(), setups_.cend(), [](const ColumnSetup& s) {
        return s.footer != Footer::None || !s.footerText.isEmpty();
    });
}

QString GridModel::footerText(int column) const {
    // A sum reads all records, so its text is kept for repeated calls; blank results are cached
    // too.
    if (const auto it = footerCache_.constFind(column); it != footerCache_.cend()) return *it;
    return footerCache_[column] = computeFooter(column);
}

Qt::Alignment GridModel::footerAlignment(int column) const {
    const ColumnSetup* s = findSetup(columnField(column));
    const bool figure = s && s->footer != Footer::None;
    return (figure ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

QString GridModel::computeFooter(int column) const {
    const ColumnSetup* s = findSetup(columnField(column));
    if (!s) return {};
    if (s->footer == Footer::None) return s->footerText;
    if (!complete()) return {};
    if (s->footer == Footer::Count) return QString::number(recordCount());
    const int f = fieldOf_.at(column);
    double sum = 0;
    if (f >= 0) {
        for (int r = 0; r < recordCount(); ++r) {
            bool ok = false;
            const double v = cell(r, f).toDouble(&ok);
            if (ok) sum += v;
        }
    }
    // Values that don't convert to a number, such as nulls, add nothing to the sum, but the
    // average still divides by all records: 10, null and 20 give 30 / 3 = 10.
    if (s->footer == Footer::Average) sum = recordCount() > 0 ? sum / recordCount() : 0;
    return displayText(column, QVariant(money::currency(sum)));
}

QString GridModel::displayText(int column, const QVariant& value) const {
    if (value.isNull()) return {};
    if (isNumericValue(value)) {
        const ColumnSetup* s = findSetup(columnField(column));
        if (s && !s->picture.isEmpty()) return text::formatFloat(s->picture, value.toDouble());
    }
    return db::Field(value).asString();
}

int GridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : recordCount();
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(fieldOf_.size());
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int f = fieldOf_.at(index.column());
    const QVariant v = f >= 0 ? cell(order_[size_t(index.row())], f) : QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return displayText(index.column(), v);
    case Qt::EditRole:
        return v;
    case Qt::TextAlignmentRole:
        // Decided by each value, not by the column, so a null in a number column aligns left.
        return isNumber(v) ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                           : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    const QString field = columnField(section);
    const ColumnSetup* s = findSetup(field);
    return s && !s->title.isEmpty() ? s->title : field;
}

void GridModel::sort(int column, Qt::SortOrder order) {
    // Comes before the layout signals, since fetching sends row insertions of its own, which must
    // not be nested in a layout change.
    fetchAll();
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList persistent = persistentIndexList();
    const std::vector<int> before = persistent.isEmpty() ? std::vector<int>() : order_;
    // A column past the end or without a field gives -1, and the order is left as it stands.
    const int f = column >= 0 && column < columnCount() ? fieldOf_[column] : -1;
    if (column < 0) {
        std::iota(order_.begin(), order_.end(), 0);
    } else if (f >= 0) {
        const SortKeys keys(recordCount(), [this, f](int record) { return cell(record, f); });
        const bool ascending = order == Qt::AscendingOrder;
        std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
            // Descending swaps the arguments rather than reversing the result, which would turn
            // round the rows that compare equal. Nulls then come last.
            return ascending ? keys.less(a, b) : keys.less(b, a);
        });
    }
    if (!persistent.isEmpty()) {
        std::vector<int> rowOf(order_.size());
        // Inverts order_. If it went from 0, 1, 2 to 2, 0, 1, rowOf is 1, 2, 0: an index on row 2
        // held record 2 and moves to row 0.
        for (size_t r = 0; r < order_.size(); ++r) rowOf[order_[r]] = int(r);
        QModelIndexList moved;
        moved.reserve(persistent.size());
        for (const QModelIndex& i : persistent)
            moved << index(rowOf[before[i.row()]], i.column());
        changePersistentIndexList(persistent, moved);
    }
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

}  // namespace ui
