/*
 * Runs single statements that are allowed to fail, each on its own query inside
 * db::withOwnSavepoint. The functions differ in what becomes of a DbError: execTolerated lets it
 * through, updatesql wraps that call and logs it, and checkopensql turns it into false.
 */
#include "shell/sql_helpers.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/os/debug_log.h"

namespace shell {

bool checkopensql(const QString& connStr, const QString& sql) {
    try {
        db::withOwnSavepoint(connStr, [&] {
            db::Query q(connStr);
            q.setSql(sql);
            // No row is read: a result that opens with no rows still counts as success.
            q.open();
        });
        return true;
    } catch (const db::DbError& e) {
        if (e.kind() == db::DbError::Kind::Damaged) throw;
        os::debugLog(QStringLiteral("probe failed: ") + e.message());
        return false;
    }
}

void updatesql(const QString& connStr, const QString& sql, const QVariantHash& params) {
    try {
        execTolerated(connStr, sql, params);
    } catch (const db::DbError& e) {
        os::debugLog(QStringLiteral("statement skipped: ") + e.message());
    }
}

void execTolerated(const QString& connStr, const QString& sql, const QVariantHash& params) {
    db::withOwnSavepoint(connStr, [&] {
        db::Query q(connStr);
        q.setSql(sql);
        for (auto it = params.begin(); it != params.end(); ++it) q.bind(it.key(), it.value());
        q.exec();
    });
}

}  // namespace shell
