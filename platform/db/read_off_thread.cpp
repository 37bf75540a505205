/*
 * Runs one read at a time on a std::thread and posts its outcome to the receiver's event queue,
 * where ended() joins the thread, calls `done` and starts the read left waiting, if there is one.
 * thread_ stays joinable from start() until that join, which is what running() goes by.
 */
#include "platform/db/read_off_thread.h"
#include "platform/os/debug_log.h"
#include <QMetaObject>
#include <exception>

namespace db {

ReadOffThread::~ReadOffThread() {
    *self_ = nullptr;
    if (thread_.joinable()) thread_.join();
}

void ReadOffThread::start(Read read, Done done) {
    if (running()) {
        // Replaces a pair already waiting, whose `done` is then not called.
        next_.emplace(std::move(read), std::move(done));
        return;
    }
    QObject* receiver = receiver_.data();
    if (!receiver) return;
    const std::weak_ptr<ReadOffThread*> self = self_;
    thread_ = std::thread([receiver, self, read = std::move(read), done = std::move(done)] {
        Outcome outcome;
        try {
            read(outcome.texts);
        } catch (const DbError& e) {
            outcome.failure = e;
        } catch (const std::exception& e) {
            outcome.failure = DbError(QString::fromUtf8(e.what()));
        }
        // The receiver lives while this thread does: its end waits for it.
        QMetaObject::invokeMethod(
            receiver,
            [self, outcome, done] {
                if (const auto owner = self.lock(); owner && *owner) (*owner)->ended(outcome, done);
            },
            Qt::QueuedConnection);
    });
}

void ReadOffThread::ended(const Outcome& outcome, const Done& done) {
    thread_.join();  // it ends as soon as it has handed this over
    if (outcome.failure) os::debugLog(QStringLiteral("read on a thread of its own failed: ") + outcome.failure->message());
    done(outcome);
    if (!next_) return;
    auto [read, then] = std::move(*next_);
    // Emptied before start(), which fills it again if `done` has just started a read of its own.
    next_.reset();
    start(std::move(read), std::move(then));
}

}  // namespace db
