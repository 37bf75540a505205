/*
 * Repeats a yes/no question to the database in rounds. Each round asks under a busy window until
 * its patience is used up, then a dialog lets the person start another round or leave the answer
 * unknown. Only a db::DbError counts as "no answer yet"; any other exception from the question
 * passes out to the caller. Both durations come from one process-wide setting.
 */
#include "platform/ui/outcome_wait.h"
#include "platform/db/error.h"
#include "platform/os/debug_log.h"
#include "platform/ui/busy_progress.h"
#include "platform/ui/dialogs.h"
#include <thread>

namespace ui {

namespace {

using Clock = std::chrono::steady_clock;

OutcomeWait& outcomeWait() {
    static OutcomeWait wait;
    return wait;
}

// Asks `saved` until it answers or `wait.patience` has passed.
std::optional<bool> lookInto(const QString& connStr, const QString& what, const std::function<bool()>& saved,
                             const OutcomeWait& wait) {
    BusyProgress busy(
        QStringLiteral("与数据库服务器的连接在保存的最后一步中断了，正在等待连接恢复，查看%1是否已经保存……").arg(what),
        0, connStr);
    const auto until = Clock::now() + wait.patience;
    for (;;) {
        try {
            return saved();
        } catch (const db::DbError& e) {
            // Whatever kept the database from answering, the answer is
            // still to come.
            os::debugLog(QStringLiteral("the outcome of a save not learnt yet: ") + e.message());
        }
        // The pause counts from the end of the failed ask, so a slow one does not shorten it. The
        // round ends as soon as the next ask would fall past the deadline, without waiting out the
        // rest.
        const auto next = Clock::now() + wait.every;
        if (next > until) return std::nullopt;
        // The pause is slept in slices of 20 ms so that the busy window is pumped throughout.
        while (Clock::now() < next) {
            busy.pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
}

}  // namespace

void setOutcomeWait(const OutcomeWait& wait) { outcomeWait() = wait; }

std::optional<bool> learnOutcome(const QString& connStr, const QString& what, const std::function<bool()>& saved) {
    for (;;) {
        if (const std::optional<bool> known = lookInto(connStr, what, saved, outcomeWait())) return known;
        if (ask(QStringLiteral("还不能确定%1是否已经保存：与数据库服务器的连接还没有恢复。请检查服务器电脑是否开着、"
                               "网络是否连通，然后点[重试]再查看。")
                    .arg(what),
                Buttons::RetryCancel) != Answer::Retry)
            return std::nullopt;
    }
}

}  // namespace ui
