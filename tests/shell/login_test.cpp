/*
 * Checks the path from program start through the login window to a logged-in main window, using
 * database files on disk and scripted message boxes. Most tests run on a fixture that owns a
 * program folder, a dialog script and the two windows: it creates the login form, shows it if the
 * start was accepted, then fills the boxes and calls the handlers. Outcomes are read from three
 * places: the dialogs recorded, the form's fields, and the database or INI file itself. The clock,
 * the date formats and the open database connections are process-wide, so tests set or close them
 * explicitly. Connections are closed before a database file is damaged or replaced, and usually
 * before its bytes are compared.
 */
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/files/line_file.h"
#include "platform/os/locale_formats.h"
#include "platform/os/process_setup.h"
#include "platform/os/program_folder.h"
#include "platform/os/single_instance.h"
#include "platform/text/gbk.h"
#include "platform/ui/control_characters.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "shell/scrambled_text.h"
#include "shell/login_form.h"
#include "shell/login_logic.h"
#include "shell/main_window.h"
#include "shell/startup.h"
#include "tests/fixtures/delivered_staff.h"
#include "tests/fixtures/foreign_database.h"
#include "tests/fixtures/network_folder.h"
#include "tests/fixtures/program_folder.h"
#include "tests/fixtures/read_only_file.h"
#include "tests/fixtures/scripted_dialogs.h"
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include "tests/fixtures/main_window_on_context.h"

namespace {

// These texts are compared whole with what the form shows, so a change to a single punctuation
// mark in the program's message has to be made here too.
const QString kNotInstalled = QStringLiteral("该用户不存在或者没有在人员管理里面选中[可登录]的选项。");
const QString kOnline = QStringLiteral("该用户已登录，不能重复登录，如是意外关闭，请等待3分钟再登录。");
const QString kWrongPassword = QStringLiteral("密码错误！");
const QString kForbidden = QStringLiteral("姓名含有特殊符号，不能登录，请修改姓名。");
// Another program's database, as the start-up and the account-set switch meet it.
constexpr const char* kForeignTables = "CREATE TABLE notes (t TEXT); INSERT INTO notes VALUES ('x')";

// The inverse of getstr, to store rebranding rows as a shipped database holds them.
QString scramble(const QString& plain, const QString& key, int first = 0x5A) {
    // The arithmetic is on GBK bytes, not on characters, so a Chinese character takes two rounds
    // and two places of the key. The key must not be empty, because its length is the divisor
    // below.
    const QByteArray bytes = text::toGbk(plain);
    // The start value goes out in clear as the first two hex digits, which lets a reader undo the
    // first byte without knowing the value beforehand.
    QString out = QString::asprintf("%02X", first);
    int p = first;
    for (int i = 0; i < bytes.size(); ++i) {
        const int c = static_cast<unsigned char>(bytes[i]);
        // The sum wraps by 255, not 256, so a nonzero byte never gives 0: 200 + 90 = 290 becomes
        // 35. Undoing it is unambiguous, since a wrapped sum is at most p and an unwrapped one is
        // above it: 35 - 90 = -55, plus 255 gives 200 again.
        const int b = c + p <= 255 ? c + p : c + p - 255;
        const int a = b ^ key.at(i % key.size()).unicode();
        out += QString::asprintf("%02X", a);
        // Each output byte feeds the next sum. With first 0x5A and a key beginning "12", "A" gives
        // 0x41 + 0x5A = 0x9B, xor 0x31 = 0xAA; then "B" gives 0x42 + 0xAA = 0xEC, xor 0x32 = 0xDE;
        // the result is "5AAADE".
        p = a;
    }
    return out;
}

// Reads past the database engine, so a comparison covers header and pages alike and not just what
// a query would return. A file that cannot be opened gives an empty array.
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Asks the database rather than the form, so a test sees what was really stored for the next
// start.
QString setting(const ProgramFolder& pf, const QString& key) {
    return db::Query::scalar(pf.connectionString(),
                             QStringLiteral("select 默认值 from 缺省值设定表 where 类别=:k"),
                             {{QStringLiteral("k"), key}})
        .asString();
}

// The password goes in as its digest, which is the form the login compares with. A canLogin of -1
// is the ticked state and 0 the unticked one that the login refuses; an empty connStr means the
// folder's own database.
void addOperator(const ProgramFolder& pf, const QString& name, const QString& password,
                 const QString& rights, int canLogin = -1, const QString& connStr = {}) {
    db::Query q(connStr.isEmpty() ? pf.connectionString() : connStr);
    q.setSql(QStringLiteral("insert into 员工资料表(姓名,密码,权限,可登录,工号,部门,职位) "
                            "values(:n,:p,:r,:l,'07','总仓库','店员')"));
    q.bind(QStringLiteral("n"), name);
    q.bind(QStringLiteral("p"), shell::passwordDigest(password));
    q.bind(QStringLiteral("r"), rights);
    q.bind(QStringLiteral("l"), canLogin);
    q.exec();
}

// Google Test builds a new object of this class for each test, so every test begins with its own
// program folder, an empty dialog script and no windows.
class LoginTest : public ::testing::Test {
protected:
    void SetUp() override {
        os::setFixedNow({});
        // The user's formats are deliberately unlike the yyyy-MM-dd and HH:mm:ss the login
        // switches to; otherwise neither the switch nor the restoring at close could be seen.
        os::setShortDateFormat(QStringLiteral("d/M/yy"));
        os::setTimeFormat(QStringLiteral("h:mm ap"));
    }
    void TearDown() override { os::setFixedNow({}); }

    // The start-up as the main block runs it, then the login window shown.
    void start() {
        // A test may call this again to play the next start of the program: the windows are new,
        // while the folder with its database and INI file carries over.
        form1 = std::make_unique<MainWindowOnContext>();
        login = std::make_unique<TLoginForm>(form1.get());
        // False means the start was refused. The window then stays hidden and the test looks at
        // the recorded dialogs for the reason.
        created = login->FormCreate();
        if (created) login->show();
    }
    // Filling a box with setText does not emit QLineEdit's textEdited signal as keystrokes do.
    // Tests about typing therefore send keys with QTest instead of calling this.
    void logIn(const QString& name, const QString& password) {
        login->ComboBox1->setCurrentText(name);
        login->Edit2->setText(password);
        login->FlatButton1Click();
    }

