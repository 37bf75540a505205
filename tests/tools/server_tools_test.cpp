// The restore and compact tools for a shop whose data is on a server: they
// run in the test run on a server only.
#include "platform/db/backup.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/schema_objects.h"
#include "platform/db/server_dump.h"
#include "platform/os/single_instance.h"
#include "shell/programs.h"
#include "tests/tools/tools_fixture.h"
#include "tools/compact/compact_form.h"
#include "tools/compact/compact_logic.h"
#include "tools/restore/restore_logic.h"
#include <QFile>
#include <libpq-fe.h>
#include <memory>
#include <optional>

namespace {

const QString kCompactFailed = QStringLiteral("出错了，无法压缩！");

QString inUse(int others) {
    return QStringLiteral("数据库正在使用中：还有%1个程序连接着服务器上的数据库，"
                          "请先关闭各台电脑上的软件再恢复，操作失败！")
        .arg(others);
}

// Another program's connection to the shop's database, from this computer or another.
class OtherConnection {
public:
    explicit OtherConnection(const QString& connStr)
        : link_(PQconnectdb(connStr.mid(connStr.indexOf(u':') + 1).toUtf8().constData()), PQfinish) {}
    bool connected() const { return PQstatus(link_.get()) == CONNECTION_OK; }
    // The first value of a statement of the server's own (its catalogue).
    QString value(const char* sql) const {
        const std::unique_ptr<PGresult, decltype(&PQclear)> r(PQexec(link_.get(), sql), PQclear);
        return PQntuples(r.get()) ? QString::fromUtf8(PQgetvalue(r.get(), 0, 0)) : QString();
    }

private:
    std::unique_ptr<PGconn, decltype(&PQfinish)> link_;
};

class ServerToolsTest : public ::testing::Test {
protected:
    ServerToolsTest() { os::setInstanceFolder(locks.path()); }
    ~ServerToolsTest() override {
        db::Connection::closeAll();
        os::setInstanceFolder({});
    }
    void SetUp() override {
        if (!pf.onServer()) GTEST_SKIP() << "for a database on a server";
    }
    void mark(const QString& mark) const {
        pf.exec(QStringLiteral("insert into 日志表(操作员,操作,时间) values('管理员', :m, '2024-05-01 10:00:00')"),
                {{QStringLiteral("m"), mark}});
    }
    QStringList marks() const {
        const QStringList found = db::Query::firstColumn(
            pf.connectionString(), QStringLiteral("select 操作 from 日志表 where 操作 like 'mark-%' order by 编号"));
        db::Connection::closeAll();
        return found;
    }
    QString backupAs(const QString& name) const {
        const QString path = pf.file(QStringLiteral("data/") + name);
        db::backupDatabase(pf.connectionString(), path);
        return path;
    }
    restore::Outcome restoreFile(const QString& name, const restore::Operator& who = kAdmin) {
        db::Connection::closeAll();
        return restore::restoreBackup(pf.file(QStringLiteral("data/") + name), who, [this] { ++kept; });
    }
    QString old() const { return pf.file(QStringLiteral("data/old.mdb")); }

