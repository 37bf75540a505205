/*
 * Runs the main window through its life against a prepared database: the start after a login, the
 * timers, activation, the banner and the close. The loggedIn helper sets the fields a login would
 * set; most tests then load the login settings, show the window and compare widgets, timers, table
 * rows and the recorded dialogs. Timer handlers are called directly or their signal is raised by
 * hand, so nothing waits for real time. The clock, the form registry and the reservation entries
 * outlive a test's window, so tests that change them put them back.
 */
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/files/line_file.h"
#include "platform/os/locale_formats.h"
#include "platform/os/program_folder.h"
#include "platform/ui/every_damage.h"
#include "platform/ui/form_registry.h"
#include "shell/login_form.h"
#include "shell/main_window.h"
#include "shell/main_window_logic.h"
#include "shell/document_numbers.h"
#include "shell/open_document_entries.h"
#include "shell/settings.h"
#include "shell/stock_movements.h"
#include "tests/fixtures/damaged_page.h"
#include "tests/fixtures/delivered_staff.h"
#include "tests/fixtures/program_folder.h"
#include "tests/fixtures/scripted_dialogs.h"
#include <QApplication>
#include <QListWidget>
#include <QToolButton>
#include <QPushButton>
#include <QScopeGuard>
#include <gtest/gtest.h>
#include "tests/fixtures/main_window_on_context.h"

namespace {

// Reads a single value as text, whatever its column type, which is why counts and quantities below
// are compared with strings such as "7".
QString scalar(const ProgramFolder& pf, const QString& sql, const QVariantHash& params = {}) {
    return db::Query::scalar(pf.connectionString(), sql, params).asString();
}

class MainWindowTest : public ::testing::Test {
protected:
    // Tests run on the database kind chosen for the run unless a derived fixture asks for another
    // one.
    explicit MainWindowTest(ProgramFolder::Database database = ProgramFolder::Database::OfTheRun) : pf(database) {}
    // The main window as a successful login leaves it, not yet shown.
    std::unique_ptr<MainWindowOnContext> loggedIn() {
        auto f = std::make_unique<MainWindowOnContext>();
        // The window and its TEMPADO connection each keep the connection string, so both are set.
        f->ConnStr = pf.connectionString();
        f->TEMPADO.setConnectionString(f->ConnStr);
        f->CurUserName = kAdmin;
        f->DefaultWarehouse = QStringLiteral("总仓库");
        f->CurUserPosition = QStringLiteral("管理员");
        f->CurUserLastOnline = QStringLiteral("2026-05-01 08:00:00");
        f->setWindowTitle(QStringLiteral("data.mdb"));
        return f;
    }
    void setSetting(const QString& key, const QString& value) {
        // This only updates: the row for the key must already exist, otherwise nothing is stored.
        // A test that needs a missing setting deletes the row instead.
        pf.exec(QStringLiteral("update 缺省值设定表 set 默认值=:v where 类别=:k"),
                {{QStringLiteral("v"), value}, {QStringLiteral("k"), key}});
    }

