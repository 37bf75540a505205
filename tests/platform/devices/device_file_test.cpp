#include "platform/devices/device_file.h"
#include "tests/fixtures/pty_pair.h"
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// Whether thread `tid` of this process is asleep in the kernel (waiting for
// a device, in the writer's case).
bool sleeping(pid_t tid) {
    QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(tid));
    if (!stat.open(QIODevice::ReadOnly)) return false;
    const QByteArray line = stat.readAll();
    // "tid (name) S …": the name may hold blanks and parentheses itself.
    const qsizetype end = line.lastIndexOf(')');
    return end >= 0 && line.size() > end + 2 && line[end + 2] == 'S';
}

QByteArray numbered(int size) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i) bytes[i] = char(i % 251);
    return bytes;
}

}  // namespace

TEST(DeviceFileTest, ALongWriteWaitsForAPortThatIsReadLate) {
    PtyPair pty;
    ASSERT_FALSE(pty.slave().isEmpty());
    // Far more than the line holds unread: the writer meets a full buffer.
    const QByteArray receipt = numbered(20000);
    std::atomic<pid_t> writerThread{0};
    std::atomic<bool> finished{false};
    bool written = false;
    std::thread writer([&] {
        writerThread = gettid();
        written = devices::writeToDevice(pty.slave(), receipt, 1h);
        finished = true;
    });
    // The printer starts reading only once the writer waits for it (or gave up).
    while (!finished && (writerThread == 0 || !sleeping(writerThread))) std::this_thread::yield();
    const QByteArray arrived = pty.read(receipt.size());
    writer.join();
    EXPECT_TRUE(written);
    EXPECT_EQ(arrived.size(), receipt.size());
    EXPECT_TRUE(arrived == receipt);
}

TEST(DeviceFileTest, APortThatTakesNothingOrCannotBeOpenedFails) {
    PtyPair pty;
    ASSERT_FALSE(pty.slave().isEmpty());
    // Nobody reads: the line fills and then takes nothing within the limit.
    EXPECT_FALSE(devices::writeToDevice(pty.slave(), QByteArray(1 << 20, 'x'), 0ms));

    QTemporaryDir dir;
    EXPECT_FALSE(devices::writeToDevice(dir.filePath(QStringLiteral("no/such/lp0")), "\x1Bp\x07"));
    const QString file = dir.filePath(QStringLiteral("lp0"));
    ASSERT_TRUE(QFile(file).open(QIODevice::WriteOnly));
    EXPECT_TRUE(devices::writeToDevice(file, QByteArray(100000, 'r')));
    EXPECT_EQ(QFileInfo(file).size(), 100000);
}
