#include "platform/db/server_admin.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query_server_reader.h"
#include "platform/db/server_link.h"
#include "platform/os/debug_log.h"
#include <algorithm>
#include <chrono>
#include <future>
#include <limits>
#include <libpq-fe.h>
#include <memory>
#include <thread>

namespace db {

namespace {

QByteArray parametersOf(const QString& connStr) { return connStr.mid(connStr.indexOf(u':') + 1).toUtf8(); }

// A value of the server's connection parameters, quoted so that no space or
// quote in it can add a parameter of its own.
QString quoted(const QString& value) {
    QString escaped = value;
    escaped.replace(u'\\', QLatin1String("\\\\")).replace(u'\'', QLatin1String("\\'"));
    return u'\'' + escaped + u'\'';
}

QString firstValue(ServerLink& link, const QByteArray& sql, const std::vector<ServerLink::Value>& values = {}) {
    const ServerLink::Result r = link.run(sql, values, false, QString::fromUtf8(sql));
    return PQntuples(r.get()) ? QString::fromUtf8(PQgetvalue(r.get(), 0, 0)) : QString();
}

}  // namespace

int otherConnections(const QString& connStr, std::chrono::milliseconds grace) {
    ServerLink& link = Connection::shared(connStr)->server();
    // A client's backend has a user; the server's workers have none. A
    // program's reader lives beside its own connection, which counts.
    const QByteArray others = "datname = current_database() AND pid <> pg_backend_pid() AND usesysid IS NOT NULL "
                              "AND application_name IS DISTINCT FROM $1";
    const std::vector<ServerLink::Value> reader{{QByteArray(ServerReader::kApplicationName), false}};
    const auto until = std::chrono::steady_clock::now() + grace;
    // One that came and went meanwhile (another computer's login looking
    // over the server's shops) is not counted.
    int stayed = std::numeric_limits<int>::max();
    for (;;) {
        // A transaction reads the server's list of connections once and
        // keeps what it read until it ends: the restore counts inside its
        // transaction, after its safety copy, and must see who is connected
        // now, not who was at the transaction's first look.
        link.runScript("SELECT pg_stat_clear_snapshot()", QString());
        const int now = firstValue(link, "SELECT count(*) FROM pg_stat_activity WHERE " + others, reader).toInt();
        stayed = std::min(stayed, now);
        if (stayed == 0) return 0;
        if (std::chrono::steady_clock::now() >= until) {
            // Who they are, for whoever finds out which computer to close.
            const ServerLink::Result r = link.run(
                "SELECT format('%s from %s since %s (%s, %s)', coalesce(nullif(application_name, ''), '?'), "
                "coalesce(client_addr::text, 'this computer'), backend_start, backend_type, state) "
                "FROM pg_stat_activity WHERE " + others,
                reader, false, QString());
            for (int row = 0; row < PQntuples(r.get()); ++row)
                os::debugLog(QStringLiteral("connected: ") + QString::fromUtf8(PQgetvalue(r.get(), row, 0)));
            return stayed;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

QString withServerDatabase(const QString& connStr, const QString& name) {
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(parametersOf(connStr).constData(), &error);
    if (!options) {
        PQfreemem(error);
        throw DbError(QStringLiteral("server parameters not readable: ") + connStr);
    }
    QStringList parts;
    for (PQconninfoOption* o = options; o->keyword; ++o)
        if (o->val && qstrcmp(o->keyword, "dbname") != 0)
            parts << QString::fromLatin1(o->keyword) + u'=' + quoted(QString::fromUtf8(o->val));
    PQconninfoFree(options);
    parts << QStringLiteral("dbname=") + quoted(name);
    return QStringLiteral("postgresql:") + parts.join(u' ');
}

QString serverDatabaseName(const QString& connStr) {
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(parametersOf(connStr).constData(), &error);
    if (!options) {
        PQfreemem(error);
        return {};
    }
    QString name;
    for (PQconninfoOption* o = options; o->keyword; ++o)
        if (o->val && qstrcmp(o->keyword, "dbname") == 0) name = QString::fromUtf8(o->val);
    PQconninfoFree(options);
    return name;
}

QStringList serverDatabasesHolding(const QString& connStr, const QString& table) {
    QStringList names;
    {
        const ServerLink::Result r = Connection::shared(connStr)->server().run(
            "SELECT datname FROM pg_database WHERE datallowconn AND NOT datistemplate "
            "AND has_database_privilege(datname, 'CONNECT') ORDER BY datname",
            {}, false, QString());
        for (int row = 0; row < PQntuples(r.get()); ++row) names << QString::fromUtf8(PQgetvalue(r.get(), row, 0));
    }
    QStringList holding;
    for (const QString& name : names) {
        try {
            ServerLink link(parametersOf(withServerDatabase(connStr, name)));
            if (firstValue(link,
                           "SELECT count(*) FROM pg_tables WHERE schemaname = 'public' AND tablename = $1",
                           {{table.toUtf8(), false}}) == u"1")
                holding << name;
        } catch (const DbError&) {
            // Not this user's to open (the server's rules said so): not offered.
        }
    }
    return holding;
}

void maintainServerDatabase(const QString& connStr, bool reindex, const std::function<void()>& stillWorking) {
    const QByteArray parameters = parametersOf(connStr);
    auto work = std::async(std::launch::async, [parameters, reindex] {
        ServerLink link(parameters);
        // The catalogues shared by every database are the server's owner's
        // to clean: their warnings are no news to this database's.
        link.runScript("SET client_min_messages = error", QString());
        link.runScript("VACUUM (ANALYZE)", QString());
        if (reindex)
            link.runScript("REINDEX DATABASE " + firstValue(link, "SELECT quote_ident(current_database())").toUtf8(),
                           QString());
    });
    while (work.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) stillWorking();
    work.get();
}

}  // namespace db
