#include "cashier/cashier_forms.h"
#include "cashier/cashier_window.h"
#include "cashier/unlock_form.h"
#include "platform/ui/form_registry.h"
#include "shell/login_logic.h"
#include "tests/cashier/till_fixture.h"
#include "tests/fixtures/utf8.h"
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

// The screen lock: the cashier window locked until the password of the
// operator who logged in is given.
namespace {

class ScreenLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        cashier::createCashierForms();
        window.ConnStr = shop.conn();
        window.CurUserName = TillFolder::kCashier;
        window.CurUserRights = QString(100, QLatin1Char('1'));
        window.CurUserEmpNo = u("07");
        // The digest the login kept of the password typed.
        window.CurUserPasswordMd5 = shell::passwordDigest(u("Abc9"));
        ASSERT_TRUE(window.FormShow());
        window.show();
        window.activateWindow();
        QApplication::processEvents();
    }
    void TearDown() override {
        delete ui::FormRegistry::peek(u("Tjiesuo"));
        ui::FormRegistry::clear();
    }
    cashier::Tjiesuo* unlockWindow() const {
        return qobject_cast<cashier::Tjiesuo*>(ui::FormRegistry::peek(u("Tjiesuo")));
    }
    void release(QWidget* target, Qt::Key key) {
        QTest::keyPress(target, key);
        QTest::keyRelease(target, key);
    }
    QString log() const {
        return shop.scalar(u("select group_concat(操作, '|') from (select 操作 from 日志表 where 操作 like 'Kessup解锁%' "
                             "order by rowid)"))
            .asString();
    }

    TillFolder shop;
    cashier::Tform1 window;
};

TEST_F(ScreenLockTest, OnlyTheOperatorsPasswordUnlocks) {
    const QString number = window.RzEdit1->text();
    window.N19Click();
    EXPECT_FALSE(window.isEnabled());
    EXPECT_EQ(window.RzLabel5->text(), u("已锁(按ESC解锁)"));
    EXPECT_FALSE(window.RzEdit1->isVisible());

    // Keys reach nothing while locked: F7 holds no sale, F8 lists none.
    release(&window, Qt::Key_F7);
    release(&window, Qt::Key_F8);
    EXPECT_TRUE(shop.script.texts().isEmpty()) << shop.script.texts().join(u'|').toStdString();
    EXPECT_EQ(unlockWindow(), nullptr);

    release(&window, Qt::Key_Escape);
    ASSERT_NE(unlockWindow(), nullptr);
    ASSERT_TRUE(unlockWindow()->isVisible());
    // Closing it is refused and unlocks nothing.
    EXPECT_FALSE(unlockWindow()->close());
    EXPECT_EQ(shop.script.lastText(), u("请输入密码！"));

    // Another case, another operator's password, nothing typed.
    for (const char* wrong : {"abc9", "123", ""}) {
        shop.script.shown.clear();
        unlockWindow()->Edit2->setText(u(wrong));
        QTest::keyClick(unlockWindow()->Edit2, Qt::Key_Return);
        EXPECT_EQ(shop.script.texts(), QStringList{u("密码错误，请重新输入。")}) << wrong;
        EXPECT_TRUE(unlockWindow()->isVisible());
        EXPECT_FALSE(window.isEnabled());
    }
    unlockWindow()->Edit2->setText(u("Abc9"));
    unlockWindow()->RzBitBtn2Click();
    EXPECT_FALSE(unlockWindow()->isVisible());
    EXPECT_TRUE(unlockWindow()->Edit2->text().isEmpty());
    EXPECT_TRUE(window.isEnabled());
    EXPECT_FALSE(window.Locked);
    EXPECT_EQ(window.RzLabel5->text(), u("单号："));
    EXPECT_TRUE(window.RzEdit1->isVisible());
    EXPECT_EQ(window.RzEdit1->text(), number) << "the sale in progress is untouched";
    EXPECT_EQ(log(), u("Kessup解锁，密码错误|Kessup解锁，密码错误|Kessup解锁，密码错误|Kessup解锁，密码正确"));
}

// Under a window system a key reaches the window system's window first,
// then the focused widget: the password is typed through the unlock
// window's QWindow, as a keyboard types it.
TEST_F(ScreenLockTest, KeysThroughTheWindowSystemReachThePasswordAndNothingElse) {
    window.N19Click();
    QWindow* cashierWindow = window.windowHandle();
    ASSERT_NE(cashierWindow, nullptr);
    QTest::keyClick(cashierWindow, Qt::Key_F8);
    EXPECT_TRUE(shop.script.texts().isEmpty()) << "no held-sale list while locked";
    QTest::keyClick(cashierWindow, Qt::Key_Escape);
    ASSERT_NE(unlockWindow(), nullptr);
    ASSERT_TRUE(unlockWindow()->isVisible());
    QWindow* unlockHandle = unlockWindow()->windowHandle();
    ASSERT_NE(unlockHandle, nullptr);
    const auto typeIn = [unlockHandle](const char* typed) {
        for (const char* c = typed; *c; ++c) QTest::keyClick(unlockHandle, *c);
    };
    // A wrong try first: the next one is typed over it, not after it.
    typeIn("12");
    QTest::keyClick(unlockHandle, Qt::Key_Return);
    EXPECT_TRUE(window.Locked);
    typeIn("Abc9");
    EXPECT_EQ(unlockWindow()->Edit2->text(), u("Abc9"));
    QTest::keyClick(unlockHandle, Qt::Key_Return);
    EXPECT_FALSE(window.Locked);
    EXPECT_TRUE(window.isEnabled());
    EXPECT_EQ(shop.script.texts(), QStringList{u("密码错误，请重新输入。")});
}

TEST_F(ScreenLockTest, ALockedTillClosesOnlyWithTheSession) {
    QSignalSpy closed(&window, &cashier::Tform1::closed);
    window.N19Click();
    // The user's close and another program's close request alike.
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(shop.script.texts().isEmpty()) << "not even the exit question";
    EXPECT_EQ(closed.count(), 0);

    window.endSession();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(closed.count(), 1);
    EXPECT_TRUE(shop.script.texts().isEmpty());
}

}  // namespace
