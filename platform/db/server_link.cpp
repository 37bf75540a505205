#include "platform/db/server_link.h"
#include "platform/db/error.h"
#include "platform/os/debug_log.h"
#include <QTimeZone>
#include <libpq-fe.h>

namespace db {

namespace {

// The one advisory lock the writers of a shop's database take in turn.
constexpr long long kWriterTurn = 7305400001LL;

QString serverMessage(pg_conn* conn, pg_result* result) {
    const char* text = result ? PQresultErrorMessage(result) : PQerrorMessage(conn);
    return QString::fromUtf8(text).trimmed();
}

QString unreachableMessage() {
    return QStringLiteral("连接不上数据库服务器，本次操作没有完成。请检查服务器是否开着、网络是否连通，以及程序设置中的服务器名称、端口和用户。");
}

}  // namespace

void ServerLink::ResultDeleter::operator()(pg_result* r) const {
    PQclear(r);
}

ServerLink::ServerLink(const QByteArray& parameters) {
    conn_ = PQconnectdb(parameters.constData());
    if (PQstatus(conn_) != CONNECTION_OK) {
        os::debugLog(QStringLiteral("server connection failed: ") + serverMessage(conn_, nullptr));
        PQfinish(conn_);
        conn_ = nullptr;
        throw DbError(unreachableMessage(), DbError::Kind::Busy);
    }
    PQsetClientEncoding(conn_, "UTF8");
    // The server's now() and date() are the programs' local time, as the
    // file engine's are.
    const QByteArray zone = QTimeZone::systemTimeZoneId();
    runScript("SET search_path = public; SET extra_float_digits = 3; SET TIME ZONE '" +
                  (zone.isEmpty() || zone.contains('\'') ? QByteArray("UTC") : zone) + "'",
              QString());
    const Result made = run("SELECT to_regproc('sq_spellings') IS NOT NULL", {}, false, QString());
    if (QByteArray(PQgetvalue(made.get(), 0, 0)) != "t") return;  // a database not of the shop's layout
    const Result spellings = run("SELECT folded, original FROM sq_spellings()", {}, false, QString());
    for (int row = 0; row < PQntuples(spellings.get()); ++row)
        spellings_.insert(QString::fromUtf8(PQgetvalue(spellings.get(), row, 0)),
                          QString::fromUtf8(PQgetvalue(spellings.get(), row, 1)));
}

ServerLink::~ServerLink() {
    PQfinish(conn_);
}

void ServerLink::fail(pg_result* result, const QString& context) {
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const QByteArray code = state ? QByteArray(state) : QByteArray();
    QString text = serverMessage(conn_, result);
    if (!context.isEmpty()) text += u'\n' + context;
    if (result) PQclear(result);
    // Waiting on another computer's lock, a conflict the server broke off,
    // or a server that went away: the person is told plainly, the server's
    // words go to the debug log.
    if (code == "55P03" || code == "57014" || code == "40001" || code == "40P01") {
        os::debugLog(text);
        throw DbError(busyMessage(), DbError::Kind::Busy);
    }
    if (code == "25006") {
        os::debugLog(text);
        throw DbError(QStringLiteral("数据库不能写入，本次操作没有完成。"), DbError::Kind::ReadOnly);
    }
    if (PQstatus(conn_) != CONNECTION_OK || code.startsWith("08") || code.startsWith("57P")) {
        os::debugLog(text);
        throw DbError(unreachableMessage(), DbError::Kind::Busy);
    }
    throw DbError(text);
}

ServerLink::Result ServerLink::run(const QByteArray& text, const std::vector<Value>& values, bool prepare,
                                   const QString& context) {
    std::vector<const char*> data(values.size());
    std::vector<int> lengths(values.size()), formats(values.size());
    std::vector<unsigned> types(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        const Value& v = values[i];
        data[i] = v.bytes ? v.bytes->constData() : nullptr;
        lengths[i] = v.bytes ? int(v.bytes->size()) : 0;
        formats[i] = v.binary ? 1 : 0;
        types[i] = v.binary ? 17 : 0;  // bytea, or left for the server to infer
    }
    const int count = int(values.size());
    pg_result* result = nullptr;
    if (prepare) {
        QByteArray& name = prepared_[text];
        if (name.isEmpty()) {
            const QByteArray made = "s" + QByteArray::number(prepared_.size());
            pg_result* made_result = PQprepare(conn_, made.constData(), text.constData(), count, types.data());
            if (PQresultStatus(made_result) != PGRES_COMMAND_OK) {
                prepared_.remove(text);
                fail(made_result, context);
            }
            PQclear(made_result);
            name = made;
        }
        result = PQexecPrepared(conn_, name.constData(), count, data.data(), lengths.data(), formats.data(), 0);
    } else {
        result = PQexecParams(conn_, text.constData(), count, types.data(), data.data(), lengths.data(),
                              formats.data(), 0);
    }
    const auto status = PQresultStatus(result);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) fail(result, context);
    return Result(result);
}

