/*
 * Runs SQL through SQLite, or on a server when the connection is one, and keeps the rows read in
 * memory. openFirst() prepares a Pending statement, and fetchMore() steps it while readRow() packs
 * each value into a four-byte cell; what does not fit there goes to a pool that the cell indexes.
 * value(), row() and field() decode cells through valueOf(), and first(), next() and the like move
 * a position over the rows. exec() keeps no rows but can keep its statement prepared. Opening and
 * exec() both begin with close(), which empties cells and pools together.
 */
#include "platform/db/query.h"
#include "platform/db/jet_functions.h"
#include "platform/db/query_recent_texts.h"
#include "platform/db/query_server_cursor.h"
#include "platform/db/read_recorder.h"
#include "platform/db/every_wait.h"
#include "platform/db/values.h"
#include "platform/text/money.h"
#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <sqlite3.h>

namespace db {

namespace {

struct Finalize {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};

// One prepared statement, finalized however the run ends (a refused
// parameter included).
class Statement {
public:
    Statement(sqlite3* db, const QString& sql, const QVariantHash& params);

    sqlite3_stmt* get() const { return stmt_.get(); }
    bool step();  // true while a row is ready
    void rebind(const QVariantHash& params);  // ready to run again with these values

private:
    [[noreturn]] void fail() const;
    void bindAll(const QVariantHash& params);

    sqlite3* db_;
    // A reference, so the owner must keep the text alive and in place for as long as the
    // statement: fail() and bindAll() quote it.
    const QString& sql_;
    std::unique_ptr<sqlite3_stmt, Finalize> stmt_;
};

QString withoutColon(const QString& name) {
    return name.startsWith(u':') ? name.mid(1) : name;
}

bool onlySeparators(const char* tail) {
    // A comment after the semicolon counts as characters too: "select 1 ; " passes, "select 1; --
    // x" is refused.
    for (; *tail; ++tail)
        if (*tail != ';' && !std::isspace(static_cast<unsigned char>(*tail))) return false;
    return true;
}

Statement::Statement(sqlite3* db, const QString& sql, const QVariantHash& params)
    : db_(db), sql_(sql) {
#ifdef SHOP_STRICT_SQL
    checkTranslated(sql);
    checkRoundedComparisons(sql);
#endif
    const QByteArray utf8 = sql.toUtf8();
    const char* tail = nullptr;
    sqlite3_stmt* stmt = nullptr;
    // The length includes the closing NUL. `tail` points into `utf8`, which must therefore live
    // until onlySeparators has read it.
    const int rc = sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()) + 1, &stmt, &tail);
    // Ownership is taken before the checks, so every throw below, one from bindAll included, still
    // finalizes the statement.
    stmt_.reset(stmt);
    if (rc != SQLITE_OK) fail();
    // SQLite reports success with no statement for text that is blank or only a comment, so the
    // result code alone does not catch it.
    if (!stmt_) throw DbError(QStringLiteral("The statement is empty.\n") + sql);
    if (!onlySeparators(tail))
        throw DbError(QStringLiteral("Characters found after end of SQL statement.\n") + sql);
    bindAll(params);
}

void Statement::fail() const {
    throw engineError(db_, sql_);
}

