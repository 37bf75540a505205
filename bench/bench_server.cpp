#include "bench/bench_server.h"
#include "platform/db/connection.h"
#include "platform/db/server_functions.h"
#include "platform/db/server_link.h"
#include "shell/move_to_server.h"
#include "shell/server_schema.h"
#include <QCryptographicHash>
#include <QFileInfo>
#include <QSettings>
#include <libpq-fe.h>
#include <memory>
#include <stdexcept>

namespace {

bool exists(db::ServerLink& admin, const QByteArray& database) {
    const auto found = admin.run("SELECT 1 FROM pg_database WHERE datname = $1", {{database, false}}, false, {});
    return PQntuples(found.get()) > 0;
}

QString withDatabase(const QByteArray& database) {
    return *benchServer() + QStringLiteral(" dbname=") + QString::fromLatin1(database);
}

// Named after the file, its size and its time, so that a new shop gets a
// new database.
QByteArray shopDatabase(const QString& shopFile) {
    const QFileInfo info(shopFile);
    const QString key = info.absoluteFilePath() + QString::number(info.size()) +
                        info.lastModified().toString(Qt::ISODateWithMs);
    return "bench_" + QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Md5).toHex().left(12);
}

// The sslmode a libpq connection takes when its parameters name none.
QByteArray defaultSslMode() {
    std::unique_ptr<PQconninfoOption, decltype(&PQconninfoFree)> defaults(PQconndefaults(), PQconninfoFree);
    for (const PQconninfoOption* o = defaults.get(); o && o->keyword; ++o)
        if (qstrcmp(o->keyword, "sslmode") == 0 && o->val) return o->val;
    return "prefer";
}

}  // namespace

std::optional<QString> benchServer() {
    const QByteArray value = qgetenv("SHOP_BENCH_SERVER");
    if (value.isEmpty()) return std::nullopt;
    return QString::fromUtf8(value);
}

QString serverShop(const QString& shopFile) {
    const QByteArray name = shopDatabase(shopFile);
    db::ServerLink admin(benchServer()->toUtf8());
    if (!exists(admin, name)) {
        const QByteArray partial = name + "_part";
        admin.runScript("DROP DATABASE IF EXISTS " + partial, {});
        admin.runScript("CREATE DATABASE " + partial, {});
        {
            db::ServerLink fresh(withDatabase(partial).toUtf8());
            fresh.runScript(db::serverFunctionsScript().toUtf8(), {});
            fresh.runScript(shell::serverSchemaScript().toUtf8(), {});
        }
        shell::moveToServer(shopFile, QStringLiteral("postgresql:") + withDatabase(partial), {});
        db::ServerLink(withDatabase(partial).toUtf8()).runScript("VACUUM ANALYZE", {});
        db::Connection::closeAll();  // a database is renamed only with no one in it
        admin.runScript("ALTER DATABASE " + partial + " RENAME TO " + name, {});
    }
    return QStringLiteral("postgresql:") + withDatabase(name);
}

QString serverShopCopy(const QString& prefix, const QString& shopFile) {
    const QString source = serverShop(shopFile);
    const QByteArray name = prefix.toLatin1().replace('-', '_') + shopDatabase(shopFile);
    db::ServerLink admin(benchServer()->toUtf8());
    if (!exists(admin, name)) {
        db::Connection::closeAll();  // a database is copied only with no one in it
        admin.runScript("CREATE DATABASE " + name + " TEMPLATE " + shopDatabase(shopFile), {});
    }
    return QStringLiteral("postgresql:") + withDatabase(name);
}

void nameServerInFolder(const QString& folder, const QString& connStr) {
    const QByteArray conninfo = connStr.mid(QStringLiteral("postgresql:").size()).toUtf8();
    char* error = nullptr;
    std::unique_ptr<PQconninfoOption, decltype(&PQconninfoFree)> options(PQconninfoParse(conninfo.constData(), &error),
                                                                          PQconninfoFree);
    if (!options) {
        const std::string why = error ? error : "";
        PQfreemem(error);
        throw std::runtime_error("bench server: " + why);
    }
    QSettings ini(folder + QStringLiteral("/data/program.ini"), QSettings::IniFormat);
    // The folder is kept between runs: a key of an earlier run's server
    // (its port, say) must not outlive it.
    ini.remove(QStringLiteral("Database"));
    ini.beginGroup(QStringLiteral("Database"));
    // The folder's programs connect as the benchmark's own link does: with
    // the sslmode of its parameters, else libpq's default (PGSSLMODE, or
    // "prefer") rather than the programs' "require", which a server without
    // TLS refuses.
    ini.setValue(QStringLiteral("SslMode"), QString::fromUtf8(defaultSslMode()));
    for (const PQconninfoOption* o = options.get(); o->keyword; ++o) {
        if (!o->val) continue;
        const QString key = QString::fromLatin1(o->keyword);
        const QString value = QString::fromUtf8(o->val);
        if (key == QLatin1String("host")) ini.setValue(QStringLiteral("Host"), value);
        if (key == QLatin1String("port")) ini.setValue(QStringLiteral("Port"), value);
        if (key == QLatin1String("dbname")) ini.setValue(QStringLiteral("Name"), value);
        if (key == QLatin1String("user")) ini.setValue(QStringLiteral("User"), value);
        if (key == QLatin1String("sslmode")) ini.setValue(QStringLiteral("SslMode"), value);
    }
}

QString serverNamedInFolder(const QString& folder) {
    const QSettings ini(folder + QStringLiteral("/data/program.ini"), QSettings::IniFormat);
    return QStringLiteral("postgresql:") + withDatabase(ini.value(QStringLiteral("Database/Name")).toString().toLatin1());
}
