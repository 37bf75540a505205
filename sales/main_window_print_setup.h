#pragma once
#include "sales/print_setup.h"

class TForm1;

namespace sales {

// The print set-up of the back office's run: its connection, the logged-in
// operator, the settings in memory and the values of data/data.ini.
PrintSetup printSetupOf(const TForm1& mainWindow);

}  // namespace sales