    // Members are destroyed in reverse order, so the login window goes before the main window it
    // was given, and both go before the dialog script and the folder with the database. Keep that
    // order when adding members.
    ProgramFolder pf{ProgramFolder::Database::File};
    ScriptedDialogs dialogs;
    std::unique_ptr<MainWindowOnContext> form1;
    std::unique_ptr<TLoginForm> login;
    bool created = false;
};

TEST_F(LoginTest, DeliveredDatabaseOpensWithTheDefaultTitle) {
    start();
    ASSERT_TRUE(created);
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(ui::applicationTitle(), QStringLiteral("Velmora商铺进销存系统"));
    EXPECT_EQ(login->RzLabel1->text(), QStringLiteral("Velmora商铺进销存系统"));
    EXPECT_EQ(form1->DataFileName, QStringLiteral("data/data.mdb"));
    EXPECT_EQ(login->RzButtonEdit1->text(), QStringLiteral("data/data.mdb"));
    // The form keeps the short relative name for display and for the INI file, while the
    // connection string must carry the full path, so that opening does not depend on the current
    // directory.
    EXPECT_EQ(db::Connection::dataSourceOf(form1->ConnStr), pf.databasePath());
    EXPECT_TRUE(form1->ConnStr.startsWith(
        QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Persist Security Info=false;"
                       "Jet OLEDB:Database Password=qazpelmoku;Data Source=")));
    EXPECT_EQ(form1->TEMPADO.connectionString(), form1->ConnStr);
    EXPECT_EQ(login->ComboBox1->currentText(), kAdmin);
    EXPECT_TRUE(login->Label2->text().startsWith(QStringLiteral("单机")));
    EXPECT_EQ(login->windowTitle(), QStringLiteral("欢迎登陆>>"));
    // The main window exists from the start but stays hidden until a login succeeds.
    EXPECT_FALSE(form1->isVisible());
}

TEST_F(LoginTest, StartUpRefusals) {
    struct Case {
        const char* what;
        // Runs once the folder and the dialog script exist but before any window does, because the
        // checks under test happen inside FormCreate.
        std::function<void(ProgramFolder&)> arrange;
        QString message;  // empty: ends without a message
    };
    const std::vector<Case> cases = {
        {"clock before 2013",
         [](ProgramFolder&) { os::setFixedNow(QDateTime(QDate(2012, 12, 31), QTime(9, 0))); },
         QStringLiteral("电脑时间不正确，请双击屏幕右下角的时间处更改后再打开软件。")},
        {"database missing",
         [](ProgramFolder& f) { db::Connection::closeAll(); QFile::remove(f.databasePath()); },
         QStringLiteral("DATA文件夹里面的data.mdb文件不存在，请尝试手动Kastrel，或者使用[Dalvren]程序")},
        {"started from a network share",
         [](ProgramFolder& f) { os::setProgramFolder(f.path(), QStringLiteral("//server/shop/Ostrand")); },
         QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own folder and script in place of the fixture's, since one case
        // deletes the database and another changes the path the program was started from.
        ProgramFolder folder{ProgramFolder::Database::File};
        ScriptedDialogs script;
        // The network case passes the real local path together with a share name, so the refusal
        // is tested without a network.
        c.arrange(folder);
        MainWindowOnContext f1;
        TLoginForm lf(&f1);
        EXPECT_FALSE(lf.FormCreate());
        if (c.message.isEmpty()) {
            EXPECT_TRUE(script.shown.empty());
        } else {
            ASSERT_EQ(script.shown.size(), 1u);
            EXPECT_EQ(script.shown[0].text, c.message);
        }
        // The first case fixes the clock in 2012; left so, the later cases would run at that date
        // as well and could not show their own reason.
        os::setFixedNow({});
    }
}

// A file that is there but no database the engine can read ends the start
// with a plain refusal: no engine text, nothing made beside the file.
TEST_F(LoginTest, UnreadableDatabaseEndsWithoutOfferingConversion) {
    db::Connection::closeAll();
    QByteArray delivered;
    {
        QFile f(pf.databasePath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        delivered = f.readAll();
    }
    // An SQLite file begins with a 100-byte header, and the rest of the first page holds the
    // schema table. Overwriting 4096 - 100 = 3996 bytes from offset 100 leaves a file that still
    // looks like a database but has no readable catalogue.
    QByteArray catalogueLost = delivered;
    catalogueLost.replace(100, 3996, QByteArray(3996, '\x5a'));
    // Its catalogue reads, the table the layout probe reads does not: no old layout.
    QByteArray twoPagesZeroed = delivered;
    // Counted from one, these are pages 6 and 7: bytes 20480 to 28671. The length of the file is
    // unchanged, so only reading those pages reveals the damage.
    twoPagesZeroed.replace(5 * 4096, 2 * 4096, QByteArray(2 * 4096, '\0'));
    // The old layout, damaged where the start does not read: nothing to convert.
    pf.exec(QStringLiteral("drop table 款式表"));
    // The root page is looked up rather than written as a number, because it depends on the order
    // in which the schema created its tables.
    const qint64 logRoot = db::Query::scalar(pf.connectionString(),
                                             QStringLiteral("select rootpage from sqlite_master where name='日志表'"))
                               .asInteger();
    // Closing the connections brings the dropped table into the main file, so the bytes read next
    // really are the old layout.
    db::Connection::closeAll();
    QByteArray oldLayoutDamaged = bytesOf(pf.databasePath());
    // SQLite numbers its pages from one, so page n starts at (n - 1) * 4096; root page 9, for
    // example, would start at byte 32768.
    oldLayoutDamaged.replace((logRoot - 1) * 4096, 4096, QByteArray(4096, '\0'));
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"a text file", QStringLiteral("这不是数据库，只是一段文字。\n").toUtf8()},
        {"a page of noise", QByteArray(4096, 'x')},
        {"a database whose catalogue is lost", catalogueLost},
        {"a database with two pages zeroed", twoPagesZeroed},
        {"an old layout with a page zeroed", oldLayoutDamaged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramFolder folder{ProgramFolder::Database::File};
        ScriptedDialogs script;
        db::Connection::closeAll();
        {
            QFile f(folder.databasePath());
            // Truncating matters because the cases differ in length: without it the short text
            // file would be followed by the rest of the delivered database.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.bytes);
        }
        MainWindowOnContext f1;
        TLoginForm lf(&f1);
        EXPECT_FALSE(lf.FormCreate());
        // One exact list for all five kinds of damage: a conversion question, or a second message
        // with the engine's own words, would make the list differ.
        EXPECT_EQ(script.texts(), QStringList{QStringLiteral("无法打开数据库文件 data/data.mdb，文件已损坏或不是数据库文件，"
                                                             "请尝试手动Kastrel，或者使用[Dalvren]程序")});
        EXPECT_EQ(ui::applicationTitle(), QStringLiteral("无法连接..."));
        EXPECT_EQ(lf.RzLabel1->text(), QStringLiteral("加载中..."));
        db::Connection::closeAll();
        // The pattern also matches names such as data.mdb-wal and data.mdb-shm, so a journal left
        // behind by the attempt to open the file shows up here.
        EXPECT_EQ(QDir(folder.file("data")).entryList({QStringLiteral("data.mdb*")}, QDir::Files),
                  QStringList{QStringLiteral("data.mdb")});
        EXPECT_EQ(bytesOf(folder.databasePath()), c.bytes);
    }
}

TEST_F(LoginTest, RebrandingRowsSetTheTitleOnlyWithACompanyName) {
    const QString key = shell::getstrKey();
    pf.exec(QStringLiteral("insert into 缺省值设定表(类别,默认值) values('OEM软件名称',:v)"),
            {{QStringLiteral("v"), scramble(QStringLiteral("好运商店管理"), key)}});
    // The company row is present but empty, which has to count the same as having no company: the
    // software name stored just above is then ignored.
    pf.exec(QStringLiteral("insert into 缺省值设定表(类别,默认值) values('OEM公司名称','')"));
    start();
    EXPECT_EQ(ui::applicationTitle(), QStringLiteral("Velmora商铺进销存系统"));

    // A different start byte from the other rows shows that the reader takes it from the stored
    // text and does not rely on one fixed value.
    pf.exec(QStringLiteral("update 缺省值设定表 set 默认值=:v where 类别='OEM公司名称'"),
            {{QStringLiteral("v"), scramble(QStringLiteral("Acme Ltd"), key, 0xC3)}});
    pf.exec(QStringLiteral("insert into 缺省值设定表(类别,默认值) values('OEM公司网址',:v)"),
            {{QStringLiteral("v"), scramble(QStringLiteral("shop.example"), key)}});
    // The title is worked out during the start, so the changed rows take effect only with a new
    // one.
    start();
    EXPECT_EQ(ui::applicationTitle(), QStringLiteral("好运商店管理"));
    EXPECT_EQ(login->RzLabel1->text(), QStringLiteral("好运商店管理"));
    EXPECT_EQ(login->Label1->text(), QStringLiteral("Acme Ltd"));
    EXPECT_EQ(form1->OemWebsite, QStringLiteral("shop.example"));
}

TEST_F(LoginTest, OldLayoutOffersConversionAndDecliningStillShowsLogin) {
    // Dropping this single table is enough for the start to take the file for the old layout.
    pf.exec(QStringLiteral("drop table 款式表"));
    // The answer must be queued before the start, because the question is asked while FormCreate
    // is still running.
    dialogs.answers.push_back(ui::Answer::No);
    start();
    EXPECT_TRUE(created);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].caption, QStringLiteral("提示"));
    EXPECT_EQ(dialogs.shown[0].text,
              QStringLiteral("数据库格式不正确,是否要把数据转接到专业版数据库吗,升级过程请不要有其他操作。"));
    EXPECT_EQ(dialogs.shown[0].buttons, ui::Buttons::YesNo);
    EXPECT_TRUE(login->isVisible());
}

