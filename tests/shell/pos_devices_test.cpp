#include "platform/devices/raw_print.h"
#include "shell/pos_devices.h"
#include "tests/fixtures/program_folder.h"
#include "tests/fixtures/scripted_dialogs.h"
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

// A pseudo-terminal pair: the program writes to the slave as to a serial
// port, the test reads what arrives at the master.
class PtyPair {
public:
    PtyPair() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0)
            slave_ = QString::fromLocal8Bit(ptsname(master_));
    }
    ~PtyPair() {
        if (master_ >= 0) ::close(master_);
    }
    QString slave() const { return slave_; }
    // What has arrived, waiting up to a second for `expected` bytes.
    QByteArray read(int expected) const {
        QByteArray got;
        QElapsedTimer timer;
        timer.start();
        while (got.size() < expected && timer.elapsed() < 1000) {
            pollfd p{master_, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0) continue;
            char buffer[256];
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n > 0) got.append(buffer, n);
        }
        return got;
    }

private:
    int master_ = -1;
    QString slave_;
};

class PosDevicesTest : public ::testing::Test {
protected:
    void mapPort(const QString& port, const QString& device) {
        QSettings ini(pf.file(QStringLiteral("data/program.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Devices/") + port, device);
    }
    QByteArray fileBytes(const QString& path) const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    QString emptyDevice(const QString& name) const {
        const QString path = pf.file(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return path;
    }

    ProgramFolder pf;
    ScriptedDialogs script;
};

}  // namespace

TEST_F(PosDevicesTest, EveryOfferedDrawerCommandHasItsBytes) {
    const QStringList& names = shell::drawerCommandNames();
    ASSERT_EQ(names.size(), 16);
    const char* expected[] = {"024D",         "1B7007",       "1B70003CFF",   "1B700050FF",
                              "1B703019FA",   "1B70001108",   "1B70008080",   "1B00708080",
                              "1B70001450",   "1B70011450",   "1B70006464",   "1B700032C8",
                              "1B70003CFF",   "1B7000011450", "1B7000006464", "1B70008080"};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(shell::drawerCommandBytes(names[i]), hex(expected[i])) << i;
    // Matched exactly: blanks or another case are not a command.
    EXPECT_TRUE(shell::drawerCommandBytes(QStringLiteral("chr(2)+chr(77)")).isEmpty());
    EXPECT_TRUE(shell::drawerCommandBytes(QStringLiteral(" CHR(2)+CHR(77)")).isEmpty());
    EXPECT_TRUE(shell::drawerCommandBytes(QString()).isEmpty());
}

TEST_F(PosDevicesTest, OnlyTheFixedPortNamesMapToDevices) {
    EXPECT_EQ(shell::portDevice(QStringLiteral("COM1")), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(shell::portDevice(QStringLiteral("COM4")), QStringLiteral("/dev/ttyS3"));
    EXPECT_EQ(shell::portDevice(QStringLiteral("LPT2")), QStringLiteral("/dev/usb/lp1"));
    mapPort(QStringLiteral("LPT1"), QStringLiteral("/dev/usb/lp7"));
    EXPECT_EQ(shell::portDevice(QStringLiteral("LPT1")), QStringLiteral("/dev/usb/lp7"));
    for (const char* other : {"COM5", "com1", "LPT0", "USB", "", "/etc/passwd", "../data/data.mdb", "COM1 "})
        EXPECT_TRUE(shell::portDevice(QString::fromUtf8(other)).isEmpty()) << other;
}

TEST_F(PosDevicesTest, TheDrawerCommandGoesToThePrinterPort) {
    const QString lpt = emptyDevice(QStringLiteral("lp0"));
    mapPort(QStringLiteral("LPT1"), lpt);
    shell::OpenMoneyBox(QStringLiteral("LPT1"), QStringLiteral("CHR(27)+'p'+CHR(7)"));
    EXPECT_EQ(fileBytes(lpt), hex("1B7007"));

    const QString empty = emptyDevice(QStringLiteral("lp1"));
    mapPort(QStringLiteral("LPT2"), empty);
    shell::OpenMoneyBox(QStringLiteral("LPT2"), QStringLiteral("no such command"));
    EXPECT_EQ(fileBytes(empty), QByteArray());

    // A port text that is no port name is never opened as a path.
    const QString planted = emptyDevice(QStringLiteral("planted"));
    shell::OpenMoneyBox(planted, QStringLiteral("CHR(2)+CHR(77)"));
    EXPECT_EQ(fileBytes(planted), QByteArray());
    EXPECT_TRUE(script.shown.empty());
}

TEST_F(PosDevicesTest, UsbSendsTheCommandBytesAsOneRawJobToTheDefaultPrinter) {
    devices::RawPrintCapture capture;
    capture.defaultPrinter = QStringLiteral("Receipt80");
    EXPECT_EQ(shell::GetDefaultPrinterName(), QStringLiteral("Receipt80"));
    shell::OpenMoneyBox(QStringLiteral("USB"), QStringLiteral("#27+#112+#0+#60+#255"));
    ASSERT_EQ(capture.jobs.size(), 1u);
    EXPECT_EQ(capture.jobs[0].printer, QStringLiteral("Receipt80"));
    EXPECT_EQ(capture.jobs[0].title, QStringLiteral("正在处理打印..."));
    EXPECT_EQ(capture.jobs[0].bytes, hex("1B70003CFF"));
    EXPECT_TRUE(script.shown.empty());
}

TEST_F(PosDevicesTest, UsbWithoutADefaultPrinterSaysTheErrorNumber) {
    devices::RawPrintCapture capture;
    shell::OpenMoneyBox(QStringLiteral("USB"), QStringLiteral("CHR(27)+'p'+CHR(7)"));
    EXPECT_TRUE(capture.jobs.empty());
    EXPECT_EQ(script.texts(),
              QStringList{QStringLiteral("错误： %1").arg(devices::printerNotFoundError())});
}

TEST_F(PosDevicesTest, ThePoleDisplayReceivesTheAmountFrame) {
    PtyPair pty;
    ASSERT_FALSE(pty.slave().isEmpty());
    mapPort(QStringLiteral("COM3"), pty.slave());
    shell::ShowMoney(QStringLiteral("COM3"), QStringLiteral("88888.88"));
    EXPECT_EQ(pty.read(12), QByteArray("\x1BQA88888.88\r"));
    // The line stays open; the next amount reopens it and arrives alike.
    shell::ShowMoney(QStringLiteral("COM3"), QStringLiteral("12.5"));
    EXPECT_EQ(pty.read(8), QByteArray("\x1BQA12.5\r"));
    EXPECT_TRUE(script.shown.empty());
}

TEST_F(PosDevicesTest, APoleDisplayThatCannotBeOpenedIsTold) {
    mapPort(QStringLiteral("COM2"), pf.file(QStringLiteral("no/such/tty")));
    for (const char* port : {"COM2", "", "/dev/null"}) {
        script.shown.clear();
        shell::ShowMoney(QString::fromUtf8(port), QStringLiteral("1.00"));
        EXPECT_EQ(script.texts(),
                  QStringList{QStringLiteral("无法打开顾客显示屏端口[%1]。").arg(QString::fromUtf8(port))});
    }
}

TEST_F(PosDevicesTest, TheDisplayOnLpt1GetsADrawerPulse) {
    const QString lpt = emptyDevice(QStringLiteral("lp0"));
    mapPort(QStringLiteral("LPT1"), lpt);
    shell::ShowMoney(QStringLiteral("LPT1"), QStringLiteral("88888.88"));
    EXPECT_EQ(fileBytes(lpt), hex("1B700019FF"));
}
