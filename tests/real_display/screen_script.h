#pragma once
#include <QCoreApplication>
#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

class QWidget;
class QRect;

// A test of a program on a real display is a script a person could follow:
// press a key, look at the screen, press the next. The script runs on a
// thread of its own while the program's (this test's main) thread runs the
// event loop, so a question the program asks with a modal box (its own event
// loop) is on screen and answered with a key like any other. The script only
// looks at the program's windows through onGui.
namespace screen {

// Thrown by the script when it cannot go on (a window that never came); the
// test has its failure already.
struct Stop {};

// Runs `script` to its end while this thread runs the program.
void runScript(const std::function<void()>& script);

// How long the script waits for what it expects before it calls it missing:
// long enough for a loaded machine, and only ever spent when it is missing.
constexpr std::chrono::milliseconds kWait{10000};

namespace detail {
void callOnGui(const std::function<void()>& call);
}

// Runs `f` on the program's thread and returns its result. A program that
// does not answer within a minute ends the test: it hangs.
template <class F>
auto onGui(F f) -> decltype(f()) {
    using R = decltype(f());
    if constexpr (std::is_void_v<R>) {
        detail::callOnGui(f);
    } else {
        std::optional<R> result;
        detail::callOnGui([&] { result.emplace(f()); });
        return std::move(*result);
    }
}

// Waits until `holds` (asked on the program's thread) is true; false when it
// is not within `bound`.
bool waitUntil(const std::function<bool()>& holds, std::chrono::milliseconds bound = kWait);
// As waitUntil, but the script stops when it does not come: `what` names it.
void require(const QString& what, const std::function<bool()>& holds);
// Waits until no work runs under a busy window (its window is made as the
// work starts and shown only after a moment); false when some still does
// after `bound`. On a server, a backup is a dump of the database, which a
// loaded machine may take far longer than kWait over.
bool waitWhileBusy(std::chrono::milliseconds bound = std::chrono::minutes(2));
// Lets the program take every input the X server has for it, and what that
// input started, before the script looks.
void settle();

// What the screen shows, asked on the program's thread.
// The active window, the focused control and the open message, in words.
QString whatIsShown();
// The whole screen as it is now, kept as a picture in the working folder
// named for the running test; its path.
QString keepScreenshot();
// The active window (the X focus) and the control with the keyboard focus.
QWidget* activeWindow();
QWidget* focusWidget();
// The frame of `window` as it stands on the screen, title bar included.
QRect frameOnScreen(const QWidget* window);
// Whether all of `window`, its frame included, lies on its screen.
bool wholeOnScreen(const QWidget* window);
// Where `window` lies and whose it is, for a failure to name.
std::string placeOf(const QWidget* window);
// Whether the screen shows `widget` itself where it lies, nothing covering it:
// the pixels of the screen there are those it paints.
bool seenOnScreen(const QWidget* widget);
// The centre of `widget` on the screen, for a click.
QPoint centreOf(const QWidget* widget);
// A click at `global` as a person's: apart from the click before by more
// than the double-click interval, within which Qt makes one double click of
// two clicks wherever they land.
void click(QPoint global);
inline void click(const QWidget* widget) { click(centreOf(widget)); }
// Clicks into `box` until it has the keyboard focus, as a person clicks
// again: a window just placed may take the first click at its old place.
void clickInto(const QWidget* box);

}  // namespace screen