TEST_F(LoginTest, SuccessfulLoginRecordsTheOperatorAndShowsTheMainWindow) {
    start();
    // Fixed at the present moment instead of an arbitrary date, so that the stamp the login writes
    // can be compared with the real clock further down, within five seconds.
    os::setFixedNow(QDateTime::currentDateTime());
    logIn(kAdmin, QStringLiteral("486"));
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join('\n').toStdString();
    EXPECT_TRUE(form1->isVisible());
    EXPECT_FALSE(login->isVisible());
    EXPECT_FALSE(login->FlatButton1->isEnabled());
    EXPECT_EQ(form1->CurUserName, kAdmin);
    EXPECT_EQ(form1->CurUserRights, QString(100, '1'));
    EXPECT_EQ(form1->CurUserEmpNo, QStringLiteral("01"));
    EXPECT_EQ(form1->DefaultWarehouse, QStringLiteral("总仓库"));
    // This is the stamp from before the present login, empty for an operator who has none; the new
    // stamp is only in the database, where it is read below.
    EXPECT_EQ(form1->CurUserLastOnline, QString());
    EXPECT_EQ(form1->CurUserPassword, QStringLiteral("486"));
    // The main window's caption: company, database file, warehouse; the
    // login window counted the loading steps in its caption.
    EXPECT_EQ(form1->windowTitle(), QStringLiteral("我的商店 - data.mdb - 总仓库"));
    // The login adds one mark per loading step, so adding or removing a step in the program
    // changes the 15 expected here.
    EXPECT_EQ(login->windowTitle(), QStringLiteral("正在登录") + QString(15, '>'));
    EXPECT_EQ(os::shortDateFormat(), QStringLiteral("yyyy-MM-dd"));
    EXPECT_EQ(os::timeFormat(), QStringLiteral("HH:mm:ss"));
    // The format found before the switch is kept in the main window, which needs it to put the
    // user's setting back when it closes.
    EXPECT_EQ(form1->SavedShortDate, QStringLiteral("d/M/yy"));

    const QString stamp = db::Query::scalar(pf.connectionString(),
        QStringLiteral("select 上线时间 from 员工资料表 where 姓名=:n"), {{QStringLiteral("n"), kAdmin}}).asString();
    const QDateTime stamped = QDateTime::fromString(stamp, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    EXPECT_LE(qAbs(stamped.secsTo(QDateTime::currentDateTime())), 5) << stamp.toStdString();
    EXPECT_EQ(setting(pf, QStringLiteral("记住密码")), QStringLiteral("否"));

    QFile ini(pf.file(QStringLiteral("data/DataPath.INI")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // The raw bytes are checked as well as the decoded lines, because they prove the encoding on
    // disk directly and not through the program's own reader.
    const QByteArray raw = ini.readAll();
    EXPECT_TRUE(raw.contains(text::toGbk(u"[服务器数据名]")));
    const QStringList lines = files::readGbkLines(ini.fileName());
    // The layout is positional: a section heading is followed by its value line, and a section
    // without a value keeps an empty line, so the last of the 14 lines is empty and not absent.
    ASSERT_EQ(lines.size(), 14);
    EXPECT_EQ(lines[0], QStringLiteral("[数据库地址]"));
    EXPECT_EQ(lines[1], QStringLiteral("data/data.mdb"));
    EXPECT_EQ(lines[12], QStringLiteral("[服务器数据名]"));
    EXPECT_EQ(lines[13], QString());

    form1->close();  // restores the user's own formats
    EXPECT_EQ(os::shortDateFormat(), QStringLiteral("d/M/yy"));
}

TEST_F(LoginTest, LoginRefusals) {
    addOperator(pf, QStringLiteral("Bob"), QStringLiteral("pw"), QString(100, '1'));
    addOperator(pf, QStringLiteral("Off"), QStringLiteral("pw"), QString(100, '1'), 0);
    addOperator(pf, QStringLiteral("DELETE me"), QStringLiteral("pw"), QString(100, '1'));
    const QDateTime now(QDate(2026, 5, 4), QTime(10, 0, 0));
    struct Case {
        QString name, password, onlineStamp, message, caption;
    };
    const QString checking = QStringLiteral("验证中,请稍候");
    // The expected caption separates two stages: a forbidden name, an unknown operator or one
    // still online leaves the checking caption, while a wrong password replaces it. The name "bob"
    // does find Bob's row, hence the wrong-password message instead of the unknown-operator one,
    // yet it does not log in.
    const std::vector<Case> cases = {
        {QStringLiteral("a'b"), "pw", {}, kForbidden, checking},
        {QStringLiteral("x\"y"), "pw", {}, kForbidden, checking},
        {QStringLiteral("selectme"), "pw", {}, kForbidden, checking},
        {QStringLiteral("a*"), "pw", {}, kForbidden, checking},
        {QStringLiteral("delta"), "pw", {}, kForbidden, checking},
        {QStringLiteral("Nobody"), "pw", {}, kNotInstalled, checking},
        {QStringLiteral("Off"), "pw", {}, kNotInstalled, checking},
        {QStringLiteral("Bob"), "pw", "2026-05-04 09:57:01", kOnline, checking},  // 2:59 ago
        {QStringLiteral("Bob"), "pw", "2026-05-04 10:02:59", kOnline, checking},  // 2:59 ahead
        {QStringLiteral("bob"), "pw", {}, kWrongPassword, QStringLiteral("密码错误！")},
        {QStringLiteral("Bob"), "PW", {}, kWrongPassword, QStringLiteral("密码错误！")},
    };
    start();
    // With the clock at 10:00:00, the stamps 09:57:01 and 10:02:59 are both 179 seconds away, one
    // second inside the three-minute limit.
    os::setFixedNow(now);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString() + " " + c.onlineStamp.toStdString());
        // Bob's stamp is written anew in every round, as null when the case gives none, so a stamp
        // from one case cannot decide the next.
        pf.exec(QStringLiteral("update 员工资料表 set 上线时间=:t where 姓名='Bob'"),
                {{QStringLiteral("t"), c.onlineStamp.isEmpty() ? QVariant() : QVariant(c.onlineStamp)}});
        // Put back in every round, because even a refused attempt switches the format and the
        // check below would otherwise pass on an earlier round's switch.
        os::setShortDateFormat(QStringLiteral("d/M/yy"));
        dialogs.shown.clear();
        logIn(c.name, c.password);
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].text, c.message);
        EXPECT_EQ(login->windowTitle(), c.caption);
        EXPECT_EQ(os::shortDateFormat(), QStringLiteral("yyyy-MM-dd"));  // switched all the same
        EXPECT_FALSE(form1->isVisible());
        EXPECT_TRUE(form1->CurUserName.isEmpty());
    }
    // "DELETE" passes the name check: the check is case-sensitive, and the
    // name is bound, so it is only a name.
    dialogs.shown.clear();
    logIn(QStringLiteral("DELETE me"), QStringLiteral("pw"));
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(form1->CurUserName, QStringLiteral("DELETE me"));
}