    // Declared before the dialogs and so destroyed after them; windows are locals of the tests and
    // are gone before either.
    ProgramFolder pf;
    ScriptedDialogs dialogs;
};

TEST_F(MainWindowTest, ShowingLoadsTheSettingsFillsTheStatusBarAndStartsTheTimers) {
    auto f = loggedIn();
    // The login settings are loaded before the window is shown, the order in which a real start
    // does it; showing then reads the rest.
    shell::loadLoginSettings(pf.connectionString(), *f);
    f->show();
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("我的商店 - data.mdb - 总仓库"));
    EXPECT_EQ(f->StatusPanels[1]->text(), QStringLiteral("欢迎 总仓库 管理员 管理员 登陆本系统"));
    EXPECT_EQ(f->StatusPanels[2]->text(), QStringLiteral("您上次登陆时间是：2026-05-01 08:00:00"));
    EXPECT_TRUE(f->StatusPanels[0]->text().startsWith(QStringLiteral("今天是：")));
    EXPECT_TRUE(f->Panel3->isVisible());
    EXPECT_TRUE(f->DogTimer->isActive());
    // Qt counts timer intervals in milliseconds, so this is 40 minutes.
    EXPECT_EQ(f->DogTimer->interval(), 2400000);
    EXPECT_TRUE(f->Timer1->isActive());
    EXPECT_TRUE(f->TixingTimer->isActive());
    // The query object had no connection from loggedIn; showing the window is what passes ConnStr
    // on to it.
    EXPECT_EQ(f->ADOQuery1.connectionString(), f->ConnStr);
    // Showing the window also writes the login's row to the log table.
    EXPECT_EQ(scalar(pf, QStringLiteral("select 操作 from 日志表 where 操作员=:n"), {{QStringLiteral("n"), kAdmin}}),
              QStringLiteral("登录系统"));
    // Settings in memory under their names.
    EXPECT_EQ(f->CompanyName, QStringLiteral("我的商店"));
    EXPECT_EQ(f->DanjiaCaption, QStringLiteral("单价"));
    EXPECT_EQ(f->CodeBase, QStringLiteral("0"));
    EXPECT_EQ(f->CodeDigits, QStringLiteral("3"));
    EXPECT_EQ(f->CustCodeDigits, QStringLiteral("3"));
    EXPECT_EQ(f->DanhaoDigits, QStringLiteral("6"));
    EXPECT_EQ(f->PointsRate, 1.0);
    EXPECT_EQ(f->LastStocktakeTime, QStringLiteral("2001-01-01 00:00:01"));
    EXPECT_EQ(f->ScalePrefix, QStringLiteral("21"));
}

// The lunar pane reads the day the window shows; past the years the lunar
// table covers it stays empty.
TEST_F(MainWindowTest, TheStatusBarShowsTodaysLunarDate) {
    // The first date is a lunar New Year's Day, the second lies beyond 2050, the last year of the
    // lunar table.
    const std::pair<QDate, QString> days[] = {{QDate(2024, 2, 10), QStringLiteral("农历一月初一")},
                                              {QDate(2051, 2, 10), QString()}};
    for (const auto& [day, shown] : days) {
        os::setFixedNow(QDateTime(day, QTime(9, 0)));
        auto f = loggedIn();
        f->show();
        EXPECT_EQ(f->RzStatusPane1->text(), shown);
        // The window is destroyed before the registry is cleared, so the next round starts with
        // neither an old window nor its registration.
        f.reset();
        ui::FormRegistry::clear();
    }
    os::setFixedNow({});
}

