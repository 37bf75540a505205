/*
 * Keeps typed rows in memory and reports their changes to the views of a Qt item model. A value
 * set by field name or from a grid cell passes convert(), waits in buffer_ and reaches rows_ only
 * through post(), after the handlers of beforePost() have run. Moving or sorting posts a pending
 * change first, so either may throw what such a handler throws. state_ decides whether the current
 * values come from buffer_ or rows_, and controlsDisabled_ holds back the single reports while a
 * reset is open.
 */
#include "platform/ui/mem_table.h"
#include "platform/db/query.h"
#include "platform/text/number_format.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/numeric_value.h"
#include <QLocale>
#include <algorithm>

namespace ui {

QString MemTableError::forPerson(const QString& title) const {
    switch (kind_) {
    case Kind::OutOfRange:
        return title.isEmpty() ? QStringLiteral("数值超出范围。") : QStringLiteral("数值超出范围：") + title;
    case Kind::NotANumber:
        return title.isEmpty() ? QStringLiteral("请输入数字。") : title + QStringLiteral("必须为数字。");
    // No typed value causes this one, so it gets the general text and the title is not used.
    case Kind::NoField:
        break;
    }
    return QStringLiteral("程序出错，本次修改没有保存。");
}

namespace {

[[noreturn]] void refuse(MemTableError::Kind kind, const QVariant& value, const MemField& field) {
    throw MemTableError(kind,
                        QStringLiteral("'%1' is not a valid value for the field %2.").arg(value.toString(), field.name));
}

// Blank text counts as no value in a numeric or yes/no field, as a cleared
// grid cell does.
bool isBlank(const QVariant& value) {
    return value.isNull() ||
           (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty());
}

// A number given as a number and one given as text have the same range.
double toNumber(const QVariant& value, const MemField& field) {
    using Kind = MemTableError::Kind;
    // True counts as -1, so number() on a yes/no field gives -1 for yes.
    if (value.typeId() == QMetaType::Bool) return value.toBool() ? -1 : 0;
    if (isNumericValue(value)) {
        const auto number = text::numberInRange(value.toDouble());
        if (!number) refuse(Kind::OutOfRange, value, field);
        return *number;
    }
    const auto number = text::parseNumber(value.toString());
    if (number) return *number;
    // Only to say which: the number read is refused either way.
    bool readsAsNumber = false;
    // "abc" fails here too and is called not a number; a refused text that does read as one is
    // called out of range.
    QLocale::c().toDouble(value.toString().trimmed(), &readsAsNumber);
    refuse(readsAsNumber ? Kind::OutOfRange : Kind::NotANumber, value, field);
}

QVariant convert(const QVariant& value, const MemField& field) {
    // Comes before the blank test, so in a text field a text of spaces does not turn into null.
    if (field.type == FieldType::Text)
        return value.isNull() ? QVariant() : QVariant(db::Field(value).asString());
    if (isBlank(value)) return {};
    switch (field.type) {
    case FieldType::Number:
        return toNumber(value, field);
    case FieldType::Integer:
        // toNumber() refuses a number out of range before it is rounded and cast.
        return qlonglong(text::roundHalfAway(toNumber(value, field), 0));
    // "TRUE" and "false" are read as words, and a bool value takes the same path through its text.
    // Anything else must be a number: "0" gives false, "-1" gives true, and "abc" is refused.
    case FieldType::Boolean: {
        const QString t = value.toString().trimmed().toLower();
        if (t == u"true") return true;
        if (t == u"false") return false;
        return toNumber(value, field) != 0;
    }
    case FieldType::Text:
        break;
    }
    return {};
}

}  // namespace

MemTable::MemTable(QObject* parent) : QAbstractTableModel(parent) {}

// A pending change is dropped without beforePost(). Of two names that differ only in letter case,
// the later one is found by name.
void MemTable::setFields(const std::vector<MemField>& fields) {
    if (reporting()) beginResetModel();
    fields_ = fields;
    index_.clear();
    for (int i = 0; i < int(fields_.size()); ++i) index_.insert(fields_[i].name.toLower(), i);
    rows_.clear();
    buffer_.clear();
    state_ = State::Browse;
    setCurrent(-1);
    if (reporting()) endResetModel();
}

int MemTable::fieldIndex(const QString& name) const {
    return index_.value(name.toLower(), -1);
}

int MemTable::requireField(const QString& name) const {
    const int i = fieldIndex(name);
    if (i < 0) throw MemTableError(MemTableError::Kind::NoField, QStringLiteral("No field %1.").arg(name));
    return i;
}

// Any row number may be passed: it is brought into range, and an empty table gives -1. The empty
// test must come first, since std::clamp is undefined when the upper bound is -1. Both end flags
// are cleared when there are rows, so callers set theirs afterwards.
void MemTable::setCurrent(int row) {
    current_ = rows_.empty() ? -1 : std::clamp(row, 0, int(rows_.size()) - 1);
    bof_ = eof_ = rows_.empty();
}

void MemTable::checkBrowse() {
    if (state_ != State::Browse) post();
}

void MemTable::first() {
    checkBrowse();
    setCurrent(0);
    bof_ = true;
}

void MemTable::last() {
    checkBrowse();
    setCurrent(int(rows_.size()) - 1);
}

void MemTable::moveTo(int row) {
    checkBrowse();
    setCurrent(row);
}

// With 3 rows and current_ at 2, 2 + 1 >= 3 sets eof_ and the row stays, so a loop that runs until
// eof() still handles the last row.
void MemTable::next() {
    checkBrowse();
    if (current_ + 1 >= int(rows_.size())) {
        eof_ = true;
        return;
    }
    setCurrent(current_ + 1);
}

void MemTable::prior() {
    checkBrowse();
    if (current_ <= 0) {
        bof_ = true;
        return;
    }
    setCurrent(current_ - 1);
}

// current_ is left alone, so after cancel() the row that was current before is current again.
void MemTable::append() {
    checkBrowse();
    buffer_.assign(fields_.size(), QVariant());
    state_ = State::Insert;
}

// Does nothing while a change is in progress, so values already in the buffer survive. On an empty
// table it starts a new row.
void MemTable::edit() {
    if (state_ != State::Browse) return;
    if (current_ < 0) {
        append();
        return;
    }
    buffer_ = rows_[current_];
    state_ = State::Edit;
}

// state_ stays Edit or Insert while beforePost() runs, so a handler's setValue() writes into this
// same buffer.
void MemTable::post() {
    if (state_ == State::Browse) return;
    try {
        emit beforePost();
    } catch (...) {
        cancel();
        throw;
    }
    if (state_ == State::Insert) {
        const int row = int(rows_.size());
        if (reporting()) beginInsertRows({}, row, row);
        rows_.push_back(std::move(buffer_));
        // Set before the views are told: a slot that reads value() would otherwise be given the
        // emptied buffer.
        state_ = State::Browse;
        if (reporting()) endInsertRows();
        setCurrent(row);
    } else {
        rows_[current_] = std::move(buffer_);
        state_ = State::Browse;
        if (reporting()) emit dataChanged(index(current_, 0), index(current_, columnCount() - 1));
    }
    buffer_.clear();
}

void MemTable::cancel() {
    buffer_.clear();
    state_ = State::Browse;
}

void MemTable::deleteRecord() {
    const bool inserting = state_ == State::Insert;
    cancel();
    // Dropping an unposted new row is the whole deletion; the posted row that is current must
    // stay.
    if (inserting || current_ < 0) return;
    const int row = current_;
    if (reporting()) beginRemoveRows({}, row, row);
    rows_.erase(rows_.begin() + row);
    if (reporting()) endRemoveRows();
    // The following row moves up and becomes current. After deleting row 4 of 0 to 4, the clamp
    // gives 3.
    setCurrent(row);
}

void MemTable::emptyTable() {
    if (reporting()) beginResetModel();
    rows_.clear();
    cancel();
    setCurrent(-1);
    if (reporting()) endResetModel();
}

// An unknown field throws before the pending change is posted. That posting must come before the
// order is built, as it may add a row, and before the reset, as it sends its own report.
void MemTable::sortBy(const QString& field) {
    const int i = requireField(field);
    checkBrowse();
    const bool numeric = fields_[i].type != FieldType::Text;
    const auto less = [&](const Row& a, const Row& b) {
        if (a[i].isNull() || b[i].isNull()) return a[i].isNull() && !b[i].isNull();
        if (numeric) return a[i].toDouble() < b[i].toDouble();
        return a[i].toString().compare(b[i].toString(), Qt::CaseInsensitive) < 0;
    };
    // The current row is found again by where it went.
    std::vector<int> order(rows_.size());
    // order[r] is the old number of the row that goes to place r. With order {2, 0, 1} and
    // current_ 0, the current row is found at r = 1.
    for (int r = 0; r < int(order.size()); ++r) order[r] = r;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return less(rows_[a], rows_[b]); });
    if (reporting()) beginResetModel();
    std::vector<Row> sorted;
    sorted.reserve(rows_.size());
    int current = current_;
    for (int r = 0; r < int(order.size()); ++r) {
        if (order[r] == current_) current = r;
        sorted.push_back(std::move(rows_[order[r]]));
    }
    rows_ = std::move(sorted);
    setCurrent(current);
    if (reporting()) endResetModel();
}

