/*
 * Checks how a cashier gets into the till: the login function alone, the login window in front of
 * the cashier window, the start from command-line arguments, and the real executable run as a
 * process. Name, password and online stamp are judged against the operator table, and a refused
 * login leaves the stamp as it was. FormShow must succeed before a login is tried; an unreachable
 * server, a network folder or a damaged file makes it return false. Tests that change the
 * database's place or content first close the open connections, so that the till has to connect
 * afresh.
 */
#include "cashier/cashier_window.h"
#include "cashier/kessup_start.h"
#include "cashier/login_form.h"
#include "cashier/till_login.h"
#include "platform/db/connection.h"
#include "platform/db/server_admin.h"
#include "platform/os/single_instance.h"
#include "platform/ui/form_registry.h"
#include "shell/programs.h"
#include "tests/cashier/till_fixture.h"
#include "tests/fixtures/network_folder.h"
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kWrong = QStringLiteral("密码或用户名错误！");
const QString kOnline = QStringLiteral("该用户已登录，不能重复登录，如是意外关闭，请等待3分钟再登录。");

class TillLoginTest : public ::testing::Test {
protected:
    // An empty stamp is stored as NULL, meaning not online, and not as an empty text.
    void setOnline(const QString& stamp) const {
        shop.pf.exec(QStringLiteral("update 员工资料表 set 上线时间=:t where 姓名='小林'"),
                     {{QStringLiteral("t"), stamp.isEmpty() ? QVariant() : QVariant(stamp)}});
    }
    // The stamp comes back as text. Its fields run from year to second with fixed widths, so
    // comparing two stamps as strings also compares their times.
    QString online() const {
        return shop.scalar(QStringLiteral("select 上线时间 from 员工资料表 where 姓名='小林'")).asString();
    }
    TillFolder shop;
};

TEST_F(TillLoginTest, RefusalsAndTheOnlineLock) {
    struct Case {
        QString name, password, onlineStamp;
        QString message;  // empty: logged in
    };
    // Measured from 10:30:00, the stamps 10:28 and 10:32 are two minutes away and lock the user
    // out, while 10:27 and 10:33 are exactly three and do not. The last row has the same time of
    // day one day earlier: comparing the time alone would find no distance and refuse it.
    const Case cases[] = {
        {QStringLiteral("小林"), QStringLiteral("123"), {}, {}},
        {QStringLiteral("小林"), QStringLiteral("124"), {}, kWrong},
        {QStringLiteral("无名"), QStringLiteral("123"), {}, kWrong},
        // The lock holds for less than three whole minutes either way, and
        // comes before the password.
        {QStringLiteral("小林"), QStringLiteral("124"), QStringLiteral("2026-03-14 10:28:00"), kOnline},
        {QStringLiteral("小林"), QStringLiteral("123"), QStringLiteral("2026-03-14 10:32:00"), kOnline},
        {QStringLiteral("小林"), QStringLiteral("123"), QStringLiteral("2026-03-14 10:27:00"), {}},
        {QStringLiteral("小林"), QStringLiteral("123"), QStringLiteral("2026-03-14 10:33:00"), {}},
        {QStringLiteral("小林"), QStringLiteral("123"), QStringLiteral("2026-03-13 10:30:00"), {}},
    };
    for (const Case& c : cases) {
        // All cases share one operator row, and a successful login stamps it, so the stamp is set
        // again before each case.
        setOnline(c.onlineStamp);
        const cashier::LoginOutcome out = cashier::tillLogin(shop.conn(), c.name, c.password, TillFolder::kNow);
        const QString what = c.name + u' ' + c.password + u' ' + c.onlineStamp;
        if (c.message.isEmpty()) {
            // ASSERT stops the test here, because the lines below read through the login result.
            ASSERT_TRUE(out.loggedIn) << what.toStdString();
            EXPECT_EQ(out.loggedIn->CurUserName, QStringLiteral("小林"));
            EXPECT_EQ(out.loggedIn->CurUserEmpNo, QStringLiteral("07"));
            EXPECT_EQ(out.loggedIn->DefaultWarehouse, QStringLiteral("总仓库"));
            EXPECT_EQ(out.loggedIn->CurUserPasswordMd5, shell::passwordDigest(QStringLiteral("123")));
            // The result carries the stamp found before the login, although the row itself already
            // holds the new one.
            EXPECT_EQ(out.loggedIn->CurUserLastOnline, c.onlineStamp);
            // Stamped now by the database's clock: later than any stamp here.
            EXPECT_GT(online(), QStringLiteral("2026-03-14 10:33:00")) << what.toStdString();
        } else {
            EXPECT_FALSE(out.loggedIn) << what.toStdString();
            EXPECT_EQ(out.refusal.message, c.message) << what.toStdString();
            // A refusal must not renew the stamp, or each failed try would prolong the lock.
            EXPECT_EQ(online(), c.onlineStamp) << what.toStdString();
        }
    }
}