TEST_F(LoginTest, ThreeMinuteRuleLetsInAtThreeMinutesEitherWay) {
    const QDateTime now(QDate(2026, 5, 4), QTime(10, 0, 0));
    // An operator without a stamp is not online. For the others the distance counts in both
    // directions, with the limit itself outside: 179 seconds refuses, 180 lets in.
    EXPECT_FALSE(shell::stillOnline(QString(), now));
    EXPECT_TRUE(shell::stillOnline(QStringLiteral("2026-05-04 09:57:01"), now));
    EXPECT_FALSE(shell::stillOnline(QStringLiteral("2026-05-04 09:57:00"), now));
    EXPECT_TRUE(shell::stillOnline(QStringLiteral("2026-05-04 10:02:59"), now));
    EXPECT_FALSE(shell::stillOnline(QStringLiteral("2026-05-04 10:03:00"), now));
    EXPECT_FALSE(shell::stillOnline(QStringLiteral("2026-05-03 10:00:00"), now));  // set back at exit
}

TEST_F(LoginTest, RememberedLoginKeepsNoPasswordAndIsOfferedAgain) {
    start();
    login->RzCheckBox15->setChecked(true);
    logIn(kAdmin, QStringLiteral("486"));
    const QString stored = setting(pf, QStringLiteral("记住密码"));
    // The token's fields are random hex, which may hold the digits 486 by
    // chance: the password must not be one of its fields.
    EXPECT_FALSE(stored.split(QLatin1Char(':')).contains(QStringLiteral("486"))) << stored.toStdString();
    EXPECT_NE(stored, QStringLiteral("否"));

    // Next start: the box is filled and ticked; logging in needs no typing.
    pf.exec(QStringLiteral("update 员工资料表 set 上线时间=null"));
    // The stamp was cleared just before, since the login a moment ago would otherwise make this
    // one fail the three-minute rule.
    start();
    EXPECT_TRUE(login->RzCheckBox15->isChecked());
    EXPECT_FALSE(login->Edit2->text().isEmpty());
    // The box is filled with something that stands for the remembered login, not with the
    // password, so that nothing readable can be taken from it.
    EXPECT_NE(login->Edit2->text(), QStringLiteral("486"));
    login->FlatButton1Click();
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(form1->CurUserName, kAdmin);
    // With a remembered login the program never learns the password, so the field that otherwise
    // holds what was typed stays empty.
    EXPECT_TRUE(form1->CurUserPassword.isEmpty());

    // Typing over the box drops the remembered login; unticking clears it.
    pf.exec(QStringLiteral("update 员工资料表 set 上线时间=null"));
    start();
    login->Edit2->clear();
    // Real keystrokes are needed here: it is the typing that must make the form forget the
    // remembered login and test the text as a password.
    QTest::keyClicks(login->Edit2, QStringLiteral("wrong"));
    login->RzCheckBox15->setChecked(false);
    login->FlatButton1Click();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, kWrongPassword);
    logIn(kAdmin, QStringLiteral("486"));
    // The login that succeeds with the box unticked writes the stored value back to 否, so the next
    // start offers nothing.
    EXPECT_EQ(setting(pf, QStringLiteral("记住密码")), QStringLiteral("否"));
}