// A back office left running over midnight shows the new day and counts
// its sales as the new day's, once its day timer fires at midnight.
TEST_F(MainWindowTest, TheDateAndTheDaysFiguresFollowTheClockPastMidnight) {
    pf.exec(QStringLiteral("insert into 销售记录表(单号,日期,有效) values('XS1','2026-03-01',-1)"));
    // A guard rather than a last statement, because a failed ASSERT returns early and would leave
    // the clock fixed for the tests that follow.
    const auto followTheClockAgain = qScopeGuard([] { os::setFixedNow({}); });
    os::setFixedNow(QDateTime(QDate(2026, 3, 1), QTime(23, 59, 30)));
    auto f = loggedIn();
    shell::loadLoginSettings(pf.connectionString(), *f);
    f->show();
    f->RefreshSalesInfo();
    ASSERT_TRUE(figuresShown(*f));
    EXPECT_EQ(f->StatusPanels[0]->text(), shell::todayText(os::formatDate(QDate(2026, 3, 1)), QStringLiteral("星期日")));
    EXPECT_EQ(f->Label2->text(), QStringLiteral("今天有效销售单共：1 张"));
    EXPECT_EQ(f->Label6->text(), QStringLiteral("昨天有效销售单共：0 张"));
    EXPECT_TRUE(f->DayTimer->isActive());
    // From 23:59:30 to midnight there are 30 seconds, so the timer is set to 30,000 ms.
    EXPECT_EQ(f->DayTimer->interval(), 30'000);
    const QString lunarBefore = f->RzStatusPane1->text();

    os::setFixedNow(QDateTime(QDate(2026, 3, 2), QTime(0, 0)));
    // Raises the timer's signal by hand. The clock has to be moved first, because the handler
    // reads the new day from it.
    QMetaObject::invokeMethod(f->DayTimer, "timeout");
    ASSERT_TRUE(figuresShown(*f));
    EXPECT_EQ(f->StatusPanels[0]->text(), shell::todayText(os::formatDate(QDate(2026, 3, 2)), QStringLiteral("星期一")));
    EXPECT_NE(f->RzStatusPane1->text(), lunarBefore);
    // The one sale has not changed; only the day has, so it moves from today's count to
    // yesterday's.
    EXPECT_EQ(f->Label2->text(), QStringLiteral("今天有效销售单共：0 张"));
    EXPECT_EQ(f->Label6->text(), QStringLiteral("昨天有效销售单共：1 张"));
    EXPECT_TRUE(f->DayTimer->isActive());
    // The timer is armed again for the next midnight: a full day from 00:00 is 24 × 3600 × 1000 =
    // 86,400,000 ms.
    EXPECT_EQ(f->DayTimer->interval(), 86'400'000);
}

// An earlier layout's upgrade is a file's: a server database is always made in the delivered one.
class MainWindowOnAFileTest : public MainWindowTest {
protected:
    // Asks for a file database even when the run otherwise uses a server.
    MainWindowOnAFileTest() : MainWindowTest(ProgramFolder::Database::File) {}
};

// A database of an earlier build that lacks only the kept stock totals is
// upgraded when the window shows: the totals hold its stock from then on.
TEST_F(MainWindowOnAFileTest, ShowingBringsInTheStockTotalsADatabaseLacks) {
    pf.exec(QStringLiteral("INSERT INTO 商品表 (商品编号, 品名) VALUES ('P1', '衬衫')"));
    pf.exec(QStringLiteral("INSERT INTO 颜色尺码表 (商品编号, 期初仓库, 期初数量) VALUES ('P1', '总仓库', 7)"));
    // Removes the triggers of each movement table and then the totals table, so the database
    // stands as one that never kept totals.
    for (const shell::MovementTable& table : shell::movementTables())
        for (const QString& trigger : shell::stockTriggerNames(table))
            pf.exec(QStringLiteral("DROP TRIGGER \"%1\"").arg(trigger));
    pf.exec(QStringLiteral("DROP TABLE 库存汇总表"));

    auto f = loggedIn();
    shell::loadLoginSettings(pf.connectionString(), *f);
    dialogs.answers = {ui::Answer::Cancel};  // the upgrade's completion box
    f->show();
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_TRUE(dialogs.shown[0].text.startsWith(QStringLiteral("恭喜，更新调整完毕"))) << dialogs.texts().join('\n').toStdString();
    // The opening quantity of 7 entered before the upgrade has been carried into the rebuilt
    // totals.
    EXPECT_EQ(scalar(pf, QStringLiteral("select 期初数 from 库存汇总表 where 商品编号='P1'")), QStringLiteral("7"));
    // A sale added after the upgrade must reach the totals without any further call, which shows
    // that the triggers are back as well as the table.
    pf.exec(QStringLiteral("INSERT INTO 销售记录明细表 (商品编号, 发货仓库, 数量, 有效) VALUES ('P1', '总仓库', 2, -1)"));
    EXPECT_EQ(scalar(pf, QStringLiteral("select 销售数 from 库存汇总表 where 商品编号='P1'")), QStringLiteral("2"));
}

TEST_F(MainWindowTest, BadSettingsWarnOrFallBackAndTheStartGoesOn) {
    // Only this formula and the zero points rate below are worth a warning; the other bad values
    // are replaced silently, as the exact list of dialogs shows.
    setSetting(QStringLiteral("默认批发价公式"), QStringLiteral("**1.2"));
    setSetting(QStringLiteral("会员积分比率"), QStringLiteral("0"));
    setSetting(QStringLiteral("商品编号位数"), QStringLiteral("abc"));
    setSetting(QStringLiteral("客户编号位数"), QString());
    setSetting(QStringLiteral("批发价设定"), QStringLiteral("  "));
    setSetting(QStringLiteral("条码称识别码"), QString());
    setSetting(QStringLiteral("存货提醒上限"), QStringLiteral("1.5"));
    // Here the row itself is missing, a different case from an empty value; CodeBase must still
    // come out as 0.
    pf.exec(QStringLiteral("delete from 缺省值设定表 where 类别='商品编号基数'"));
    auto f = loggedIn();
    shell::loadLoginSettings(pf.connectionString(), *f);
    f->show();
    EXPECT_EQ(dialogs.texts(), QStringList({
        QStringLiteral("注意：批发价公式有问题，请进入基础设置修改，否则新建商品时会出错。"),
        QStringLiteral("注意：客户积分比率有错误，请进入【基础设置】修改。")}));
    EXPECT_EQ(f->CodeDigits, QStringLiteral("3"));      // fell back
    EXPECT_EQ(f->CustCodeDigits, QStringLiteral("3"));  // follows the product-code digits
    EXPECT_EQ(f->PifajiaCaption, QStringLiteral("批发价"));
    EXPECT_EQ(f->DanjiaCaption, QStringLiteral("单价"));
    // The stored value was blanked. The fallback 20 differs from the 21 a new database holds, so
    // this cannot pass on a value left over from there.
    EXPECT_EQ(f->ScalePrefix, QStringLiteral("20"));
    EXPECT_EQ(f->CodeBase, QStringLiteral("0"));
    // 1.5 is not a whole number, so the limit falls back to 100 rather than being rounded.
    EXPECT_EQ(f->StockAlertTop, 100);
    EXPECT_TRUE(f->Timer1->isActive());  // the window is loaded whole
}

// Settings that cannot be read are said, and the window goes without
// working on settings the shop never chose.
TEST_F(MainWindowTest, SettingsThatCannotBeReadEndTheStartWithTheDamageSaid) {
    auto f = loggedIn();
    shell::loadLoginSettings(pf.connectionString(), *f);
    // Damaged only after the login settings were loaded, so it is the showing of the window that
    // meets the damage.
    damageTable(pf, QStringLiteral("缺省值设定表"));
    f->show();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("读不出软件的设置，软件不能继续使用。\n") +
                                           db::damagedMessage(pf.onServer())});
    EXPECT_FALSE(f->isVisible());
    EXPECT_FALSE(f->DogTimer->isActive());
    // The start ended before its later steps: no log row was written and the heartbeat never
    // began.
    EXPECT_EQ(scalar(pf, QStringLiteral("select count(*) from 日志表")), QStringLiteral("0"));
}

