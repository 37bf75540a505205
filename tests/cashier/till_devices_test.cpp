/*
 * Drives the cashier window's cash drawer and customer display, and checks the bytes that reach
 * each device. A port name such as LPT1 is mapped through program.ini to a plain file, a
 * pseudo-terminal or a path that does not exist, while USB jobs are caught by a capture object.
 * The tests run FormShow first and set the port on the window afterwards, then call the handlers
 * directly or send key events. What was written, the log table and the recorded messages tell the
 * outcome.
 */
#include "cashier/cashier_window.h"
#include "platform/devices/raw_print.h"
#include "platform/ui/dialogs.h"
#include "shell/pos_devices.h"
#include "tests/cashier/till_fixture.h"
#include "tests/fixtures/pty_pair.h"
#include <QApplication>
#include <QCoreApplication>
#include <QTest>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

class TillDevicesTest : public ::testing::Test {
protected:
    // Fills in the user fields that a login would otherwise set, so FormShow can run with no login
    // form.
    TillDevicesTest() {
        window.ConnStr = shop.conn();
        window.CurUserName = TillFolder::kCashier;
        window.CurUserRights = QString(100, QLatin1Char('1'));
        window.CurUserEmpNo = QStringLiteral("07");
    }
    // Leaves an empty file behind, ready to be mapped to a port. EXPECT is used because ASSERT
    // cannot stand in a function that returns a value.
    QString device(const QString& name) const {
        const QString path = shop.pf.file(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return path;
    }
    // A file that cannot be opened gives "<missing>" instead of nothing, so a check for emptiness
    // fails when the file is gone.
    static QByteArray bytes(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    QStringList log() const {
        return db::Query::firstColumn(shop.conn(), QStringLiteral("select 操作 from 日志表 order by 编号"));
    }

    // Declared first and so destroyed last: the window goes before the folder and database it
    // works on.
    TillFolder shop;
    shell::PoleDisplays displays{ui::showMessage};
    cashier::Tform1 window;
};

TEST_F(TillDevicesTest, DrawerSendsTheBytesOfItsCommandAndLogs) {
    const QString lpt = device(QStringLiteral("lp0"));
    shop.mapPort(QStringLiteral("LPT1"), lpt);
    ASSERT_TRUE(window.FormShow());
    window.PrinterPort = QStringLiteral("LPT1");
    window.RzBitBtn12Click();
    // The command comes from the fixture's data.ini, CHR(27)+'p'+CHR(7): 27 is 1B, the letter p is
    // 70 and 7 is 07.
    EXPECT_EQ(bytes(lpt), hex("1B7007"));
    EXPECT_EQ(log(), QStringList{QStringLiteral("开钱箱,小林,单号:") + window.RzEdit1->text()});

    // Every command of the shared table, the one of five bytes included.
    window.DrawerCmd = QStringLiteral("CHR(27)+CHR(0)+CHR(112)+CHR(128)+CHR(128)");
    window.RzBitBtn12Click();
    // Only the five new bytes are expected, so the second command must start at the beginning of
    // the file and not follow the first three.
    EXPECT_EQ(bytes(lpt), hex("1B00708080"));
}

TEST_F(TillDevicesTest, DrawerOnUsbIsARawJobOfTheBytes) {
    devices::RawPrintCapture capture;
    capture.defaultPrinter = QStringLiteral("收银机");
    ASSERT_TRUE(window.FormShow());
    window.PrinterPort = QStringLiteral("USB");
    window.RzBitBtn12Click();
    ASSERT_EQ(capture.jobs.size(), 1u);
    EXPECT_EQ(capture.jobs[0].printer, QStringLiteral("收银机"));
    EXPECT_EQ(capture.jobs[0].bytes, hex("1B7007"));
    EXPECT_TRUE(shop.script.texts().isEmpty());
}

TEST_F(TillDevicesTest, DrawerPortNeverNamesAFile) {
    const QString target = device(QStringLiteral("notes.txt"));
    ASSERT_TRUE(window.FormShow());
    window.PrinterPort = target;
    window.RzBitBtn12Click();
    EXPECT_TRUE(bytes(target).isEmpty());
    // The opening is logged even though no byte reached the named file.
    EXPECT_EQ(log().size(), 1);
}

TEST_F(TillDevicesTest, DisplayFrameOnAPseudoTerminal) {
    PtyPair pty;
    ASSERT_FALSE(pty.slave().isEmpty());
    shop.mapPort(QStringLiteral("COM2"), pty.slave());
    ASSERT_TRUE(window.FormShow());
    window.DisplayPort = QStringLiteral("COM2");
    window.HasDisplay = true;
    window.ShowMoney(QStringLiteral("12.5"));
    window.ShowMoney(QStringLiteral("3"));
    // The hex escape ends at Q, which is no hex digit, so the A after it stays a letter of the
    // frame.
    const QByteArray expected = QByteArray("\x1bQA12.5\r\x1bQA3\r");
    // Events are processed while reading, so output that depends on the event loop can still
    // arrive.
    EXPECT_EQ(pty.read(expected.size(), [] { QCoreApplication::processEvents(); }), expected);
    EXPECT_EQ(pty.speed(), B2400);
}

TEST_F(TillDevicesTest, FailingDisplayWarnsOnceAndSellingGoesOn) {
    // The path is mapped but never created, so opening the port fails.
    shop.mapPort(QStringLiteral("COM3"), shop.pf.file(QStringLiteral("no-such-port")));
    ASSERT_TRUE(window.FormShow());
    window.DisplayPort = QStringLiteral("COM3");
    window.HasDisplay = true;
    window.ShowMoney(QStringLiteral("1"));
    window.ShowMoney(QStringLiteral("2"));
    EXPECT_EQ(shop.script.texts(), QStringList{QStringLiteral("无法打开顾客显示屏端口[COM3]。")});

    // No port set: nothing is tried, nothing said.
    window.HasDisplay = false;
    window.DisplayPort.clear();
    window.ShowMoney(QStringLiteral("3"));
    EXPECT_EQ(shop.script.texts().size(), 1);
}

}  // namespace

namespace {

// Asked anew for each key, since opening or closing a panel can move the focus; without a focused
// widget in this window the key goes to the window itself.
QWidget* keyTarget(QWidget* window) {
    QWidget* focus = QApplication::focusWidget();
    return focus && focus->window() == window ? focus : window;
}

TEST_F(TillDevicesTest, BreakOpensTheDrawerAndAltAloneOpensThePanels) {
    const QString lpt = device(QStringLiteral("lp0"));
    shop.mapPort(QStringLiteral("LPT1"), lpt);
    ASSERT_TRUE(window.FormShow());
    window.PrinterPort = QStringLiteral("LPT1");
    window.show();
    // On release, like every function key.
    QTest::keyPress(keyTarget(&window), Qt::Key_Pause);
    EXPECT_TRUE(bytes(lpt).isEmpty());
    QTest::keyRelease(keyTarget(&window), Qt::Key_Pause);
    EXPECT_EQ(bytes(lpt), hex("1B7007"));
    EXPECT_EQ(log().size(), 1);

    // Shift held along with Alt must leave the panel closed; the two plain Alt+C presses after it
    // open and close it.
    QTest::keyPress(keyTarget(&window), Qt::Key_C, Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_FALSE(window.Panel7->isVisible());
    QTest::keyPress(keyTarget(&window), Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(window.Panel7->isVisible());
    QTest::keyPress(keyTarget(&window), Qt::Key_C, Qt::AltModifier);
    EXPECT_FALSE(window.Panel7->isVisible());

    // The help bar's labels do what their keys do.
    window.findChild<QToolButton*>(QStringLiteral("HelpCaption_Break"))->click();
    // The first row came from the Break key, the second from this label.
    EXPECT_EQ(log().size(), 2);
    window.findChild<QToolButton*>(QStringLiteral("HelpKey_F4"))->click();
    EXPECT_TRUE(window.Panel3->isVisible());
    window.findChild<QToolButton*>(QStringLiteral("HelpCaption_F4"))->click();
    EXPECT_FALSE(window.Panel3->isVisible());
    window.closeWithoutAsking();
}

}  // namespace
