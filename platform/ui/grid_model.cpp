#include "platform/ui/grid_model.h"
#include "platform/ui/numeric_value.h"

#include "platform/db/query.h"
#include "platform/text/gbk.h"
#include "platform/text/money.h"
#include "platform/text/number_format.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace ui {
namespace {

bool isNumber(const QVariant& v) { return v.typeId() == QMetaType::Bool || isNumericValue(v); }

// How the cells of a column sort: nulls first, then numbers by value, then
// everything else by its text in GBK order (pinyin order for Chinese, byte
// order for dates written yyyy-MM-dd and for plain ASCII). The GBK bytes of
// texts compare as text::compareGbk compares the texts; taking them once per
// row, all in one buffer, leaves a long sort plain byte comparisons.
class SortKeys {
public:
    SortKeys(const std::vector<GridModel::Row>& rows, int field);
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

SortKeys::SortKeys(const std::vector<GridModel::Row>& rows, int field) : keys_(rows.size()) {
    for (size_t r = 0; r < rows.size(); ++r) {
        if (field >= int(rows[r].size())) continue;
        const QVariant& v = rows[r][field];
        Key& key = keys_[r];
        if (v.isNull()) continue;
        if (isNumber(v)) {
            key.rank = Number;
            key.number = v.toDouble();
            continue;
        }
        key.rank = Text;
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
    return c != 0 ? c < 0 : x.size < y.size;
}

const QVariant& nullValue() {
    static const QVariant null;
    return null;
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
    more_ = std::move(more);
    const QStringList after = designed_.isEmpty() ? fields : designed_;
    if (after != shownColumns()) {
        beginResetModel();
        take(std::move(fields), std::move(rows));
        endResetModel();
        return;
    }
    if (!rows_.empty()) {
        beginRemoveRows({}, 0, recordCount() - 1);
        rows_.clear();
        order_.clear();
        endRemoveRows();
    }
    const int count = int(rows.size());
    if (count == 0) {
        take(std::move(fields), std::move(rows));
        return;
    }
    beginInsertRows({}, 0, count - 1);
    take(std::move(fields), std::move(rows));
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
    std::vector<Row> rows = more_(kFetchBatch);
    if (int(rows.size()) < kFetchBatch) more_ = nullptr;
    append(std::move(rows));
}

void GridModel::fetchAll() {
    while (more_) fetchMore({});
}

void GridModel::append(std::vector<Row> rows) {
    if (rows.empty()) {
        footerCache_.clear();
        return;
    }
    const int first = recordCount();
    beginInsertRows({}, first, first + int(rows.size()) - 1);
    for (Row& row : rows) {
        order_.push_back(int(rows_.size()));
        rows_.push_back(std::move(row));
    }
    footerCache_.clear();
    endInsertRows();
}

void GridModel::take(QStringList fields, std::vector<Row> rows) {
    fields_ = std::move(fields);
    fieldIndex_.clear();
    for (int f = 0; f < fields_.size(); ++f) {
        const QString key = fields_[f].toLower();
        if (!fieldIndex_.contains(key)) fieldIndex_.insert(key, f);
    }
    rows_ = std::move(rows);
    order_.resize(rows_.size());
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
    const Row& row = rows_[record];
    return f < int(row.size()) ? row[f] : QVariant();
}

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
        for (const Row& row : rows_) {
            if (f >= int(row.size())) continue;
            bool ok = false;
            const double v = row[f].toDouble(&ok);
            if (ok) sum += v;
        }
    }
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
    const Row& row = rows_[order_[index.row()]];
    const QVariant& v = f >= 0 && f < int(row.size()) ? row[f] : nullValue();
    switch (role) {
    case Qt::DisplayRole:
        return displayText(index.column(), v);
    case Qt::EditRole:
        return v;
    case Qt::TextAlignmentRole:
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
    fetchAll();
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList persistent = persistentIndexList();
    const std::vector<int> before = persistent.isEmpty() ? std::vector<int>() : order_;
    const int f = column >= 0 && column < columnCount() ? fieldOf_[column] : -1;
    if (column < 0) {
        std::iota(order_.begin(), order_.end(), 0);
    } else if (f >= 0) {
        const SortKeys keys(rows_, f);
        const bool ascending = order == Qt::AscendingOrder;
        std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
            return ascending ? keys.less(a, b) : keys.less(b, a);
        });
    }
    if (!persistent.isEmpty()) {
        std::vector<int> rowOf(order_.size());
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
