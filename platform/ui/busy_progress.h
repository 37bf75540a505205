#pragma once
#include "platform/db/waiting.h"
#include "platform/ui/busy_cursor.h"
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QLabel;
class QProgressBar;

namespace ui {

class HeldActivations;

// Work that can take seconds shows that it is alive: the hourglass at once,
// and once the work has run `showAfter` a small window "请稍候" with what runs
// and how far it is (a moving bar where the steps are not counted). Windows
// repaint whenever the work reports a step or, given a database, while one
// long statement on it runs or waits; while a statement waits the window
// also says what for (another program's save, or the database server). The
// person's clicks and keys wait until the work is over, so nothing else
// starts in the middle of it, nor starts it again.
class BusyProgress {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    // Work shorter than this shows nothing but the hourglass.
    static constexpr std::chrono::milliseconds kShowAfter{400};

    // `steps`: how many times the work calls step(), 0 when it does not
    // count. `connStr`: the database whose statements repaint while they
    // run, or empty.
    BusyProgress(const QString& text, int steps, const QString& connStr = {},
                 std::chrono::milliseconds showAfter = kShowAfter,
                 Clock clock = &std::chrono::steady_clock::now);
    ~BusyProgress();
    BusyProgress(const BusyProgress&) = delete;
    BusyProgress& operator=(const BusyProgress&) = delete;

    // Says what runs now, for work that goes through named stages.
    void setText(const QString& text);
    // One step of the work is done.
    void step();
    // `done` steps of `total` are done: for work that learns its count as
    // it goes.
    void progressTo(int done, int total);
    // The work goes on: shows the window when it is due and repaints, at
    // most every few hundredths of a second.
    void pump();
    // Runs `work`, one call that cannot report steps, on a thread of its
    // own while this one repaints; throws what the work throws. The work
    // must use no window and no shared connection (a file copy, a check
    // through a connection of its own).
    void waitFor(const std::function<void()>& work);
    // A statement waits for `what`: the window says so (a busy window that
    // does not hear its database's waits by itself is told them).
    void waiting(db::Wait what);

    // The busy window of the work begun last of those under way, or null.
    static BusyProgress* innermost();

private:
    std::optional<BusyCursor> cursor_;  // only where there are windows
    Clock clock_;
    std::chrono::steady_clock::time_point started_;
    std::optional<std::chrono::steady_clock::time_point> lastPaint_;
    std::chrono::milliseconds showAfter_;
    std::unique_ptr<QDialog> dialog_;
    QLabel* label_ = nullptr;
    QLabel* waitLabel_ = nullptr;  // what a statement waits for, while it waits
    QProgressBar* bar_ = nullptr;
    int done_ = 0;
    QString connStr_;
    std::function<void()> outerProgress_;  // the connection's callback before this one, put back at the end
    db::WaitCallback outerWait_;           // the same for its waits
    std::unique_ptr<HeldActivations> heldActivations_;  // of the windows, until the work is over
    // The work goes on: what it waited for is said no more.
    void going();
};

}  // namespace ui
