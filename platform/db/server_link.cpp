#include "platform/db/server_link.h"
#include "platform/db/damage.h"
#include "platform/db/error.h"
#include "platform/db/every_wait.h"
#include "platform/db/query_server_reader.h"
#include "platform/db/server_sql.h"
#include "platform/os/debug_log.h"
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTimeZone>
#include <cerrno>
#include <exception>
#include <libpq-fe.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace db {

namespace {

// The one advisory lock the writers of a shop's database take in turn.
constexpr long long kWriterTurn = 7305400001LL;

// How many translated statements a connection keeps: far more than the
// programs' fixed statements, few enough that statements made from
// changing text stay a few megabytes.
constexpr qsizetype kKeptStatements = 4000;

// How long making a connection may take when the parameters set no limit.
constexpr int kConnectSeconds = 10;

// A pulled cable leaves a connection silent rather than closed: both ends
// take a connection that answers no probe for about half a minute for a
// broken one (idle 10 s, then a probe every 5 s, 4 unanswered; 30 s for data
// never acknowledged). The server's end so lets go of the writers' turn that
// a transaction of the silent computer held; the program's end tells its
// person instead of waiting for ever.
const char* const kLinkDefaults[][2] = {{"connect_timeout", "10"},   {"keepalives_idle", "10"},
                                        {"keepalives_interval", "5"}, {"keepalives_count", "4"},
                                        {"tcp_user_timeout", "30000"}};
constexpr const char* kServerKeepalives = "SET tcp_keepalives_idle = 10; SET tcp_keepalives_interval = 5; "
                                          "SET tcp_keepalives_count = 4; SET tcp_user_timeout = 30000";

QString serverMessage(pg_conn* conn, pg_result* result) {
    const char* text = result ? PQresultErrorMessage(result) : PQerrorMessage(conn);
    return QString::fromUtf8(text).trimmed();
}

// The SQLSTATE of a refused connection, which the server sends only in the
// text of its message (in the verbose form: "FATAL:  53300: …").
QByteArray stateInMessage(const QString& text) {
    static const QRegularExpression state(QStringLiteral("\\b(?:FATAL|ERROR|PANIC):\\s+([0-9A-Z]{5}):"));
    return state.match(text).captured(1).toLatin1();
}

QByteArray stateOf(pg_result* result) {
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    return state ? QByteArray(state) : QByteArray();
}

// Whether a failure ended the connection. libpq may still report it as
// open when the server closed it after a notice (all its sessions ended
// when one of them crashed): a failure without the server's SQLSTATE is
// libpq's own, which is the connection's.
bool brokeOff(pg_conn* conn, pg_result* result) {
    const QByteArray state = stateOf(result);
    const ServerFailure failure = failureOfState(state);
    return PQstatus(conn) != CONNECTION_OK || state.isEmpty() || failure == ServerFailure::Lost ||
           failure == ServerFailure::Restarting;
}

// The server's notices (a warning of a statement, say) are no words for a
// person; they go to the debug log instead of the program's error output.
void logNotice(void*, const char* message) {
    os::debugLog(QStringLiteral("server notice: ") + QString::fromUtf8(message).trimmed());
}

QByteArray optionOf(pg_conn* conn, const char* keyword) {
    QByteArray value;
    PQconninfoOption* options = PQconninfo(conn);
    if (!options) return value;
    for (PQconninfoOption* o = options; o->keyword; ++o)
        if (o->val && qstrcmp(o->keyword, keyword) == 0) value = o->val;
    PQconninfoFree(options);
    return value;
}

// How long the program waits on the server's socket before it tells its
// wait callback again: a window that says what it waits for repaints
// smoothly enough.
constexpr int kWaitSliceMs = 50;

// Waits for a connection being made (`reset`: made again) until it is made
// or fails, for at most the parameters' connect_timeout; the wait is told
// to `waiting` meanwhile.
bool finishConnecting(pg_conn* conn, bool reset, const WaitCallback& waiting) {
    const auto over = qScopeGuard(&tellEveryWaitOver);
    if (PQstatus(conn) == CONNECTION_BAD) return false;
    bool given = false;
    const int seconds = optionOf(conn, "connect_timeout").toInt(&given);
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(given && seconds > 0 ? seconds : kConnectSeconds);
    PostgresPollingStatusType state = PGRES_POLLING_WRITING;
    while (state != PGRES_POLLING_OK) {
        if (state == PGRES_POLLING_FAILED || PQsocket(conn) < 0) return false;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            os::debugLog(QStringLiteral("server connection not made within its time"));
            return false;
        }
        pollfd watch{PQsocket(conn), short(state == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        const int ready = poll(&watch, 1, int(std::min<qint64>(left.count(), kWaitSliceMs)));
        if (ready < 0 && errno != EINTR) return false;
        if (ready > 0) state = reset ? PQresetPoll(conn) : PQconnectPoll(conn);
        else if (ready == 0) {
            if (waiting) waiting(Wait::Server);
            tellEveryWait(Wait::Server);
        }
    }
    return true;
}

// Whether the connection parameters refuse a connection that is not
// encrypted. A connection through a socket folder is never encrypted and
// needs none: it does not leave the computer.
bool encryptionRequired(pg_conn* conn) {
    const QByteArray mode = optionOf(conn, "sslmode");
    return (mode == "require" || mode == "verify-ca" || mode == "verify-full") && !QByteArray(PQhost(conn)).startsWith('/');
}

// Asks the server at `host`:`port` whether it offers encryption, as a
// client first does: the request for it (the length 8 and the code
// 80877103) is answered with 'S' or 'N'. nullopt when no answer came.
std::optional<bool> offersEncryption(const QByteArray& host, const QByteArray& port) {
    constexpr int kWaitMs = 5000;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.constData(), port.isEmpty() ? "5432" : port.constData(), &hints, &found) != 0) return std::nullopt;
    const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> addresses(found, freeaddrinfo);
    for (const addrinfo* a = found; a; a = a->ai_next) {
        struct Socket {
            int fd;
            ~Socket() {
                if (fd >= 0) ::close(fd);
            }
        } const socket{::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol)};
        const int fd = socket.fd;
        if (fd < 0) continue;
        const auto wait = [fd](short events) {
            pollfd watch{fd, events, 0};
            return poll(&watch, 1, kWaitMs) == 1 && (watch.revents & events);
        };
        if (::connect(fd, a->ai_addr, a->ai_addrlen) != 0 && (errno != EINPROGRESS || !wait(POLLOUT))) continue;
        int error = 0;
        socklen_t size = sizeof error;
        if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) continue;
        static constexpr unsigned char kRequest[8] = {0, 0, 0, 8, 0x04, 0xd2, 0x16, 0x2f};
        if (::send(fd, kRequest, sizeof kRequest, MSG_NOSIGNAL) != ssize_t(sizeof kRequest) || !wait(POLLIN)) continue;
        char answer = 0;
        if (::recv(fd, &answer, 1, 0) != 1) continue;
        if (answer == 'S' || answer == 'N') return answer == 'S';
    }
    return std::nullopt;
}

}  // namespace