    QTemporaryDir locks;
    ProgramFolder pf;
    ToolDialogs dialogs;
    int kept = 0;
};

TEST_F(ServerToolsTest, ADumpReplacesTheDatabaseAndTheOldOneIsKeptAsADump) {
    mark(QStringLiteral("mark-1"));
    backupAs(QStringLiteral("2024-05-01.mdb"));
    mark(QStringLiteral("mark-2"));
    // Made after the dump: the restored database does not hold it.
    pf.exec(QStringLiteral("create table 后加表 (x integer)"));

    restore::Outcome outcome = restoreFile(QStringLiteral("2024-05-01.mdb"));
    EXPECT_TRUE(outcome.done) << outcome.message.toStdString();
    EXPECT_EQ(outcome.message, QStringLiteral("操作完成！"));
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(marks(), QStringList{"mark-1"});
    EXPECT_TRUE(db::tableColumns(pf.connectionString(), QStringLiteral("后加表")).isEmpty());
    db::Connection::closeAll();
    EXPECT_FALSE(db::dumpContents(old()).isEmpty());
    // The restored tables take new rows after their restored counters.
    mark(QStringLiteral("mark-3"));
    EXPECT_EQ(marks(), (QStringList{"mark-1", "mark-3"}));

    // The safety copy goes back without being replaced by itself.
    kept = 0;
    outcome = restoreFile(QStringLiteral("old.mdb"));
    EXPECT_TRUE(outcome.done) << outcome.message.toStdString();
    EXPECT_EQ(kept, 0);
    EXPECT_EQ(marks(), (QStringList{"mark-1", "mark-2"}));
}

// The kept totals come back as the dump holds them: the triggers that keep
// them are made after the rows are in, so no row is counted twice, and they
// keep the totals again afterwards.
TEST_F(ServerToolsTest, KeptTotalsAreRestoredOnceAndFollowLaterChanges) {
    const auto purchase = [this](int quantity) {
        pf.exec(QStringLiteral("insert into 采购明细记录表 (商品编号,颜色,尺码,条码,批次,仓库,数量,有效) "
                               "values ('P1','红','M','','','总仓库',:q,-1)"),
                {{QStringLiteral("q"), quantity}});
    };
    const auto kept = [this] {
        const double total = db::Query::scalar(pf.connectionString(),
                                               QStringLiteral("select sum(进货数) from 库存汇总表 where 商品编号='P1'"))
                                 .asNumber();
        db::Connection::closeAll();
        return total;
    };
    purchase(3);
    ASSERT_EQ(kept(), 3);
    backupAs(QStringLiteral("a.mdb"));
    purchase(4);
    ASSERT_TRUE(restoreFile(QStringLiteral("a.mdb")).done);
    EXPECT_EQ(kept(), 3);
    purchase(2);
    EXPECT_EQ(kept(), 5);
}

// What may not be restored, or by whom, or while another program is
// connected, changes nothing: the database keeps its rows.
TEST_F(ServerToolsTest, RefusalsLeaveTheDatabaseAsItWas) {
    mark(QStringLiteral("mark-live"));
    backupAs(QStringLiteral("good.mdb"));
    mark(QStringLiteral("mark-after"));
    pf.exec(QStringLiteral("insert into 员工资料表(姓名,密码,权限,可登录) values('店员', :p, :r, -1)"),
            {{QStringLiteral("p"), QStringLiteral("c4ca4238a0b923820dcc509a6f75849b")},  // "1"
             {QStringLiteral("r"), QString(90, u'1') + u'0' + QString(9, u'1')}});
    {
        QFile text(pf.file("data/text.mdb"));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("这不是数据库");
    }
    db::Connection::createFromScript(pf.file("data/file.mdb"), deliveredSchema());
    const QStringList before = marks();

    enum class Running { Nothing, Ostrand, AnotherConnection };
    struct Case {
        const char* file;
        restore::Operator who;
        QString message;
        Running running = Running::Nothing;
    };
    const QString notUsable = QStringLiteral("所选文件不是本软件可用的数据库文件，不能用来恢复。");
    const Case cases[] = {
        {"good.mdb", kAdmin, inUse(1), Running::AnotherConnection},
        {"good.mdb", kAdmin, QStringLiteral("数据库文件正在使用中,请检查软件是否仍未关闭,操作失败！"), Running::Ostrand},
        {"text.mdb", kAdmin, notUsable},
        {"file.mdb", kAdmin, notUsable},
        {"good.mdb", {QStringLiteral("管理员"), QStringLiteral("485")}, QStringLiteral("密码错误！")},
        {"good.mdb", {QStringLiteral("店员"), QStringLiteral("1")}, QStringLiteral("您没有91号权限!")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + (" " + c.who.name.toStdString()));
        std::optional<os::SingleInstance> ostrand;
        std::optional<OtherConnection> other;
        if (c.running == Running::Ostrand) ostrand.emplace(shell::ostrandInstance());
        if (c.running == Running::AnotherConnection) {
            other.emplace(pf.connectionString());
            ASSERT_TRUE(other->connected());
        }
        const restore::Outcome outcome = restoreFile(QString::fromLatin1(c.file), c.who);
        EXPECT_FALSE(outcome.done);
        EXPECT_EQ(outcome.message, c.message);
        EXPECT_EQ(kept, 0);
        other.reset();
        EXPECT_EQ(marks(), before);
        EXPECT_FALSE(QFile::exists(old()));
    }
}

// A database that holds no shop any more (its tables lost) is restored by
// an operator of the dump, checked before the restore counts.
TEST_F(ServerToolsTest, WithoutAShopInTheDatabaseTheDumpsOperatorsDecide) {
    mark(QStringLiteral("mark-1"));
    backupAs(QStringLiteral("good.mdb"));
    pf.exec(QStringLiteral("drop table 员工资料表"));
    pf.exec(QStringLiteral("drop table 缺省值设定表"));
    const auto holdsShop = [this] {
        const OtherConnection look(pf.connectionString());
        return look.value("select count(*) from pg_tables where tablename = '缺省值设定表'") == u"1";
    };
    restore::Outcome outcome = restoreFile(QStringLiteral("good.mdb"), {QStringLiteral("管理员"), QStringLiteral("485")});
    EXPECT_FALSE(outcome.done);
    EXPECT_EQ(outcome.message, QStringLiteral("密码错误！"));
    EXPECT_FALSE(holdsShop());

    outcome = restoreFile(QStringLiteral("good.mdb"));
    EXPECT_TRUE(outcome.done) << outcome.message.toStdString();
    EXPECT_TRUE(holdsShop());
    EXPECT_EQ(marks(), QStringList{"mark-1"});
}

// A dump whose rows cannot be read is found out while it loads, after the
// old tables were dropped: nothing of the load stays, the database is as
// it was.
TEST_F(ServerToolsTest, ADumpThatFailsMidwayLeavesTheDatabaseWhole) {
    mark(QStringLiteral("mark-1"));
    const QString damaged = backupAs(QStringLiteral("damaged.mdb"));
    mark(QStringLiteral("mark-live"));
    {
        // The list of what it holds is at its start; rows follow.
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek(file.size() - 2000));
        file.write(QByteArray(2000, 'x'));
    }
    ASSERT_FALSE(db::dumpContents(damaged).isEmpty());
    const QStringList before = marks();
    const restore::Outcome outcome = restoreFile(QStringLiteral("damaged.mdb"));
    EXPECT_FALSE(outcome.done);
    EXPECT_EQ(outcome.message, QStringLiteral("操作失败，请尝试重启电脑再操作，或参考软件[帮助信息]菜单->[在线帮助]的手动Kastrel办法。"));
    EXPECT_EQ(marks(), before);
    EXPECT_GT(db::Query::scalar(pf.connectionString(), QStringLiteral("select count(*) from 缺省值设定表")).asInteger(), 0);
}

