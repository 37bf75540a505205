#pragma once
#include "shell/data_ini.h"
#include "shell/settings.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// What the cashier window reads and writes when it starts, beats and closes,
// without the window: each takes the connection and the operator it needs.
namespace cashier {

// The flag-string options the till acts on that the back office does not
// keep in memory of its own (positions 8, 9, 20, 30, 45).
struct TillFlags {
    bool EditLines = false;       // 8: price, quantity and discount may be edited
    bool RowIndicator = false;    // 9: the arrow column of the sale grid and picker
    bool NoTillPrinting = false;  // 20: the till prints nothing
    bool PriceTiers = false;      // 30: wholesale and member prices at the till
    bool HideHotPanel = false;    // 45: no right-hand panel of hot products
};
TillFlags decodeTillFlags(const QString& sysSetFlags);

// Who may change what in the sale grid: the price and quantity cells follow
// right 40 alone (only a "1" there allows); the uniform discount also needs
// flag position 8.
struct SaleGridRights {
    bool editLines = false;
    bool uniformDiscount = false;
    bool indicator = false;
};
SaleGridRights saleGridRights(const TillFlags& flags, const QString& rights);

// Why the till must not run on this database (an upgrade left unfinished
// or pending), to be said before it closes; empty when it may run.
QString startRefusal(const QString& connStr, const QString& programFolder);

// Every setting the till reads at its start: the settings table and the flag
// string as the back office keeps them, and data/data.ini, read as they
// stand and never written. A value that cannot be read takes its default,
// and `warnings` says so once.
struct TillSettingsRead {
    shell::SettingsState settings;
    shell::DataIni ini;
    TillFlags flags;
    bool iniMissing = false;  // no data/data.ini: the till cannot work
    QStringList warnings;
};
TillSettingsRead readTillSettings(const QString& connStr, const QString& programFolder);

// The customer every sale starts with: the first customer by code, or the
// walk-in "临时客户" with code "0" when there is none.
struct DefaultCustomer {
    QString code = QStringLiteral("0");
    QString name = QStringLiteral("临时客户");
    QString type;
    QString contact;
    QString address;
    QString phone;
    QString priceType;  // empty for the walk-in: the unit price applies
};
DefaultCustomer readDefaultCustomer(const QString& connStr);

// The counter's caption for the operator's held sales: "挂单[03]".
QString heldSaleCaption(int count);

// The window's caption: the warehouse the sale ships from and the account
// that receives its payment.
QString tillCaption(const QString& warehouse, const QString& account);

// The right-hand panel's products: the first 999 of 商品表 in table order,
// all of them or those of one category (its own, not its sub-categories'),
// each as its name and code; and the top-level categories that get a tab.
struct HotProduct {
    QString name;
    QString code;
};
std::vector<HotProduct> hotProducts(const QString& connStr, const std::optional<QString>& category);
QStringList hotCategories(const QString& connStr);

// The till's shift: the operator's open shift, or one opened now, as
// "yyyy-MM-dd HH:mm:ss". Throws db::DbError.
QString openShift(const QString& connStr, const QString& operatorName, const QDateTime& now);

}  // namespace cashier
