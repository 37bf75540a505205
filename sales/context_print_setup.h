#pragma once
#include "sales/print_setup.h"

namespace shell {
struct AppContext;
}

namespace sales {

// The print set-up of the back office's run: its connection, the logged-in
// operator, the settings in memory and the values of data/data.ini.
PrintSetup printSetupOf(const shell::AppContext& context);

}  // namespace sales