void ServerLink::ResultDeleter::operator()(pg_result* r) const {
    PQclear(r);
}

ServerLink::ServerLink(const QByteArray& parameters) : statements_(kKeptStatements) {
    // The defaults first: what the parameters name wins over them.
    std::vector<const char*> keywords, values;
    for (const auto& [keyword, value] : kLinkDefaults) {
        keywords.push_back(keyword);
        values.push_back(value);
    }
    keywords.insert(keywords.end(), {"dbname", nullptr});
    values.insert(values.end(), {parameters.constData(), nullptr});
    conn_ = PQconnectStartParams(keywords.data(), values.data(), 1);
    try {
        if (!conn_) failToConnect(false);
        PQsetNoticeProcessor(conn_, logNotice, nullptr);
        PQsetErrorVerbosity(conn_, PQERRORS_VERBOSE);
        if (!finishConnecting(conn_, false, waiting_)) failToConnect(false);
        PQsetErrorVerbosity(conn_, PQERRORS_DEFAULT);
        startSession();
        const Result made = run("SELECT to_regproc('sq_spellings') IS NOT NULL", {}, false, QString());
        if (QByteArray(PQgetvalue(made.get(), 0, 0)) != "t") return;  // a database not of the shop's layout
        const Result spellings = run("SELECT folded, original FROM sq_spellings()", {}, false, QString());
        for (int row = 0; row < PQntuples(spellings.get()); ++row)
            spellings_.insert(QString::fromUtf8(PQgetvalue(spellings.get(), row, 0)),
                              QString::fromUtf8(PQgetvalue(spellings.get(), row, 1)));
    } catch (...) {
        PQfinish(conn_);
        throw;
    }
}

