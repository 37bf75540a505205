#include "cashier/commit_flow.h"
#include "platform/db/query.h"
#include "platform/devices/raw_print.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "tests/fixtures/damaged_page.h"
#include "tests/cashier/till_shop.h"
#include "tests/fixtures/another_program.h"
#include "tests/fixtures/link_relay.h"
#include "tests/fixtures/scripted_dialogs.h"
#include "tests/fixtures/server_database.h"
#include "tests/fixtures/utf8.h"
#include <QApplication>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

const QString kShort = u("提示：客户的付款金额不足，请确认，如果有预存余额将会从预存金额中扣除？。");
const QString kPrint = u("操作完毕，是否打印小票吗？");

class CommitFlowTest : public ::testing::Test {
protected:
    CommitFlowTest() {
        fillTillShop(pf);
        lines.setFields(sales::salesLineFields());
        addTillLine(lines, {"P1", "衬衫", 2, 8});
        flow.commit = {pf.connectionString(), u("收银员")};
        sale = tillSale(n);
        sale.customerName = u("散客");
        sale.due = 16;
        sale.paidText = u("20");
        receipt.number = sale.number;
        receipt.paidText = u("20");
        receipt.changeText = u("4");
        receiptSetup.print.receiptPort = u("USB");
        capture.defaultPrinter = u("小票机");
    }
    qint64 posted() const {
        return db::Query::scalar(pf.connectionString(), u("select count(*) from 销售记录表 where 有效=-1")).asInteger();
    }
    cashier::CommitOutcome run() { return cashier::confirmAndCommit(flow, sale, lines, receipt, receiptSetup); }

    ProgramFolder pf;
    ScriptedDialogs script;
    devices::RawPrintCapture capture;
    shell::Numbering n = tillNumbering(pf);
    ui::MemTable lines;
    cashier::CommitFlowSettings flow;
    cashier::TillSale sale;
    cashier::ReceiptSale receipt;
    cashier::ReceiptSetup receiptSetup;
};

TEST_F(CommitFlowTest, TheOperatorConfirmsThenTheReceiptIsOffered) {
    const QString confirm = u("客户名称：散客，本次总额为：16 应找：4 ，确定吗?");
    script.answers = {ui::Answer::Ok, ui::Answer::Cancel};  // the warning, the confirmation
    cashier::CommitOutcome outcome = run();
    EXPECT_FALSE(outcome.committed);
    EXPECT_EQ(script.texts(), QStringList({u("提醒：P1 是亏本销售。"), confirm}));
    EXPECT_EQ(outcome.lastSale, QStringList({u("上次应找：4"), u("上次总额：16"), u("上次件数：2")}))
        << "the status bar keeps the sale confirmed, also when it is cancelled";
    EXPECT_EQ(posted(), 0);

    script.shown.clear();
    script.answers = {ui::Answer::Ok, ui::Answer::Ok, ui::Answer::Ok};  // and the receipt
    outcome = run();
    EXPECT_TRUE(outcome.committed);
    EXPECT_EQ(script.texts(), QStringList({u("提醒：P1 是亏本销售。"), confirm, kPrint}));
    EXPECT_EQ(posted(), 1);
    ASSERT_EQ(capture.jobs.size(), 1u);
}

TEST_F(CommitFlowTest, AShortPaymentIsAskedAndPrintingFollowsTheSettings) {
    flow.commit.lossWarningOff = true;
    sale.paidText = u("10");
    script.answers = {ui::Answer::Cancel};
    EXPECT_FALSE(run().lastSale.has_value());
    EXPECT_EQ(script.texts(), QStringList({kShort}));

    struct Case {
        bool noPrinting, printAlways;
        std::size_t jobs;
    } cases[] = {{true, true, 0}, {false, true, 1}};
    for (const Case& k : cases) {
        sale = tillSale(n);
        sale.due = 16;
        sale.paidText = u("16");
        flow.noPrinting = k.noPrinting;
        flow.printAlways = k.printAlways;
        script.shown.clear();
        capture.jobs.clear();
        EXPECT_TRUE(run().committed);
        EXPECT_EQ(script.texts().size(), 1) << "only the confirmation";
        EXPECT_EQ(capture.jobs.size(), k.jobs);
    }
}

