#pragma once
#include "shell/data_ini.h"

namespace shell {

// writeDataIni as the windows save: a refused save is said (dataIniRefusal)
// and writes nothing. False when nothing was written.
bool SaveSysset_Ini(DataIni& ini);

}  // namespace shell
