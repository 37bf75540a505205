/*
 * Sets up the process before the Qt application exists, then installs translations and window
 * rules; the result of runKessup becomes the exit code.
 */
#include "cashier/kessup_start.h"
#include "platform/os/process_setup.h"
#include "platform/ui/application_rules.h"
#include "platform/ui/guarded_application.h"

int main(int argc, char** argv) {
    os::restrictNewFilesToOwner();
    os::keepFreedMemory();
    os::keepOneMemoryPool();
    ui::GuardedApplication app(argc, argv);
    os::installChineseTranslations(app);
    ui::installApplicationRules(app);
    return cashier::runKessup(app);
}