ServerLink::~ServerLink() {
    PQfinish(conn_);
}

void ServerLink::startSession() {
    PQsetClientEncoding(conn_, "UTF8");
    // The server's now() and date() are the programs' local time, as the
    // file engine's are.
    const QByteArray zone = QTimeZone::systemTimeZoneId();
    // No compiling of statements into machine code: the server does it for
    // a statement it prices high, and on a shop's reads the compiling took
    // longer than it saved (1.5 s of 2.7 s for the old low-stock count,
    // 4.6 s more for a year of the stock view). And no statement is read by
    // helper processes of the server (a parallel plan's workers): each is
    // started for the statement, which a server busy with other work leaves
    // waiting for them hundreds of milliseconds, ten times what the
    // programs' reads take on their own; the file engine reads each
    // statement in one thread too.
    QByteArray script = "SET search_path = public; SET extra_float_digits = 3; SET jit = off; "
                        "SET max_parallel_workers_per_gather = 0; SET TIME ZONE '" +
                        (zone.isEmpty() || zone.contains('\'') ? QByteArray("UTC") : zone) + "'; " +
                        kServerKeepalives;
    if (busyLimit_) script += "; SET lock_timeout = " + QByteArray::number(qint64(busyLimit_->count()));
    script += "; SELECT pid, backend_start FROM pg_stat_activity WHERE pid = pg_backend_pid()";
    pg_result* result = answer(PQsendQuery(conn_, script.constData()), Wait::Server);
    if (PQresultStatus(result) != PGRES_TUPLES_OK) fail(result, QString(), true);
    backendPid_ = PQntuples(result) ? QByteArray(PQgetvalue(result, 0, 0)) : QByteArray();
    backendStart_ = PQntuples(result) ? QByteArray(PQgetvalue(result, 0, 1)) : QByteArray();
    PQclear(result);
}

void ServerLink::reconnect() {
    os::debugLog(QStringLiteral("server connection broken: connecting again"));
    const QByteArray lastPid = backendPid_, lastStart = backendStart_;
    PQsetErrorVerbosity(conn_, PQERRORS_VERBOSE);
    if (!PQresetStart(conn_) || !finishConnecting(conn_, true, waiting_)) failToConnect(true);
    PQsetErrorVerbosity(conn_, PQERRORS_DEFAULT);
    broken_ = false;
    lostTransaction_ = false;
    writesRefused_ = false;
    prepared_.clear();
    ++session_;
    startSession();
    if (lastPid.isEmpty()) return;
    // Where the network rather than the server broke, the last session may
    // live on at the server with its transaction open, holding the writers'
    // turn until the server notices the silence. It is this program's own:
    // it goes now.
    try {
        run("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE pid = $1 AND backend_start = $2",
            {{lastPid, false}, {lastStart, false}}, false, QString());
    } catch (const DbError& e) {
        os::debugLog(QStringLiteral("the last server session not ended: ") + e.message());
    }
}

