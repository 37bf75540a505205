#include "cashier/cashier_window.h"
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>

namespace cashier {

bool Tform1::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return QMainWindow::eventFilter(watched, event);
    if (Locked) return lockedKey(watched, event);
    // Once per key, at the control it was meant for, of this window alone.
    auto* target = qobject_cast<QWidget*>(watched);
    if (!target || target->window() != this || !isEnabled()) return false;
    if (QWidget* focus = QApplication::focusWidget(); focus ? target != focus : target != this) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->isAutoRepeat()) return false;
    if (type == QEvent::KeyPress)
        return saleKeyPressed(key->key(), key->modifiers()) || keyPressed(key->key(), key->modifiers());
    if (!saleKeyReleased(key->key()) && !checkoutKeyReleased(key->key()) && !heldKeyReleased(key->key()))
        keyReleased(key->key());
    return false;
}

bool Tform1::keyPressed(int key, Qt::KeyboardModifiers modifiers) {
    // Alt alone: Alt+Shift+C is no command.
    if ((modifiers & ~Qt::KeypadModifier) != Qt::AltModifier) return false;
    switch (key) {
    case Qt::Key_C:
        togglePanel(Panel7, FlatComboBox2);
        return true;
    case Qt::Key_L:
        N19Click();
        return true;
    default:
        return false;
    }
}

void Tform1::keyReleased(int key) {
    switch (key) {
    case Qt::Key_F3:
        FlatEdit3->setFocus();
        break;
    case Qt::Key_F4:
        togglePanel(Panel3, RzEdit2);
        break;
    case Qt::Key_F6:
        togglePanel(Panel5, edit1);
        break;
    case Qt::Key_Home:
        N5Click();
        break;
    case Qt::Key_Pause:
        RzBitBtn12Click();
        break;
    case Qt::Key_Escape:
        focusBarcode();
        break;
    default:
        break;
    }
}

}  // namespace cashier
