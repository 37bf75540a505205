#pragma once
#include <QApplication>

namespace ui {

// The application object of every program. Whatever an event runs (a
// click, a key, a timer, a queued call) may fail with an exception that no
// handler on the way caught; it ends here instead of ending the program.
// What failed goes to the debug log, the person is told in Chinese that
// the action was not done (a busy or unwritable database says so plainly,
// a refused value says it was out of range; never an engine's words), and
// the program goes on with whatever it holds, such as a sale in progress.
//
// This is the last guard, not the way to handle failures: a window that
// knows what an action does says more, and leaves itself as it was.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

private:
    bool telling_ = false;  // a message of the guard is up
};

}  // namespace ui
