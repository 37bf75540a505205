#include "platform/os/process_setup.h"
#include "platform/ui/control_characters.h"
#include "platform/ui/guarded_application.h"
#include "ostrand/ostrand_forms.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
    os::restrictNewFilesToOwner();
    ui::GuardedApplication app(argc, argv);
    os::installChineseTranslations(app);
    ui::refuseControlCharacters(app);
    return shell::runOstrand(app, ostrand::registerSubsystemForms);
}