void bindValue(sqlite3_stmt* stmt, int i, const QVariant& v) {
    auto bindText = [&](const QString& s) {
        const QByteArray utf8 = boundText(s);
        // `utf8` dies on return, so SQLite has to make its own copy.
        return sqlite3_bind_text(stmt, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    };
    switch (boundKindOf(v)) {
    case BoundKind::Null:
        sqlite3_bind_null(stmt, i);
        return;
    case BoundKind::Truth:
        // True is -1, the same value isnull() gives in this SQL.
        sqlite3_bind_int(stmt, i, v.toBool() ? -1 : 0);
        return;
    case BoundKind::Whole:
        sqlite3_bind_int64(stmt, i, v.toLongLong());
        return;
    case BoundKind::Real:
        sqlite3_bind_double(stmt, i, v.toDouble());
        return;
    case BoundKind::Date:
        bindText(dateText(v.toDate()));
        return;
    case BoundKind::DateTime: {
        const QDateTime t = v.toDateTime();
        bindText(jetDateText({t.date(), t.time()}));
        return;
    }
    case BoundKind::Text:
        bindText(v.toString());
        return;
    case BoundKind::Bytes: {
        const QByteArray bytes = v.toByteArray();
        sqlite3_bind_blob(stmt, i, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        return;
    }
    case BoundKind::Unsupported:
        break;
    }
    throw DbError(QStringLiteral("A value of type %1 cannot be stored.").arg(v.typeName()));
}

void Statement::rebind(const QVariantHash& params) {
    // The reset must come first: SQLite refuses to bind to a statement that has been stepped and
    // not reset.
    sqlite3_reset(get());
    sqlite3_clear_bindings(get());
    bindAll(params);
}

void Statement::bindAll(const QVariantHash& params) {
    const int count = sqlite3_bind_parameter_count(get());
    for (int i = 1; i <= count; ++i) {
        const char* name = sqlite3_bind_parameter_name(get(), i);
        // Skips the prefix character, since bind() stores names without their colon. A bare "?"
        // has no name, so it ends in the error below.
        const auto it = name ? params.find(QString::fromUtf8(name + 1)) : params.end();
        if (it == params.end())
            throw DbError(QStringLiteral("Parameter %1 has no value.\n")
                              .arg(name ? QString::fromUtf8(name) : QStringLiteral("?"))
                          + sql_);
        bindValue(get(), i, *it);
    }
    // The opposite check: a value bound under a name the statement does not use, such as a
    // misspelt one, is refused rather than ignored.
    for (auto it = params.begin(); it != params.end(); ++it) {
        if (sqlite3_bind_parameter_index(get(), (u':' + it.key()).toUtf8().constData()) == 0)
            throw DbError(QStringLiteral("Parameter :%1 is not in the statement.\n").arg(it.key())
                          + sql_);
    }
}

bool Statement::step() {
    const int result = sqlite3_step(get());
    // Told before the result is looked at, so a wait is also reported as over when the statement
    // failed.
    tellEveryWaitOver();
    switch (result) {
    case SQLITE_ROW:
        return true;
    case SQLITE_DONE:
        return false;
    default:
        fail();
    }
}

// A cell holds a value in four bytes: three bits of tag and 29 bits of
// payload. Most values of a result fit in place: whole numbers, amounts of
// at most four decimals up to about ±26,843 (as ten-thousandths, when that
// gives back the very same double), and the indexes of texts and blobs in
// their pools. Any other number goes to a pool of its own.
enum class Tag : quint32 { Null, Integer, Decimal, Text, Blob, Real, LargeInteger };
// Leaves three bits for the tag, room for eight kinds, of which seven are taken.
constexpr int kTagShift = 29;
constexpr quint32 kPayload = (quint32(1) << kTagShift) - 1;
// 2^28 - 1 = 268,435,455. Read as ten-thousandths, that is the limit of about 26,843 for amounts.
constexpr qint64 kLargestSmall = (qint64(1) << (kTagShift - 1)) - 1;
constexpr qint64 kSmallestSmall = -kLargestSmall - 1;
constexpr double kDecimalScale = 1e4;

quint32 cellOf(Tag tag, quint64 payload) {
    // Stops a pool's index from running into the tag bits. Values from smallCell are masked
    // already and cannot fail here.
    if (payload > kPayload) throw DbError(QStringLiteral("The result is too large to read."));
    return (quint32(tag) << kTagShift) | quint32(payload);
}

// A whole number that fits the payload, in two's complement.
quint32 smallCell(Tag tag, qint64 value) {
    return cellOf(tag, quint64(value) & kPayload);
}

qint64 smallOf(quint32 cell) {
    // Shifts the tag out to the left, then back as a signed number, so the payload's top bit fills
    // the upper ones: 29 one bits become -1 again.
    return qint64(qint32(cell << (32 - kTagShift)) >> (32 - kTagShift));
}

Tag tagOf(quint32 cell) {
    return Tag(cell >> kTagShift);
}

// The ten-thousandths of a real that they give back exactly, if they fit.
std::optional<qint64> decimalOf(double value) {
    const double scaled = value * kDecimalScale;
    // Written as a negated <= so that NaN, for which every such comparison is false, is turned
    // down as well.
    if (!(std::abs(scaled) <= double(kLargestSmall))) return std::nullopt;
    const auto units = qint64(std::nearbyint(scaled));
    // 12.5 gives 125000 units and comes back as 12.5. 1.00001 scales to 10000.1, rounds to 10000
    // and comes back as 1, so it is refused. Comparing bits rather than values also refuses -0.0,
    // which would come back as plain 0.
    if (std::bit_cast<quint64>(double(units) / kDecimalScale) != std::bit_cast<quint64>(value))
        return std::nullopt;
    return units;
}

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Column names as the engine gives them; where two share a name, each of
// those is qualified by its table, as joins of two tables name them.
QStringList columnNames(sqlite3_stmt* stmt) {
    const int count = sqlite3_column_count(stmt);
    QStringList plain;
    plain.reserve(count);
    for (int c = 0; c < count; ++c) plain << QString::fromUtf8(sqlite3_column_name(stmt, c));
    QStringList names = plain;
    for (int c = 0; c < count; ++c) {
        // Counts in `plain`, not in `names`: once the first of two equal names is qualified, the
        // second must still find it.
        const auto shared = std::count_if(plain.begin(), plain.end(),
                                          [&](const QString& n) { return sameName(n, plain[c]); });
        // Null for a column that is an expression, which then keeps its plain name even when
        // shared.
        const char* table = sqlite3_column_table_name(stmt, c);
        if (shared > 1 && table) names[c] = QString::fromUtf8(table) + u'.' + plain[c];
    }
    return names;
}

}  // namespace

// The statement exec() runs, kept for the next run when asked
// (keepPrepared), with its own copy of the text its errors quote.
struct Query::Prepared {
    Prepared(sqlite3* handle, const QString& text, const QVariantHash& params)
        : db(handle), sql(text), stmt(handle, sql, params) {}
    // exec() compares this with the current connection's handle, since a statement can run only on
    // the handle it was prepared on.
    sqlite3* db;
    // Must stay declared before `stmt`, which is built from it and keeps a reference to it.
    QString sql;
    Statement stmt;
};

Query::Query() = default;
Query::Query(const QString& connectionString) : connStr_(connectionString) {}

void Query::setConnectionString(const QString& connectionString) {
    close();
    prepared_.reset();
    connStr_ = connectionString;
}

// Drops the values bound so far, so bind() has to come after setSql().
void Query::setSql(const QString& sql) {
    close();
    prepared_.reset();
    sql_ = sql;
    params_.clear();
    mergeJoins_ = false;
}

void Query::bind(const QString& name, const QVariant& value) {
    // Names with and without the colon share one key, and binding a name again replaces its value.
    params_.insert(withoutColon(name), value);
}

std::shared_ptr<Connection> Query::connection() const {
    if (connStr_.isEmpty()) throw DbError(QStringLiteral("The query has no connection."));
    return Connection::shared(connStr_);
}

void Query::open() {
    openFirst(std::numeric_limits<int>::max());
}

struct Query::Pending {
    Pending(std::shared_ptr<Connection> conn, QString text, const QVariantHash& params)
        : connection(std::move(conn)),
          sql(std::move(text)),
          statement(connection->handle(), sql, params) {}
    // Declared first and so destroyed last: the statement is finalized while the connection is
    // still held.
    std::shared_ptr<Connection> connection;  // kept open while the statement is
    QString sql;                             // the statement refers to it
    Statement statement;
    std::vector<RecentTexts> recent;
};

Query::Query(Query&&) noexcept = default;
Query& Query::operator=(Query&&) noexcept = default;
Query::~Query() = default;

void Query::openFirst(int rows) {
    close();
    const auto conn = connection();
    // Recorded before the statement is prepared, so a read that then fails is recorded too.
    if (readsRecorded()) recordRead({connStr_, sql_, params_, mergeJoins_, rows});
    if (conn->isServer()) {
        openOnServer(*conn, rows);
        return;
    }
    std::unique_ptr<Pending> pending;
    try {
        pending = std::make_unique<Pending>(conn, sql_, params_);
    } catch (...) {
        conn->statementFailed();
        throw;
    }
    names_ = columnNames(pending->statement.get());
    // A name that is still there twice after qualifying leads to its first column.
    for (int c = 0; c < names_.size(); ++c)
        if (!index_.contains(names_[c])) index_.insert(names_[c], c);
    pending->recent.resize(size_t(fieldCount()));
    // Handed over before any row is read, because fetchMore() steps the member.
    pending_ = std::move(pending);
    fetchMore(rows);
    // Set only once the first rows are in, so a failed read leaves the query not open.
    open_ = true;
    first();
}

int Query::fetchMore(int rows) {
    if (serverCursor_) return fetchFromServer(rows);
    const bool wasEmpty = rowCount_ == 0;
    int read = 0;
    try {
        // The statement is released only by the step that finds no row. With three rows, fetching
        // three leaves it pending; the next call reads none and lets it go.
        for (; pending_ && read < rows; ++read) {
            if (!pending_->statement.step()) {
                pending_.reset();
                break;
            }
            readRow(pending_->statement.get(), pending_->recent);
        }
    } catch (...) {
        // The connection is reached through pending_, so it must be told before the reset.
        if (pending_) pending_->connection->statementFailed();
        pending_.reset();
        throw;
    }
    // Only the first rows to arrive place the position. Later batches leave it and eof_ alone, and
    // a next() after the end then steps onto the first new row.
    if (wasEmpty && read > 0) first();
    return read;
}

void Query::fetchAll() {
    fetchMore(std::numeric_limits<int>::max());
}

// Each value is taken from the row once (sqlite3_column_value) and read
// through the sqlite3_value interfaces: the sqlite3_column_* calls would look
// the column up and check the connection again for its type and again for
// its value. The connection is opened without a mutex, so the row's values
// are read as a function's arguments are.
void Query::readRow(sqlite3_stmt* stmt, std::vector<RecentTexts>& recent) {
    const int count = fieldCount();
    // Every branch appends exactly one cell; value() and row() find cells by counting and rely on
    // it.
    for (int c = 0; c < count; ++c) {
        sqlite3_value* v = sqlite3_column_value(stmt, c);
        switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            storeInteger(sqlite3_value_int64(v));
            break;
        case SQLITE_FLOAT:
            storeReal(sqlite3_value_double(v));
            break;
        case SQLITE_TEXT:
            storeText(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v), recent[c]);
            break;
        case SQLITE_BLOB:
            storeBlob(QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v)));
            break;
        default:
            storeNull();
            break;
        }
    }
    ++rowCount_;
}

