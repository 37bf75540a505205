#include "platform/db/query.h"
#include "platform/db/jet_functions.h"
#include "platform/db/values.h"
#include <algorithm>
#include <cctype>
#include <memory>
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

private:
    [[noreturn]] void fail() const;
    void bindAll(const QVariantHash& params);

    sqlite3* db_;
    const QString& sql_;
    std::unique_ptr<sqlite3_stmt, Finalize> stmt_;
};

QString withoutColon(const QString& name) {
    return name.startsWith(u':') ? name.mid(1) : name;
}

bool onlySeparators(const char* tail) {
    for (; *tail; ++tail)
        if (*tail != ';' && !std::isspace(static_cast<unsigned char>(*tail))) return false;
    return true;
}

Statement::Statement(sqlite3* db, const QString& sql, const QVariantHash& params)
    : db_(db), sql_(sql) {
#ifdef SHOP_STRICT_SQL
    checkTranslated(sql);
#endif
    const QByteArray utf8 = sql.toUtf8();
    const char* tail = nullptr;
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()) + 1, &stmt, &tail);
    stmt_.reset(stmt);
    if (rc != SQLITE_OK) fail();
    if (!stmt_) throw DbError(QStringLiteral("The statement is empty.\n") + sql);
    if (!onlySeparators(tail))
        throw DbError(QStringLiteral("Characters found after end of SQL statement.\n") + sql);
    bindAll(params);
}

void Statement::fail() const {
    throw DbError(QString::fromUtf8(sqlite3_errmsg(db_)) + u'\n' + sql_);
}

void bindValue(sqlite3_stmt* stmt, int i, const QVariant& v) {
    auto bindText = [&](const QString& s) {
        const QByteArray utf8 = s.toUtf8();
        return sqlite3_bind_text(stmt, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    };
    if (v.isNull()) {
        sqlite3_bind_null(stmt, i);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
        sqlite3_bind_int(stmt, i, v.toBool() ? -1 : 0);
        return;
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        sqlite3_bind_int64(stmt, i, v.toLongLong());
        return;
    case QMetaType::Float:
    case QMetaType::Double:
        sqlite3_bind_double(stmt, i, v.toDouble());
        return;
    case QMetaType::QDate: {
        const QDate d = v.toDate();
        d.isValid() ? bindText(dateText(d)) : sqlite3_bind_null(stmt, i);
        return;
    }
    case QMetaType::QDateTime: {
        const QDateTime t = v.toDateTime();
        t.isValid() ? bindText(dateTimeText(t.date(), t.time())) : sqlite3_bind_null(stmt, i);
        return;
    }
    case QMetaType::QString:
        bindText(v.toString());
        return;
    case QMetaType::QByteArray: {
        const QByteArray bytes = v.toByteArray();
        sqlite3_bind_blob(stmt, i, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        return;
    }
    default:
        throw DbError(QStringLiteral("A value of type %1 cannot be stored.").arg(v.typeName()));
    }
}

void Statement::bindAll(const QVariantHash& params) {
    const int count = sqlite3_bind_parameter_count(get());
    for (int i = 1; i <= count; ++i) {
        const char* name = sqlite3_bind_parameter_name(get(), i);
        const auto it = name ? params.find(QString::fromUtf8(name + 1)) : params.end();
        if (it == params.end())
            throw DbError(QStringLiteral("Parameter %1 has no value.\n")
                              .arg(name ? QString::fromUtf8(name) : QStringLiteral("?"))
                          + sql_);
        bindValue(get(), i, *it);
    }
    for (auto it = params.begin(); it != params.end(); ++it) {
        if (sqlite3_bind_parameter_index(get(), (u':' + it.key()).toUtf8().constData()) == 0)
            throw DbError(QStringLiteral("Parameter :%1 is not in the statement.\n").arg(it.key())
                          + sql_);
    }
}

bool Statement::step() {
    switch (sqlite3_step(get())) {
    case SQLITE_ROW:
        return true;
    case SQLITE_DONE:
        return false;
    default:
        fail();
    }
}

QVariant columnValue(sqlite3_stmt* stmt, int c) {
    switch (sqlite3_column_type(stmt, c)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(stmt, c)));
    case SQLITE_FLOAT:
        return QVariant(toCurrency(sqlite3_column_double(stmt, c)));
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(stmt, c)));
    }
    case SQLITE_BLOB: {
        const auto* blob = static_cast<const char*>(sqlite3_column_blob(stmt, c));
        return QVariant(QByteArray(blob, sqlite3_column_bytes(stmt, c)));
    }
    default:
        return {};
    }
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
        const auto shared = std::count_if(plain.begin(), plain.end(),
                                          [&](const QString& n) { return sameName(n, plain[c]); });
        const char* table = sqlite3_column_table_name(stmt, c);
        if (shared > 1 && table) names[c] = QString::fromUtf8(table) + u'.' + plain[c];
    }
    return names;
}

}  // namespace

Query::Query(const QString& connectionString) : connStr_(connectionString) {}

void Query::setConnectionString(const QString& connectionString) {
    close();
    connStr_ = connectionString;
}

void Query::setSql(const QString& sql) {
    close();
    sql_ = sql;
    params_.clear();
}

void Query::bind(const QString& name, const QVariant& value) {
    params_.insert(withoutColon(name), value);
}

std::shared_ptr<Connection> Query::connection() const {
    if (connStr_.isEmpty()) throw DbError(QStringLiteral("The query has no connection."));
    return Connection::shared(connStr_);
}

void Query::open() {
    close();
    const auto conn = connection();
    Statement stmt(conn->handle(), sql_, params_);
    names_ = columnNames(stmt.get());
    for (int c = 0; c < names_.size(); ++c)
        if (!index_.contains(names_[c])) index_.insert(names_[c], c);
    const int count = fieldCount();
    while (stmt.step()) {
        std::vector<QVariant>& row = rows_.emplace_back();
        row.reserve(count);
        for (int c = 0; c < count; ++c) row.push_back(columnValue(stmt.get(), c));
    }
    open_ = true;
    first();
}

int Query::exec() {
    close();
    const auto conn = connection();
    Statement stmt(conn->handle(), sql_, params_);
    while (stmt.step()) {
    }
    lastInsertId_ = sqlite3_last_insert_rowid(conn->handle());
    return sqlite3_stmt_readonly(stmt.get()) ? 0 : sqlite3_changes(conn->handle());
}

void Query::close() {
    names_.clear();
    index_.clear();
    rows_.clear();
    pos_ = 0;
    bof_ = eof_ = true;
    open_ = false;
}

void Query::first() {
    pos_ = 0;
    bof_ = true;
    eof_ = rows_.empty();
}

void Query::last() {
    pos_ = recordCount() - 1;
    eof_ = true;
    bof_ = rows_.empty();
}

void Query::next() {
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
    if (index < 0 || index >= fieldCount())
        throw DbError(QStringLiteral("Field %1 is out of range.").arg(index));
    // An empty result reads as null fields, as forms expect of an empty query.
    if (rows_.empty()) return Field();
    return Field(rows_[pos_][index]);
}

Field Query::scalar(const QString& connectionString, const QString& sql,
                    const QVariantHash& params) {
    Query q(connectionString);
    q.setSql(sql);
    for (auto it = params.begin(); it != params.end(); ++it) q.bind(it.key(), it.value());
    q.open();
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
    for (; !q.eof(); q.next()) values << q.field(0).asString();
    return values;
}

}  // namespace db