// Damage the start meets where it only writes, the login's log row or the
// shift's registration (or the file's counters of new rows), is said at
// once, though those writes fail without a word of their own: the back
// office goes on only to be looked at, and its person is to restore the
// database. Today's backup is made already, so nothing else at the start
// reads the damage.
TEST(StartOnDamage, DamageTheStartMeetsIsSaidAtOnce) {
    ui::sayEveryDamage();
    const QDateTime now(QDate(2024, 5, 16), QTime(9, 30));
    os::setFixedNow(now);
    const auto notFixed = qScopeGuard([] { os::setFixedNow({}); });
    for (const QString table : {"日志表", "上班表", "sqlite_sequence"}) {
        SCOPED_TRACE(table.toStdString());
        // Folder, dialogs and window are made anew for each table, so one round's damage and
        // messages cannot reach the next.
        ProgramFolder pf;
        if (pf.onServer() && table.startsWith(QStringLiteral("sqlite_"))) continue;  // the file's own table
        ScriptedDialogs dialogs;
        // The first line holds the fixed day, 2024-05-16, which is what marks today's backup as
        // made.
        ASSERT_TRUE(files::writeGbkLines(pf.file(QStringLiteral("data/otherset.ini")),
                                         {now.date().toString(Qt::ISODate), QStringLiteral("2024-05-01"), "1"}));
        damageTable(pf, table);
        MainWindowOnContext f;
        f.ConnStr = pf.connectionString();
        f.TEMPADO.setConnectionString(f.ConnStr);
        f.CurUserName = kAdmin;
        shell::loadLoginSettings(pf.connectionString(), f);
        f.show();
        // Called directly instead of waiting for the timer; the event loop is then run once so
        // that anything queued gets its turn before the dialogs are compared.
        f.Timer1Timer();
        QCoreApplication::processEvents();
        // Exactly one message is expected, so saying the same damage twice fails the test as
        // surely as keeping quiet.
        EXPECT_EQ(dialogs.texts(), QStringList{db::damagedMessage(pf.onServer())});
        EXPECT_TRUE(f.isVisible());
        f.close();
        ui::FormRegistry::clear();
    }
}

