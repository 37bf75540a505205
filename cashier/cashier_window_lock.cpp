#include "cashier/cashier_window.h"
#include "cashier/unlock_form.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/type_over.h"
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QWindow>

// The screen lock of the cashier window: locked, the window is disabled and
// receives no keys, so its keys are caught for the whole application; Esc
// asks for the operator's password.
namespace cashier {
namespace {

const QString kUnlockName = QStringLiteral("Tjiesuo");

// The window a key is on its way to. Under a window system a key passes the
// application's filter twice: first at the window system's window, then at
// the focused widget.
QWidget* windowOf(QObject* watched) {
    if (auto* widget = qobject_cast<QWidget*>(watched)) return widget->window();
    if (auto* window = qobject_cast<QWindow*>(watched))
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->windowHandle() == window) return top;
    return nullptr;
}

}  // namespace

void Tform1::connectLock() {
    connect(N19, &QAction::triggered, this, &Tform1::N19Click);
    onHelpPair(QStringLiteral("Alt+L"), [this] { N19->trigger(); });
}

void Tform1::N19Click() {
    Locked = true;
    setEnabled(false);
    RzLabel5->raise();
    RzLabel5->setText(QStringLiteral("已锁(按ESC解锁)"));
    RzLabel5->setStyleSheet(QStringLiteral("color: red"));
    RzEdit1->hide();
}

bool Tform1::lockedKey(QObject* watched, QEvent* event) {
    // The unlock window takes its password, and a message its answer.
    if (QApplication::activeModalWidget() || qobject_cast<Tjiesuo*>(windowOf(watched))) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (event->type() == QEvent::KeyRelease && key->key() == Qt::Key_Escape && !key->isAutoRepeat()) showUnlock();
    return true;
}

void Tform1::showUnlock() {
    if (isMinimized()) showNormal();
    auto* unlockWindow = ui::FormRegistry::get<Tjiesuo>(kUnlockName);
    if (!unlockWindow) return;
    unlockWindow->setSetup(ConnStr, CurUserName, CurUserPasswordMd5);
    connect(unlockWindow, &Tjiesuo::unlocked, this, &Tform1::unlock, Qt::UniqueConnection);
    unlockWindow->move(geometry().center() - unlockWindow->rect().center());
    ui::bringUp(unlockWindow);
    ui::focusToTypeOver(unlockWindow->Edit2);
}

void Tform1::unlock() {
    Locked = false;
    RzLabel5->setText(QStringLiteral("单号："));
    RzLabel5->setStyleSheet(QString());
    RzEdit1->show();
    setEnabled(true);
    show();
    activateWindow();
    focusBarcode();
}

void Tform1::endSession() {
    SessionEnding = true;
    closeWithoutAsking();
}

}  // namespace cashier
