#include "cashier/cashier_window.h"
#include "platform/ui/grid_edit.h"
#include "platform/ui/type_over.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>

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
    if (!saleKeyReleased(key->key()) && !checkoutKeyReleased(key->key()))
        keyReleased(key->key());
    return false;
}

// Each key runs its menu command or button where there is one, so that a
// command disabled for the operator (printing without right 26, the
// wholesale and member levels without flag 30) is as dead by key.
bool Tform1::keyPressed(int key, Qt::KeyboardModifiers modifiers) {
    const Qt::KeyboardModifiers plain = modifiers & ~Qt::KeypadModifier;
    if (plain == Qt::NoModifier && key == Qt::Key_Delete) return deletePressed();
    if (plain == Qt::ControlModifier && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        N7->trigger();
        return true;
    }
    // Alt alone: Alt+Shift+C is no command.
    if (plain != Qt::AltModifier) return altTypesNothing(key, plain);
    switch (key) {
    case Qt::Key_A: toggleHotProducts(); return true;
    case Qt::Key_B: N6->trigger(); return true;
    case Qt::Key_C: togglePanel(Panel7, FlatComboBox2); return true;
    case Qt::Key_K:
    case Qt::Key_L: N19->trigger(); return true;
    case Qt::Key_P: N17->trigger(); return true;
    case Qt::Key_Q: RadioButton2->click(); return true;
    case Qt::Key_W: RadioButton1->click(); return true;
    case Qt::Key_E: RadioButton3->click(); return true;
    default: return altTypesNothing(key, plain);
    }
}

// An Alt key that is no command here types nothing: the help bar names
// Alt+X for the shift end, and a cashier who presses it in the barcode box
// must not find an "x" there that the next Enter scans as a product. The
// grid's menu keys (Alt+X among them) act before the key gets here, and
// keys that type no character (Alt+Down opening a list) go their way.
bool Tform1::altTypesNothing(int key, Qt::KeyboardModifiers plain) {
    const bool alt = (plain & Qt::AltModifier) && !(plain & Qt::ControlModifier);
    return alt && key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde;
}

// Delete takes the current line from any box of the window, the barcode
// box too, where the key then still deletes a character. In the sale grid
// and its open cell (whose typing is taken first) the key is spent: the
// cell it would act in went with its line.
bool Tform1::deletePressed() {
    const QWidget* focus = QApplication::focusWidget();
    const bool inGrid = focus && (focus == DBGridEh1 || DBGridEh1->isAncestorOf(focus));
    N011Click();
    return inGrid;
}

void Tform1::keyReleased(int key) {
    switch (key) {
    case Qt::Key_F3: ui::focusToTypeOver(FlatEdit3); break;
    case Qt::Key_F4: togglePanel(Panel3, RzEdit2); break;
    case Qt::Key_F5: editLastQuantity(); break;
    case Qt::Key_F6: togglePanel(Panel5, edit1); break;
    case Qt::Key_F7:
    case Qt::Key_Insert: RzBitBtn9->click(); break;
    case Qt::Key_F8:
    case Qt::Key_PageDown: RzBitBtn10->click(); break;
    case Qt::Key_End: askToClear(); break;
    case Qt::Key_Home: N5Click(); break;
    case Qt::Key_Pause: RzBitBtn12Click(); break;
    case Qt::Key_Escape:
        if (QApplication::focusWidget() == FlatComboBox3) closePanel(PrintFormatPanel);
        else focusBarcode();
        break;
    default: break;
    }
}

}  // namespace cashier