void ServerLink::runScript(const QByteArray& text, const QString& context) {
    pg_result* result = PQexec(conn_, text.constData());
    const auto status = PQresultStatus(result);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK && status != PGRES_EMPTY_QUERY)
        fail(result, context);
    PQclear(result);
}

QString ServerLink::canonical(const QByteArray& parameters) {
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(parameters.constData(), &error);
    if (!options) {
        PQfreemem(error);
        return QString::fromUtf8(parameters);
    }
    QString key = QStringLiteral("postgresql:");
    for (PQconninfoOption* o = options; o->keyword; ++o)
        for (const char* which : {"host", "hostaddr", "port", "dbname", "user", "service"})
            if (o->val && qstrcmp(o->keyword, which) == 0)
                key += QString::fromLatin1(which) + u'=' + QString::fromUtf8(o->val) + u' ';
    PQconninfoFree(options);
    return key;
}

void ServerLink::copyIn(const QByteArray& statement, const std::function<bool(QByteArray&)>& next,
                        const QString& context) {
    pg_result* started = PQexec(conn_, statement.constData());
    if (PQresultStatus(started) != PGRES_COPY_IN) fail(started, context);
    PQclear(started);
    QByteArray rows;
    bool more = true;
    while (more) {
        rows.clear();
        try {
            more = next(rows);
        } catch (...) {
            PQputCopyEnd(conn_, "the rows could not be read");
            PQclear(PQgetResult(conn_));
            throw;
        }
        if (!rows.isEmpty() && PQputCopyData(conn_, rows.constData(), int(rows.size())) != 1) fail(nullptr, context);
    }
    if (PQputCopyEnd(conn_, nullptr) != 1) fail(nullptr, context);
    pg_result* done = PQgetResult(conn_);
    if (PQresultStatus(done) != PGRES_COMMAND_OK) fail(done, context);
    PQclear(done);
    while (pg_result* rest = PQgetResult(conn_)) PQclear(rest);
}

bool ServerLink::failedTransaction() const {
    return PQtransactionStatus(conn_) == PQTRANS_INERROR;
}

bool ServerLink::connected() const {
    return PQstatus(conn_) == CONNECTION_OK;
}

bool ServerLink::inTransaction() const {
    return PQtransactionStatus(conn_) != PQTRANS_IDLE;
}

void ServerLink::beginWriting() {
    try {
        runScript("BEGIN; SELECT pg_advisory_xact_lock(" + QByteArray::number(kWriterTurn) + ")", QString());
    } catch (...) {
        rollback();  // the turn never came: nothing of the transaction stays open
        throw;
    }
}

void ServerLink::rollback() {
    if (inTransaction()) PQclear(PQexec(conn_, "ROLLBACK"));
}

void ServerLink::setBusyLimit(std::chrono::milliseconds limit) {
    runScript("SET lock_timeout = " + QByteArray::number(qint64(limit.count())), QString());
}

bool ServerLink::hasCounterKey(const QString& table) {
    if (!counterTables_) {
        counterTables_.emplace();
        const Result r = run("SELECT c.relname FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
                             "JOIN pg_namespace n ON n.oid = c.relnamespace "
                             "WHERE a.attname = 'rowid' AND n.nspname = 'public'",
                             {}, false, QString());
        for (int row = 0; row < PQntuples(r.get()); ++row)
            counterTables_->insert(QString::fromUtf8(PQgetvalue(r.get(), row, 0)));
    }
    return counterTables_->contains(table);
}

QString ServerLink::tableName(unsigned oid) {
    if (const auto it = tableNames_.constFind(oid); it != tableNames_.cend()) return *it;
    const QByteArray number = QByteArray::number(oid);
    const Result r = run("SELECT relname FROM pg_class WHERE oid = $1", {{number, false}}, false, QString());
    const QString name = PQntuples(r.get()) ? QString::fromUtf8(PQgetvalue(r.get(), 0, 0)) : QString();
    tableNames_.insert(oid, name);
    return name;
}

QStringList ServerLink::indexOrder(const QString& index) {
    if (const auto it = indexOrders_.constFind(index); it != indexOrders_.cend()) return *it;
    // indoption's first bit is DESC, its second NULLS FIRST.
    const QByteArray name = index.toUtf8();
    const Result r = run("SELECT pg_get_indexdef(i.indexrelid, k, true) || CASE i.indoption[k - 1] & 3 "
                         "WHEN 0 THEN ' NULLS LAST' WHEN 1 THEN ' DESC NULLS LAST' WHEN 2 THEN ' NULLS FIRST' "
                         "ELSE ' DESC NULLS FIRST' END "
                         "FROM pg_index i JOIN pg_class c ON c.oid = i.indexrelid "
                         "JOIN pg_namespace n ON n.oid = c.relnamespace, generate_series(1, i.indnkeyatts) k "
                         "WHERE c.relname = $1 AND n.nspname = 'public' ORDER BY k",
                         {{name, false}}, false, QString());
    QStringList terms;
    for (int row = 0; row < PQntuples(r.get()); ++row) terms << QString::fromUtf8(PQgetvalue(r.get(), row, 0));
    indexOrders_.insert(index, terms);
    return terms;
}

}  // namespace db
