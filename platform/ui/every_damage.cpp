#include "platform/ui/every_damage.h"
#include "platform/db/damage.h"
#include "platform/db/error.h"
#include "platform/ui/busy_progress.h"
#include "platform/ui/dialogs.h"
#include <QCoreApplication>
#include <QTimer>
#include <atomic>
#include <chrono>

namespace ui {
namespace {

// Damage met that no message has said yet, and whether it is a server's.
// Met on any thread; said on the program's.
std::atomic<bool> waiting = false;
std::atomic<bool> unsaid = false;
std::atomic<bool> onServer = false;

void sayWhenUnsaid() {
    // Busy work says its own failure when it ends, the damage in it: its
    // turn comes first. Its window lets no timer run meanwhile.
    if (BusyProgress::innermost()) {
        QTimer::singleShot(std::chrono::milliseconds(100), QCoreApplication::instance(), &sayWhenUnsaid);
        return;
    }
    waiting = false;
    if (unsaid.exchange(false)) showMessage(db::damagedMessage(onServer));
}

void met(bool server) {
    onServer = server;
    unsaid = true;
    if (waiting.exchange(true)) return;
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, &sayWhenUnsaid, Qt::QueuedConnection);
}

}  // namespace

void sayEveryDamage() { db::setDamageCallback(&met); }

void damageSaid() { unsaid = false; }

}  // namespace ui
