#pragma once
#include "shell/settings.h"
#include <QString>
#include <map>
#include <optional>

// The settings form's save without the screen: the checks of the typed
// values and the one transaction that writes them.
namespace shell {

// The boxes' texts as the operator left them.
struct SettingsEntry {
    QString ScalePrefix, ReprintPrinter, PointsRate, CodeBase;
    QString CompanyName, CompanyAddress, CompanyPhone;
    QString MemberDiscount, MinDiscount;
    QString DanjiaFormula, PifajiaFormula, HuiyuanjiaFormula;
    QString StockAlertTop, StockAlertBottom;
    QString CodeDigits, CustCodeDigits, DanhaoDigits, ScaleMode;
    QString BackupPath;
    std::map<int, bool> flags;  // the option check boxes by flag position
};

// The first check an entry fails: the message and the objectName of the box
// that gets the focus (empty: none).
struct SettingsRefusal {
    QString message;
    QString focus;
};

// Every check runs before anything is written, conversions included, so a
// refused save changes nothing.
std::optional<SettingsRefusal> checkSettings(const SettingsEntry& entry);

// Writes every key and the flag string in one transaction and only after it
// has committed takes the values into `s`. Throws db::DbError (nothing is
// written, `s` is unchanged). The entry must have passed checkSettings.
void saveSettings(const QString& connStr, const SettingsEntry& entry, SettingsState& s);

}  // namespace shell