pg_result* ServerLink::nextResult(Wait waitingFor) {
    while (PQisBusy(conn_) && PQsocket(conn_) >= 0) {
        pollfd watch{PQsocket(conn_), POLLIN, 0};
        const int ready = poll(&watch, 1, kWaitSliceMs);
        if (ready == 0) {
            if (waiting_) waiting_(waitingFor);
            tellEveryWait(waitingFor);
        } else if ((ready < 0 && errno != EINTR) || (ready > 0 && !PQconsumeInput(conn_))) {
            break;  // the connection failed: the result says so
        }
    }
    tellEveryWaitOver();
    return PQgetResult(conn_);
}

pg_result* ServerLink::answer(bool sent, Wait waitingFor) {
    if (!sent) return nullptr;
    pg_result* last = nullptr;
    while (pg_result* result = nextResult(waitingFor)) {
        PQclear(last);
        last = result;
        const auto status = PQresultStatus(result);
        if (status == PGRES_COPY_IN || status == PGRES_COPY_OUT || status == PGRES_COPY_BOTH ||
            PQstatus(conn_) == CONNECTION_BAD)
            break;
    }
    return last;
}

bool ServerLink::usable() const {
    return !broken_ && PQstatus(conn_) == CONNECTION_OK;
}

bool ServerLink::readyForStatement() {
    if (!usable()) {
        if (lostTransaction_) throw lostError();
        reconnect();
    }
    const bool idle = PQtransactionStatus(conn_) == PQTRANS_IDLE;
    if (idle && damaged_ && !writesRefused_) refuseWrites();
    return idle;
}

void ServerLink::refuseWrites() {
    writesRefused_ = true;
    // The server's own refusal covers every write statement of the session;
    // one that cannot be set leaves the refusal of beginWriting.
    pg_result* result =
        answer(PQsendQuery(conn_, "SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY"), Wait::Server);
    if (PQresultStatus(result) != PGRES_COMMAND_OK)
        os::debugLog(QStringLiteral("server session not made read-only: ") + serverMessage(conn_, result));
    PQclear(result);
}

ServerPlace ServerLink::place() const {
    if (!conn_) return {};
    return {QString::fromUtf8(PQhost(conn_)), QString::fromUtf8(PQport(conn_)), QString::fromUtf8(PQuser(conn_))};
}

DbError ServerLink::lostError() const {
    return DbError(serverFailureMessage(ServerFailure::Lost, place()), DbError::Kind::Server);
}

void ServerLink::failToConnect(bool again) {
    const QString text = conn_ ? serverMessage(conn_, nullptr) : QStringLiteral("out of memory");
    ServerFailure failure = connectionFailure(stateInMessage(text), conn_ && PQconnectionNeedsPassword(conn_), again);
    // libpq says in words only, in the person's language, that the server
    // refused to encrypt: the server is asked.
    if ((failure == ServerFailure::Unreachable || failure == ServerFailure::Reconnecting) && conn_ &&
        encryptionRequired(conn_) && offersEncryption(PQhost(conn_), PQport(conn_)) == false)
        failure = ServerFailure::NotEncrypted;
    os::debugLog(QStringLiteral("server connection failed: ") + text);
    throw DbError(serverFailureMessage(failure, place()), DbError::Kind::Server);
}

void ServerLink::fail(pg_result* result, const QString& context, bool outside) {
    const QByteArray code = stateOf(result);
    const bool broke = brokeOff(conn_, result);
    QString text = serverMessage(conn_, result);
    if (!context.isEmpty()) text += u'\n' + context;
    if (result) PQclear(result);
    ServerFailure failure = failureOfState(code);
    if (broke) {
        // The server rolled back whatever transaction was open on the
        // connection; the program's own goes on refusing until it ends.
        broken_ = true;
        if (!outside) lostTransaction_ = true;
        if (failure != ServerFailure::Restarting) failure = ServerFailure::Lost;
    }
    // The person is told plainly; the server's words go to the debug log.
    // Waiting on another computer's lock, or a conflict the server broke
    // off, is said as the file engine says it.
    if (failure == ServerFailure::None && (code == "55P03" || code == "57014" || code == "40001" || code == "40P01")) {
        os::debugLog(text);
        throw DbError(busyMessage(), DbError::Kind::Busy);
    }
    // Data the server found corrupted (a table's or an index's page): the
    // database is written no more by this program, a refused write said as
    // the damage.
    if (code == "XX001" || code == "XX002" || (code == "25006" && damaged_)) {
        noteDamage();
        os::debugLog(text);
        throw DbError(damagedMessage(true), DbError::Kind::Damaged);
    }
    if (failure == ServerFailure::None && code == "25006") {
        os::debugLog(text);
        throw DbError(QStringLiteral("数据库不能写入，本次操作没有完成。"), DbError::Kind::ReadOnly);
    }
    if (failure != ServerFailure::None) {
        os::debugLog(text);
        throw DbError(serverFailureMessage(failure, place()), DbError::Kind::Server);
    }
    throw DbError(text);
}

