/*
 * Runs a tool from process settings through the application object, the refusals and the window to
 * the event loop. Either refusal returns 0 before `makeWindow` is called, so a second start builds
 * no window.
 */
#include "tools/tool_start.h"
#include "platform/os/process_setup.h"
#include "platform/os/program_folder.h"
#include "platform/os/single_instance.h"
#include "platform/ui/application_rules.h"
#include "platform/ui/close_requests.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_application.h"
#include "shell/login_logic.h"

namespace tools {

int runTool(int argc, char** argv, const QString& title, const QString& instance,
            const std::function<std::unique_ptr<QWidget>()>& makeWindow) {
    os::restrictNewFilesToOwner();
    os::keepFreedMemory();
    ui::GuardedApplication app(argc, argv);
    os::installChineseTranslations(app);
    ui::installApplicationRules(app);
    ui::setApplicationTitle(title);
    // Tested before the lock is made, so a start refused here does not take the instance.
    if (shell::isNetworkPath(os::executablePath())) return 0;
    os::SingleInstance lock(instance);
    if (!lock.acquired()) {
        ui::Dialogs::current().message(QStringLiteral("提示!"), title + QStringLiteral("已经运行。"),
                                       ui::Buttons::Ok, ui::Icon::None);
        return 0;
    }
    // Declared after `app` and `lock`, so it is destroyed before them: widgets need a living
    // application, and the lock outlasts the window.
    const std::unique_ptr<QWidget> window = makeWindow();
    // Never in the middle of its own work (a restore, a compaction).
    lock.listenForCloseRequests([&] { return ui::closeOnRequest(window.get(), [&] { return window->close(); }); });
    window->show();
    return app.exec();
}

}  // namespace tools
