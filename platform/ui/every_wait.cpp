#include "platform/ui/every_wait.h"
#include "platform/db/every_wait.h"
#include "platform/ui/busy_progress.h"
#include <QApplication>
#include <QThread>
#include <memory>

namespace ui {
namespace {

// The busy window of a wait that no work under way had one for.
std::unique_ptr<BusyProgress>& ownWindow() {
    static std::unique_ptr<BusyProgress> window;
    return window;
}

bool onTheProgramsThread() {
    const auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    return app && QThread::currentThread() == app->thread();
}

void waited(db::Wait what) {
    if (!onTheProgramsThread()) return;
    BusyProgress* busy = BusyProgress::innermost();
    if (!busy) {
        ownWindow() = std::make_unique<BusyProgress>(QStringLiteral("正在读写数据库……"), 0);
        busy = ownWindow().get();
    }
    busy->waiting(what);
}

// Gone as soon as the statement is: whatever the handler shows next (a
// message box takes the active window for its parent) never stands on it.
void over() {
    if (onTheProgramsThread()) ownWindow().reset();
}

}  // namespace

void sayEveryWait() {
    db::setEveryWaitCallbacks(&waited, &over);
}

}  // namespace ui
