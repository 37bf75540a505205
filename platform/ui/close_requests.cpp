/*
 * Decides whether a request to close may go ahead, and brings the questions it raises to the
 * front. closeOnRequest first checks for work under way and unsaved windows, then raises the main
 * window and runs the close while an AskInFront lives. That object keeps its state in two
 * file-wide variables, which its static methods read. The typing helpers work apart from this, on
 * Qt's modified flags.
 */
#include "platform/ui/close_requests.h"
#include "platform/ui/busy_progress.h"
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <algorithm>

namespace ui {
namespace {

bool g_inFront = false;
QPointer<QWidget> g_inFrontOf;

// The text boxes of `window` itself, not of a window it owns.
template <class Box>
QList<Box*> boxesOf(const QWidget* window) {
    QList<Box*> boxes = window->findChildren<Box*>();
    // findChildren also descends into dialogs parented to this window, whose boxes report another
    // window().
    boxes.removeIf([window](const Box* box) { return box->window() != window; });
    return boxes;
}

template <class Memo>
bool typedIntoMemo(const Memo* memo) {
    return memo->document()->isModified() && !memo->isReadOnly() && !memo->toPlainText().trimmed().isEmpty();
}

bool unsavedWorkShown() {
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [](const QWidget* window) {
        // UnsavedWork is no QWidget, so this casts across: a window is asked only if its class
        // derives from both.
        const auto* work = dynamic_cast<const UnsavedWork*>(window);
        return work && window->isVisible() && work->holdsUnsavedWork();
    });
}

}  // namespace

AskInFront::AskInFront(QWidget* window) : before_(g_inFront), windowBefore_(g_inFrontOf) {
    g_inFront = true;
    g_inFrontOf = window;
}

AskInFront::~AskInFront() {
    // Putting back the saved values lets these objects nest, provided they end in the reverse
    // order of their creation.
    g_inFront = before_;
    g_inFrontOf = windowBefore_;
}

bool AskInFront::active() { return g_inFront; }

QWidget* AskInFront::window() { return g_inFront ? g_inFrontOf.data() : nullptr; }

bool typedIntoBoxes(const QWidget* window) {
    // Qt marks a box modified when its person changes its text, and no
    // more once the program sets the text: a typed box is one so marked
    // that still holds something.
    const auto typed = [](const QLineEdit* box) {
        return box->isModified() && !box->isReadOnly() && !box->text().trimmed().isEmpty();
    };
    const QList<QLineEdit*> boxes = boxesOf<QLineEdit>(window);
    const QList<QPlainTextEdit*> plain = boxesOf<QPlainTextEdit>(window);
    const QList<QTextEdit*> rich = boxesOf<QTextEdit>(window);
    return std::any_of(boxes.begin(), boxes.end(), typed) ||
           std::any_of(plain.begin(), plain.end(), typedIntoMemo<QPlainTextEdit>) ||
           std::any_of(rich.begin(), rich.end(), typedIntoMemo<QTextEdit>);
}

void forgetTyping(QWidget* window) {
    for (QLineEdit* box : boxesOf<QLineEdit>(window)) box->setModified(false);
    for (QPlainTextEdit* memo : boxesOf<QPlainTextEdit>(window)) memo->document()->setModified(false);
    for (QTextEdit* memo : boxesOf<QTextEdit>(window)) memo->document()->setModified(false);
}

bool closeOnRequest(QWidget* main, const std::function<bool()>& close) {
    if (BusyProgress::innermost() || unsavedWorkShown()) return false;
    QWidget* const shown = main && main->isVisible() ? main : nullptr;
    if (shown) {
        // Clears only the minimized bit, so a maximized window comes back maximized.
        if (shown->isMinimized()) shown->setWindowState(shown->windowState() & ~Qt::WindowMinimized);
        shown->raise();
        shown->activateWindow();
    }
    // Lives until close() has returned, so questions asked inside it are covered; a hidden main
    // gives null here.
    const AskInFront inFront(shown);
    return close();
}

}  // namespace ui
