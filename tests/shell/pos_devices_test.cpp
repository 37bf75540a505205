#include "platform/devices/raw_print.h"
#include "platform/ui/dialogs.h"
#include "shell/pos_devices.h"
#include "tests/fixtures/program_folder.h"
#include "tests/fixtures/pty_pair.h"
#include "tests/fixtures/scripted_dialogs.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <functional>
#include <gtest/gtest.h>

namespace {

QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

// Runs the event loop until `done`; the bound only ends a test whose event
// never comes.
void runEventsUntil(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 30000) QCoreApplication::processEvents();
}

// One pass of the event loop; handed to the terminal's read so that output queued by the program
// can move while the test waits for it.
void runEvents() { QCoreApplication::processEvents(); }

class PosDevicesTest : public ::testing::Test {
protected:
    // The settings object goes out of scope here, which writes the entry to disk before the code
    // under test looks the port up.
    void mapPort(const QString& port, const QString& device) {
        QSettings ini(pf.file(QStringLiteral("data/program.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Devices/") + port, device);
    }
    // The marker text keeps a file that could not be opened from passing as an empty one.
    QByteArray fileBytes(const QString& path) const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Creates the file, or cuts it to nothing, so later bytes can only come from the call under
    // test. A failure is noted with EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    QString emptyDevice(const QString& name) const {
        const QString path = pf.file(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return path;
    }

    // Members are destroyed in reverse order, so the displays go first, while the dialogs and the
    // folder still exist.
    ProgramFolder pf;
    ScriptedDialogs script;
    shell::PoleDisplays displays{ui::showMessage};  // the lines and warnings of this test's run
};

}  // namespace

