#include "tests/real_display/screen_script.h"
#include "tests/real_display/x_input.h"
#include <QApplication>
#include <QGuiApplication>
#include <QDir>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QStyleHints>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <gtest/gtest.h>
#include <thread>

namespace screen {

namespace {

// A script that stopped may leave a question open, whose event loop runs
// inside the application's: each is put away, then the application's loop
// ends.
void endScript() {
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->hide();
        QMetaObject::invokeMethod(qApp, &endScript, Qt::QueuedConnection);
        return;
    }
    QCoreApplication::exit(0);
}

}  // namespace

void runScript(const std::function<void()>& script) {
    std::atomic_bool done = false;
    std::thread worker([&] {
        try {
            script();
        } catch (const Stop&) {
        }
        done = true;
        QMetaObject::invokeMethod(qApp, &endScript, Qt::QueuedConnection);
    });
    // The program runs in the application's loop, as under its main, and may
    // run loops of its own meanwhile (a question). A program that quits (its
    // main window closed) ends the loop: the script goes on looking.
    while (!done) QCoreApplication::exec();
    worker.join();
    // The script's own end may still wait, for a loop of a later script.
    QCoreApplication::removePostedEvents(qApp, QEvent::MetaCall);
}

namespace detail {

void callOnGui(const std::function<void()>& call) {
    if (QThread::currentThread() == qApp->thread()) return call();
    auto answered = std::make_shared<std::promise<void>>();
    std::future<void> answer = answered->get_future();
    QMetaObject::invokeMethod(
        qApp,
        [call, answered] {
            call();
            answered->set_value();
        },
        Qt::QueuedConnection);
    if (answer.wait_for(std::chrono::minutes(1)) != std::future_status::ready) {
        std::fprintf(stderr, "The program has not answered for a minute: it hangs.\n");
        // Where it hangs, where a debugger is at hand.
        QProcess::execute(QStringLiteral("gdb"),
                          {QStringLiteral("-p"), QString::number(QCoreApplication::applicationPid()),
                           QStringLiteral("-batch"), QStringLiteral("-ex"), QStringLiteral("thread apply all bt 40")});
        std::abort();
    }
}

}  // namespace detail