TEST_F(MainWindowTest, FlagStringDecodesAndEncodesByPosition) {
    shell::SettingsState s;
    // Fifty zeros do not come back as they went in: encoding gives 51 characters, with a 1 in some
    // places, such as the third.
    s.SysSetFlags = QString(50, '0');
    shell::Loadsysformset(s);
    EXPECT_FALSE(s.DanhaoWithDate);
    EXPECT_FALSE(s.HideBatch);
    EXPECT_EQ(shell::encodeSysSetFlags(s),
              QStringLiteral("001000000010110000001000001110101100100000000000000"));

    s.SysSetFlags = QStringLiteral("1x0100011");  // short; 'x' is off
    shell::Loadsysformset(s);
    EXPECT_TRUE(s.DanhaoWithDate);
    // The string has nine characters, and flags that lie beyond its end read as off.
    EXPECT_FALSE(s.NoHoverHelp);
    EXPECT_TRUE(s.HideZeroStock);
    EXPECT_FALSE(s.ScanQtyMode);
    EXPECT_TRUE(s.PaidFromPayments == false && s.SpecialPriceTiers == false);
    const QString encoded = shell::encodeSysSetFlags(s);
    EXPECT_EQ(encoded.size(), 51);
    // Position 2 held 'x' and is written as 0; position 3 held 0 and is written as 1; the rest of
    // these nine come back unchanged.
    EXPECT_EQ(encoded.left(9), QStringLiteral("101100011"));  // 8 and 9 carried over as they stood

    s.PrintDialog = true;
    // Saving refreshes SysSetFlags in the state as well as the stored row, so the two must be
    // equal afterwards. The PrintDialog flag just set is then found at position 40.
    shell::Savesysformset(pf.connectionString(), s);
    EXPECT_EQ(scalar(pf, QStringLiteral("select 默认值 from 缺省值设定表 where 类别='系统设置'")), s.SysSetFlags);
    EXPECT_TRUE(shell::flagOn(s.SysSetFlags, 40));
    // Position 52 lies past the 51 characters and must read as off rather than fail.
    EXPECT_FALSE(shell::flagOn(s.SysSetFlags, 52));
}

TEST_F(MainWindowTest, HeartbeatStampsAndStopsForGoodAfterAFailure) {
    auto f = loggedIn();
    f->show();
    // An old stamp, so that the current time found below can only come from the heartbeat.
    pf.exec(QStringLiteral("update 员工资料表 set 上线时间='2020-01-01 00:00:00'"));
    f->DogTimer->setInterval(5000);  // after an update marker at login
    f->DogTimerTimer();
    // The short interval set above serves one beat only; the handler moves the timer on to 370,000
    // ms.
    EXPECT_EQ(f->DogTimer->interval(), 370000);
    const QDateTime stamped = QDateTime::fromString(
        scalar(pf, QStringLiteral("select 上线时间 from 员工资料表")), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    EXPECT_LE(qAbs(stamped.secsTo(QDateTime::currentDateTime())), 5);

    // The update now has no table to write to. The failure is said and the timer stopped, so the
    // message does not return at each beat.
    pf.exec(QStringLiteral("alter table 员工资料表 rename to 员工资料表_old"));
    f->DogTimerTimer();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("更新数据出错2，请确认连接状态。"));
    EXPECT_FALSE(f->DogTimer->isActive());
}