// The till showed 乙's credit as 50 (its opening balance) and another till
// spent 40 of it meanwhile: paying 16 from it is told, nothing is saved,
// and the sale takes the balance found before the operator confirms again.
TEST_F(CommitFlowTest, ACreditSpentMeanwhileIsToldAndNothingIsSaved) {
    pf.exec(u("insert into 客户余额明细账(单号,付款金额,付款日期,单位编号,单位名称) values('FK1',-40,'2024-03-05','C2','乙')"));
    sale.customerCode = u("C2");
    sale.customerName = u("乙");
    sale.balance = 50;
    sale.paidText = u("0");
    sale.customerPassword = u("666");
    const cashier::CommitOutcome outcome = run();
    EXPECT_FALSE(outcome.committed);
    EXPECT_EQ(outcome.balanceNow, 10);
    EXPECT_FALSE(outcome.lastSale.has_value()) << "the status bar keeps the sale before";
    EXPECT_EQ(script.lastText(), u("客户余额已变为10，交易没有保存，请重新确认。"));
    EXPECT_EQ(posted(), 0);
    EXPECT_TRUE(capture.jobs.empty());
}

// Another program's save keeps the commit waiting: the till says so in its
// window, and the sale is saved once the other is done.
TEST_F(CommitFlowTest, ACommitThatWaitsSaysWhatForAndSavesAfter) {
    flow.commit.lossWarningOff = true;
    flow.noPrinting = true;
    AnotherProgram other(pf);
    other.holdTurn();
    QString said;
    // This is told before the window hears of the same wait: what the window
    // shows is from the wait before. On a busy machine a server's commit
    // may first wait for the server's answer; only once two waits in a row
    // were for the turn does the window show that one.
    bool turnBefore = false;
    const auto connection = db::Connection::shared(pf.connectionString());
    connection->setWaitCallback([&](db::Wait what) {
        const bool turnTwice = turnBefore && what == db::Wait::Turn;
        turnBefore = what == db::Wait::Turn;
        for (const QWidget* w : QApplication::topLevelWidgets()) {
            const auto* wait = w->isVisible() ? w->findChild<QLabel*>(u("BusyWait")) : nullptr;
            if (!said.isEmpty() || !turnTwice || !wait || !wait->isVisible()) continue;
            said = w->findChild<QLabel*>(u("BusyText"))->text() + u'|' + wait->text();
            other.endTurn();
        }
    });
    const cashier::CommitOutcome outcome = run();
    connection->setWaitCallback({});
    EXPECT_TRUE(outcome.committed);
    EXPECT_EQ(said, u("正在保存本单……|数据库正被其他程序占用，正在等待它完成……"));
    EXPECT_EQ(posted(), 1);
}

// A full disk is said as such (the engine's words stay in the debug log);
// nothing of the sale is saved, and the status bar keeps the sale before.
TEST_F(CommitFlowTest, AFullDiskIsToldAndNothingIsSaved) {
    if (pf.onServer()) GTEST_SKIP() << "a server's full disk: the database layer's tests";
    flow.commit.lossWarningOff = true;
    flow.noPrinting = true;
    // The file may grow no more, and the sale needs new pages.
    pf.exec(u("PRAGMA max_page_count=%1")
                .arg(db::Query::scalar(pf.connectionString(), u("PRAGMA page_count")).asInteger()));
    lines.emptyTable();
    for (int i = 0; i < 200; ++i) addTillLine(lines, {"P1", "衬衫", 1, 8});
    sale.due = 1600;
    sale.paidText = u("1600");
    script.answers = {ui::Answer::Ok};
    const cashier::CommitOutcome outcome = run();
    EXPECT_FALSE(outcome.committed);
    EXPECT_FALSE(outcome.lastSale.has_value());
    EXPECT_EQ(script.lastText(),
              u("交易没有保存。\n数据库文件所在的磁盘已满，本次操作没有完成。请腾出磁盘空间后再操作。"));
    EXPECT_EQ(posted(), 0);
}

TEST_F(CommitFlowTest, ALostReservationIsToldAndARefusalStopsFirst) {
    pf.exec(u("delete from 销售记录表"));
    const cashier::CommitOutcome outcome = run();
    EXPECT_FALSE(outcome.committed);
    EXPECT_EQ(script.lastText(), cashier::kNumberChanged);
    EXPECT_TRUE(outcome.numberTaken);
    EXPECT_FALSE(outcome.lastSale.has_value());

    script.shown.clear();
    sale.customerCode.clear();
    EXPECT_FALSE(run().committed);
    EXPECT_EQ(script.texts(), QStringList({u("卡号不能为空，如果没有，请填写为0。")}));
}