TEST_F(LoginTest, RememberedLoginHoldsNoDigestAndIsOfferedOnlyForItsOperatorMachineAndPassword) {
    start();
    login->RzCheckBox15->setChecked(true);
    logIn(kAdmin, QStringLiteral("486"));
    const QString digest = shell::passwordDigest(QStringLiteral("486"));
    const QString stored = setting(pf, QStringLiteral("记住密码"));
    EXPECT_FALSE(stored.contains(digest)) << stored.toStdString();

    const QByteArray here = os::machineId();
    QString forBob = shell::encodeRemembered(kAdmin, digest, here);
    // Only the operator's name is exchanged and the other fields stay, which shows that the token
    // is tied to the name it was made for and not merely labelled with it.
    forBob.replace(QStringLiteral(":") + kAdmin, QStringLiteral(":Bob"));
    struct Case {
        const char* what;
        QString stored;
        bool offered;
    };
    const std::vector<Case> cases = {
        {"made here for this password", shell::encodeRemembered(kAdmin, digest, here), true},
        {"made on another machine", shell::encodeRemembered(kAdmin, digest, "another machine"), false},
        {"made for an earlier password", shell::encodeRemembered(kAdmin, shell::passwordDigest("old"), here), false},
        {"another operator's name put in", forBob, false},
        {"the digest as older builds kept it", QStringLiteral("MD5:") + digest + u':' + kAdmin, false},
        {"a plain password", QStringLiteral("486"), false},
    };
    // Bob must exist as an operator able to log in, so that the case with his name is turned down
    // because of the token and not because of an unknown name.
    addOperator(pf, QStringLiteral("Bob"), QStringLiteral("pw"), QString(100, '1'));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pf.exec(QStringLiteral("update 员工资料表 set 上线时间=null"));
        // An update suffices because the login at the top of this test has already made the row.
        pf.exec(QStringLiteral("update 缺省值设定表 set 默认值=:v where 类别='记住密码'"),
                {{QStringLiteral("v"), c.stored}});
        start();
        EXPECT_EQ(login->RzCheckBox15->isChecked(), c.offered);
        EXPECT_EQ(login->Edit2->text().isEmpty(), !c.offered);
        dialogs.shown.clear();
        // When nothing was offered the box is empty, so pressing the button is an attempt with an
        // empty password and ends in the wrong-password message.
        login->FlatButton1Click();
        EXPECT_EQ(dialogs.texts(), c.offered ? QStringList() : QStringList{kWrongPassword});
    }
    // A remembered login is not the password of whoever else is chosen.
    pf.exec(QStringLiteral("update 员工资料表 set 上线时间=null"));
    pf.exec(QStringLiteral("update 缺省值设定表 set 默认值=:v where 类别='记住密码'"),
            {{QStringLiteral("v"), shell::encodeRemembered(kAdmin, digest, here)}});
    start();
    // The box was filled for the administrator at the start; choosing another name afterwards must
    // not carry that login over to him.
    login->ComboBox1->setCurrentText(QStringLiteral("Bob"));
    dialogs.shown.clear();
    login->FlatButton1Click();
    EXPECT_EQ(dialogs.texts(), QStringList{kWrongPassword});
}

TEST_F(LoginTest, ThePasswordBoxHasTheFocusAndEnterThereLogsIn) {
    start();
    // QWidget::focusWidget gives the child that has, or would get, the focus within its window, so
    // the check does not depend on the window being active on the test machine.
    EXPECT_EQ(login->focusWidget(), login->Edit2);
    QTest::keyClicks(login->Edit2, QStringLiteral("486"));
    QTest::keyClick(login->Edit2, Qt::Key_Return);
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(form1->CurUserName, kAdmin);
}

// The process set-up's guard on every text box, met in the login window's
// boxes: pasted, and committed by an input method in the middle of a name.
TEST_F(LoginTest, ControlCharactersPastedOrTypedIntoABoxAreDropped) {
    // The guard is given the application object rather than the login form, so the form's boxes
    // come under it without being named.
    ui::refuseControlCharacters(*qobject_cast<QApplication*>(QCoreApplication::instance()));
    start();
    login->Edit2->clear();
    // The length is passed explicitly because the text contains a zero character, at which a
    // search for the terminator would stop after "a".
    QGuiApplication::clipboard()->setText(QString::fromUtf16(u"a\0b", 3));
    login->Edit2->paste();
    EXPECT_EQ(login->Edit2->text(), QStringLiteral("ab"));

    QLineEdit* name = login->ComboBox1->lineEdit();
    name->setText(QStringLiteral("张三"));
    name->setCursorPosition(1);
    QInputMethodEvent typed;
    // Five characters are committed and three of them dropped: 0x01, the tab and 0x7F. The two
    // left go in at position 1, so the cursor ends at 1 + 2 = 3.
    typed.setCommitString(QStringLiteral("x\x01\ty\x7f"));
    QCoreApplication::sendEvent(name, &typed);
    EXPECT_EQ(name->text(), QStringLiteral("张xy三"));
    EXPECT_EQ(name->cursorPosition(), 3);
    EXPECT_EQ(login->ComboBox1->currentText(), QStringLiteral("张xy三"));
}