TEST_F(TillLoginTest, NameMatchesExactlyAndIsNeverPastedIntoSql) {
    shop.addOperator(QStringLiteral("Ann"), QStringLiteral("x"), QString(100, QLatin1Char('1')));
    // Differs from the stored Ann only in case, with the right password, and is still refused.
    EXPECT_FALSE(cashier::tillLogin(shop.conn(), QStringLiteral("ann"), QStringLiteral("x"), TillFolder::kNow).loggedIn);
    EXPECT_TRUE(cashier::tillLogin(shop.conn(), QStringLiteral("Ann"), QStringLiteral("x"), TillFolder::kNow).loggedIn);
    shop.addOperator(QStringLiteral("O'Neil"), QStringLiteral("y"), QString(100, QLatin1Char('1')));
    EXPECT_TRUE(
        cashier::tillLogin(shop.conn(), QStringLiteral("O'Neil"), QStringLiteral("y"), TillFolder::kNow).loggedIn);
    // Put between quotes in a where clause, this text would become a condition that is true for
    // every row; as a bound value it is just a name nobody has.
    EXPECT_FALSE(cashier::tillLogin(shop.conn(), QStringLiteral("x' or '1'='1"), QStringLiteral("y"), TillFolder::kNow)
                     .loggedIn);
}

// The first argument is the program itself, the second must be doit in lower case and the third is
// the name. With fewer than three there is no name to hand over.
TEST(HandedOverName, OnlyTheExactWordDoit) {
    EXPECT_EQ(cashier::handedOverName({QStringLiteral("Kessup"), QStringLiteral("doit"), QStringLiteral("小林")}),
              QStringLiteral("小林"));
    EXPECT_FALSE(cashier::handedOverName({QStringLiteral("Kessup"), QStringLiteral("DOIT"), QStringLiteral("小林")}));
    EXPECT_FALSE(cashier::handedOverName({QStringLiteral("Kessup"), QStringLiteral("doit")}));
    EXPECT_FALSE(cashier::handedOverName({QStringLiteral("Kessup")}));
}

TEST_F(TillLoginTest, LoginWindowOffersNoPasswordAndLogsIn) {
    // The setting is given a value before the form exists, so the empty password box checked below
    // is not merely the result of an empty setting.
    shop.pf.exec(QStringLiteral("update 缺省值设定表 set 默认值='486' where 类别='记住密码'"));
    // The login form keeps to a window made before it; declared later, it is also destroyed first.
    cashier::Tform1 window;
    cashier::TLoginForm login(&window);
    login.show();
    ASSERT_TRUE(login.FormShow());
    // The account set in use: the program folder's file, or the server's database.
    EXPECT_EQ(login.RzButtonEdit1->text(), shop.pf.onServer() ? db::serverDatabaseName(shop.pf.connectionString())
                                                              : QStringLiteral("data/data.mdb"));
    EXPECT_GE(login.ComboBox1->findText(QStringLiteral("小林")), 0);
    EXPECT_TRUE(login.Edit2->text().isEmpty());

    login.ComboBox1->setEditText(QStringLiteral("小林"));
    login.Edit2->setText(QStringLiteral("999"));
    login.FlatButton1Click();
    EXPECT_EQ(login.windowTitle(), QStringLiteral("姓名或密码错误！"));
    EXPECT_EQ(shop.script.lastText(), kWrong);
    EXPECT_TRUE(login.Edit2->text().isEmpty());
    EXPECT_FALSE(window.isVisible());

    // Only the password is entered again: the refusal cleared that box but left the name in the
    // combo box.
    login.Edit2->setText(QStringLiteral("123"));
    login.FlatButton1Click();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(login.isVisible());
    EXPECT_TRUE(window.Started);
    EXPECT_EQ(window.CurUserName, QStringLiteral("小林"));
    window.closeWithoutAsking();
}

// A till on a computer of a shop that works on a server has no database file
// in its program folder: it logs in all the same.
TEST_F(TillLoginTest, OnAServerTheTillNeedsNoDatabaseFile) {
    if (!shop.pf.onServer()) GTEST_SKIP() << "the run on files";
    // Without this an already open connection could serve the login, and the missing file would
    // prove nothing.
    db::Connection::closeAll();
    ASSERT_TRUE(QFile::remove(shop.pf.databasePath()));
    cashier::Tform1 window;
    cashier::TLoginForm login(&window);
    login.show();
    ASSERT_TRUE(login.FormShow());
    login.ComboBox1->setEditText(QStringLiteral("小林"));
    login.Edit2->setText(QStringLiteral("123"));
    login.FlatButton1Click();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.CurUserName, QStringLiteral("小林"));
    window.closeWithoutAsking();
}