ServerLink::Result ServerLink::run(const QByteArray& text, const std::vector<Value>& values, bool prepare,
                                   const QString& context) {
    const bool outside = readyForStatement();
    noteLayoutChange(text);
    if (!outside) return runOnce(text, values, prepare, context, false);
    try {
        return runOnce(text, values, prepare, context, true);
    } catch (const DbError&) {
        if (!broken_) throw;
    }
    reconnect();
    return runOnce(text, values, prepare, context, true);
}

ServerLink::Result ServerLink::runOnce(const QByteArray& text, const std::vector<Value>& values, bool prepare,
                                       const QString& context, bool outside) {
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
            pg_result* made_result =
                answer(PQsendPrepare(conn_, made.constData(), text.constData(), count, types.data()), Wait::Server);
            if (PQresultStatus(made_result) != PGRES_COMMAND_OK) {
                prepared_.remove(text);
                fail(made_result, context, outside);
            }
            PQclear(made_result);
            name = made;
        }
        result = answer(
            PQsendQueryPrepared(conn_, name.constData(), count, data.data(), lengths.data(), formats.data(), 0),
            Wait::Server);
    } else {
        result = answer(PQsendQueryParams(conn_, text.constData(), count, types.data(), data.data(),
                                          lengths.data(), formats.data(), 0),
                        Wait::Server);
    }
    const auto status = PQresultStatus(result);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) fail(result, context, outside);
    return Result(result);
}

void ServerLink::runScript(const QByteArray& text, const QString& context, Wait waitingFor) {
    script(text, context, waitingFor);
}

void ServerLink::runEach(const std::vector<QByteArray>& statements, const QString& context,
                         const std::function<void(const pg_result*)>& take) {
    const bool outside = readyForStatement();
    const QByteArray script = QByteArrayList(statements.begin(), statements.end()).join(';');
    if (!PQsendQuery(conn_, script.constData())) fail(nullptr, context, outside);
    // Every result is taken from the connection, so that it is ready for
    // the next statement whatever went wrong.
    pg_result* failed = nullptr;
    std::exception_ptr thrown;
    while (pg_result* result = nextResult(Wait::Server)) {
        const auto status = PQresultStatus(result);
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
            PQclear(failed);
            failed = result;
            if (PQstatus(conn_) == CONNECTION_BAD) break;
            continue;
        }
        if (!failed && !thrown) {
            try {
                take(result);
            } catch (...) {
                thrown = std::current_exception();
            }
        }
        PQclear(result);
        if (PQstatus(conn_) == CONNECTION_BAD) break;
    }
    if (failed) fail(failed, context, outside);
    if (thrown) std::rethrow_exception(thrown);
}

