#include "platform/ui/click_guard.h"
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace ui {

namespace {

class SecondClickGuard : public QObject {
public:
    explicit SecondClickGuard(QWidget* clicked) : QObject(clicked), window_(clicked->window()) {
        setObjectName(QStringLiteral("secondClickGuard"));
        qApp->installEventFilter(this);
        QTimer::singleShot(QApplication::doubleClickInterval(), this, [this] {
            expired_ = true;
            if (!dropping_) deleteLater();
        });
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonRelease) {
            // The release of a dropped press goes too, whenever it comes.
            if (!dropping_) return false;
            dropping_ = false;
            if (expired_) deleteLater();
            return true;
        }
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        const bool drop = !expired_ && widget && widget->window() != window_;
        // A press starts a click of its own: only a dropped one's release
        // goes. The double click comes with the press before it.
        if (type == QEvent::MouseButtonPress) dropping_ = drop;
        if (expired_ && !dropping_) deleteLater();
        return drop;
    }

private:
    QPointer<QWidget> window_;
    bool expired_ = false;
    bool dropping_ = false;
};

}  // namespace

void keepSecondClickOnOpener(QWidget* clicked) { new SecondClickGuard(clicked); }

}  // namespace ui
