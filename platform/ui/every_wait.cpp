#include "platform/ui/every_wait.h"
#include "platform/db/every_wait.h"
#include "platform/ui/busy_progress.h"
#include <QApplication>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <memory>

namespace ui {
namespace {

// The busy window of a wait that no work under way had one for.
std::unique_ptr<BusyProgress>& ownWindow() {
    static std::unique_ptr<BusyProgress> window;
    return window;
}

void waited(db::Wait what) {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app || QThread::currentThread() != app->thread()) return;
    BusyProgress* busy = BusyProgress::innermost();
    if (!busy) {
        ownWindow() = std::make_unique<BusyProgress>(QStringLiteral("正在读写数据库……"), 0);
        busy = ownWindow().get();
        // Timers wait while the window repaints, so this comes once the
        // handler that ran the statement is over: a timer, not a zero one,
        // which Qt posts as an event that the repaint would run at once.
        QTimer::singleShot(std::chrono::milliseconds(1), app, [] { ownWindow().reset(); });
    }
    busy->waiting(what);
}

}  // namespace

void sayEveryWait() {
    db::setEveryWaitCallback(&waited);
    // Gone before the application, whatever its loop did last.
    qAddPostRoutine([] { ownWindow().reset(); });
}

}  // namespace ui
