#include "platform/devices/device_file.h"
#include "platform/os/debug_log.h"
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace devices {

bool writeToDevice(const QString& deviceFile, const QByteArray& bytes) {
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
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += n;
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
