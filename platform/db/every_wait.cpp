/*
 * Passes waits on to one pair of callbacks shared by the whole process. tellEveryWait marks the
 * calling thread as having waited; tellEveryWaitOver takes the mark away and reports the end only
 * if it was set.
 */
#include "platform/db/every_wait.h"
#include <utility>

namespace db {
namespace {

struct EveryWait {
    WaitCallback waiting;
    std::function<void()> over;
};

EveryWait& everyWait() {
    static EveryWait callbacks;
    return callbacks;
}

// Whether a statement of this thread waited since it began.
thread_local bool waited = false;

}  // namespace

void setEveryWaitCallbacks(WaitCallback waiting, std::function<void()> over) {
    everyWait() = {std::move(waiting), std::move(over)};
}

void tellEveryWait(Wait what) {
    waited = true;
    if (everyWait().waiting) everyWait().waiting(what);
}

void tellEveryWaitOver() {
    // The mark is cleared before the callback runs, so several waits in one statement give one
    // end.
    if (!std::exchange(waited, false)) return;
    if (everyWait().over) everyWait().over();
}

}  // namespace db
