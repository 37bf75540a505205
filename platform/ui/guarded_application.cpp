#include "platform/ui/guarded_application.h"
#include "platform/db/error.h"
#include "platform/os/debug_log.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/mem_table.h"
#include <QEvent>
#include <QPointer>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <algorithm>
#include <exception>
#include <vector>

namespace ui {
namespace {

const QString kNotDone = QStringLiteral("程序出错，本次操作没有完成。");
const QString kDatabaseFailed = QStringLiteral("读写数据库失败，本次操作没有完成。");

// The objects whose events are being handled on this thread, innermost
// last, and the objects whose deletion waits for their events to end.
thread_local std::vector<const QObject*> handling;
thread_local std::vector<QPointer<QObject>> waitingDeletion;

bool isHandling(const QObject* object) {
    return std::find(handling.begin(), handling.end(), object) != handling.end();
}

void waitForEventsOver(QObject* object) {
    if (std::find(waitingDeletion.begin(), waitingDeletion.end(), object) == waitingDeletion.end())
        waitingDeletion.emplace_back(object);
}

// The receiver's event is over: a deletion that waited for it is asked for
// again once none of its events is being handled, and so comes at the next
// turn of the loop that is running here.
void eventOver(QObject* receiver) {
    handling.pop_back();
    if (waitingDeletion.empty() || isHandling(receiver)) return;
    std::erase_if(waitingDeletion, [receiver](const QPointer<QObject>& waiting) {
        if (waiting.isNull()) return true;
        if (waiting.data() != receiver) return false;
        receiver->deleteLater();
        return true;
    });
}

}  // namespace

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    if (event->type() == QEvent::DeferredDelete && isHandling(receiver)) {
        waitForEventsOver(receiver);
        return true;
    }
    handling.push_back(receiver);
    const auto over = qScopeGuard([receiver] { eventOver(receiver); });
    return guarded(receiver, event);
}

bool GuardedApplication::guarded(QObject* receiver, QEvent* event) {
    // Read before the handler runs, which may delete the receiver.
    const char* receiverClass = receiver ? receiver->metaObject()->className() : "";
    QString text;
    QString detail;
    try {
        return QApplication::notify(receiver, event);
    } catch (const db::DbError& e) {
        // A busy or unwritable database is said in its own plain words;
        // any other failure's text is the engine's.
        text = e.kind() == db::DbError::Kind::Other ? kDatabaseFailed : e.message();
        detail = e.message();
    } catch (const MemTableError& e) {
        text = e.forPerson();
        detail = QString::fromStdString(e.what());
    } catch (const std::exception& e) {
        text = kNotDone;
        detail = QString::fromLocal8Bit(e.what());
    } catch (...) {
        text = kNotDone;
        detail = QStringLiteral("an exception of unknown type");
    }
    os::debugLog(QStringLiteral("An exception left the handler of event %1 sent to a %2: %3")
                     .arg(int(event->type()))
                     .arg(QString::fromLatin1(receiverClass), detail));
    // A failure while the message is up (its painting, a timer) is logged
    // only: one message at a time, never a cascade of them.
    if (!telling_) {
        const QScopedValueRollback<bool> telling(telling_, true);
        showMessage(text);
    }
    return false;
}

}  // namespace ui
