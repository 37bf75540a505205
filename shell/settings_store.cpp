/*
 * Reads and writes settings as text, with one query per call, and turns such text into numbers.
 * The optional that readSetting returns fits settingAsInt and settingAsNumber, where a missing row
 * and a mistyped value end alike: a debug line and the fallback.
 */
#include "shell/settings_store.h"
#include "platform/db/query.h"
#include "platform/os/debug_log.h"

namespace shell {

std::optional<QString> readSetting(const QString& connStr, const QString& key) {
    db::Query q(connStr);
    q.setSql(QStringLiteral("select 默认值 from 缺省值设定表 where 类别=:key"));
    q.bind(QStringLiteral("key"), key);
    q.open();
    if (q.eof()) return std::nullopt;
    return q.field(0).asString();
}

void writeSetting(const QString& connStr, const QString& key, const QString& value) {
    db::Query q(connStr);
    q.setSql(QStringLiteral("update 缺省值设定表 set 默认值=:value where 类别=:key"));
    // Bound as a parameter, so quotes in a typed value need no escaping.
    q.bind(QStringLiteral("value"), value);
    q.bind(QStringLiteral("key"), key);
    q.exec();
}

int settingAsInt(const std::optional<QString>& value, const QString& key, int fallback) {
    bool ok = false;
    // `ok` stays false for a missing value. " 8 " gives 8, while "8.0" falls back.
    const int n = value ? value->trimmed().toInt(&ok) : 0;
    if (ok) return n;
    os::debugLog(QStringLiteral("setting %1 = \"%2\" is no whole number; using %3")
                     .arg(key, value.value_or(QStringLiteral("<missing>")))
                     .arg(fallback));
    return fallback;
}

double settingAsNumber(const std::optional<QString>& value, const QString& key, double fallback) {
    bool ok = false;
    const double n = value ? value->trimmed().toDouble(&ok) : 0;
    if (ok) return n;
    os::debugLog(QStringLiteral("setting %1 = \"%2\" is no number; using %3")
                     .arg(key, value.value_or(QStringLiteral("<missing>")))
                     .arg(fallback));
    return fallback;
}

}  // namespace shell
