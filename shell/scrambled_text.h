#pragma once
#include <QString>

namespace shell {

// Descrambles a text stored as two-digit hexadecimal numbers: the first pair
// seeds the chain, each following pair gives one byte of the GBK result,
// XORed with the key's characters in turn. An empty text gives an empty text.
QString getstr(const QString& scrambled, const QString& key);

// The key text every caller passes: the database password and the OEM rows
// of a shipped database are scrambled with it.
QString getstrKey();

// The password every program of the suite passes when it opens the database.
QString databasePassword();

}  // namespace shell