// A till whose settings name a server it cannot reach says which server
// and what to check, and ends.
TEST(TillLogin, AServerThatCannotBeReachedIsNamedWithWhatToCheck) {
    // The shop is built while its settings still lead to a working database; only then are they
    // pointed at the unreachable server.
    TillFolder shop;
    QSettings ini(shop.pf.file(QStringLiteral("data/program.ini")), QSettings::IniFormat);
    for (const auto& [key, value] : {std::pair{"Database/Host", "/nonexistent/folder"}, {"Database/Port", "5999"},
                                     {"Database/Name", "shop"}})
        ini.setValue(QString::fromLatin1(key), QString::fromLatin1(value));
    // Writes the three values to the file now. Left to the QSettings object, they could be written
    // as late as its destruction at the end of the test.
    ini.sync();
    db::Connection::closeAll();
    cashier::Tform1 window;
    cashier::TLoginForm login(&window);
    EXPECT_FALSE(login.FormShow());
    // Only the beginning is compared, up to the server and port; the text after it is left open.
    EXPECT_TRUE(shop.script.lastText().startsWith(
        QStringLiteral("连接数据库失败。\n连接不上数据库服务器 /nonexistent/folder（端口 5999）")))
        << shop.script.lastText().toStdString();
    db::Connection::closeAll();
}

// The till refuses a database in a network folder as the back office does,
// before the engine made anything beside it.
TEST(TillLogin, ADatabaseInANetworkFolderIsRefusedWithNothingMadeBesideIt) {
    // Asks for a file database explicitly, since the fixtures can also run against a server, where
    // there would be no file to refuse.
    ProgramFolder folder{ProgramFolder::Database::File};
    ScriptedDialogs script;
    db::Connection::closeAll();
    // Listed before the folder is turned into a network folder and before the till looks at it, as
    // the state to compare with at the end.
    const QStringList names = NetworkFolder::namesIn(folder.file("data"));
    const NetworkFolder share(folder.file("data"));
    cashier::Tform1 window;
    cashier::TLoginForm login(&window);
    EXPECT_FALSE(login.FormShow());
    EXPECT_EQ(script.texts(), QStringList{shell::networkFolderMessage(QStringLiteral("data/data.mdb"))});
    // Connections are closed before the second listing, so it shows what remains once the till has
    // let go of the folder.
    db::Connection::closeAll();
    EXPECT_EQ(NetworkFolder::namesIn(folder.file("data")), names);
}

// A file damaged where the start reads ends the till as it ends the back
// office, in its words, before the login writes anything into it.
TEST(TillLogin, ADamagedDatabaseEndsTheRunWithNothingWritten) {
    ProgramFolder folder{ProgramFolder::Database::File};
    ScriptedDialogs script;
    db::Connection::closeAll();
    QFile file(folder.databasePath());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // Zeroes 8192 bytes from offset 20480 up to 28671. The replacement is as long as what it
    // replaces, so the file keeps its size.
    bytes.replace(5 * 4096, 2 * 4096, QByteArray(2 * 4096, '\0'));
    // Reading everything left the position at the end; without the seek the changed copy would be
    // appended to the intact content.
    file.seek(0);
    file.write(bytes);
    file.close();
    cashier::Tform1 window;
    cashier::TLoginForm login(&window);
    EXPECT_FALSE(login.FormShow());
    EXPECT_EQ(script.texts(), QStringList{QStringLiteral("无法打开数据库文件 data/data.mdb，文件已损坏或不是数据库文件，"
                                                         "请尝试手动Kastrel，或者使用[Dalvren]程序")});
    EXPECT_EQ(login.windowTitle(), QStringLiteral("连接数据库出错"));
    db::Connection::closeAll();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);
    // The pattern also matches names that continue after data.mdb, so a side file made by the
    // engine would show up here.
    EXPECT_EQ(QDir(folder.file("data")).entryList({QStringLiteral("data.mdb*")}, QDir::Files),
              QStringList{QStringLiteral("data.mdb")});
}

