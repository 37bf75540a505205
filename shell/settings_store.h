#pragma once
#include <QString>
#include <optional>

// Reading and writing single keys of 缺省值设定表, where every setting is a
// row of key (类别) and value text (默认值).
namespace shell {

// The value of one key; nullopt when the key has no row.
std::optional<QString> readSetting(const QString& connStr, const QString& key);
// Updates one key; a key without a row changes nothing.
void writeSetting(const QString& connStr, const QString& key, const QString& value);

// A whole number stored as text. A value that is missing or not a whole
// number gives `fallback`, and the debug log says so: a mistyped setting must
// not stop the operator from logging in.
int settingAsInt(const std::optional<QString>& value, const QString& key, int fallback);
double settingAsNumber(const std::optional<QString>& value, const QString& key, double fallback);

}  // namespace shell