void Query::storeInteger(qint64 value) {
    if (value >= kSmallestSmall && value <= kLargestSmall) {
        cells_.emplace_back(smallCell(Tag::Integer, value));
    } else {
        // The pool's size before the append is the index the value is about to get. The other
        // pools work the same way.
        cells_.emplace_back(cellOf(Tag::LargeInteger, largeIntegers_.size()));
        largeIntegers_.emplace_back(value);
    }
}

void Query::storeReal(double read) {
    // Most amounts already are at currency scale: then rounding them
    // changes nothing.
    if (const auto units = decimalOf(read)) {
        cells_.emplace_back(smallCell(Tag::Decimal, *units));
        return;
    }
    // Second try, after rounding: 0.1 + 0.2 reads as 0.30000000000000004, which decimalOf refuses
    // as it stands but may accept at currency scale.
    const double value = money::currency(read);
    if (std::isnan(value)) {
        cells_.emplace_back(cellOf(Tag::Null, 0));
    } else if (const auto units = decimalOf(value)) {
        cells_.emplace_back(smallCell(Tag::Decimal, *units));
    } else {
        // What goes to the pool is the rounded amount, not the number read.
        cells_.emplace_back(cellOf(Tag::Real, reals_.size()));
        reals_.emplace_back(value);
    }
}

