// The statements of a query on a database server: translated once from the
// programs' SQL (server_sql.h), run with bound values, and read into the
// same values the file engine gives.
#include "platform/db/query.h"
#include "platform/db/query_recent_texts.h"
#include "platform/db/query_server_cursor.h"
#include "platform/db/query_server_reader.h"
#include "platform/db/server_link.h"
#include "platform/db/server_sql.h"
#include "platform/db/values.h"
#include <libpq-fe.h>
#include <algorithm>
#include <charconv>
#include <type_traits>

namespace db {

namespace {

// A long read comes in parts: the client library holds a result whole, and
// one of a hundred thousand rows is as many allocations of memory never
// touched before, where a part's memory serves the next. The parts of one
// request are asked for at once, so that the server makes the next while
// the last is read here.
constexpr int kPartRows = 8192;
constexpr int kPartsAsked = 8;

std::vector<QByteArray> fetches(const QByteArray& cursor, int rows) {
    std::vector<QByteArray> parts;
    for (int left = std::max(rows, 1); left > 0; left -= kPartRows)
        parts.push_back("FETCH FORWARD " + QByteArray::number(std::min(left, kPartRows)) + " FROM " + cursor);
    return parts;
}

// The server's type numbers of the kinds a result column is read as.
constexpr Oid kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kOid = 26, kFloat4 = 700,
              kFloat8 = 701, kNumeric = 1700;

ServerLink::Value serverValue(const QVariant& v) {
    switch (boundKindOf(v)) {
    case BoundKind::Null:
        return {};
    case BoundKind::Truth:
        return {QByteArray(v.toBool() ? "-1" : "0")};
    case BoundKind::Whole:
        return {QByteArray::number(v.toLongLong())};
    case BoundKind::Real:
        return {QByteArray::number(v.toDouble(), 'g', 17)};
    case BoundKind::Date:
        return {dateText(v.toDate()).toUtf8()};
    case BoundKind::DateTime: {
        const QDateTime t = v.toDateTime();
        return {jetDateText({t.date(), t.time()}).toUtf8()};
    }
    case BoundKind::Text:
        return {boundText(v.toString())};
    case BoundKind::Bytes:
        return {v.toByteArray(), true};
    case BoundKind::Unsupported:
        break;
    }
    throw DbError(QStringLiteral("A value of type %1 cannot be stored.").arg(v.typeName()));
}

std::vector<ServerLink::Value> serverValues(const ServerStatement& statement, const QVariantHash& params,
                                            const QString& sql) {
    std::vector<ServerLink::Value> values;
    values.reserve(size_t(statement.parameters.size()));
    for (const QString& name : statement.parameters) {
        const auto it = params.find(name);
        if (it == params.end())
            throw DbError(QStringLiteral("Parameter :%1 has no value.\n").arg(name) + sql);
        values.push_back(serverValue(*it));
    }
    // The statement's names are distinct and each found its value: only a
    // value more can be one the statement does not name.
    if (params.size() == statement.parameters.size()) return values;
    for (auto it = params.begin(); it != params.end(); ++it)
        if (!statement.parameters.contains(it.key()))
            throw DbError(QStringLiteral("Parameter :%1 is not in the statement.\n").arg(it.key()) + sql);
    return values;
}

// A numeric the server computed (a sum of whole numbers, say): whole when
// it is one, as the file engine gives it.
// A number as the server writes it, read in place: a copy of each of the
// hundreds of thousands of values of a long list into a string of its own
// first cost as much as reading the number. `fits`: the whole text was a
// number the type holds.
template <class Number>
Number numberOf(const char* text, int length, bool* fits = nullptr) {
    Number value{};
    const auto [end, error] = std::from_chars(text, text + length, value);
    const bool whole = error == std::errc() && end == text + length;
    if (fits) *fits = whole;
    if (whole || fits) return value;
    // Beyond the type's range: as the engine's own reading gives it.
    if constexpr (std::is_floating_point_v<Number>) return QByteArray(text, length).toDouble();
    return QByteArray(text, length).toLongLong();
}

bool isWhole(const char* text) {
    for (; *text; ++text)
        if (*text == '.' || *text == 'e' || *text == 'E' || *text == 'N' || *text == 'I') return false;
    return true;
}

// Damage met by the link that reads lists is the program's: its writing
// link writes no more either.
template <class Read>
auto readOnReader(Connection& conn, Read read) {
    try {
        return read();
    } catch (const DbError& e) {
        if (e.kind() == DbError::Kind::Damaged) conn.server().noteDamage();
        throw;
    }
}

}  // namespace

Query::ServerCursor::~ServerCursor() {
    if (onReader) {
        connection->reader().close(name);
        return;
    }
    ServerLink& link = connection->server();
    try {
        // A connection made anew has none of the last session's cursors.
        if (link.session() == session && !link.failedTransaction()) link.runScript("CLOSE " + name, QString());
    } catch (const DbError&) {
        // A cursor the server already dropped (its transaction ended).
    }
}

void Query::openOnServer(Connection& conn, int rows) {
    const auto statement = conn.server().statement(sql_);
    const auto values = serverValues(*statement, params_, sql_);
    ServerLink& link = conn.server();
    // A statement that writes outside a transaction takes the writers' turn
    // for itself, as a save does.
    const bool ownTurn = statement->writes && !link.inTransaction();
    if (ownTurn) link.beginWriting();
    if (!statement->writes && rows < std::numeric_limits<int>::max()) {
        // The first screen at once, the rest when asked for.
        auto cursor = std::make_unique<ServerCursor>();
        cursor->connection = conn.shared_from_this();
        cursor->onReader = !link.inTransaction();
        if (cursor->onReader) {
            cursor->name = readOnReader(conn, [&] { return conn.reader().declare(statement->text, values, sql_, mergeJoins_); });
        } else {
            // Kept past the transaction's end, made whole by its commit.
            cursor->name = link.newCursorName();
            cursor->session = link.session();
            withMergeJoins(link, mergeJoins_, [&] {
                return link.run("DECLARE " + cursor->name + " NO SCROLL CURSOR WITH HOLD FOR " + statement->text,
                                values, false, sql_);
            });
        }
        bool described = false;
        int read = 0;
        cursor->fetch(rows, sql_, [&](const pg_result* part) {
            if (!described) cursor->columns = readServerColumns(conn, part, *statement);
            described = true;
            readServerRows(part, cursor->columns);
            read += PQntuples(part);
        });
        if (read >= rows) serverCursor_ = std::move(cursor);
        open_ = true;
        this->first();
        return;
    }
    try {
        const auto result =
            withMergeJoins(link, mergeJoins_, [&] { return link.run(statement->text, values, keepPrepared_, sql_); });
        if (ownTurn) link.commit();
        readServerRows(result.get(), readServerColumns(conn, result.get(), *statement));
    } catch (...) {
        if (ownTurn) link.rollback();
        throw;
    }
    open_ = true;
    first();
}

void Query::ServerCursor::fetch(int rows, const QString& context,
                                const std::function<void(const pg_result*)>& take) {
    const std::vector<QByteArray> script = fetches(name, rows);
    if (onReader) {
        readOnReader(*connection, [&] {
            connection->reader().fetch(name, script, context, take);
            return 0;
        });
        return;
    }
    ServerLink& link = connection->server();
    if (link.session() != session) throw link.lostError();  // the rows went with the connection
    link.runEach(script, context, take);
}

int Query::fetchFromServer(int rows) {
    const bool wasEmpty = rowCount_ == 0;
    const int before = rowCount_;
    ServerLink& link = serverCursor_->connection->server();
    try {
        for (int left = rows; serverCursor_ && left > 0;) {
            const int asked = std::min(left, kPartRows * kPartsAsked);
            int read = 0;
            serverCursor_->fetch(asked, sql_, [&](const pg_result* part) {
                readServerRows(part, serverCursor_->columns);
                read += PQntuples(part);
            });
            if (read < asked) serverCursor_.reset();
            left -= asked;
        }
    } catch (...) {
        const bool lost = !serverCursor_->onReader && link.session() != serverCursor_->session;
        serverCursor_.reset();
        if (lost) throw link.lostError();
        throw;
    }
    if (wasEmpty && rowCount_ > 0) first();
    return rowCount_ - before;
}

int Query::execOnServer(Connection& conn) {
    const auto statement = conn.server().statement(sql_);
    const auto values = serverValues(*statement, params_, sql_);
    ServerLink& link = conn.server();
    const bool reportsKey = !statement->insertTable.isEmpty() && !statement->text.contains(" returning ") &&
                            link.hasCounterKey(statement->insertTable);
    const QByteArray text = reportsKey ? statement->text + " RETURNING rowid" : statement->text;
    // The program's own open lists must not keep a change of layout waiting.
    if (changesLayout(statement->text)) conn.reader().release();
    const bool ownTurn = statement->writes && !link.inTransaction();
    if (ownTurn) link.beginWriting();
    try {
        const auto result = link.run(text, values, keepPrepared_, sql_);
        if (ownTurn) link.commit();
        if (reportsKey && PQntuples(result.get()) > 0)
            lastInsertId_ = QByteArray(PQgetvalue(result.get(), PQntuples(result.get()) - 1, 0)).toLongLong();
        return statement->writes ? QByteArray(PQcmdTuples(result.get())).toInt() : 0;
    } catch (...) {
        if (ownTurn) link.rollback();
        throw;
    }
}

Query::ServerColumns Query::readServerColumns(Connection& conn, const pg_result* constResult,
                                             const ServerStatement& statement) {
    const QHash<QString, QString>& spellings = statement.spellings;
    auto* result = const_cast<pg_result*>(constResult);
    // The row number is read only where the statement's columns name it;
    // "*" leaves it out, as on the file engine.
    std::vector<int> shown;
    QStringList plain;
    for (int c = 0; c < PQnfields(result); ++c) {
        const QString name = QString::fromUtf8(PQfname(result, c));
        if (name == QLatin1String("rowid") && !statement.selectsRowid) continue;
        shown.push_back(c);
        plain << spellings.value(name, conn.server().spelling(name));
    }
    const int columns = int(shown.size());
    names_ = plain;
    for (int c = 0; c < columns; ++c) {
        const auto shared = std::count_if(plain.begin(), plain.end(), [&](const QString& n) {
            return n.compare(plain[c], Qt::CaseInsensitive) == 0;
        });
        if (shared < 2 || PQftable(result, shown[size_t(c)]) == InvalidOid) continue;
        const QString table = conn.server().tableName(PQftable(result, shown[size_t(c)]));
        if (!table.isEmpty()) names_[c] = table + u'.' + plain[c];
    }
    for (int c = 0; c < names_.size(); ++c)
        if (!index_.contains(names_[c])) index_.insert(names_[c], c);
    ServerColumns read{shown, std::vector<unsigned>(static_cast<size_t>(columns))};
    for (int c = 0; c < columns; ++c) read.types[size_t(c)] = PQftype(result, shown[size_t(c)]);
    return read;
}

void Query::readServerRows(const pg_result* constResult, const ServerColumns& read) {
    auto* result = const_cast<pg_result*>(constResult);
    const std::vector<int>& shown = read.shown;
    const std::vector<unsigned>& types = read.types;
    const int columns = int(shown.size());
    std::vector<RecentTexts> recent(static_cast<size_t>(columns));
    const int rows = PQntuples(result);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const int at = shown[size_t(c)];
            if (PQgetisnull(result, r, at)) {
                storeNull();
                continue;
            }
            const char* text = PQgetvalue(result, r, at);
            const int length = PQgetlength(result, r, at);
            switch (types[size_t(c)]) {
            case kBool:
                storeInteger(text[0] == 't' ? 1 : 0);
                break;
            case kInt2:
            case kInt4:
            case kInt8:
            case kOid:
                storeInteger(numberOf<qint64>(text, length));
                break;
            case kNumeric:
                if (isWhole(text)) {
                    bool fits = false;
                    const qint64 whole = numberOf<qint64>(text, length, &fits);
                    if (fits) {
                        storeInteger(whole);
                        break;
                    }
                }
                storeReal(numberOf<double>(text, length));
                break;
            case kFloat4:
            case kFloat8:
                storeReal(numberOf<double>(text, length));
                break;
            case kBytea: {
                size_t length = 0;
                unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &length);
                storeBlob(QByteArray(reinterpret_cast<const char*>(bytes), qsizetype(length)));
                PQfreemem(bytes);
                break;
            }
            default:
                storeText(text, length, recent[size_t(c)]);
                break;
            }
        }
        ++rowCount_;
    }
}

}  // namespace db