TEST_F(PosDevicesTest, EveryOfferedDrawerCommandHasItsBytes) {
    const QStringList& names = shell::drawerCommandNames();
    // Must stop the test on failure, as the loop below indexes sixteen names.
    ASSERT_EQ(names.size(), 16);
    // Listed in the order of the names. Some byte strings occur twice, such as 1B70003CFF at 2 and
    // 12, so the bytes do not identify a name.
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
    // The default device number is one lower than the port's: COM4 gives ttyS3 and LPT2 gives lp1.
    // An entry in the ini file takes precedence, as LPT1 shows.
    EXPECT_EQ(shell::portDevice(QStringLiteral("COM1")), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(shell::portDevice(QStringLiteral("COM4")), QStringLiteral("/dev/ttyS3"));
    EXPECT_EQ(shell::portDevice(QStringLiteral("LPT2")), QStringLiteral("/dev/usb/lp1"));
    mapPort(QStringLiteral("LPT1"), QStringLiteral("/dev/usb/lp7"));
    EXPECT_EQ(shell::portDevice(QStringLiteral("LPT1")), QStringLiteral("/dev/usb/lp7"));
    // Near misses count as unknown too: a number out of range, lower case, or a trailing blank. An
    // empty result means there is no device to open.
    for (const char* other : {"COM5", "com1", "LPT0", "USB", "", "/etc/passwd", "../data/data.mdb", "COM1 "})
        EXPECT_TRUE(shell::portDevice(QString::fromUtf8(other)).isEmpty()) << other;
}

TEST_F(PosDevicesTest, TheDrawerCommandGoesToThePrinterPort) {
    const QString lpt = emptyDevice(QStringLiteral("lp0"));
    mapPort(QStringLiteral("LPT1"), lpt);
    // The text spells out the bytes: 27 is 1B, 'p' is 70 and 7 is 07. An empty return value means
    // there is no error to tell.
    EXPECT_TRUE(shell::OpenMoneyBox(QStringLiteral("LPT1"), QStringLiteral("CHR(27)+'p'+CHR(7)")).isEmpty());
    EXPECT_EQ(fileBytes(lpt), hex("1B7007"));

    const QString empty = emptyDevice(QStringLiteral("lp1"));
    mapPort(QStringLiteral("LPT2"), empty);
    // An unknown command is silent: no error text and not one byte on the port.
    EXPECT_TRUE(shell::OpenMoneyBox(QStringLiteral("LPT2"), QStringLiteral("no such command")).isEmpty());
    EXPECT_EQ(fileBytes(empty), QByteArray());

    // A port text that is no port name is never opened as a path.
    const QString planted = emptyDevice(QStringLiteral("planted"));
    EXPECT_TRUE(shell::OpenMoneyBox(planted, QStringLiteral("CHR(2)+CHR(77)")).isEmpty());
    EXPECT_EQ(fileBytes(planted), QByteArray());
    EXPECT_TRUE(script.shown.empty());
}

TEST_F(PosDevicesTest, UsbSendsTheCommandBytesAsOneRawJobToTheDefaultPrinter) {
    // While it exists the capture supplies the default printer's name and collects the jobs, so no
    // real printer is needed.
    devices::RawPrintCapture capture;
    capture.defaultPrinter = QStringLiteral("Receipt80");
    EXPECT_EQ(shell::GetDefaultPrinterName(), QStringLiteral("Receipt80"));
    // The other notation for bytes, in decimal: 27, 112, 0, 60, 255 become 1B 70 00 3C FF.
    EXPECT_TRUE(shell::OpenMoneyBox(QStringLiteral("USB"), QStringLiteral("#27+#112+#0+#60+#255")).isEmpty());
    ASSERT_EQ(capture.jobs.size(), 1u);
    EXPECT_EQ(capture.jobs[0].printer, QStringLiteral("Receipt80"));
    EXPECT_EQ(capture.jobs[0].title, QStringLiteral("正在处理打印..."));
    EXPECT_EQ(capture.jobs[0].bytes, hex("1B70003CFF"));
    EXPECT_TRUE(script.shown.empty());
}

TEST_F(PosDevicesTest, UsbWithoutADefaultPrinterSaysTheErrorNumber) {
    devices::RawPrintCapture capture;
    // With no default printer set in the capture, the caller gets the text to show; the function
    // opens no dialog itself.
    const QString told = shell::OpenMoneyBox(QStringLiteral("USB"), QStringLiteral("CHR(27)+'p'+CHR(7)"));
    EXPECT_TRUE(capture.jobs.empty());
    EXPECT_EQ(told, QStringLiteral("错误： %1").arg(devices::printerNotFoundError()));
    EXPECT_TRUE(script.shown.empty());
}

TEST_F(PosDevicesTest, ThePoleDisplayGetsItsFrameWithoutTheWindowWaiting) {
    PtyPair pty;
    ASSERT_FALSE(pty.slave().isEmpty());
    mapPort(QStringLiteral("COM3"), pty.slave());
    // The display holds its line: a call that waited for it would fail here.
    pty.holdOutput();
    shell::ShowMoney(QStringLiteral("COM3"), QStringLiteral("88888.88"));
    EXPECT_FALSE(pty.hasBytes());
    EXPECT_TRUE(script.shown.empty());
    pty.releaseOutput();
    // The frame is ESC, Q, A, the amount and a carriage return: 3 + 8 + 1 = 12 bytes. Q is no hex
    // digit, so the escape in the literal ends after 1B.
    EXPECT_EQ(pty.read(12, runEvents), QByteArray("\x1BQA88888.88\r"));
    EXPECT_EQ(pty.speed(), speed_t(B2400));

    // The line stays open: opening it again would set its speed back.
    pty.setSpeed(B9600);
    shell::ShowMoney(QStringLiteral("COM3"), QStringLiteral("12.5"));
    shell::ShowMoney(QStringLiteral("COM3"), QStringLiteral("7"));
    // Two frames in call order, 3 + 4 + 1 and 3 + 1 + 1 bytes, 13 together.
    EXPECT_EQ(pty.read(13, runEvents), QByteArray("\x1BQA12.5\r\x1BQA7\r"));
    EXPECT_EQ(pty.speed(), speed_t(B9600));
    EXPECT_TRUE(script.shown.empty());
}

TEST_F(PosDevicesTest, APoleDisplayThatCannotBeOpenedIsToldOnce) {
    mapPort(QStringLiteral("COM2"), pf.file(QStringLiteral("no/such/tty")));
    // A port text that names no display port is told once as well.
    const char* ports[] = {"COM2", "", "/dev/null"};
    // Nine calls over three ports must leave three messages, one per port text, in the order the
    // ports were first used.
    for (int call = 0; call < 3; ++call)
        for (const char* port : ports) shell::ShowMoney(QString::fromUtf8(port), QStringLiteral("1.00"));
    QStringList told;
    for (const char* port : ports) told << QStringLiteral("无法打开顾客显示屏端口[%1]。").arg(QString::fromUtf8(port));
    EXPECT_EQ(script.texts(), told);
}

TEST_F(PosDevicesTest, APoleDisplayLostWhileOpenIsToldOnceAndWorkGoesOn) {
    {
        // The inner block ends the terminal's life while the program still has the line open.
        // Reading the first frame beforehand proves that the line did work.
        PtyPair pty;
        ASSERT_FALSE(pty.slave().isEmpty());
        mapPort(QStringLiteral("COM4"), pty.slave());
        shell::ShowMoney(QStringLiteral("COM4"), QStringLiteral("1.00"));
        ASSERT_EQ(pty.read(8, runEvents), QByteArray("\x1BQA1.00\r"));
    }
    // The display is gone; opening its line again finds nothing either.
    mapPort(QStringLiteral("COM4"), pf.file(QStringLiteral("no/such/tty")));
    // The loss comes to light only through the event loop, hence the wait for a dialog before
    // going on.
    shell::ShowMoney(QStringLiteral("COM4"), QStringLiteral("2.00"));
    runEventsUntil([&] { return !script.shown.empty(); });
    for (const char* amount : {"3.00", "4.00"}) {
        shell::ShowMoney(QStringLiteral("COM4"), QString::fromUtf8(amount));
        runEvents();
    }
    // The one message speaks of sending, not of opening, although the port now leads nowhere; the
    // two later amounts add nothing.
    EXPECT_EQ(script.texts(), QStringList{QStringLiteral("无法向顾客显示屏端口[COM4]发送数据。")});
}

TEST_F(PosDevicesTest, TheDisplayOnLpt1GetsADrawerPulse) {
    const QString lpt = emptyDevice(QStringLiteral("lp0"));
    mapPort(QStringLiteral("LPT1"), lpt);
    // On this port the amount is not sent at all: the device receives a fixed pulse command
    // instead of a display frame.
    shell::ShowMoney(QStringLiteral("LPT1"), QStringLiteral("88888.88"));
    EXPECT_EQ(fileBytes(lpt), hex("1B700019FF"));
}
