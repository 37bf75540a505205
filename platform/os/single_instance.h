#pragma once
#include <QPointer>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>

class QLockFile;
class QLocalServer;
class QLocalSocket;

namespace os {

// A per-user lock of a given name that only one process holds at a time,
// kept until this object (normally: the process) ends. The holder can also
// be asked by another program of the same user to close.
class SingleInstance {
public:
    explicit SingleInstance(const QString& name);
    ~SingleInstance();
    // False when another running process holds the lock already.
    bool acquired() const { return acquired_; }

    // Once the lock is held: answers close requests on the running event
    // loop. `close` closes the program exactly as its user would (its close
    // handlers run, its data is saved) and returns false when the program
    // stays open.
    // A request that comes while a nested event loop runs (a question or a
    // modal window is up) is refused.
    void listenForCloseRequests(std::function<bool()> close);

private:
    void answer();
    void closeFor(const QPointer<QLocalSocket>& asker);
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<QLocalServer> server_;
    std::function<bool()> close_;
    QString name_;
    bool acquired_ = false;
};

// The folder of the locks and of the sockets that hear close requests: the
// user's own runtime folder. Tests point it at a folder of their own (an
// empty text goes back to the runtime folder).
void setInstanceFolder(const QString& folder);

// Whether a running process of this user holds the lock `name`.
bool instanceRunning(const QString& name);

enum class CloseOutcome {
    NotRunning,  // nobody held the lock
    Closed,      // the holder closed and its lock is free
    Refused,     // the holder answered that it stays open
    NoAnswer,    // no answer, or the lock still held, when the time was up
};

// Asks the process holding the lock `name` to close as if its user closed
// its main window, and waits up to `timeout` for its answer and for its
// lock to be free.
CloseOutcome requestClose(const QString& name, std::chrono::milliseconds timeout);

// Ends the process holding the lock `name`: a close request first; when the
// lock is still held afterwards, its process is terminated, but only when it
// runs as this user from the executable `executable`. True when the lock is
// free at the end.
bool endInstance(const QString& name, const QString& executable, std::chrono::milliseconds timeout);

}  // namespace os
