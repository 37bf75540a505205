#include "platform/os/single_instance.h"
#include "platform/os/debug_log.h"
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace os {

namespace {

// The user's own runtime folder (mode 0700): the locks and the close
// sockets in it are reachable by this user's programs only.
QString& chosenFolder() {
    static QString folder;
    return folder;
}

QString runtimeFolder() {
    if (!chosenFolder().isEmpty()) return chosenFolder() + '/';
    static const QString runtime = [] {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        return (folder.isEmpty() ? QDir::tempPath() : folder) + '/';
    }();
    return runtime;
}
QString lockPath(const QString& name) { return runtimeFolder() + name + QStringLiteral(".lock"); }
QString socketPath(const QString& name) { return runtimeFolder() + name + QStringLiteral(".close"); }

constexpr char kCloseRequest[] = "close";
constexpr char kClosed[] = "closed";
constexpr char kRefused[] = "refused";

// A process that has ended but not been collected by its parent holds
// nothing any more.
bool processRuns(qint64 pid) {
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM) return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return true;
    const QByteArray line = stat.readAll();
    const qsizetype end = line.lastIndexOf(')');
    const char state = end >= 0 && end + 2 < line.size() ? line[end + 2] : 'R';
    return state != 'Z' && state != 'X';
}

// The process id written in the lock `name`, when that process still runs.
qint64 lockHolder(const QString& name) {
    QLockFile lock(lockPath(name));
    qint64 pid = 0;
    QString host, application;
    if (!lock.getLockInfo(&pid, &host, &application) || pid <= 0) return 0;
    return processRuns(pid) ? pid : 0;
}

// Waits until nobody holds the lock or the deadline passes.
bool waitForRelease(const QString& name, const QDeadlineTimer& deadline) {
    while (instanceRunning(name)) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(20);
    }
    return true;
}

// Only a process of this user started from `executable` may be ended.
bool mayEnd(qint64 pid, const QString& executable) {
    const QString proc = QStringLiteral("/proc/%1").arg(pid);
    if (QFileInfo(proc).ownerId() != ::geteuid()) return false;
    const QString running = QFileInfo(proc + QStringLiteral("/exe")).symLinkTarget();
    return !running.isEmpty() && running == QFileInfo(executable).canonicalFilePath();
}

}  // namespace

SingleInstance::SingleInstance(const QString& name) : name_(name) {
    lock_ = std::make_unique<QLockFile>(lockPath(name));
    // A lock left by a crashed process is taken over: QLockFile checks that
    // its owner no longer runs.
    lock_->setStaleLockTime(0);
    acquired_ = lock_->tryLock(0);
}

SingleInstance::~SingleInstance() {
    if (server_) server_->close();
}

void SingleInstance::listenForCloseRequests(std::function<bool()> close) {
    if (!acquired_) return;
    close_ = std::move(close);
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    const QString path = socketPath(name_);
    // A socket file left by a process that crashed: the lock is ours now.
    QLocalServer::removeServer(path);
    if (!server_->listen(path)) {
        debugLog(QStringLiteral("close requests not heard on %1: %2").arg(path, server_->errorString()));
        return;
    }
    QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(), [this] { answer(); });
}

void SingleInstance::answer() {
    while (QLocalSocket* peer = server_->nextPendingConnection()) {
        QObject::connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        QObject::connect(peer, &QLocalSocket::readyRead, peer, [this, peer] {
            if (!peer->canReadLine()) return;
            if (peer->readLine().trimmed() != kCloseRequest) {
                peer->disconnectFromServer();
                return;
            }
            // Not inside the socket's own signal: the close may ask a
            // question, and a requester that stops waiting meanwhile hangs
            // up, which deletes the socket in that question's event loop.
            QTimer::singleShot(0, server_.get(), [this, asker = QPointer<QLocalSocket>(peer)] { closeFor(asker); });
        });
    }
}

void SingleInstance::closeFor(const QPointer<QLocalSocket>& asker) {
    // Inside a nested event loop a question or a modal window is up: the
    // program is in the middle of something, and closing it now would take
    // that window away beneath its own loop.
    const bool closed = QThread::currentThread()->loopLevel() <= 1 && close_ && close_();
    if (!asker) return;
    asker->write(closed ? kClosed : kRefused);
    asker->write("\n");
    // The program may end as soon as this returns.
    asker->waitForBytesWritten(1000);
    asker->disconnectFromServer();
}

void setInstanceFolder(const QString& folder) { chosenFolder() = folder; }

bool instanceRunning(const QString& name) { return lockHolder(name) != 0; }

CloseOutcome requestClose(const QString& name, std::chrono::milliseconds timeout) {
    if (!instanceRunning(name)) return CloseOutcome::NotRunning;
    const QDeadlineTimer deadline(timeout);
    QLocalSocket socket;
    socket.connectToServer(socketPath(name));
    // A holder that does not listen cannot be asked.
    if (!socket.waitForConnected(int(deadline.remainingTime())))
        return instanceRunning(name) ? CloseOutcome::NoAnswer : CloseOutcome::NotRunning;
    socket.write(kCloseRequest);
    socket.write("\n");
    socket.waitForBytesWritten(int(deadline.remainingTime()));
    while (!socket.canReadLine() && socket.state() == QLocalSocket::ConnectedState && !deadline.hasExpired())
        socket.waitForReadyRead(int(deadline.remainingTime()));
    if (socket.canReadLine() && socket.readLine().trimmed() == kRefused) return CloseOutcome::Refused;
    return waitForRelease(name, deadline) ? CloseOutcome::Closed : CloseOutcome::NoAnswer;
}

bool endInstance(const QString& name, const QString& executable, std::chrono::milliseconds timeout) {
    if (requestClose(name, timeout) == CloseOutcome::Closed || !instanceRunning(name)) return true;
    const qint64 pid = lockHolder(name);
    if (pid == 0) return true;
    if (!mayEnd(pid, executable)) {
        debugLog(QStringLiteral("process %1 holding %2 not ended: not ours").arg(pid).arg(name));
        return false;
    }
    ::kill(static_cast<pid_t>(pid), SIGTERM);
    if (waitForRelease(name, QDeadlineTimer(timeout))) return true;
    ::kill(static_cast<pid_t>(pid), SIGKILL);
    return waitForRelease(name, QDeadlineTimer(std::chrono::seconds(2)));
}

}  // namespace os
