#pragma once
#include <functional>

class QApplication;

namespace shell {

// The back office's main block: one instance per user, the main window
// created hidden, then the login window, whose creation opens the database.
// `createSubsystemForms` creates the windows of the subsystems above the
// shell (they register themselves by class name), after the shell's own.
// Returns the program's exit code.
int runOstrand(QApplication& app, const std::function<void()>& createSubsystemForms = {});

}  // namespace shell