const MemTable::Row* MemTable::shownRow() const {
    if (state_ != State::Browse) return &buffer_;
    return current_ < 0 ? nullptr : &rows_[current_];
}

QVariant MemTable::value(const QString& field) const {
    const int i = requireField(field);
    const Row* row = shownRow();
    return row ? (*row)[i] : QVariant();
}

QString MemTable::text(const QString& field) const {
    return db::Field(value(field)).asString();
}

double MemTable::number(const QString& field) const {
    const QVariant v = value(field);
    return isBlank(v) ? 0 : toNumber(v, fields_[fieldIndex(field)]);
}

// The value is converted before edit(), yet a refusal still drops a change already in progress.
// The buffer is filled before fieldChanged(), so handlers read the new value, and they get the
// name as setFields() spelled it.
void MemTable::setValue(const QString& field, const QVariant& value) {
    try {
        const int i = requireField(field);
        const QVariant converted = convert(value, fields_[i]);
        edit();
        buffer_[i] = converted;
        emit fieldChanged(fields_[i].name);
    } catch (...) {
        cancel();
        throw;
    }
}

// Reads rows_ even while that row is being changed. A row number out of range throws
// std::out_of_range, not MemTableError.
QVariant MemTable::value(int row, const QString& field) const {
    return rows_.at(row)[requireField(field)];
}