ServerLink::Result ServerLink::script(const QByteArray& text, const QString& context, Wait waitingFor) {
    const bool outside = readyForStatement();
    noteLayoutChange(text);
    pg_result* result = answer(PQsendQuery(conn_, text.constData()), waitingFor);
    const auto status = PQresultStatus(result);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK && status != PGRES_EMPTY_QUERY)
        fail(result, context, outside);
    return Result(result);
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
    const bool outside = readyForStatement();
    pg_result* started = answer(PQsendQuery(conn_, statement.constData()), Wait::Server);
    if (PQresultStatus(started) != PGRES_COPY_IN) fail(started, context, outside);
    PQclear(started);
    QByteArray rows;
    bool more = true;
    while (more) {
        rows.clear();
        try {
            more = next(rows);
        } catch (...) {
            PQputCopyEnd(conn_, "the rows could not be read");
            PQclear(answer(true, Wait::Server));
            throw;
        }
        if (!rows.isEmpty() && PQputCopyData(conn_, rows.constData(), int(rows.size())) != 1) fail(nullptr, context, outside);
    }
    if (PQputCopyEnd(conn_, nullptr) != 1) fail(nullptr, context, outside);
    pg_result* done = answer(true, Wait::Server);
    if (PQresultStatus(done) != PGRES_COMMAND_OK) fail(done, context, outside);
    PQclear(done);
}

void ServerLink::noteDamage() {
    if (!std::exchange(damaged_, true)) tellDamageMet(true);
}

bool ServerLink::failedTransaction() const {
    return lostTransaction_ || (usable() && PQtransactionStatus(conn_) == PQTRANS_INERROR);
}

bool ServerLink::connected() const {
    return PQstatus(conn_) == CONNECTION_OK;
}

bool ServerLink::inTransaction() const {
    return lostTransaction_ || (usable() && PQtransactionStatus(conn_) != PQTRANS_IDLE);
}

void ServerLink::beginWriting() {
    if (damaged_) throw DbError(damagedMessage(true), DbError::Kind::Damaged);
    if (lostTransaction_) throw lostError();  // another transaction, lost, waits for its end
    const QByteArray turn = QByteArray::number(kWriterTurn);
    for (int attempt = 0;; ++attempt) {
        try {
            // The turn is first asked for without waiting: until the server
            // answers, the wait is for the server (a silent network says so
            // for half a minute), and only a turn another session holds is
            // waited for as the writers' turn.
            const Result free =
                script("BEGIN; SELECT pg_try_advisory_xact_lock(" + turn + ")", QString(), Wait::Server);
            if (PQntuples(free.get()) == 1 && PQgetvalue(free.get(), 0, 0)[0] == 't') return;
            runScript("SELECT pg_advisory_xact_lock(" + turn + ")", QString(), Wait::Turn);
            return;
        } catch (const DbError&) {
            rollback();  // the turn never came: nothing of the transaction stays open
            // A connection that broke before the turn came wrote nothing:
            // the turn is asked for once more on a new one.
            if (!broken_ || attempt > 0) throw;
        }
    }
}

