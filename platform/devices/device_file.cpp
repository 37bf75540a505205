#include "platform/devices/device_file.h"
#include "platform/os/debug_log.h"
#include <QDeadlineTimer>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace devices {

namespace {

// Waits until `fd` takes bytes again, at most `limit`. False when the limit
// passed first (errno is then ETIMEDOUT) or waiting failed.
bool waitUntilWritable(int fd, std::chrono::milliseconds limit) {
    const QDeadlineTimer deadline(limit);
    for (;;) {
        pollfd p{fd, POLLOUT, 0};
        const int ready = ::poll(&p, 1, int(deadline.remainingTime()));
        // An error or hang-up on the line is ready too: the next write reports it.
        if (ready > 0) return true;
        if (ready == 0) {
            errno = ETIMEDOUT;
            return false;
        }
        if (errno != EINTR) return false;
    }
}

}  // namespace

bool writeToDevice(const QString& deviceFile, const QByteArray& bytes, std::chrono::milliseconds stallLimit) {
    // Opened without blocking, so a serial line without a carrier still opens;
    // the device is then waited for with poll, never inside write.
    const int fd = ::open(QFile::encodeName(deviceFile).constData(),
                          O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        os::debugLog(QStringLiteral("device %1 cannot be opened: %2")
                         .arg(deviceFile, QString::fromLocal8Bit(std::strerror(errno))));
        return false;
    }
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) break;
        if (!waitUntilWritable(fd, stallLimit)) break;
    }
    if (done < bytes.size())
        os::debugLog(QStringLiteral("device %1: %2 of %3 bytes written: %4")
                         .arg(deviceFile)
                         .arg(done)
                         .arg(bytes.size())
                         .arg(QString::fromLocal8Bit(std::strerror(errno))));
    ::close(fd);
    return done == bytes.size();
}

}  // namespace devices
