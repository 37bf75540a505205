#include "cashier/kessup_start.h"
#include "platform/os/process_setup.h"
#include "platform/ui/column_fit.h"
#include "platform/ui/control_characters.h"
#include "platform/ui/guarded_application.h"
#include "platform/ui/window_placement.h"

int main(int argc, char** argv) {
    os::restrictNewFilesToOwner();
    os::keepFreedMemory();
    os::keepOneMemoryPool();
    ui::GuardedApplication app(argc, argv);
    os::installChineseTranslations(app);
    ui::refuseControlCharacters(app);
    ui::keepWindowsOnScreen(app);
    ui::keepCellTextsWhole(app);
    return cashier::runKessup(app);
}
