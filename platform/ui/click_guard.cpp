#include "platform/ui/click_guard.h"
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace ui {

namespace {

class SecondClickGuard : public QObject {
public:
    explicit SecondClickGuard(QWidget* clicked) : QObject(clicked), window_(clicked->window()) {
        setObjectName(QStringLiteral("secondClickGuard"));
        qApp->installEventFilter(this);
        QTimer::singleShot(QApplication::doubleClickInterval(), this, [this] {
            expired_ = true;
            if (!holding_) deleteLater();
        });
    }

    // The mouse's presses, double clicks and releases are judged where the
    // window system hands them to a window, before a control is picked: the
    // second press of a double click reaches no control at all, only its
    // double click and then its release do, and a control such as a
    // clickable figure acts on the release alone.
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
            type != QEvent::MouseButtonRelease)
            return false;
        const bool elsewhere = !expired_ && onAnotherWindow(watched);
        if (type == QEvent::MouseButtonRelease) {
            // The release of a dropped press goes too, whenever it comes.
            const bool drop = elsewhere || holding_;
            holding_ = false;
            if (expired_) deleteLater();
            return drop;
        }
        if (elsewhere) holding_ = true;
        else if (expired_) deleteLater();
        return elsewhere;
    }

private:
    bool onAnotherWindow(QObject* watched) const {
        if (const auto* widget = qobject_cast<QWidget*>(watched)) return widget->window() != window_;
        if (const auto* window = qobject_cast<QWindow*>(watched)) return !window_ || window != window_->windowHandle();
        return false;
    }

    QPointer<QWidget> window_;
    bool expired_ = false;
    bool holding_ = false;  // a press or double click was dropped; its release is still to come
};

}  // namespace

void keepSecondClickOnOpener(QWidget* clicked) { new SecondClickGuard(clicked); }

}  // namespace ui