TEST_F(MainWindowTest, ClosingSetsTheStampBackReleasesOpenReservationsAndRestoresFormats) {
    // Stand-ins for the sales and purchase document windows: open with a
    // document not saved yet, each gives back its operator's reservations.
    QWidget sales, purchase;
    auto* salesSave = new QPushButton(&sales);
    auto* purchaseSave = new QPushButton(&purchase);
    const auto offer = [&](ui::EntryPoint<void()>& release, QWidget& window, QPushButton* save, const char* table) {
        // The save button and table name are captured by value because they are parameters that
        // end with this call; the window is a reference to a local of the test, which lives on.
        release.offer([&window, save, table, this] {
            if (window.isVisible() && save->isEnabled())
                shell::ClearEmptyDan(pf.connectionString(), kAdmin, QString::fromUtf8(table), QStringLiteral("运费"));
        });
    };
    offer(shell::releaseSalesReservation, sales, salesSave, "销售记录表");
    offer(shell::releasePurchaseReservation, purchase, purchaseSave, "采购明细表");
    sales.show();
    purchase.show();
    purchaseSave->setEnabled(false);  // a saved document: nothing to release
    // Of the three sales rows only this one may go: it is the operator's own and has no 运费.
    // XS02000001 belongs to someone else, and XS01000000 has a 运费 of 0, which counts as filled in.
    pf.exec(QStringLiteral("insert into 销售记录表(日期,单号,操作员) values('2026-05-04','XS01000001',:n)"), {{QStringLiteral("n"), kAdmin}});
    pf.exec(QStringLiteral("insert into 销售记录表(日期,单号,操作员) values('2026-05-04','XS02000001','别人')"));
    pf.exec(QStringLiteral("insert into 销售记录表(日期,单号,操作员,运费) values('2026-05-03','XS01000000',:n,0)"), {{QStringLiteral("n"), kAdmin}});
    pf.exec(QStringLiteral("insert into 采购明细表(日期,单号,操作员) values('2026-05-04','JH01000001',:n)"), {{QStringLiteral("n"), kAdmin}});

    os::setShortDateFormat(QStringLiteral("yyyy-MM-dd"));
    os::setTimeFormat(QStringLiteral("HH:mm:ss"));
    auto f = loggedIn();
    f->SavedShortDate = QStringLiteral("yyyy-MM-dd");  // the user's own format already
    f->SavedTimeFormat = QStringLiteral("h:mm");
    f->show();
    f->close();

    EXPECT_EQ(scalar(pf, QStringLiteral("select group_concat(单号) from (select 单号 from 销售记录表 order by 单号)")),
              QStringLiteral("XS01000000,XS02000001"));
    // The purchase row is an empty reservation too, but its window's save button is disabled, so
    // the release leaves it alone.
    EXPECT_EQ(scalar(pf, QStringLiteral("select count(*) from 采购明细表")), QStringLiteral("1"));
    const QDateTime back = QDateTime::fromString(scalar(pf, QStringLiteral("select 上线时间 from 员工资料表")),
                                                 QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The stamp lies one day, 86,400 seconds, before now, with five seconds allowed for the run.
    EXPECT_NEAR(back.secsTo(QDateTime::currentDateTime()), 86400, 5);
    // The saved short date equals the one in force, so the formats are left as they are and the
    // saved h:mm is not applied.
    EXPECT_EQ(os::timeFormat(), QStringLiteral("HH:mm:ss"));
    // Both entries hold references to the local windows of this test, so they must be withdrawn
    // before those go out of scope.
    shell::releaseSalesReservation.withdraw();
    shell::releasePurchaseReservation.withdraw();
}

TEST_F(MainWindowTest, ClosingBeforeAnyLoginTouchesNothing) {
    pf.exec(QStringLiteral("update 员工资料表 set 上线时间='2026-05-01 08:00:00'"));
    os::setShortDateFormat(QStringLiteral("yyyy-MM-dd"));
    // Built directly and not by loggedIn, so it has no connection string and no user; closing must
    // then leave both the staff stamp and the date format alone.
    MainWindowOnContext f;
    f.close();
    EXPECT_EQ(scalar(pf, QStringLiteral("select 上线时间 from 员工资料表")), QStringLiteral("2026-05-01 08:00:00"));
    EXPECT_EQ(os::shortDateFormat(), QStringLiteral("yyyy-MM-dd"));
}

TEST_F(MainWindowTest, ActivationRepairsABadStocktakeTime) {
    auto f = loggedIn();
    f->LastStocktakeTime = QStringLiteral("昨天");
    f->FormActivate();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("盘点时间错误，点击确定跳过。")});
    EXPECT_EQ(f->LastStocktakeTime, QStringLiteral("2001-01-01 00:00:01"));
    // The first activation replaced the bad time, so a second one finds a good value and must not
    // ask again.
    f->FormActivate();
    EXPECT_EQ(dialogs.shown.size(), 1u);
}

