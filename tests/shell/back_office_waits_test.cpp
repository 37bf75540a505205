#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/every_wait.h"
#include "platform/ui/every_wait.h"
#include "shell/document_numbers.h"
#include "shell/number_draws.h"
#include "tests/fixtures/busy_window.h"
#include "tests/fixtures/main_window_on_context.h"
#include "tests/fixtures/program_folder.h"
#include "tests/fixtures/scripted_dialogs.h"
#include <QScopeGuard>
#include <gtest/gtest.h>

// The back office's writes that a timer or a click starts wait their turn
// behind another program's save: each says within a second what it waits
// for, instead of freezing the program without a word, and is done once the
// other program is.
namespace {

const QString kTurn = QStringLiteral("|数据库正被其他程序占用，正在等待它完成……");

class BackOfficeWaitsTest : public ::testing::Test {
protected:
    BackOfficeWaitsTest() {
        window.ConnStr = pf.connectionString();
        window.TEMPADO.setConnectionString(window.ConnStr);
        window.CurUserName = QStringLiteral("管理员");
        window.DefaultWarehouse = QStringLiteral("总仓库");
    }
    QString scalar(const QString& sql) const { return db::Query::scalar(pf.connectionString(), sql).asString(); }

    ProgramFolder pf;
    ScriptedDialogs dialogs;
    MainWindowOnContext window;
};

TEST_F(BackOfficeWaitsTest, TheHeartbeatSaysWhatItWaitsFor) {
    pf.exec(QStringLiteral("update 员工资料表 set 上线时间='2020-01-01 00:00:00'"));
    const BusySaid busy = busyWindowWhileTurnHeld(pf, [&] { window.DogTimerTimer(); });
    EXPECT_EQ(busy.said, QStringLiteral("正在登记操作员在线……") + kTurn);
    EXPECT_LT(busy.after.count(), 1000);
    EXPECT_FALSE(scalar(QStringLiteral("select 上线时间 from 员工资料表 where 姓名='管理员'")).startsWith(u"2020"));
    EXPECT_TRUE(dialogs.shown.empty());
}

// A new document's number, and the next after a save.
TEST_F(BackOfficeWaitsTest, ADocumentNumberSaysWhatItWaitsFor) {
    shell::Numbering numbering;
    numbering.connStr = pf.connectionString();
    numbering.operatorName = window.CurUserName;
    numbering.danhaoDigits = QStringLiteral("6");
    QString number;
    const BusySaid busy = busyWindowWhileTurnHeld(pf, [&] {
        number = shell::Makenewdanhao(numbering, QStringLiteral("销售记录表"), QDate(2026, 3, 14),
                                      QStringLiteral("运费"), QStringLiteral("日期"));
    });
    EXPECT_EQ(busy.said, QStringLiteral("正在取新单号……") + kTurn);
    EXPECT_LT(busy.after.count(), 1000);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 销售记录表 where 单号='%1'").arg(number)),
              QStringLiteral("1"));
}

// A write with no busy window of its own, the shift's registration of the
// menu, has the program's: as the programs' start installs it.
TEST_F(BackOfficeWaitsTest, AWriteWithoutABusyWindowOfItsOwnSaysWhatItWaitsFor) {
    ui::sayEveryWait();
    const auto guard = qScopeGuard([] { db::setEveryWaitCallbacks({}, {}); });
    const BusySaid busy = busyWindowWhileTurnHeld(pf, [&] { window.N26Click(); });
    EXPECT_EQ(busy.said, QStringLiteral("正在读写数据库……") + kTurn);
    EXPECT_LT(busy.after.count(), 1000);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 上班表 where 操作员='管理员' and 下班时间 is null")),
              QStringLiteral("1"));
}

// A server that does not answer (it works, or the network is silent) is
// said as such by the program's own window.
TEST_F(BackOfficeWaitsTest, AServerThatDoesNotAnswerIsSaid) {
    if (!pf.onServer()) GTEST_SKIP() << "a server's answer";
    ui::sayEveryWait();
    const auto connection = db::Connection::shared(pf.connectionString());
    QString said;
    connection->setWaitCallback([&](db::Wait) {
        if (const QString now = busyWindowSays(); !now.isEmpty()) said = now;
    });
    const auto guard = qScopeGuard([&] {
        connection->setWaitCallback({});
        db::setEveryWaitCallbacks({}, {});
    });
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from (select pg_sleep(0.8)) s")), QStringLiteral("1"));
    EXPECT_EQ(said, QStringLiteral("正在读写数据库……|正在等待数据库服务器回应……"));
}

}  // namespace
