/*
 * Shows the operator why data.ini cannot be written, since writeDataIni itself returns only false.
 */
#include "shell/data_ini_save.h"
#include "platform/ui/dialogs.h"

namespace shell {

bool SaveSysset_Ini(DataIni& ini) {
    const QString refusal = dataIniRefusal(ini);
    if (!refusal.isEmpty()) {
        ui::showMessage(refusal);
        return false;
    }
    return writeDataIni(ini);
}

}  // namespace shell
