#pragma once
#include <functional>
#include <memory>

class QApplication;
class TForm1;
class TLoginForm;
namespace os {
class SingleInstance;
}

namespace shell {

struct AppContext;
class PoleDisplays;
// Registers the windows of the subsystems above the shell.
using SubsystemForms = std::function<void(AppContext&)>;

// What the back office's start-up built, kept while it runs: its lock, the
// pole displays the settings window tries (their trouble told in a message
// box), the run's context, the main window (hidden) on it and the login
// window.
struct OstrandStart {
    OstrandStart();
    ~OstrandStart();
    std::unique_ptr<os::SingleInstance> instance;
    std::unique_ptr<PoleDisplays> poleDisplays;
    std::unique_ptr<AppContext> context;
    std::unique_ptr<TForm1> mainWindow;
    std::unique_ptr<TLoginForm> loginWindow;
};

// The back office's start-up up to its login window shown, as runOstrand
// runs it; null when the program ends at once (it runs already, or the
// login window refused the database).
std::unique_ptr<OstrandStart> startOstrand(QApplication& app, const SubsystemForms& createSubsystemForms);

// The back office's main block: one instance per user, the main window
// created hidden, then the login window, whose creation opens the database.
// `createSubsystemForms` registers the windows of the subsystems above the
// shell by class name, after the shell's own; each is built when first opened
// and handed the run's context.
// Returns the program's exit code.
int runOstrand(QApplication& app, const SubsystemForms& createSubsystemForms = {});

// Registers the shell's other windows by class name, each built when first
// opened, handed `context` and kept for the run.
void registerShellForms(AppContext& context);

}  // namespace shell
