/*
 * Reads what the cashier window needs at its start and builds the captions it shows, without
 * touching any window. startRefusal gives a reason not to run, or an empty string;
 * readTillSettings gathers the settings table, the flag string and data.ini, and collects warnings
 * instead of stopping at a bad value. The functions share no state: those that need the database
 * work from the connection string they are given.
 */
#include "cashier/till_start.h"
#include "platform/db/query.h"
#include "platform/os/debug_log.h"
#include "platform/text/number_format.h"
#include "shell/settings_store.h"
#include "shell/sql_helpers.h"
#include "shell/startup_tasks.h"
#include <QDir>
#include <QFileInfo>

namespace cashier {

TillFlags decodeTillFlags(const QString& sysSetFlags) {
    TillFlags f;
    f.EditLines = shell::flagOn(sysSetFlags, 8);
    f.RowIndicator = shell::flagOn(sysSetFlags, 9);
    f.NoTillPrinting = shell::flagOn(sysSetFlags, 20);
    f.PriceTiers = shell::flagOn(sysSetFlags, 30);
    f.HideHotPanel = shell::flagOn(sysSetFlags, 45);
    return f;
}

SaleGridRights saleGridRights(const TillFlags& flags, const QString& rights) {
    SaleGridRights r;
    // Rights count from 1, so right 40 is the character at index 39. A shorter string grants
    // nothing, and the size test keeps at(39) inside the string.
    r.editLines = rights.size() >= 40 && rights.at(39) == QLatin1Char('1');
    r.uniformDiscount = flags.EditLines && r.editLines;
    r.indicator = flags.RowIndicator;
    return r;
}

QString startRefusal(const QString& connStr, const QString& programFolder) {
    // The probe needs the column 客户密码 to exist in 客户表; its rows are not used, so one is enough.
    if (!shell::checkopensql(connStr, QStringLiteral("select 客户密码 from 客户表 limit 1")))
        return QStringLiteral("上次更新有操作未完成，请打开软件主程序会自动调整，或者登录软件后尝试重新更新一次。");
    if (QFileInfo::exists(QDir(programFolder).filePath(QStringLiteral("data/UpdateOK.ini"))))
        return QStringLiteral("上次更新后，有操作未完成，请先打开软件后台主程序，软件会弹出更新内容提示的。");
    return QString();
}

TillSettingsRead readTillSettings(const QString& connStr, const QString& programFolder) {
    TillSettingsRead read;
    read.settings = shell::readSettings(connStr);
    read.flags = decodeTillFlags(read.settings.SysSetFlags);
    const QString rateKey = QStringLiteral("会员积分比率");
    // A missing row and text that is no number end in the same warning. The check changes nothing
    // in read.settings.
    if (const std::optional<QString> rate = shell::readSetting(connStr, rateKey);
        !rate || !text::parseNumber(*rate))
        read.warnings << QStringLiteral("会员积分比率设置有误，积分暂按1倍计算，请在后台【基础设置】中修改。");

    const shell::DataIniRead ini = shell::readDataIni(programFolder);
    read.ini = ini.values;
    read.iniMissing = ini.file == shell::DataIniFile::Missing;
    // A missing file sets iniMissing alone. The warning is for a file that exists but is damaged
    // or not of the expected kind, so the two cases never overlap.
    if (!read.iniMissing && (ini.file != shell::DataIniFile::Ours || ini.damaged))
        read.warnings << QStringLiteral("data.ini文件不完整或有误，缺少的设置暂按默认值使用，"
                                        "请打开进销存系统后台，在【基础设置】中重新保存。");
    // A tree never stored has the width it was designed with.
    if (read.ini.TreeWidth == 0) read.ini.TreeWidth = 97;
    return read;
}

DefaultCustomer readDefaultCustomer(const QString& connStr) {
    db::Query q(connStr);
    // ID breaks ties between equal codes, so the choice is stable. A row whose 客户类型 is NULL fails
    // the <> test too and is not chosen.
    q.setSql(QStringLiteral("select 客户编号,客户名称,客户类型,联系人,客户地址,联系方式,价格类型 from 客户表 "
                            "where 客户类型<>'供应商' order by 客户编号, ID limit 1"));
    q.open();
    DefaultCustomer c;
    // With no row the struct's own defaults stand, including the empty price type.
    if (q.eof()) return c;
    c.code = q.field(QStringLiteral("客户编号")).asString();
    c.name = q.field(QStringLiteral("客户名称")).asString();
    c.type = q.field(QStringLiteral("客户类型")).asString();
    c.contact = q.field(QStringLiteral("联系人")).asString();
    c.address = q.field(QStringLiteral("客户地址")).asString();
    c.phone = q.field(QStringLiteral("联系方式")).asString();
    c.priceType = q.field(QStringLiteral("价格类型")).asString();
    return c;
}

QString heldSaleCaption(int count) {
    // Pads to two digits but never cuts: 7 gives 挂单[07], 120 gives 挂单[120].
    return QStringLiteral("挂单[%1]").arg(count, 2, 10, QLatin1Char('0'));
}

QString tillCaption(const QString& warehouse, const QString& account) {
    return QStringLiteral("Kessup 发货仓库为：") + warehouse + QStringLiteral(" 付款方式为：") + account;
}

std::vector<HotProduct> hotProducts(const QString& connStr, const std::optional<QString>& category) {
    db::Query q(connStr);
    // No category means all products. A category that is given, even an empty one, becomes a
    // filter, and it is bound so that quotes in a name cannot break the SQL.
    if (category) {
        q.setSql(QStringLiteral("select 品名,商品编号 from 商品表 where 商品类别=:category order by ID limit 999"));
        q.bind(QStringLiteral("category"), *category);
    } else {
        q.setSql(QStringLiteral("select 品名,商品编号 from 商品表 order by ID limit 999"));
    }
    q.open();
    std::vector<HotProduct> products;
    for (; !q.eof(); q.next())
        products.push_back({q.field(QStringLiteral("品名")).asString(), q.field(QStringLiteral("商品编号")).asString()});
    return products;
}

QStringList hotCategories(const QString& connStr) {
    return db::Query::firstColumn(connStr,
                                  QStringLiteral("select 类别名 from 类别表 where 级别=0 order by 类别名"));
}

QString openShift(const QString& connStr, const QString& operatorName, const QDateTime& now) {
    // The text holds whole seconds; any milliseconds in the shift's time are dropped.
    return shell::registerShift(connStr, operatorName, now).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

}  // namespace cashier