TEST_F(LoginTest, AfterAWrongPasswordTheRightOneTypedNextLogsIn) {
    start();
    QTest::keyClicks(login->Edit2, QStringLiteral("48"));
    QTest::keyClick(login->Edit2, Qt::Key_Return);
    EXPECT_EQ(dialogs.texts(), QStringList{kWrongPassword});
    EXPECT_EQ(login->focusWidget(), login->Edit2);
    dialogs.shown.clear();
    // Nothing clears the box between the attempts. If the form left the old text in place with the
    // cursor behind it, these keys would make "48486" and the login would fail.
    QTest::keyClicks(login->Edit2, QStringLiteral("486"));
    QTest::keyClick(login->Edit2, Qt::Key_Return);
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(form1->CurUserName, kAdmin);
}

// Refused at the start, before anything opened the file for work: another
// program's database keeps every byte (no switch to WAL).
TEST_F(LoginTest, AForeignDatabaseIsRefusedAtTheStartUnchanged) {
    db::Connection::closeAll();
    const QByteArray foreign = writeForeignDatabase(pf.databasePath(), kForeignTables);
    start();
    EXPECT_FALSE(created);
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("数据库文件 data/data.mdb 不是本软件的数据库，不能打开。")});
    // Closed before the comparison, so that anything a connection had yet to write would be in the
    // file by then and be noticed.
    db::Connection::closeAll();
    EXPECT_EQ(bytesOf(pf.databasePath()), foreign);
    EXPECT_FALSE(QFile::exists(pf.databasePath() + QStringLiteral("-wal")));
}

// A database file the engine cannot write, or whose folder it cannot write
// (where its journal files go), is named before the login instead of at the
// first save, and refused before anything could make those files beside it.
TEST_F(LoginTest, AnUnwritableDatabaseIsRefusedWithNothingMadeBesideIt) {
    if (runAgainBoundByPermissions()) return;
    // The file and then its folder are made read-only in separate rounds: a writable file in a
    // read-only folder has to be refused with the same message.
    for (const char* made : {"data/data.mdb", "data"}) {
        SCOPED_TRACE(made);
        ProgramFolder folder{ProgramFolder::Database::File};
        ScriptedDialogs script;
        db::Connection::closeAll();
        const QByteArray before = bytesOf(folder.databasePath());
        // Declared after the folder and so destroyed before it, which ends the read-only state
        // before the folder itself goes.
        const ReadOnlyFile readOnly(folder.file(QString::fromLatin1(made)));
        ASSERT_TRUE(readOnly.applied());
        MainWindowOnContext f1;
        TLoginForm lf(&f1);
        EXPECT_FALSE(lf.FormCreate());
        EXPECT_EQ(script.texts(),
                  QStringList{QStringLiteral("数据库文件 data/data.mdb 不能写入（只读或没有写入权限），"
                                             "请去掉文件的只读属性或给予写入权限后再打开软件。")});
        db::Connection::closeAll();
        EXPECT_EQ(QDir(folder.file("data")).entryList({QStringLiteral("data.mdb*")}, QDir::Files),
                  QStringList{QStringLiteral("data.mdb")});
        EXPECT_EQ(bytesOf(folder.databasePath()), before);
    }
}

// Several computers on one file in a shared folder corrupt it: the start
// names the server set-up instead, before the engine made anything there.
TEST_F(LoginTest, ADatabaseInANetworkFolderIsRefusedWithNothingMadeBesideIt) {
    ProgramFolder folder{ProgramFolder::Database::File};
    ScriptedDialogs script;
    db::Connection::closeAll();
    const QByteArray before = bytesOf(folder.databasePath());
    // The names are listed before the folder is made to look like a network one, to have the
    // untouched state for comparison at the end.
    const QStringList names = NetworkFolder::namesIn(folder.file("data"));
    const NetworkFolder share(folder.file("data"));
    MainWindowOnContext f1;
    TLoginForm lf(&f1);
    EXPECT_FALSE(lf.FormCreate());
    EXPECT_EQ(script.texts(), QStringList{shell::networkFolderMessage(QStringLiteral("data/data.mdb"))});
    // The message comes from the same function the program uses, so the comparison above would
    // accept any wording; this line pins down that it names the server script.
    EXPECT_TRUE(script.texts().value(0).contains(QStringLiteral("scripts/server.sh")));
    db::Connection::closeAll();
    EXPECT_EQ(NetworkFolder::namesIn(folder.file("data")), names);
    EXPECT_EQ(bytesOf(folder.databasePath()), before);
}

