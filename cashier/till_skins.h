#pragma once
#include <QString>

class QWidget;

// The cashier window's eight looks, chosen by number ("0" to "7") in the
// setting "Kessup皮肤风格"; "无" (or nothing) is the system's own look.
namespace cashier {

inline constexpr int kSkinCount = 8;

// The skin number a stored value names, or -1 for none ("无", empty, or
// anything that is no number from 0 to 7).
int skinNumber(const QString& stored);

// Gives `window` skin `number` (0–7), or its own look back for -1.
void applySkin(QWidget* window, int number);

// Keeps skin `number` (-1 for none) as the setting, changed where it is,
// never added. Throws db::DbError.
void saveSkin(const QString& connStr, int number);

}  // namespace cashier
