#include "platform/db/query_server_reader.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace db {

namespace {

DbError lostCursor() {
    return DbError(QStringLiteral("列表的读取中断了，没有读完。请重新打开。"), DbError::Kind::Busy);
}

// Whether a statement of a script begins with one of `words`. Looks at the
// first word of each statement, without a copy: it runs before every
// statement a program writes with.
template <size_t N>
bool anyStatementBegins(const QByteArray& serverText, const std::array<std::string_view, N>& words) {
    const char* const end = serverText.constData() + serverText.size();
    for (const char* at = serverText.constData(); at < end;) {
        while (at < end && std::isspace(static_cast<unsigned char>(*at))) ++at;
        const char* word = at;
        while (at < end && std::isalpha(static_cast<unsigned char>(*at))) ++at;
        for (const std::string_view w : words)
            if (size_t(at - word) == w.size() && qstrnicmp(word, w.data(), w.size()) == 0) return true;
        at = std::find(at, end, ';');
        if (at < end) ++at;
    }
    return false;
}

}  // namespace

bool changesLayout(const QByteArray& serverText) {
    static constexpr std::array<std::string_view, 7> kWords{"drop", "alter", "truncate", "reindex",
                                                            "cluster", "vacuum", "lock"};
    return anyStatementBegins(serverText, kWords);
}

bool changesSchema(const QByteArray& serverText) {
    static constexpr std::array<std::string_view, 3> kWords{"create", "drop", "alter"};
    return anyStatementBegins(serverText, kWords);
}

QByteArray ServerReader::declare(const QByteArray& statement, const std::vector<ServerLink::Value>& values,
                                 const QString& context, bool mergeJoins) {
    if (link_ && !link_->connected()) {
        // Its cursors went with it.
        link_.reset();
        reading_.clear();
        held_.clear();
    }
    if (!link_) {
        link_ = std::make_unique<ServerLink>(parameters_);
        // A list read a screen at a time is written to read along an index,
        // its first rows before its last. The planner, which prices the rows
        // of a join one by one, may still find sorting the whole cheaper,
        // which costs the first screen. (Like every link, it compiles no
        // statement into machine code.)
        link_->runScript(QByteArray("SET application_name = '") + kApplicationName + "'; SET enable_sort = off",
                         QString());
        link_->setBusyLimit(Connection::busyLimit());
        link_->setWaitCallback(waiting_);
    }
    // Another cursor's failure broke the transaction off: its cursors are lost.
    if (link_->failedTransaction()) endTransaction();
    if (!link_->inTransaction())
        link_->runScript("BEGIN ISOLATION LEVEL READ COMMITTED READ ONLY", QString());
    const QByteArray name = "sq_read" + QByteArray::number(++declared_);
    try {
        withMergeJoins(
            *link_, mergeJoins,
            [&] {
                return link_->run("DECLARE " + name + " NO SCROLL CURSOR WITH HOLD FOR " + statement, values, false,
                                  context);
            },
            true);
    } catch (...) {
        if (reading_.isEmpty() || link_->failedTransaction()) endTransaction();
        throw;
    }
    reading_.insert(name);
    return name;
}

void ServerReader::fetch(const QByteArray& cursor, const std::vector<QByteArray>& fetches, const QString& context,
                         const std::function<void(const pg_result*)>& take) {
    if (!link_ || !(reading_.contains(cursor) || held_.contains(cursor))) throw lostCursor();
    try {
        link_->runEach(fetches, context, take);
    } catch (...) {
        if (link_->failedTransaction()) endTransaction();
        throw;
    }
}

void ServerReader::close(const QByteArray& cursor) noexcept {
    if (!link_) return;
    const bool current = reading_.remove(cursor);
    if (!current && !held_.remove(cursor)) return;  // lost already
    // The last cursor of the transaction is closed before the commit, which
    // would otherwise keep the rest of its rows.
    const bool last = current && reading_.isEmpty();
    try {
        if (!link_->failedTransaction())
            link_->runScript("CLOSE " + cursor + (last ? QByteArray("; COMMIT") : QByteArray()), QString());
    } catch (const DbError&) {
        // The link dropped, or the transaction broke off: it is rolled back.
    }
    if (last) endTransaction();
}

void ServerReader::release() noexcept {
    if (!link_ || !link_->inTransaction()) return;
    if (!link_->failedTransaction()) {
        try {
            link_->runScript("COMMIT", QString());
            held_.unite(reading_);
            reading_.clear();
            return;
        } catch (const DbError&) {
            // The rest could not be kept: those cursors are lost.
        }
    }
    endTransaction();
}

void ServerReader::setWaitCallback(WaitCallback callback) {
    waiting_ = std::move(callback);
    if (link_) link_->setWaitCallback(waiting_);
}

void ServerReader::setBusyLimit(std::chrono::milliseconds limit) {
    if (link_ && link_->connected()) link_->setBusyLimit(limit);
}

// Commits a transaction whose cursors are all closed, rolls back one that
// broke off.
void ServerReader::endTransaction() noexcept {
    reading_.clear();
    if (!link_->inTransaction()) return;
    try {
        if (!link_->failedTransaction()) {
            link_->runScript("COMMIT", QString());
            return;
        }
    } catch (const DbError&) {
    }
    link_->rollback();
}

}  // namespace db