TEST_F(MainWindowTest, AStocktakeTimeIsGoodWhenItIsADateWithOrWithoutTime) {
    const std::pair<const char*, bool> cases[] = {
        {"2024-05-06", true},           {"2024-05-06 13:45:00", true}, {"2024-02-29", true},
        {"2024-02-30", false},          {"2024-13-01", false},         {"2024-05-06 25:00:00", false},
        {"", false},
    };
    auto f = loggedIn();
    for (const auto& [value, good] : cases) {
        SCOPED_TRACE(value);
        // One window and one dialog record serve all the cases, so the record is emptied before
        // each.
        dialogs.shown.clear();
        f->LastStocktakeTime = QString::fromUtf8(value);
        f->FormActivate();
        EXPECT_EQ(dialogs.shown.empty(), good);
        // A good value stays exactly as written, with or without a time; a bad one, such as 30
        // February or hour 25, becomes the default.
        EXPECT_EQ(f->LastStocktakeTime, good ? QString::fromUtf8(value) : QStringLiteral("2001-01-01 00:00:01"));
    }
}

TEST_F(MainWindowTest, PriceCaptionsAreKeptAsStoredAndOnlyBlankOnesTakeTheirWord) {
    // The trailing space here and the leading one in 会员价设定 must survive loading; trimming is
    // allowed only for deciding whether a caption is blank.
    setSetting(QStringLiteral("单价设定"), QStringLiteral("零售价 "));
    setSetting(QStringLiteral("批发价设定"), QStringLiteral(" "));
    setSetting(QStringLiteral("会员价设定"), QStringLiteral(" 门市价"));
    shell::SettingsState s;
    shell::loadMainSettings(pf.connectionString(), s);
    EXPECT_EQ(s.DanjiaCaption, QStringLiteral("零售价 "));
    EXPECT_EQ(s.PifajiaCaption, QStringLiteral("批发价"));
    EXPECT_EQ(s.HuiyuanjiaCaption, QStringLiteral(" 门市价"));
}

TEST_F(MainWindowTest, TitleSalesHeaderAndLunarPaneAreWholeEvenAtTheSmallestSize) {
    auto f = loggedIn();
    TLoginForm login(f.get());  // it registers itself
    login.RzLabel1->setText(QStringLiteral("Velmora商铺进销存系统"));
    f->show();
    // The title has been taken over from the login form's label during the showing, so the
    // registration is no longer needed.
    ui::FormRegistry::remove(QStringLiteral("TLoginForm"));
    EXPECT_EQ(f->RzLabel53->text(), QStringLiteral("Velmora商铺进销存系统"));
    // A label narrower or lower than its size hint would cut its text, so both directions are
    // compared.
    EXPECT_GE(f->RzLabel53->width(), f->RzLabel53->sizeHint().width());
    EXPECT_GE(f->RzLabel53->height(), f->RzLabel53->sizeHint().height());

    f->resize(1, 1);  // the window goes no smaller than its layout allows
    QApplication::processEvents();
    auto* header = f->findChild<QLabel*>(QStringLiteral("RzPanel3Caption"));
    ASSERT_NE(header, nullptr);
    EXPECT_GE(header->height(), header->sizeHint().height());
    EXPECT_GE(header->width(), header->sizeHint().width());

    // The lunar date is a pane of the status bar, right after today's date.
    EXPECT_EQ(f->RzStatusPane1->parentWidget(), f->StatusPanels[0]->parentWidget());
    EXPECT_TRUE(f->RzStatusPane1->text().startsWith(QStringLiteral("农历"))) << f->RzStatusPane1->text().toStdString();
    EXPECT_LT(f->StatusPanels[0]->x(), f->RzStatusPane1->x());
    EXPECT_LT(f->RzStatusPane1->x(), f->StatusPanels[1]->x());
}

TEST_F(MainWindowTest, QuickButtonsKeepTheirDesignPlaces) {
    // Places are scaled from a panel of 581 by 393, where they stay as designed. At twice that
    // size 256,220 becomes 512,440. At 290 by 196, 72 × 290 / 581 is 35.9 and 68 × 196 / 393 is
    // 33.9, which round to 36 and 34.
    EXPECT_EQ(shell::quickButtonPosition({581, 393}, {440, 148}), QPoint(440, 148));
    EXPECT_EQ(shell::quickButtonPosition({1162, 786}, {256, 220}), QPoint(512, 440));
    EXPECT_EQ(shell::quickButtonPosition({290, 196}, {72, 68}), QPoint(36, 34));
}