void Query::storeText(const char* text, int size, RecentTexts& recent) {
    // A text this column had recently is not stored again: its cell points at the entry already in
    // texts_. Entries must therefore stay in place until close().
    if (const auto known = recent.find(text, size)) {
        cells_.emplace_back(cellOf(Tag::Text, *known));
        return;
    }
    // Must come before the append, while texts_.size() is still the new text's index.
    recent.remember(text, size, texts_.size());
    cells_.emplace_back(cellOf(Tag::Text, texts_.size()));
    texts_.emplace_back(QString::fromUtf8(text, size));
}

void Query::storeBlob(QByteArray bytes) {
    cells_.emplace_back(cellOf(Tag::Blob, blobs_.size()));
    blobs_.emplace_back(std::move(bytes));
}

void Query::storeNull() {
    cells_.emplace_back(cellOf(Tag::Null, 0));
}

// Whole numbers come back as LongLong and amounts as Double, the types that Field's conversions
// switch on. A null comes back as an invalid QVariant.
QVariant Query::valueOf(Cell cell) const {
    const quint32 payload = cell & kPayload;
    switch (tagOf(cell)) {
    case Tag::Integer:
        return QVariant(smallOf(cell));
    case Tag::Decimal:
        // The very division decimalOf tested, so the double is the stored one bit for bit.
        return QVariant(double(smallOf(cell)) / kDecimalScale);
    case Tag::Text:
        return QVariant(texts_[payload]);
    case Tag::Blob:
        return QVariant(blobs_[payload]);
    case Tag::Real:
        return QVariant(reals_[payload]);
    case Tag::LargeInteger:
        return QVariant(largeIntegers_[payload]);
    case Tag::Null:
        break;
    }
    return {};
}

