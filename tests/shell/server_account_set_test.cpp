// The account-set switch of a shop whose data is on a server: its account
// sets are the server's shop databases. Runs in the test run on a server.
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/server_admin.h"
#include "shell/login_form.h"
#include "shell/login_logic.h"
#include "shell/main_window.h"
#include "shell/server_settings.h"
#include "tests/fixtures/delivered_staff.h"
#include "tests/fixtures/program_folder.h"
#include "tests/fixtures/scripted_dialogs.h"
#include "tests/fixtures/server_database.h"
#include <QCoreApplication>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <memory>
#include "tests/fixtures/main_window_on_context.h"

namespace {

// A database of the test server that holds no shop; dropped when it goes.
class PlainDatabase {
public:
    explicit PlainDatabase(const QString& server)
        : server_(server), name_(QStringLiteral("plain_%1").arg(QCoreApplication::applicationPid())) {
        run("DROP DATABASE IF EXISTS " + name_.toUtf8());
        run("CREATE DATABASE " + name_.toUtf8());
    }
    ~PlainDatabase() { run("DROP DATABASE IF EXISTS " + name_.toUtf8() + " WITH (FORCE)"); }
    const QString& name() const { return name_; }

private:
    void run(const QByteArray& sql) const {
        const std::unique_ptr<PGconn, decltype(&PQfinish)> link(PQconnectdb(server_.toUtf8().constData()), PQfinish);
        PQclear(PQexec(link.get(), sql.constData()));
    }
    QString server_, name_;
};

TEST(ServerAccountSet, TheServersShopDatabasesAreTheAccountSets) {
    ProgramFolder pf;
    if (!pf.onServer()) GTEST_SKIP() << "for a database on a server";
    ScriptedDialogs dialogs;
    const ServerDatabase branch(*testServer());
    const PlainDatabase plain(*testServer());
    db::Query add(shell::serverConnectionString(branch.name()));
    add.setSql(QStringLiteral("insert into 员工资料表(姓名,密码,权限,可登录) values('张三', :p, :r, -1)"));
    add.bind(QStringLiteral("p"), shell::passwordDigest(QStringLiteral("pw")));
    add.bind(QStringLiteral("r"), QString(100, u'1'));
    add.exec();
    const QString configured = db::serverDatabaseName(pf.connectionString());
    const auto inUse = [](const MainWindowOnContext& form) { return db::serverDatabaseName(form.ConnStr); };

    MainWindowOnContext form1;
    TLoginForm login(&form1);
    ASSERT_TRUE(login.FormCreate());
    login.show();
    EXPECT_EQ(login.RzButtonEdit1->text(), configured);
    login.ComboBox1->setCurrentText(kAdmin);
    login.Edit2->setText(QStringLiteral("486"));

    // The button offers the shop databases the user may open, and switches.
    dialogs.choices.push_back(branch.name());
    login.RzButtonEdit1ButtonClick();
    ASSERT_EQ(dialogs.offered.size(), 1u);
    EXPECT_TRUE(dialogs.offered[0].contains(configured));
    EXPECT_TRUE(dialogs.offered[0].contains(branch.name()));
    EXPECT_FALSE(dialogs.offered[0].contains(plain.name()));
    EXPECT_FALSE(dialogs.offered[0].contains(QStringLiteral("postgres")));
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(u'\n').toStdString();
    EXPECT_EQ(inUse(form1), branch.name());
    EXPECT_EQ(login.RzButtonEdit1->text(), branch.name());
    EXPECT_EQ(form1.DataFileName, QStringLiteral("data/data.mdb"));

    // A typed database that holds no shop is refused; the account set stays.
    login.RzButtonEdit1->setText(plain.name());
    login.RzButtonEdit1Exit();
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("服务器上的数据库 %1 不是本软件的数据库，不能打开。").arg(plain.name())});
    EXPECT_EQ(inUse(form1), branch.name());
    EXPECT_EQ(login.RzButtonEdit1->text(), branch.name());

    // The configured one is typed back without a check; another shop's name
    // switches to it and lists its operators.
    login.Edit2->setText(QStringLiteral("wrong"));
    login.RzButtonEdit1->setText(configured);
    login.RzButtonEdit1Exit();
    EXPECT_EQ(inUse(form1), configured);
    EXPECT_EQ(login.ComboBox1->findText(QStringLiteral("张三")), -1);
    login.ComboBox1->setCurrentText(kAdmin);
    login.Edit2->setText(QStringLiteral("486"));
    login.RzButtonEdit1->setText(branch.name());
    login.RzButtonEdit1Exit();
    EXPECT_EQ(inUse(form1), branch.name());
    EXPECT_GE(login.ComboBox1->findText(QStringLiteral("张三")), 0);
    EXPECT_EQ(dialogs.texts().size(), 1);
    db::Connection::closeAll();
}

}  // namespace
