#include "shell/move_to_server.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "shell/kept_totals_check.h"
#include "shell/main_window.h"
#include "tests/fixtures/program_folder.h"
#include "tests/fixtures/scripted_dialogs.h"
#include "tests/fixtures/server_database.h"
#include <QAction>
#include <QMenuBar>
#include <gtest/gtest.h>
#include "tests/fixtures/main_window_on_context.h"

namespace {

QStringList movedRows(const QString& connStr, const QString& sql) {
    db::Query q(connStr);
    q.setSql(sql);
    q.open();
    QStringList rows;
    for (; !q.eof(); q.next()) {
        QStringList values;
        for (int c = 0; c < q.fieldCount(); ++c) values << q.field(c).asString();
        rows << values.join(u'|');
    }
    return rows;
}

// A customer and one posted sale of two lines on the file at `connStr`:
// rows for every kind of kept total.
void sellOnFile(const QString& connStr) {
    for (const char* sql :
         {"insert into 客户表 (客户编号, 客户名称, 期初余额) values ('K001', '张三\t\\n', 100)",
          "insert into 销售记录表 (单号, 日期, 客户编号, 客户名称, 有效, 优惠金额) "
          "values ('XS1', '2024-03-02', 'K001', '张三\t\\n', -1, 0.005)",
          "insert into 销售记录明细表 (单号, 商品编号, 发货仓库, 数量, 实价, 客户编号, 客户名, 短日期, 有效) values "
          "('XS1', 'P1', '总仓库', 2, 9.123456, 'K001', '张三\t\\n', '2024-03-02', -1), "
          "('XS1', 'P2', '总仓库', 1, 1, 'K001', '张三\t\\n', '2024-03-02', -1)"}) {
        db::Query q(connStr);
        q.setSql(QString::fromUtf8(sql));
        q.exec();
    }
    // The move holds the file for itself: no connection may keep it open.
    db::Connection::closeAll();
}

qint64 count(const QString& connStr, const char* table) {
    return db::Query::scalar(connStr, QStringLiteral("select count(*) from ") + QString::fromUtf8(table)).asInteger();
}

// What a move that did not happen leaves: the delivered database as it was.
void expectUntouched(const QString& serverConnStr) {
    for (const char* table : {"客户表", "销售记录表", "销售记录明细表", "库存汇总表", "客户余额汇总"})
        EXPECT_EQ(count(serverConnStr, table), 0) << table;
    EXPECT_EQ(movedRows(serverConnStr, QStringLiteral("select 单据, 单数, 金额 from 单据汇总表 order by 单据")),
              (QStringList{QStringLiteral("采购明细表|0|0"), QStringLiteral("销售记录表|0|0")}));
}

QString refusal(const QString& filePath, const QString& serverConnStr) {
    try {
        shell::moveToServer(filePath, serverConnStr, {});
    } catch (const shell::MoveRefused& e) {
        return e.message();
    }
    return {};
}

TEST(MoveToServerTest, EveryRowAndKeptTotalComesOverAndASecondMoveIsRefused) {
    const auto server = testServer();
    if (!server) GTEST_SKIP() << "no test server";
    ProgramFolder pf{ProgramFolder::Database::File};
    sellOnFile(pf.connectionString());
    ServerDatabase target(*server);
    std::vector<int> heard;
    shell::moveToServer(pf.databasePath(), target.connectionString(),
                        [&](const QString&, int percent) { heard.push_back(percent); });
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), 100);
    for (const char* sql : {"select 单号, 商品编号, 数量, 实价, rowid from 销售记录明细表 order by rowid",
                            "select 客户编号, 客户名称, 期初余额 from 客户表",
                            "select * from 库存汇总表 order by 商品编号", "select * from 客户余额汇总",
                            "select * from 单据汇总表 order by 单据"}) {
        const QString select = QString::fromUtf8(sql);
        EXPECT_EQ(movedRows(target.connectionString(), select), movedRows(pf.connectionString(), select)) << sql;
    }
    // Counters go on after the rows that came over.
    db::Query q(target.connectionString());
    q.setSql(QStringLiteral("insert into 客户表 (客户编号) values ('K002')"));
    q.exec();
    EXPECT_EQ(q.lastInsertId(), db::Query::scalar(pf.connectionString(), QStringLiteral("select max(ID) from 客户表"))
                                    .asInteger() + 1);
    db::Connection::closeAll();
    EXPECT_EQ(refusal(pf.databasePath(), target.connectionString()),
              QStringLiteral("服务器上的数据库已经有单据，不能再搬入数据。"));
}

