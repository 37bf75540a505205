#pragma once
#include "platform/db/error.h"
#include <QPointer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace db {

// Reads that take long on a large shop, run on a thread of their own so
// that the window's thread goes on meanwhile. The read opens connections of
// its own there (a connection serves the thread that opened it) and closes
// them when it ends, so it sees what is committed, never a transaction under
// way on the window's thread. What it read goes to `done` on the thread of
// `receiver`, the only thread that may touch a window.
//
// Kept as a member of the receiver: its end waits for a read under way and
// drops what that read finds.
class ReadOffThread {
public:
    struct Outcome {
        QStringList texts;               // what was read, in the order read
        std::optional<DbError> failure;  // what the read threw after them
    };
    // Appends each text it reads; one that throws keeps those before.
    using Read = std::function<void(QStringList& texts)>;
    using Done = std::function<void(const Outcome&)>;

    explicit ReadOffThread(QObject* receiver) : receiver_(receiver) {}
    ~ReadOffThread();
    ReadOffThread(const ReadOffThread&) = delete;
    ReadOffThread& operator=(const ReadOffThread&) = delete;

    // Starts `read`. While a read is under way, a start waits for it to end
    // and then runs (only the last one waiting), so the last outcome tells
    // the database as it stood after the last start. Called on the
    // receiver's thread.
    void start(Read read, Done done);
    bool running() const { return thread_.joinable(); }

private:
    QPointer<QObject> receiver_;
    std::thread thread_;
    std::optional<std::pair<Read, Done>> next_;
    // Cleared when this object goes, so that an outcome posted just before
    // is dropped.
    std::shared_ptr<ReadOffThread*> self_ = std::make_shared<ReadOffThread*>(this);
    void ended(const Outcome& outcome, const Done& done);
};

}  // namespace db