void ServerLink::commit() {
    // Whatever the commit's outcome, what was read of a layout it changed is
    // read afresh: the change may not have taken.
    if (std::exchange(layoutChanging_, false)) forgetLayout();
    readyForStatement();
    if (PQtransactionStatus(conn_) == PQTRANS_INERROR) {
        // The server undid the transaction when a statement of it failed;
        // "COMMIT" would end it as a rollback and say it was done.
        rollback();
        throw DbError(QStringLiteral("A statement of the transaction failed; the server rolled it back."));
    }
    // The transaction's number comes in the same round trip as the commit:
    // should the commit's answer never come, the number tells on a new
    // connection whether it took.
    std::optional<QByteArray> number;
    bool numberRead = false, committed = false;
    pg_result* failure = nullptr;
    if (PQsendQuery(conn_, "SELECT pg_current_xact_id_if_assigned(); COMMIT")) {
        while (pg_result* r = nextResult(Wait::Server)) {
            const auto status = PQresultStatus(r);
            if (status == PGRES_TUPLES_OK && !numberRead) {
                numberRead = true;
                if (PQntuples(r) == 1 && !PQgetisnull(r, 0, 0)) number = QByteArray(PQgetvalue(r, 0, 0));
                PQclear(r);
            } else if (status == PGRES_COMMAND_OK && numberRead) {
                committed = true;
                PQclear(r);
            } else if (!failure) {
                failure = r;
            } else {
                PQclear(r);
            }
        }
    }
    if (committed && !failure) return;
    const bool broke = !failure || brokeOff(conn_, failure);
    // A commit the server refused (a check at its end) rolled everything back.
    if (!broke) fail(failure, QStringLiteral("COMMIT"), true);
    os::debugLog(QStringLiteral("server connection broken during a commit: ") + serverMessage(conn_, failure));
    if (failure) PQclear(failure);
    broken_ = true;
    lostTransaction_ = false;  // ended, one way or the other
    if (numberRead && !number) throw lostError();  // it had written nothing
    QByteArray outcome;
    if (number) {
        try {
            reconnect();
            // The last session, ended by the reconnection, may still be
            // finishing its transaction.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            for (;;) {
                const Result r = run("SELECT pg_xact_status($1::xid8)", {{*number, false}}, false, QString());
                outcome = PQgetisnull(r.get(), 0, 0) ? QByteArray() : QByteArray(PQgetvalue(r.get(), 0, 0));
                if (outcome != "in progress" || std::chrono::steady_clock::now() >= until) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        } catch (const DbError& e) {
            os::debugLog(QStringLiteral("the outcome of a commit not learnt: ") + e.message());
        }
    }
    os::debugLog(QStringLiteral("the commit's outcome: ") + QString::fromLatin1(outcome));
    if (outcome == "committed") return;
    if (outcome == "aborted") throw lostError();
    throw DbError(serverFailureMessage(ServerFailure::OutcomeUnknown, place()), DbError::Kind::InDoubt);
}

void ServerLink::rollback() {
    lostTransaction_ = false;  // the program's transaction ends here
    if (std::exchange(layoutChanging_, false)) forgetLayout();  // what was read since is undone
    if (usable() && PQtransactionStatus(conn_) != PQTRANS_IDLE)
        PQclear(answer(PQsendQuery(conn_, "ROLLBACK"), Wait::Server));
}

void ServerLink::setBusyLimit(std::chrono::milliseconds limit) {
    busyLimit_ = limit;
    // A connection made again sets it in its new session.
    if (usable()) runScript("SET lock_timeout = " + QByteArray::number(qint64(limit.count())), QString());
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

bool ServerLink::neverNull(const QString& table, const QString& column) {
    auto it = notNullColumns_.constFind(table);
    if (it == notNullColumns_.cend()) {
        const Result r = run("SELECT a.attname FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
                             "JOIN pg_namespace n ON n.oid = c.relnamespace WHERE c.relname = $1 AND "
                             "n.nspname = 'public' AND c.relkind = 'r' AND a.attnum > 0 AND a.attnotnull AND "
                             "NOT a.attisdropped",
                             {{table.toUtf8(), false}}, false, QString());
        QSet<QString> columns;
        for (int row = 0; row < PQntuples(r.get()); ++row) columns << QString::fromUtf8(PQgetvalue(r.get(), row, 0));
        it = notNullColumns_.insert(table, columns);
    }
    return it->contains(column);
}

std::shared_ptr<const ServerStatement> ServerLink::statement(const QString& sql) {
    if (const auto* kept = statements_.object(sql)) return *kept;
    auto translated =
        serverStatement(sql, [this](const QString& index) { return indexOrder(index); },
                        [this](const QString& table, const QString& column) { return neverNull(table, column); });
    statements_.insert(sql, new std::shared_ptr<const ServerStatement>(translated));
    return translated;
}

void ServerLink::noteLayoutChange(const QByteArray& text) {
    if (changesSchema(text)) {
        forgetLayout();
        layoutChanging_ = true;
    } else if (layoutChanging_ && qstrnicmp(text.trimmed().constData(), "rollback", 8) == 0) {
        forgetLayout();  // back to a savepoint before the change, maybe
    }
}

void ServerLink::forgetLayout() {
    counterTables_.reset();
    tableNames_.clear();
    indexOrders_.clear();
    notNullColumns_.clear();
    statements_.clear();
}

}  // namespace db
