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
//
// It also keeps an object whose event is being handled from being deleted
// under that handler. A question asked from inside a box's own key (a key
// command of the window, heard while a grid's cell is open) runs a loop of
// its own, and Qt deletes there what was let go meanwhile: the cell's
// editor, which closes as the question takes the focus. The key's handling
// would then go on in a deleted editor. Such a deletion waits until the
// object's events are over, and happens at the next turn of the loop.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

private:
    bool guarded(QObject* receiver, QEvent* event);
    bool telling_ = false;  // a message of the guard is up
};

}  // namespace ui
