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
    q.bind(QStringLiteral("value"), value);
    q.bind(QStringLiteral("key"), key);
    q.exec();
}

int settingAsInt(const std::optional<QString>& value, const QString& key, int fallback) {
    bool ok = false;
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

LoginSettings loadLoginSettings(const QString& connStr) {
    LoginSettings s;
    const auto text = [&](const char* key, const char* fallback) {
        return readSetting(connStr, QString::fromUtf8(key)).value_or(QString::fromUtf8(fallback));
    };
    s.stockAlertTop = settingAsInt(readSetting(connStr, QStringLiteral("存货提醒上限")),
                                   QStringLiteral("存货提醒上限"), 100);
    s.stockAlertBottom = settingAsInt(readSetting(connStr, QStringLiteral("存货提醒下限")),
                                      QStringLiteral("存货提醒下限"), 1);
    s.memberDiscount = text("会员打折", "1").trimmed();
    s.minDiscount = text("最低打折", "0").trimmed();
    // Each formula by its own key, so a missing row cannot shift the others.
    s.danjiaFormula = text("默认单价公式", "1.3");
    s.pifajiaFormula = text("默认批发价公式", "1.2");
    s.huiyuanjiaFormula = text("默认会员价公式", "1.2");
    s.sysSetFlags = text("系统设置", "");
    return s;
}

bool flagOn(const QString& flags, int pos) {
    return pos >= 1 && pos <= flags.size() && flags.at(pos - 1) == QLatin1Char('1');
}

}  // namespace shell