// A shop on a server keeps its data there: the start of the back office or
// the till (whose login asks the same) leaves the folder's data.mdb alone,
// its journal files included, until the move to the server reads it.
TEST_F(LoginTest, AShopOnAServerLeavesTheFoldersDatabaseFileAlone) {
    ProgramFolder folder;
    // The fixture is built without asking for a file database, so it follows the way the test run
    // is set up; on a run without a server there is nothing to test here.
    if (!folder.onServer()) GTEST_SKIP() << "a shop on a server";
    ScriptedDialogs script;
    // A file whose journal still holds a write, as a stopped program leaves it.
    sqlite3* file = nullptr;
    ASSERT_EQ(sqlite3_open(folder.databasePath().toUtf8().constData(), &file), SQLITE_OK);
    // SQLite normally copies the journal into the database and deletes it when the last connection
    // closes. This option prevents that, so the inserted row stays in the -wal file as after a
    // program that was stopped.
    sqlite3_db_config(file, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    ASSERT_EQ(sqlite3_exec(file, "PRAGMA journal_mode=WAL; INSERT INTO 日志表(操作) VALUES ('x')", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(file);
    const QStringList names = QDir(folder.file("data")).entryList({QStringLiteral("data.mdb*")}, QDir::Files);
    // The database, its -wal and its -shm file. The count confirms that the journal really
    // survived the close, without which the checks below would prove nothing.
    ASSERT_EQ(names.size(), 3) << names.join(' ').toStdString();
    const QByteArray before = bytesOf(folder.databasePath()), journal = bytesOf(folder.databasePath() + "-wal");

    EXPECT_EQ(shell::databaseRefusal(folder.databasePath(), QStringLiteral("data/data.mdb")), QString());
    MainWindowOnContext f1;
    TLoginForm lf(&f1);
    EXPECT_TRUE(lf.FormCreate());
    EXPECT_EQ(script.texts(), QStringList());
    db::Connection::closeAll();
    EXPECT_EQ(QDir(folder.file("data")).entryList({QStringLiteral("data.mdb*")}, QDir::Files), names);
    EXPECT_EQ(bytesOf(folder.databasePath()), before);
    // An engine opening the file could move the journal's content into it, so both the main file
    // and the journal have to be byte for byte the same.
    EXPECT_EQ(bytesOf(folder.databasePath() + "-wal"), journal);
}

// Adds a second account set beside the delivered database. Each file has an operator the other
// lacks, 张三 in the second and Clerk in the first, so the list of names tells which file is in use.
class AccountSetTest : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        other = pf.file(QStringLiteral("data/分店.mdb"));
        db::Connection::createFromScript(other, deliveredSchema());
        // Rights are a string of 100 digits, one per right counted from one. Ninety ones, a zero
        // and nine ones leave out just right 91, the one for changing the account set; logging in
        // is still possible.
        addOperator(pf, QStringLiteral("张三"), QStringLiteral("pw"), QString(90, '1') + '0' + QString(9, '1'),
                    -1, shell::connectionStringFor(other));
        addOperator(pf, QStringLiteral("Clerk"), QStringLiteral("pw"), QString(90, '1') + '0' + QString(9, '1'));
        // Started last, so that the login window finds the added operators already in the
        // database.
        start();
    }
    QString other;
};

TEST_F(AccountSetTest, ButtonChecksNamePasswordAndRight91) {
    struct Case {
        QString name, password, message;
    };
    // The order of the checks shows in the messages: first the name, then the password, and the
    // right only for someone who has passed both. "clerk" in small letters fails at the password,
    // as in the login.
    const std::vector<Case> refusals = {
        {QStringLiteral("Nobody"), "x", kNotInstalled},
        {kAdmin, QStringLiteral("bad"), QStringLiteral("密码错误！请输入正确密码再点击按钮更改套帐。")},
        {QStringLiteral("clerk"), QStringLiteral("pw"), QStringLiteral("密码错误！请输入正确密码再点击按钮更改套帐。")},
        {QStringLiteral("Clerk"), QStringLiteral("pw"), QStringLiteral("您没有91号权限!")},
    };
    const QString before = form1->ConnStr;
    for (const Case& c : refusals) {
        SCOPED_TRACE(c.name.toStdString());
        dialogs.shown.clear();
        login->ComboBox1->setCurrentText(c.name);
        login->Edit2->setText(c.password);
        login->RzButtonEdit1ButtonClick();
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].text, c.message);
        // The refusal has to come before the file dialog opens, not after a file has been chosen.
        EXPECT_TRUE(dialogs.fileDialogs.isEmpty());
        EXPECT_EQ(form1->ConnStr, before);
    }
    // Allowed: the dialog opens in the data folder; cancelling changes nothing.
    dialogs.shown.clear();
    login->ComboBox1->setCurrentText(kAdmin);
    login->Edit2->setText(QStringLiteral("486"));
    login->RzButtonEdit1ButtonClick();
    ASSERT_EQ(dialogs.fileDialogs.size(), 1);
    // The recorded entry holds an empty first field, the folder the dialog opens in, and the
    // filter, joined by bars.
    EXPECT_EQ(dialogs.fileDialogs[0], QStringLiteral("|") + pf.file("data/") + QStringLiteral("|*.mdb|*.mdb"));
    EXPECT_EQ(form1->ConnStr, before);

    dialogs.files.push_back(other);
    login->RzButtonEdit1ButtonClick();
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(login->RzButtonEdit1->text(), other);
    EXPECT_EQ(db::Connection::dataSourceOf(form1->ConnStr), other);
    // Switching changes the connection and the box but not this field, which still names the
    // delivered database.
    EXPECT_EQ(form1->DataFileName, QStringLiteral("data/data.mdb"));

    // The login then works on the account set's own operators.
    logIn(QStringLiteral("张三"), QStringLiteral("pw"));
    EXPECT_EQ(form1->CurUserName, QStringLiteral("张三"));
    EXPECT_EQ(files::readGbkLines(pf.file("data/DataPath.INI")).value(1), other);
    EXPECT_EQ(form1->windowTitle(), QStringLiteral("我的商店 - 分店.mdb - 总仓库"));
}

TEST_F(AccountSetTest, AnotherProgramsDatabaseIsNotSwitchedTo) {
    const QString foreignPath = pf.file(QStringLiteral("data/其他.mdb"));
    const QByteArray foreign = writeForeignDatabase(foreignPath, kForeignTables);
    const QString before = form1->ConnStr;
    login->ComboBox1->setCurrentText(kAdmin);
    login->Edit2->setText(QStringLiteral("486"));
    dialogs.files.push_back(foreignPath);
    login->RzButtonEdit1ButtonClick();
    // The same file is now offered the second way, typed into the box and left, which is why the
    // refusal is expected twice.
    login->RzButtonEdit1->setText(foreignPath);
    login->RzButtonEdit1Exit();
    const QString refusal =
        QStringLiteral("数据库文件 %1 不是本软件的数据库，不能打开。").arg(foreignPath);
    EXPECT_EQ(dialogs.texts(), (QStringList{refusal, refusal}));
    EXPECT_EQ(form1->ConnStr, before);
    // A refused path does not stay in the box; it goes back to the database that is still
    // connected.
    EXPECT_EQ(login->RzButtonEdit1->text(), QStringLiteral("data/data.mdb"));
    EXPECT_EQ(bytesOf(foreignPath), foreign);
}