TEST_F(TillLoginTest, DoitRunsTheLoginWithItsRefusals) {
    shop.pf.exec(QStringLiteral("update 缺省值设定表 set 默认值='3' where 类别='Kessup皮肤风格'"));
    cashier::Tform1 window;
    // Taken before FormShow applies the stored skin, which raises the minimum height by 10.
    const int height = window.minimumHeight();
    cashier::TLoginForm login(&window);
    login.show();
    ASSERT_TRUE(login.FormShow());
    // The stored skin is the cashier window's from the start.
    EXPECT_NE(window.palette().color(QPalette::Window), QApplication::palette().color(QPalette::Window));
    EXPECT_EQ(window.minimumHeight(), height + 10);
    login.doit(QStringLiteral("小林"), QStringLiteral("bad"));
    EXPECT_EQ(shop.script.lastText(), kWrong);
    EXPECT_TRUE(login.isVisible());
    EXPECT_FALSE(window.isVisible());
}

TEST_F(TillLoginTest, OneTillPerUserAndDoitLogsInAtStart) {
    QTemporaryDir runtime;
    // A folder of its own keeps this test apart from a till that may be running for the same user.
    os::setInstanceFolder(runtime.path());
    auto& app = *qobject_cast<QApplication*>(QCoreApplication::instance());
    // The password is passed beside the argument list, not within it.
    std::unique_ptr<cashier::KessupStart> first =
        cashier::startKessup(app, {QStringLiteral("Kessup"), QStringLiteral("doit"), QStringLiteral("小林")},
                             QStringLiteral("123"));
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->cashierWindow->Started);
    EXPECT_FALSE(first->loginWindow->isVisible());
    EXPECT_EQ(first->cashierWindow->CurUserName, QStringLiteral("小林"));

    // The first start is still held, so the second gives back nothing and only shows its message.
    EXPECT_FALSE(cashier::startKessup(app, {}, {}));
    EXPECT_EQ(shop.script.shown.back().caption, QStringLiteral("提示!"));
    EXPECT_EQ(shop.script.lastText(), QStringLiteral("Kessup已经运行。"));
    // The first one runs on.
    EXPECT_TRUE(first->cashierWindow->isVisible());
    // The window is closed and the start object released before the registry is cleared. The
    // instance folder is global and is put back last, before the temporary directory it points to
    // is deleted.
    first->cashierWindow->closeWithoutAsking();
    first.reset();
    ui::FormRegistry::clear();
    os::setInstanceFolder({});
}

// The back office's hand-over as it happens: the till is started as a
// process of its own with "doit <name>" and the password in its environment.
TEST_F(TillLoginTest, HandOverStartsTheTillWithNoPasswordOnItsCommandLine) {
    const QString program = shop.pf.file(QStringLiteral("Kessup"));
    // The till runs from a copy inside the shop's program folder, so that it works on the database
    // this test queries.
    ASSERT_TRUE(QFile::copy(QStringLiteral(KESSUP_EXECUTABLE), program));
    QTemporaryDir runtime;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The password travels only in the child's environment; the offscreen platform and a runtime
    // directory of its own let it run without a display and apart from other tills.
    env.insert(QString::fromLatin1(shell::kHandOverPasswordVariable), QStringLiteral("123"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    QProcess till;
    till.setProcessEnvironment(env);
    till.setProgram(program);
    till.setArguments({QStringLiteral("doit"), QStringLiteral("小林")});
    till.start();
    ASSERT_TRUE(till.waitForStarted());

    // Logged in: the shift is open and the sale's number reserved.
    os::setFixedNow({});
    QElapsedTimer waited;
    waited.start();
    const QString reserved = QStringLiteral("select count(*) from 销售记录表 where 运费 is null and 操作员='小林'");
    // Polls until the reserved row appears, 30 seconds pass or the process ends. Waiting 50 ms for
    // its end serves as the pause and returns early if it does end.
    while (shop.scalar(reserved).asInteger() == 0 && waited.elapsed() < 30000 && till.state() == QProcess::Running)
        till.waitForFinished(50);
    EXPECT_EQ(shop.scalar(reserved).asInteger(), 1);
    EXPECT_EQ(shop.scalar(QStringLiteral("select count(*) from 上班表 where 操作员='小林'")).asInteger(), 1);
    // What every local user sees of the running till.
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(till.processId()));
    // Has to be read while the till still runs, because the entry under /proc goes away with the
    // process.
    ASSERT_TRUE(cmdline.open(QIODevice::ReadOnly));
    const QByteArray line = cmdline.readAll();
    // The kernel lists the arguments with a zero byte after each one, the last included.
    EXPECT_EQ(line, QFile::encodeName(program) + '\0' + "doit" + '\0' + QStringLiteral("小林").toUtf8() + '\0');
    EXPECT_FALSE(line.contains("123"));
    till.kill();
    // Waits for the process to be gone before the runtime directory and the shop's folder are
    // removed.
    till.waitForFinished();
}

}  // namespace
