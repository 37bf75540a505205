#include "shell/server_settings.h"
#include "platform/os/program_folder.h"
#include <QStringList>

namespace shell {

namespace {

// A value of the server's connection parameters, quoted so that no space
// or quote in it can add a parameter of its own.
QString quotedValue(const QString& value) {
    QString escaped = value;
    escaped.replace(u'\\', QLatin1String("\\\\")).replace(u'\'', QLatin1String("\\'"));
    return u'\'' + escaped + u'\'';
}

}  // namespace

QString serverConnectionString(const QString& databaseName) {
    const QString host = os::programSetting(QStringLiteral("Database/Host"), {}).trimmed();
    if (host.isEmpty()) return {};
    QStringList parts{QStringLiteral("host=") + quotedValue(host)};
    const auto add = [&](const char* key, const char* parameter, const QString& fallback) {
        const QString value = os::programSetting(QString::fromLatin1(key), fallback).trimmed();
        if (!value.isEmpty()) parts << QString::fromLatin1(parameter) + u'=' + quotedValue(value);
    };
    add("Database/Port", "port", {});
    if (databaseName.isEmpty())
        add("Database/Name", "dbname", {});
    else
        parts << QStringLiteral("dbname=") + quotedValue(databaseName);
    add("Database/User", "user", {});
    // Without a word of it, the shop's data crosses the network only
    // encrypted: "prefer" would fall back to plain text unsaid.
    add("Database/SslMode", "sslmode", QStringLiteral("require"));
    return QStringLiteral("postgresql:") + parts.join(u' ');
}

}  // namespace shell