// Searches posted rows only and resolves the fields first, so an unknown one throws even on an
// empty table. An empty list matches the first row. A pending change is posted only when a row is
// found.
bool MemTable::locate(const std::vector<std::pair<QString, QVariant>>& values) {
    std::vector<std::pair<int, QString>> wanted;
    for (const auto& [field, v] : values) wanted.emplace_back(requireField(field), db::Field(v).asString());
    for (int r = 0; r < int(rows_.size()); ++r) {
        const bool match = std::all_of(wanted.begin(), wanted.end(), [&](const auto& w) {
            return db::Field(rows_[r][w.first]).asString() == w.second;
        });
        if (match) {
            moveTo(r);
            return true;
        }
    }
    return false;
}

double MemTable::sum(const QString& field) const {
    const int i = requireField(field);
    double total = 0;
    for (const Row& row : rows_)
        if (isNumericValue(row[i])) total += row[i].toDouble();
    return total;
}

// The reset stays open until the matching enableControls(), and reporting() keeps other methods
// from starting a second one inside it.
void MemTable::disableControls() {
    if (controlsDisabled_++ == 0) beginResetModel();
}

void MemTable::enableControls() {
    // An extra call is ignored; a count of -1 would leave reporting() false.
    if (controlsDisabled_ == 0) return;
    if (--controlsDisabled_ == 0) endResetModel();
}

int MemTable::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int MemTable::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(fields_.size());
}

// Shows posted rows only, so a grid keeps the old values until post() reports the row.
QVariant MemTable::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(rows_.size())) return {};
    const QVariant& v = rows_[index.row()][index.column()];
    switch (role) {
    case Qt::DisplayRole:
        return db::Field(v).asString();
    case Qt::EditRole:
        return v;
    case Qt::TextAlignmentRole:
        return fields_[index.column()].type == FieldType::Text
                   ? QVariant()
                   : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant MemTable::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < int(fields_.size()))
        return fields_[section].name;
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags MemTable::flags(const QModelIndex& index) const {
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

bool MemTable::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole) return false;
    return editCell(index, value, headerData(index.column(), Qt::Horizontal).toString());
}

// An index of another model, such as a proxy over this table, is refused and must be mapped first.
// moveTo() is inside the try because it posts a change pending on another row, which may be
// refused too. Exceptions other than MemTableError go on to the caller.
bool MemTable::editCell(const QModelIndex& index, const QVariant& value, const QString& title) {
    if (!index.isValid() || index.model() != this) return false;
    try {
        moveTo(index.row());
        setValue(fields_[index.column()].name, value);
        post();
        return true;
    } catch (const MemTableError& e) {
        showFailure(e.forPerson(title), QString::fromStdString(e.what()));
        return false;
    }
}

}  // namespace ui