// A page damaged where the till's start did not read is met by the sale:
// the damage is said, nothing of the sale is saved, and the till writes
// nothing more to the database, the next sale included.
TEST_F(CommitFlowTest, ADamagedPageTheSaleMeetsIsToldAndNothingMoreIsWritten) {
    flow.commit.lossWarningOff = true;
    flow.noPrinting = true;
    damageTable(pf, u("销售记录明细表"));
    const QString said = u("交易没有保存。\n") + db::damagedMessage(pf.onServer());
    for (int sale = 0; sale < 2; ++sale) {
        script.shown.clear();
        script.answers = {ui::Answer::Ok};
        const cashier::CommitOutcome outcome = run();
        EXPECT_FALSE(outcome.committed);
        EXPECT_FALSE(outcome.lastSale.has_value());
        EXPECT_EQ(script.lastText(), said);
    }
    EXPECT_EQ(posted(), 0);
    EXPECT_EQ(db::Query::scalar(pf.connectionString(), u("select count(*) from 日志表")).asInteger(), 0);
}

// The link to the server is lost as the commit goes out, and comes back a
// little later: whether the commit took is not known when the connection
// breaks. The till learns it from the sale's number once the server answers
// and says which; a sale saved is never saved twice, one not saved is
// confirmed again under its number.
TEST_F(CommitFlowTest, ACommitWhoseAnswerWasLostIsLookedIntoAndSaidAsItWent) {
    if (!pf.onServer()) GTEST_SKIP() << "a commit in doubt needs a server";
    using namespace std::chrono_literals;
    const QString saved = u("与数据库服务器的连接已经恢复：本单已经保存。");
    const QString unsaved = u("与数据库服务器的连接已经恢复：本单没有保存，请重新确认。");
    const QString confirm = u("客户名称：散客，本次总额为：16 应找：4 ，确定吗?");
    QVariantHash number{{u("n"), sale.number}};
    const auto sold = [&] {
        return db::Query::scalar(pf.connectionString(),
                                 u("select count(*)||'/'||sum(有效)||'/'||(select count(*) from 销售记录明细表 "
                                   "where 单号=:n)||'/'||(select count(*) from 客户余额明细账 where 单号=:n) "
                                   "from 销售记录表 where 单号=:n"),
                                 number)
            .asString();
    };
    LinkRelay relay(pf.connectionString());
    flow.commit.connStr = relay.connectionString();
    flow.commit.lossWarningOff = true;
    flow.noPrinting = true;
    const BriefOutcomeWait brief;

    // The commit is refused at its end: the till says so once it can tell,
    // and the next confirmation saves the sale under the same number.
    slowCommitOf(pf.connectionString(), u("销售记录明细表"), 0.3, true);
    relay.cutAfter("COMMIT", 800ms);
    cashier::CommitOutcome outcome = run();
    EXPECT_FALSE(outcome.committed);
    EXPECT_FALSE(outcome.inDoubt);
    EXPECT_EQ(script.texts(), QStringList({confirm, unsaved}));
    EXPECT_EQ(sold(), u("1/0/0/0")) << "the reservation stays";
    pf.exec(u("drop trigger slow_commit"));
    script.shown.clear();
    EXPECT_TRUE(run().committed);
    EXPECT_EQ(sold(), u("1/-1/1/1"));

    // The commit takes, and the link stays down longer than the till looks:
    // left unknown, the sale stays; its next confirmation learns it was
    // saved and writes nothing more.
    sale = tillSale(n);
    sale.due = 16;
    sale.paidText = u("20");
    number[u("n")] = sale.number;
    slowCommitOf(pf.connectionString(), u("销售记录明细表"), 0.3, false);
    relay.cutAfter("COMMIT", 60s);
    script.shown.clear();
    script.answers = {ui::Answer::Ok, ui::Answer::Retry, ui::Answer::Cancel};
    outcome = run();
    EXPECT_FALSE(outcome.committed);
    EXPECT_TRUE(outcome.inDoubt);
    EXPECT_FALSE(outcome.lastSale.has_value());
    ASSERT_EQ(script.shown.size(), 3u);
    EXPECT_EQ(script.shown[1].buttons, ui::Buttons::RetryCancel);
    EXPECT_EQ(script.shown[1].text, u("还不能确定本单是否已经保存：与数据库服务器的连接还没有恢复。请检查服务器电脑是否开着、"
                                      "网络是否连通，然后点[重试]再查看。"));
    EXPECT_EQ(sold(), u("1/-1/1/1"));
    relay.restore();
    sale.commitInDoubt = true;
    script.shown.clear();
    outcome = run();
    EXPECT_TRUE(outcome.committed);
    EXPECT_EQ(outcome.lastSale, QStringList({u("上次应找：4"), u("上次总额：16"), u("上次件数：2")}));
    EXPECT_EQ(script.texts(), QStringList({saved}));
    EXPECT_EQ(sold(), u("1/-1/1/1")) << "saved once";
}

}  // namespace