// A file another connection holds would go on taking saves the server never
// sees; a folder naming no server is told what to add.
TEST(MoveToServerTest, AFileInUseOrAFolderWithoutAServerIsRefused) {
    const auto server = testServer();
    if (!server) GTEST_SKIP() << "no test server";
    ProgramFolder pf{ProgramFolder::Database::File};
    sellOnFile(pf.connectionString());
    ServerDatabase target(*server);
    EXPECT_EQ(count(pf.connectionString(), "客户表"), 1);  // the file open, as a till keeps it
    EXPECT_EQ(refusal(pf.databasePath(), target.connectionString()),
              QStringLiteral("数据库文件正在使用中，请先关闭所有使用它的程序，再搬到服务器。"));
    expectUntouched(target.connectionString());
    db::Connection::closeAll();
    try {
        shell::moveFolderToServer({});
        FAIL() << "moved without a server named";
    } catch (const shell::MoveRefused& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("本软件的设置没有指定数据库服务器。请在 data/program.ini "
                                                          "中加上服务器的设置，例如：\n[Database]\nHost=")))
            << e.message().toStdString();
    }
}

// A kept total that no longer reads as its rows sum is not carried onto the
// server, whichever kept table it is in; a difference below what the
// programs read (a sum's rounding error), or beyond the digits a double
// holds of a figure of hundreds of millions, is no difference.
TEST(MoveToServerTest, AKeptTotalUnlikeItsFreshSumStopsTheMove) {
    const auto server = testServer();
    if (!server) GTEST_SKIP() << "no test server";
    const struct {
        std::vector<const char*> tamper;
        const char* table;  // named in the refusal; empty: moved
    } cases[] = {
        {{"update 库存汇总表 set 销售数=销售数+1 where 商品编号='P1'"}, "库存汇总表"},
        {{"update 客户余额汇总 set 余额=余额-0.0001"}, "客户余额汇总"},
        {{"update 单据汇总表 set 退货差=退货差+1 where 单据='销售记录表'"}, "单据汇总表"},
        {{"update 单据汇总表 set 金额=金额+0.000000001, 金额差=金额差-0.000000001"}, ""},
        {{"update 销售记录明细表 set 实价=300000000 where 商品编号='P2'", "update 客户余额汇总 set 余额=余额+0.0001"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tamper.back());
        ProgramFolder pf{ProgramFolder::Database::File};
        sellOnFile(pf.connectionString());
        for (const char* sql : c.tamper) pf.exec(QString::fromUtf8(sql));
        db::Connection::closeAll();
        ServerDatabase target(*server);
        const QString table = QString::fromUtf8(c.table);
        EXPECT_EQ(refusal(pf.databasePath(), target.connectionString()),
                  table.isEmpty() ? QString() : QStringLiteral("搬入后%1的汇总数与重新计算的结果不同，没有搬入。").arg(table));
        if (table.isEmpty())
            EXPECT_EQ(count(target.connectionString(), "销售记录明细表"), 2);
        else
            expectUntouched(target.connectionString());
    }
}

// A shop already on the server is checked the same way, its tables read
// from the server's catalogue: each kept table that no longer reads as its
// rows sum is named, and the check leaves every figure as it found it.
TEST(MoveToServerTest, AShopOnTheServerIsCheckedAndLeftAsItWas) {
    const auto server = testServer();
    if (!server) GTEST_SKIP() << "no test server";
    ProgramFolder pf{ProgramFolder::Database::File};
    sellOnFile(pf.connectionString());
    ServerDatabase target(*server);
    shell::moveToServer(pf.databasePath(), target.connectionString(), {});
    const QString cs = target.connectionString();
    EXPECT_EQ(shell::keptTotalsDifferNow(cs), std::nullopt);
    // Each tamper stays: the check names the first kept table that differs,
    // and they come in the reverse of the order it reads them.
    const struct {
        const char* tamper;
        const char* table;
    } cases[] = {
        {"update 单据汇总表 set 退货差=退货差+1 where 单据='销售记录表'", "单据汇总表"},
        {"update 客户余额汇总 set 余额=余额-0.0001", "客户余额汇总"},
        {"update 库存汇总表 set 销售数=销售数+1 where 商品编号='P1'", "库存汇总表"},
    };
    const QString kept = QStringLiteral("select * from 库存汇总表 order by 商品编号");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tamper);
        db::Query q(cs);
        q.setSql(QString::fromUtf8(c.tamper));
        q.exec();
        const QStringList stock = movedRows(cs, kept);
        const QStringList figures = movedRows(cs, QStringLiteral("select * from 客户余额汇总"));
        const QStringList totals = movedRows(cs, QStringLiteral("select * from 单据汇总表 order by 单据"));
        EXPECT_EQ(shell::keptTotalsDifferNow(cs), QString::fromUtf8(c.table));
        EXPECT_EQ(movedRows(cs, kept), stock);
        EXPECT_EQ(movedRows(cs, QStringLiteral("select * from 客户余额汇总")), figures);
        EXPECT_EQ(movedRows(cs, QStringLiteral("select * from 单据汇总表 order by 单据")), totals);
    }
}

