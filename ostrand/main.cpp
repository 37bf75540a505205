#include "platform/os/process_setup.h"
#include "platform/ui/control_characters.h"
#include "platform/ui/guarded_application.h"
#include "ostrand/ostrand_forms.h"
#include "shell/move_command.h"
#include "shell/startup.h"
#include <QCoreApplication>
#include <cstring>

int main(int argc, char** argv) {
    os::restrictNewFilesToOwner();
    // Moving the shop to its server needs no window: it runs where there is
    // no display (on the server itself, over a remote shell).
    if (argc == 2 && std::strcmp(argv[1], "--move-to-server") == 0) {
        QCoreApplication app(argc, argv);
        return shell::runMoveCommand();
    }
    ui::GuardedApplication app(argc, argv);
    os::installChineseTranslations(app);
    ui::refuseControlCharacters(app);
    return shell::runOstrand(app, ostrand::registerSubsystemForms);
}