TEST_F(AccountSetTest, TypedPathNeedsTheSameCheckAsTheButton) {
    const QString before = form1->ConnStr;
    login->ComboBox1->setCurrentText(QStringLiteral("Clerk"));
    login->Edit2->setText(QStringLiteral("pw"));
    login->RzButtonEdit1->setText(other);
    // The handler for leaving the box is called directly. It applies the same name, password and
    // right checks as the button, so typing a path is no way round them.
    login->RzButtonEdit1Exit();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("您没有91号权限!"));
    EXPECT_EQ(form1->ConnStr, before);
    EXPECT_EQ(login->RzButtonEdit1->text(), QStringLiteral("data/data.mdb"));

    dialogs.shown.clear();
    login->ComboBox1->setCurrentText(kAdmin);
    login->Edit2->setText(QStringLiteral("486"));
    login->RzButtonEdit1->setText(other);
    login->RzButtonEdit1Exit();
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(db::Connection::dataSourceOf(form1->ConnStr), other);
    // Leaving the edit lists that file's operators.
    ASSERT_EQ(login->ComboBox1->count(), 2);
    EXPECT_EQ(login->ComboBox1->itemText(0), kAdmin);
    EXPECT_EQ(login->ComboBox1->itemText(1), QStringLiteral("张三"));
}

TEST_F(AccountSetTest, TypedPathsNameFilesOfTheProgramFolderAndTypingTheDeliveredOneSwitchesBack) {
    login->ComboBox1->setCurrentText(kAdmin);
    login->Edit2->setText(QStringLiteral("486"));
    // A relative path is taken from the program folder, as the full path in the connection string
    // confirms.
    login->RzButtonEdit1->setText(QStringLiteral("data/分店.mdb"));
    login->RzButtonEdit1Exit();
    EXPECT_EQ(db::Connection::dataSourceOf(form1->ConnStr), other);
    EXPECT_GE(login->ComboBox1->findText(QStringLiteral("张三")), 0);

    login->RzButtonEdit1->setText(QStringLiteral("data/data.mdb"));
    login->RzButtonEdit1Exit();
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(db::Connection::dataSourceOf(form1->ConnStr), pf.databasePath());
    // Going back must load the operators again as well, so the other account set's name is no
    // longer to be found.
    EXPECT_EQ(login->ComboBox1->findText(QStringLiteral("张三")), -1);
    logIn(kAdmin, QStringLiteral("486"));
    EXPECT_EQ(form1->CurUserName, kAdmin);
    // The session's stamp is in the file the box names.
    EXPECT_FALSE(db::Query::scalar(pf.connectionString(), QStringLiteral("select 上线时间 from 员工资料表 where 姓名=:n"),
                                   {{QStringLiteral("n"), kAdmin}})
                     .asString()
                     .isEmpty());
    EXPECT_EQ(files::readGbkLines(pf.file("data/DataPath.INI")).value(1), QStringLiteral("data/data.mdb"));
}

// The start builds the main window and the login window; every other window
// is registered in its order and built when first opened.
TEST(StartUp, OnlyTheMainAndLoginWindowsAreBuiltAtStartTheOthersWhenFirstOpened) {
    QTemporaryDir runtime;
    os::setInstanceFolder(runtime.path());
    ProgramFolder pf{ProgramFolder::Database::File};
    ScriptedDialogs dialogs;
    // The registry is shared by the whole process; it is emptied first because the names are
    // compared below as a complete list.
    ui::FormRegistry::clear();
    int subsystemsRegistered = 0;
    auto started = shell::startOstrand(*qobject_cast<QApplication*>(QCoreApplication::instance()),
                                       [&](shell::AppContext&) { ++subsystemsRegistered; });
    ASSERT_TRUE(started);
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(subsystemsRegistered, 1);
    EXPECT_TRUE(started->loginWindow->isVisible());
    EXPECT_FALSE(started->mainWindow->isVisible());
    // The comparison covers the order too, so a window registered in another place fails the test
    // just like a missing one.
    const QStringList shellWindows = {"TForm1",         "TLoginForm",   "TLogForm",       "TShowSQLTable",
                                      "TPubDateSearch", "THumanManger", "TQuanXianForm",  "TChangePWSForm",
                                      "TSysSetForm",    "TClearHistory"};
    EXPECT_EQ(ui::FormRegistry::names(), shellWindows);
    QStringList built;
    // peek only reports a window that already exists, whereas find builds it on first use; calling
    // find here would create the very windows that must not exist yet.
    for (const QString& name : shellWindows)
        if (ui::FormRegistry::peek(name)) built << name;
    EXPECT_EQ(built, QStringList({"TForm1", "TLoginForm"}));

    QWidget* log = ui::FormRegistry::find(QStringLiteral("TLogForm"));
    ASSERT_NE(log, nullptr);
    EXPECT_STREQ(log->metaObject()->className(), "TLogForm");
    // A second find must return the same window and not build another one.
    EXPECT_EQ(ui::FormRegistry::find(QStringLiteral("TLogForm")), log);
    EXPECT_EQ(ui::FormRegistry::peek(QStringLiteral("TLogForm")), log);
    EXPECT_EQ(ui::FormRegistry::names(), shellWindows);
    EXPECT_TRUE(dialogs.shown.empty());
    // The window opened here is deleted before the started program is taken down, and the registry
    // is emptied only after that.
    delete log;
    started.reset();
    ui::FormRegistry::clear();
    os::setInstanceFolder({});
}

TEST(StartUp, SecondInstanceIsRefusedAndTheFirstKeepsItsLock) {
    // A runtime folder of its own, so a back office running on this machine
    // (or another test run) does not hold the lock.
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    // This takes the lock under the name that runOstrand asks for, playing the program already
    // running. It is declared after the folder, so the lock is released before the folder is
    // removed.
    os::SingleInstance first(QStringLiteral("Orvanmux"));
    ASSERT_TRUE(first.acquired());
    ScriptedDialogs dialogs;
    // The refused start returns 0, an ordinary end and not an error code, and it has to come
    // before any window is built, as the count of top-level widgets shows.
    EXPECT_EQ(shell::runOstrand(*qobject_cast<QApplication*>(QCoreApplication::instance())), 0);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].caption, QStringLiteral("提示!"));
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("软件已经运行。"));
    EXPECT_EQ(QApplication::topLevelWidgets().size(), 0);
    EXPECT_TRUE(first.acquired());
}

}  // namespace
