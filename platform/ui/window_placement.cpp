#include "platform/ui/window_placement.h"
#include "platform/ui/title_room.h"
#include <QApplication>
#include <QDialog>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QSet>
#include <QShowEvent>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>

namespace ui {
namespace {

// Set on a window once it has been placed: its later showings keep the
// place it has (or was moved to), only kept on the area.
constexpr char kPlaced[] = "ui_windowPlaced";
constexpr char kPlacementFilterName[] = "ui_windowPlacement";

// Windows the window manager frames; tool windows (hint balloons) and
// popups place themselves against another window.
bool framed(const QWidget* w) {
    if (!w->isWindow() || w->windowFlags().testFlag(Qt::FramelessWindowHint)) return false;
    const Qt::WindowType type = w->windowType();
    return type == Qt::Window || type == Qt::Dialog;
}

QRect areaOf(const QWidget* window) {
    const QWidget* parent = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    const QScreen* screen = parent && parent->isVisible() ? parent->screen() : window->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

class WindowPlacement : public QObject {
public:
    explicit WindowPlacement(QObject* parent) : QObject(parent) { setObjectName(QLatin1String(kPlacementFilterName)); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowTitleChange) {
            auto* window = qobject_cast<QWidget*>(watched);
            if (window && window->isVisible() && framed(window)) makeRoomForTitle(*window, widest(window));
            return false;
        }
        if (event->type() == QEvent::Expose) {
            if (auto* handle = qobject_cast<QWindow*>(watched); handle && toCheck_.contains(handle)) check(handle);
            return false;
        }
        if (event->type() != QEvent::Show || event->spontaneous() || showing_.contains(watched)) return false;
        auto* window = qobject_cast<QWidget*>(watched);
        if (!window || !framed(window)) return false;
        // The window handles its showing first: what it places or sizes
        // there (a remembered position, a message box's own size) is then
        // fitted as well. It is not on the screen yet: that follows the
        // show event.
        const QPointer<QWidget> shown = window;
        showing_.insert(watched);
        QCoreApplication::sendEvent(watched, event);
        showing_.remove(watched);
        if (shown && shown->isVisible()) place(shown);
        return true;
    }

private:
    // Before the window reaches the screen: its size fitted to the area,
    // its place chosen as far as its frame can be told yet.
    void place(QWidget* window) {
        if (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) return;
        // What the window's showing changed (a status text, a column) is
        // laid out now, so that the size placed is the size shown.
        if (QLayout* layout = window->layout()) layout->activate();
        const QMargins frame = frameMargins(window);
        const QRect area = areaOf(window);
        makeRoomForTitle(*window, widest(window));
        // resize() keeps the window's smallest size: a window whose controls
        // need more than the area stays larger, its title bar on the area.
        window->resize(window->size().boundedTo(area.size().shrunkBy(frame)));
        const bool first = !window->property(kPlaced).toBool();
        window->setProperty(kPlaced, true);
        const bool centre = first && !window->testAttribute(Qt::WA_Moved) && !qobject_cast<QDialog*>(window);
        const QRect client = window->geometry();
        const QPoint place = framePlace(client.marginsAdded(frame), area, centre);
        const QPoint clientPlace = place + QPoint(frame.left(), frame.top());
        // The client area's place: Qt takes a window's position for its
        // frame only once it knows the frame.
        if (clientPlace != client.topLeft()) window->setGeometry(QRect(clientPlace, client.size()));
        toCheck_.removeIf([](const QPointer<QWindow>& gone) { return gone.isNull(); });
        if (QWindow* handle = window->windowHandle(); handle && !toCheck_.contains(handle)) toCheck_ << handle;
    }

    // Once the window is on the screen in its frame: where Qt or the window
    // manager put it after all, with the frame as it really is, is kept on
    // the area, at once and again a moment later. A window that changes
    // its size just after it appears may be sent to the screen's corner on
    // the way: the window system reports a window being framed at 0,0 for
    // a moment, and a resize then takes that for its place.
    void check(QWindow* handle) {
        if (!handle->isExposed() || handle->frameMargins().isNull()) return;
        toCheck_.removeAll(handle);
        keepOnArea(handle);
        QTimer::singleShot(kSettling, handle, [handle] { keepOnArea(handle); });
    }

    static void keepOnArea(QWindow* handle) {
        if (!handle->isVisible() ||
            handle->windowStates() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
            return;
        const QScreen* screen = handle->screen();
        if (!screen) return;
        const QRect frame = handle->frameGeometry();
        const QPoint place = framePlace(frame, screen->availableGeometry(), false);
        if (place != frame.topLeft()) handle->setFramePosition(place);
    }
    static constexpr std::chrono::milliseconds kSettling{300};

    // The widest a window may be for its frame to fit its screen's area.
    int widest(const QWidget* window) {
        const QMargins frame = frameMargins(window);
        return areaOf(window).width() - frame.left() - frame.right();
    }

    // The window manager's frame around a window: its own when it has been
    // framed, else as seen around the program's other windows on the
    // screen. Before any was seen, the style's title bar and frame stand in.
    QMargins frameMargins(const QWidget* window) {
        if (const QWindow* own = window->windowHandle(); own && !own->frameMargins().isNull())
            return own->frameMargins();
        for (const QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || !framed(w) || !w->windowHandle() || !w->windowHandle()->isExposed()) continue;
            const QMargins m = w->windowHandle()->frameMargins();
            seen_ = QMargins(std::max(seen_.left(), m.left()), std::max(seen_.top(), m.top()),
                             std::max(seen_.right(), m.right()), std::max(seen_.bottom(), m.bottom()));
        }
        if (!seen_.isNull()) return seen_;
        const QStyle* style = QApplication::style();
        const int border = style->pixelMetric(QStyle::PM_DefaultFrameWidth);
        return {border, style->pixelMetric(QStyle::PM_TitleBarHeight) + border, border, border};
    }

    QSet<QObject*> showing_;
    QList<QPointer<QWindow>> toCheck_;
    QMargins seen_;
};

}  // namespace

void keepWindowsOnScreen(QApplication& app) {
    if (app.findChild<QObject*>(QLatin1String(kPlacementFilterName), Qt::FindDirectChildrenOnly)) return;
    app.installEventFilter(new WindowPlacement(&app));
}

QPoint framePlace(const QRect& frame, const QRect& area, bool centre) {
    QRect placed = frame;
    if (centre) placed.moveCenter(area.center());
    placed.moveLeft(std::max(area.left(), std::min(placed.left(), area.right() - placed.width() + 1)));
    placed.moveTop(std::max(area.top(), std::min(placed.top(), area.bottom() - placed.height() + 1)));
    return placed.topLeft();
}

}  // namespace ui
