#include "platform/db/server_functions.h"
#include "platform/os/process_setup.h"
#include "platform/ui/application_rules.h"
#include "platform/ui/guarded_application.h"
#include "ostrand/ostrand_forms.h"
#include "shell/move_command.h"
#include "shell/server_schema.h"
#include "shell/startup.h"
#include <QCoreApplication>
#include <cstdio>
#include <exception>
#include <string_view>

namespace {

// What a shop's new server database is given (scripts/server.sh runs it):
// the functions the programs' SQL calls, then the delivered layout, as
// these programs have them. No window and no program folder are needed.
int printServerSchema() {
    QByteArray script;
    try {
        script = (db::serverFunctionsScript() + u'\n' + shell::serverSchemaScript()).toUtf8();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return std::fwrite(script.constData(), 1, size_t(script.size()), stdout) == size_t(script.size()) &&
                   std::fflush(stdout) == 0
               ? 0
               : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == "--server-schema") return printServerSchema();
    os::restrictNewFilesToOwner();
    os::keepFreedMemory();
    // Moving the shop to its server needs no window: it runs where there is
    // no display (on the server itself, over a remote shell).
    if (argc == 2 && std::string_view(argv[1]) == "--move-to-server") {
        QCoreApplication app(argc, argv);
        return shell::runMoveCommand();
    }
    ui::GuardedApplication app(argc, argv);
    os::installChineseTranslations(app);
    ui::installApplicationRules(app);
    return shell::runOstrand(app, ostrand::registerSubsystemForms);
}