TEST_F(ServerToolsTest, TheServersUpkeepRunsOnlyWithNoOtherProgramConnected) {
    {
        OtherConnection other(pf.connectionString());
        ASSERT_TRUE(other.connected());
        const compact::Outcome refused = compact::compactOnServer(pf.connectionString(), true);
        EXPECT_FALSE(refused.done);
        EXPECT_EQ(refused.message,
                  kCompactFailed + QStringLiteral("\n还有1个程序连接着服务器上的数据库，请先关闭各台电脑上的软件。"));
        os::SingleInstance kessup(shell::kessupInstance());
        EXPECT_EQ(compact::compactOnServer(pf.connectionString(), false).message,
                  kCompactFailed + QStringLiteral("\n数据库文件正在使用中,请检查软件是否仍未关闭,操作失败！"));
    }
    // Tables vacuumed, tables analysed, and where the first index is kept.
    const auto figures = [this] {
        const OtherConnection look(pf.connectionString());
        return QStringList{
            look.value("select count(*) from pg_stat_user_tables where last_vacuum is not null"),
            look.value("select count(*) from pg_stat_user_tables where last_analyze is not null"),
            look.value("select relfilenode from pg_class where relkind = 'i' "
                       "and relnamespace = 'public'::regnamespace order by relname limit 1")};
    };
    const QStringList before = figures();
    compact::Outcome outcome = compact::compactOnServer(pf.connectionString(), false);
    EXPECT_TRUE(outcome.done) << outcome.message.toStdString();
    EXPECT_EQ(outcome.message, QStringLiteral("操作完成!"));
    QStringList after = figures();
    EXPECT_GT(after.value(0).toInt(), 0);
    EXPECT_GT(after.value(1).toInt(), 0);
    EXPECT_EQ(after.value(2), before.value(2));  // no index rebuilt unless asked

    ASSERT_TRUE(compact::compactOnServer(pf.connectionString(), true).done);
    EXPECT_NE(figures().value(2), before.value(2));
}

TEST_F(ServerToolsTest, TheButtonAsksWhetherToRebuildTheIndexes) {
    compact::TForm1 form;
    dialogs.answers = {ui::Answer::Yes, ui::Answer::No};
    form.FlatButton1->click();
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("开始压缩数据库吗？建议您先备份数据库。"),
                                            QStringLiteral("同时重建数据库的全部索引吗？所需时间更长。"),
                                            QStringLiteral("操作完成!")}));
}

}  // namespace