// The server refuses a table midway (one its layout lacks): what was copied
// before it goes too, and the owner reads which table, in Chinese.
TEST(MoveToServerTest, ACopyThatFailsMidwayLeavesTheServerAsItWas) {
    const auto server = testServer();
    if (!server) GTEST_SKIP() << "no test server";
    ProgramFolder pf{ProgramFolder::Database::File};
    sellOnFile(pf.connectionString());
    pf.exec(QStringLiteral("create table 旧表 (名称 TEXT)"));
    pf.exec(QStringLiteral("insert into 旧表 values ('x')"));
    db::Connection::closeAll();
    ServerDatabase target(*server);
    const QStringList operators = movedRows(target.connectionString(), QStringLiteral("select 姓名, 密码, 权限 from 员工资料表"));
    EXPECT_EQ(refusal(pf.databasePath(), target.connectionString()),
              QStringLiteral("搬入旧表时出错，服务器上的数据库没有改变。"));
    expectUntouched(target.connectionString());
    EXPECT_EQ(movedRows(target.connectionString(), QStringLiteral("select 姓名, 密码, 权限 from 员工资料表")), operators);
}

// A text the file kept with a NUL in it cannot come over: the server keeps
// none. The move stops naming the table and why, and changes nothing.
TEST(MoveToServerTest, ATextHoldingNulStopsTheMoveAndIsSaid) {
    const auto server = testServer();
    if (!server) GTEST_SKIP() << "no test server";
    ProgramFolder pf{ProgramFolder::Database::File};
    sellOnFile(pf.connectionString());
    pf.exec(QStringLiteral("insert into 客户表 (客户编号, 客户名称) values ('K002', '甲' || char(0) || '乙')"));
    db::Connection::closeAll();
    ServerDatabase target(*server);
    EXPECT_EQ(refusal(pf.databasePath(), target.connectionString()),
              QStringLiteral("搬入客户表时出错，服务器上的数据库没有改变。\n") + db::nulInText().message());
    expectUntouched(target.connectionString());
}

class MoveCommandTest : public ::testing::Test {
protected:
    MoveCommandTest() {
        f.ConnStr = pf.connectionString();
        f.TEMPADO.setConnectionString(f.ConnStr);
        f.CurUserName = QStringLiteral("管理员");
        f.CurUserRights = QString(100, u'1');
    }
    void trigger() {
        for (QAction* a : f.menuBar()->findChildren<QAction*>())
            if (a->text() == QStringLiteral("搬到数据库服务器(&M)")) return a->trigger();
        FAIL() << "no menu item";
    }

    ProgramFolder pf;
    ScriptedDialogs dialogs;
    MainWindowOnContext f;
};

// The command of the tools menu: right 91, a question, the move with its
// progress, the outcome said; on a folder that keeps its data in the file it
// says what to add to name the server.
TEST_F(MoveCommandTest, TheMenuCommandMovesTheFileOnceAndSaysSo) {
    const QString question = QStringLiteral("把数据库文件 data.mdb 的全部数据搬到数据库服务器上吗？\n数据库文件保持不变。");
    f.CurUserRights[90] = u'0';
    trigger();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("您没有权限!")});
    f.CurUserRights[90] = u'1';
    dialogs.shown.clear();
    dialogs.answers = {ui::Answer::No};
    trigger();
    EXPECT_EQ(dialogs.texts(), QStringList{question});
    dialogs.shown.clear();
    if (!pf.onServer()) {
        trigger();
        ASSERT_EQ(dialogs.texts().size(), 2);
        EXPECT_TRUE(dialogs.texts()[1].startsWith(QStringLiteral("本软件的设置没有指定数据库服务器。")));
        return;
    }
    sellOnFile(pf.fileConnectionString());
    trigger();
    EXPECT_EQ(dialogs.texts(),
              (QStringList{question, QStringLiteral("数据已经搬到数据库服务器。请关闭本软件，再重新打开。")}));
    EXPECT_EQ(movedRows(pf.connectionString(), QStringLiteral("select 单号, 数量 from 销售记录明细表 order by rowid")),
              (QStringList{QStringLiteral("XS1|2"), QStringLiteral("XS1|1")}));
    EXPECT_EQ(db::Query::firstColumn(pf.connectionString(), QStringLiteral("select 操作 from 日志表")),
              QStringList{QStringLiteral("搬到数据库服务器")});
    dialogs.shown.clear();
    trigger();
    EXPECT_EQ(dialogs.texts(), (QStringList{question, QStringLiteral("服务器上的数据库已经有单据，不能再搬入数据。")}));
}

}  // namespace