// Whatever size the window has, each group's quick buttons lie within their
// panel and apart, from the first showing of the group on, and its tiles
// all show in one row.
TEST_F(MainWindowTest, EveryGroupShowsItsQuickButtonsApartAndAllItsTiles) {
    auto f = loggedIn();
    f->show();
    // These three arrays run in parallel: entry g is the click that opens a group, its panel and
    // its tile list. The click handlers are not in numerical order, so a new group must go in the
    // same place in all three.
    void (TForm1::*groups[])() = {&TForm1::FlatButton1Click, &TForm1::FlatButton3Click, &TForm1::FlatButton2Click,
                                  &TForm1::FlatButton5Click, &TForm1::FlatButton4Click};
    QWidget* panels[] = {f->JinHuoPanel1, f->SalesPanel1, f->KucunPanel1, f->CaiwuPanel1, f->SysPanel1};
    QListWidget* lists[] = {f->JinhuoList1, f->SalesList1, f->KucunList1, f->CaiwuList1, f->Qitalist1};
    for (const QSize size : {QSize(1024, 700), QSize(1, 1)}) {
        f->resize(size);
        for (int g = 0; g < 5; ++g) {
            SCOPED_TRACE(panels[g]->objectName().toStdString() + (size.width() == 1 ? " at the smallest" : ""));
            (f.get()->*groups[g])();
            // Lets the layout settle after the resize and the group change; geometry read earlier
            // could be that of the previous state.
            QApplication::processEvents();
            const QList<QToolButton*> buttons = panels[g]->findChildren<QToolButton*>();
            for (const QToolButton* b : buttons) {
                // A button's geometry is relative to its parent, so this comparison relies on the
                // buttons sitting directly on the panel.
                EXPECT_TRUE(panels[g]->rect().contains(b->geometry())) << b->text().toStdString();
                for (const QToolButton* other : buttons)
                    EXPECT_TRUE(b == other || !b->geometry().intersects(other->geometry()))
                        << b->text().toStdString() << " on " << other->text().toStdString();
            }
            // Each tile must lie wholly inside the visible part of the list, so one that needs
            // scrolling to be seen fails.
            for (int i = 0; i < lists[g]->count(); ++i)
                EXPECT_TRUE(lists[g]->viewport()->rect().contains(lists[g]->visualItemRect(lists[g]->item(i))))
                    << lists[g]->item(i)->text().toStdString();
        }
    }
}

TEST_F(MainWindowTest, BannerPictureIsChosenAndClearedOnlyWithoutRebranding) {
    auto f = loggedIn();
    f->show();  // reads data/data.ini, where the banner's file is kept
    QPixmap jpg(40, 10);
    jpg.fill(Qt::red);
    const QString file = pf.file(QStringLiteral("data/banner.jpg"));
    ASSERT_TRUE(jpg.save(file, "JPG"));
    // The answer for the file dialog is queued before the double click that opens it.
    dialogs.files.push_back(file);
    f->Image1DblClick();
    EXPECT_EQ(dialogs.fileDialogs, QStringList{QStringLiteral("请选择JPG图片文件|") + pf.file("data/") +
                                               QStringLiteral("|*.jpg|*.jpg")});
    EXPECT_EQ(f->BannerPicturePath, file);
    // The path is kept at index 43 of the settings file, its 44th line; value() gives an empty
    // string if the file is shorter, so a missing line fails the comparison without crashing.
    EXPECT_EQ(files::readGbkLines(pf.file(QStringLiteral("data/data.ini"))).value(43), file);

    // Only the first question is answered No, which keeps the picture; the second right click gets
    // Yes and clears it.
    dialogs.answers.push_back(ui::Answer::No);
    f->Image1MouseUp(Qt::RightButton);
    EXPECT_EQ(f->BannerPicturePath, file);
    f->Image1MouseUp(Qt::RightButton);  // Yes
    EXPECT_EQ(dialogs.shown.back().text, QStringLiteral("确定清空标题广告栏的自定义图片吗？"));
    EXPECT_TRUE(f->BannerPicturePath.isEmpty());

    // With a company name set here, neither mouse action may do anything: no further question is
    // asked and the count of file dialogs stays at the one from before.
    f->OemCompanyName = QStringLiteral("Acme");
    const size_t asked = dialogs.shown.size();
    f->Image1MouseUp(Qt::RightButton);
    f->Image1DblClick();
    EXPECT_EQ(dialogs.shown.size(), asked);
    EXPECT_EQ(dialogs.fileDialogs.size(), 1);
}

}  // namespace