bool waitUntil(const std::function<bool()>& holds, std::chrono::milliseconds bound) {
    const auto end = std::chrono::steady_clock::now() + bound;
    for (;;) {
        if (onGui(holds)) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

bool waitWhileBusy(std::chrono::milliseconds bound) {
    return waitUntil(
        [] {
            const QWidgetList windows = QApplication::topLevelWidgets();
            return std::none_of(windows.begin(), windows.end(), [](const QWidget* w) {
                return w->objectName() == QLatin1String("BusyProgress");
            });
        },
        bound);
}

void require(const QString& what, const std::function<bool()>& holds) {
    if (waitUntil(holds)) return;
    ADD_FAILURE() << "never came: " << what.toStdString() << "\n"
                  << whatIsShown().toStdString() << "\nscreen: " << keepScreenshot().toStdString();
    throw Stop{};
}

void settle() {
    // sync() takes what the X server has for the program. A key among it may
    // ask a question there, whose loop then runs inside the call until the
    // question is answered, which is the script's to do: the script goes on
    // once the call is over or a question (or a menu) is up.
    const auto synced = std::make_shared<std::atomic_bool>(false);
    QMetaObject::invokeMethod(
        qApp,
        [synced] {
            QGuiApplication::sync();
            *synced = true;
        },
        Qt::QueuedConnection);
    const auto taken = [synced] {
        return *synced || QApplication::activeModalWidget() || QApplication::activePopupWidget();
    };
    if (!waitUntil(taken, std::chrono::minutes(1))) {
        ADD_FAILURE() << "the input was not taken within a minute\n" << whatIsShown().toStdString();
        throw Stop{};
    }
    // What the input posted runs on the next turns of the event loop.
    onGui([] {});
    onGui([] {});
}

QString whatIsShown() {
    return onGui([] {
        const auto name = [](const QWidget* w) {
            if (!w) return QStringLiteral("none");
            return QStringLiteral("%1 \"%2\" (%3)")
                .arg(QString::fromLatin1(w->metaObject()->className()), w->windowTitle(), w->objectName());
        };
        QString shown = QStringLiteral("active window: ") + name(QApplication::activeWindow()) +
                        QStringLiteral("; focus: ") + name(QApplication::focusWidget());
        if (const auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            shown += QStringLiteral("; message: ") + box->text();
        return shown;
    });
}

QString keepScreenshot() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString file = QDir::current().absoluteFilePath(
        QStringLiteral("%1.%2.png").arg(QString::fromUtf8(test->test_suite_name()), QString::fromUtf8(test->name())));
    onGui([&file] { QGuiApplication::primaryScreen()->grabWindow(0).save(file); });
    return file;
}

QWidget* activeWindow() {
    return onGui([] { return QApplication::activeWindow(); });
}

QWidget* focusWidget() {
    return onGui([] { return QApplication::focusWidget(); });
}

namespace {

// The frame as the window system has it: a widget's own idea of its frame
// stays what it was when Qt last saw the window move, which may be before
// the window manager framed it.
QRect frameOf(const QWidget* window) {
    const QWindow* handle = window->windowHandle();
    return handle ? handle->frameGeometry() : window->frameGeometry();
}

}  // namespace

QRect frameOnScreen(const QWidget* window) {
    return onGui([window] { return frameOf(window); });
}

bool wholeOnScreen(const QWidget* window) {
    return onGui([window] {
        const QScreen* shown = window->screen();
        return shown && shown->geometry().contains(frameOf(window));
    });
}

std::string placeOf(const QWidget* window) {
    return onGui([window] {
        const QRect r = frameOf(window);
        return QStringLiteral("%1,%2 %3x%4 parent %5")
            .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())
            .arg(QString::fromLatin1(window->parentWidget() ? window->parentWidget()->metaObject()->className() : "none"))
            .toStdString();
    });
}

bool seenOnScreen(const QWidget* widget) {
    return onGui([widget] {
        if (!widget->isVisible()) return false;
        const QRect area(widget->mapToGlobal(QPoint(0, 0)), widget->size());
        QScreen* shown = widget->screen();
        const QImage seen = shown
                                ->grabWindow(0, area.x() - shown->geometry().x(), area.y() - shown->geometry().y(),
                                             area.width(), area.height())
                                .toImage()
                                .convertToFormat(QImage::Format_RGB32);
        const QImage painted = const_cast<QWidget*>(widget)->grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (seen.size() != painted.size()) return false;
        // A blinking text cursor may differ; a window in front of any part
        // of it differs there.
        qint64 same = 0;
        for (int y = 0; y < seen.height(); ++y)
            for (int x = 0; x < seen.width(); ++x) same += seen.pixel(x, y) == painted.pixel(x, y);
        return same * 100 >= qint64(seen.width()) * seen.height() * 99;
    });
}

void click(QPoint global) {
    static std::chrono::steady_clock::time_point lastClick;
    const std::chrono::milliseconds apart(
        onGui([] { return QGuiApplication::styleHints()->mouseDoubleClickInterval(); }) + 100);
    std::this_thread::sleep_until(lastClick + apart);
    xinput::click(global);
    lastClick = std::chrono::steady_clock::now();
}

void clickInto(const QWidget* box) {
    const auto focused = [box] { return box->hasFocus(); };
    for (int attempt = 0; attempt < 3; ++attempt) {
        click(box);
        if (waitUntil(focused, kWait / 3)) return;
    }
    require(QStringLiteral("the focus in ") + onGui([box] { return box->objectName(); }), focused);
}

QPoint centreOf(const QWidget* widget) {
    return onGui([widget] { return widget->mapToGlobal(widget->rect().center()); });
}

}  // namespace screen