QVariant Query::value(int row, int column) const {
    if (row < 0 || row >= rowCount_ || column < 0 || column >= fieldCount())
        throw DbError(QStringLiteral("Row %1, field %2 is out of range.").arg(row).arg(column));
    // Cells lie row after row: with three fields, row 2, column 1 is cell 2 * 3 + 1 = 7.
    return valueOf(cells_[size_t(row) * size_t(fieldCount()) + size_t(column)]);
}

std::vector<QVariant> Query::row(int index) const {
    if (index < 0 || index >= rowCount_)
        throw DbError(QStringLiteral("Row %1 is out of range.").arg(index));
    std::vector<QVariant> values;
    values.reserve(fieldCount());
    const size_t start = size_t(index) * size_t(fieldCount());
    for (int c = 0; c < fieldCount(); ++c) values.push_back(valueOf(cells_[start + c]));
    return values;
}

// Runs the statement to its end, passing over any rows, and returns the number of rows changed.
int Query::exec() {
    close();
    const auto conn = connection();
    if (conn->isServer()) return execOnServer(*conn);
    try {
        // Only a kept statement outlives its run, so only one can be reused.
        if (prepared_ && prepared_->db == conn->handle())
            prepared_->stmt.rebind(params_);
        else
            prepared_ = std::make_unique<Prepared>(conn->handle(), sql_, params_);
        while (prepared_->stmt.step()) {
        }
    } catch (...) {
        // A statement that failed is not kept, so the next run prepares it afresh.
        prepared_.reset();
        conn->statementFailed();
        throw;
    }
    // SQLite keeps this for the connection, so after a statement that inserts nothing it is still
    // the id of an earlier insert.
    lastInsertId_ = sqlite3_last_insert_rowid(conn->handle());
    // sqlite3_changes also keeps its last count, so a statement that only reads would otherwise
    // report the changes of an earlier one.
    const int changed = sqlite3_stmt_readonly(prepared_->stmt.get()) ? 0 : sqlite3_changes(conn->handle());
    if (keepPrepared_)
        sqlite3_reset(prepared_->stmt.get());  // holds no lock between runs
    else
        prepared_.reset();
    return changed;
}

