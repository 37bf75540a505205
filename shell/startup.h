#pragma once

class QApplication;

namespace shell {

// The back office's main block: one instance per user, the main window
// created hidden, then the login window, whose creation opens the database.
// Returns the program's exit code.
int runOstrand(QApplication& app);

}  // namespace shell
