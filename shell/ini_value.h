#pragma once
#include "shell/data_ini.h"

namespace shell {

// Writes the one line of `member` (a text value of data/data.ini), leaving
// every other line as the file holds it: a window that remembers one value
// needs neither the whole layout nor the till's settings. False when nothing
// was written, also when the file is missing or not ours.
bool SaveIniValue(const DataIni& ini, QString DataIni::*member);

}  // namespace shell