// Clears the result but not the text, the bound values or the kept statement, so the query can run
// again.
void Query::close() {
    pending_.reset();
    serverCursor_.reset();
    names_.clear();
    index_.clear();
    cells_.clear();
    texts_.clear();
    blobs_.clear();
    reals_.clear();
    largeIntegers_.clear();
    rowCount_ = 0;
    pos_ = 0;
    // Both ends at once mean there is no row.
    bof_ = eof_ = true;
    open_ = false;
}

void Query::first() {
    pos_ = 0;
    // Set although the position is on a row: bof_ says that nothing comes before it, and last()
    // uses eof_ likewise.
    bof_ = true;
    eof_ = rowCount_ == 0;
}

void Query::last() {
    pos_ = recordCount() - 1;
    eof_ = true;
    bof_ = rowCount_ == 0;
}

void Query::next() {
    // At the end the position stays on the last row and only eof_ changes, so field() still reads
    // that row. prior() does the same at the start.
    if (pos_ + 1 >= recordCount()) {
        eof_ = true;
        return;
    }
    ++pos_;
    bof_ = eof_ = false;
}

void Query::prior() {
    if (pos_ <= 0) {
        bof_ = true;
        return;
    }
    --pos_;
    bof_ = eof_ = false;
}

void Query::moveTo(int row) {
    if (row < 0 || row >= recordCount())
        throw DbError(QStringLiteral("Row %1 is out of range.").arg(row));
    pos_ = row;
    bof_ = eof_ = false;
}

bool Query::hasField(const QString& name) const {
    return indexOf(name) >= 0;
}

int Query::indexOf(const QString& name) const {
    // An exact match is looked up first; only then are the names searched without regard to case,
    // the first match winning.
    if (const auto it = index_.constFind(name); it != index_.cend()) return *it;
    const auto it = std::find_if(names_.begin(), names_.end(),
                                 [&](const QString& n) { return sameName(n, name); });
    return it == names_.end() ? -1 : int(it - names_.begin());
}

Field Query::field(const QString& name) const {
    const int c = indexOf(name);
    if (c < 0) throw DbError(QStringLiteral("Field '%1' not found.").arg(name));
    return field(c);
}

Field Query::field(int index) const {
    // Checked before the empty result, so a wrong index throws even when there are no rows.
    if (index < 0 || index >= fieldCount())
        throw DbError(QStringLiteral("Field %1 is out of range.").arg(index));
    // An empty result reads as null fields, as forms expect of an empty query.
    if (rowCount_ == 0) return Field();
    return Field(value(pos_, index));
}

Field Query::scalar(const QString& connectionString, const QString& sql,
                    const QVariantHash& params) {
    Query q(connectionString);
    q.setSql(sql);
    for (auto it = params.begin(); it != params.end(); ++it) q.bind(it.key(), it.value());
    q.open();
    // No row and a null in the first field both give a null Field, so callers cannot tell them
    // apart.
    if (q.eof() || q.fieldCount() == 0) return Field();
    return q.field(0);
}

QStringList Query::firstColumn(const QString& connectionString, const QString& sql,
                               const QVariantHash& params) {
    Query q(connectionString);
    q.setSql(sql);
    for (auto it = params.begin(); it != params.end(); ++it) q.bind(it.key(), it.value());
    q.open();
    QStringList values;
    // Nulls stay in the list as empty texts, and amounts appear as asString() formats them.
    for (; !q.eof(); q.next()) values << q.field(0).asString();
    return values;
}

}  // namespace db
