/*
 * Ends a cashier's shift both through the till window's button and through the functions beneath
 * it, then reads the tables back to see what was written. The fixture seeds the shift and its
 * sales, and start() readies the window for the tests that click. Answers go into shop.script
 * before the click, as the click puts its questions and settles within one call. Tests of the
 * figures skip the window: countShift gives the totals and the list of counted sales, which
 * settleShift then records and marks.
 */
#include "cashier/cashier_window.h"
#include "cashier/shift_end.h"
#include "platform/os/locale_formats.h"
#include "platform/report/paged_document.h"
#include "platform/text/gbk.h"
#include "tests/cashier/till_fixture.h"
#include "tests/fixtures/report_rows.h"
#include "tests/fixtures/utf8.h"
#include <QFile>
#include <gtest/gtest.h>

namespace {

// The cashier 小林 on a shift opened at 08:00 (the clock stands at 10:30),
// with sales of every kind the shift end meets.
class ShiftEndTest : public ::testing::Test {
protected:
    ShiftEndTest() {
        shop.pf.exec(u("insert into 上班表(上班时间,操作员) values('2026-03-14 08:00:00','小林')"));
        // Two posted sales of an earlier day never settled, today's sale of
        // 100 with a discount of 5, a held sale, a settled one and one of
        // another operator.
        addSale("A", "2026-03-10", -1, 0, "小林", {{2, 25}}, 50);
        addSale("B", "2026-03-11", -1, 0, "小林", {{1, 30}}, 30);
        // Lines of 2×40 + 20 = 100, less the discount of 5, leave 95 paid: this sale is what sets
        // the sales total apart from the amount received.
        addSale("C", "2026-03-14", -1, 0, "小林", {{2, 40}, {1, 20}}, 95, 5);
        // Unposted, so its lines carry 有效 0 as well, and a payment of 0 writes no payment row.
        addSale("H", "2026-03-14", 0, 0, "小林", {{1, 25}}, 0);
        // Settled from the start, so it turns up in settled() even where the shift end did
        // nothing.
        addSale("S", "2026-03-13", -1, -1, "小林", {{1, 99}}, 99);
        addSale("O", "2026-03-14", -1, 0, "别人", {{1, 70}}, 70);
        QObject::connect(&window, &cashier::Tform1::closed, [this] { closed = true; });
    }

    struct Line {
        double quantity, price;
    };
    // Writes a sale as the books hold it: a header, its lines and its payment. `posted` goes into
    // the header and the lines alike, and `op` is both the header's operator and the lines' 录入员.
    void addSale(const char* number, const char* day, int posted, int settled, const char* op,
                 std::initializer_list<Line> lines, double paid, double discount = 0) const {
        shop.pf.exec(u("insert into 销售记录表(单号,日期,时间,操作员,运费,优惠金额,有效,已结算) "
                       "values(:n,:d,:d || ' 09:00:00',:op,0,:disc,:v,:s)"),
                     {{u("n"), u(number)}, {u("d"), u(day)}, {u("op"), u(op)}, {u("disc"), discount},
                      {u("v"), posted}, {u("s"), settled}});
        for (const Line& l : lines)
            shop.pf.exec(u("insert into 销售记录明细表(单号,数量,实价,有效,录入员) values(:n,:q,:p,:v,:op)"),
                         {{u("n"), u(number)}, {u("q"), l.quantity}, {u("p"), l.price}, {u("v"), posted},
                          {u("op"), u(op)}});
        if (paid != 0)
            shop.pf.exec(u("insert into 客户余额明细账(单号,销售单号,付款金额) values(:n,:n,:p)"),
                         {{u("n"), u(number)}, {u("p"), paid}});
    }
    // False when FormShow refuses, which leaves the test nothing to click. The flags are reset to
    // all off after it, so a test that needs one sets it after start(); set earlier, it would be
    // overwritten.
    bool start() {
        window.ConnStr = shop.conn();
        window.CurUserName = TillFolder::kCashier;
        window.CurUserRights = QString(100, QLatin1Char('1'));
        window.CurUserEmpNo = QStringLiteral("07");
        if (!window.FormShow()) return false;
        window.SysSetFlags = QString(40, QLatin1Char('0'));
        return true;
    }
    // One string per row, cells joined by '|', so that whole tables compare as text. A query that
    // can give several rows needs an order by to compare reliably; no rows give an empty list.
    QStringList rows(const char* sql) const {
        QStringList out;
        db::Query q(shop.conn());
        q.setSql(u(sql));
        for (q.open(); !q.eof(); q.next()) {
            QStringList cells;
            for (int c = 0; c < q.fieldCount(); ++c) cells << q.field(c).asString();
            out << cells.join(u'|');
        }
        return out;
    }
    QStringList settled() const {
        return rows("select 单号 from 销售记录表 where 已结算=-1 and 单号<>'' order by 单号");
    }
    QStringList settlementRows() const {
        return rows("select 时间,结算员,起时,止时,收费次数,总额 from 结算表");
    }
    // Sales total: 2×25 + 30 + (2×40 + 20) = 180, before C's discount of 5. Received: 50 + 30 + 95
    // = 175, which is also the total the settlement row keeps.
    static inline const QString kQuestion =
        u("确定现在下班登记吗？软件将保存下班时间并登记。\n上班时间为：2026-03-14 08:00:00\n"
          "本次当班销售总额为：180元,收款总额:175元，单数：3单");
    static inline const QStringList kSettled{u("A"), u("B"), u("C"), u("S")};
    static inline const QStringList kRow{u("2026-03-14|小林|2026-03-14 08:00:00|2026-03-14 10:30:00|3|175")};

    // Declared before the window, so it is built first and destroyed last, and the window never
    // outlives the database it works on.
    TillFolder shop;
    cashier::Tform1 window;
    bool closed = false;
};

TEST_F(ShiftEndTest, FiguresCloseTheShiftRecordAndSettleTheCountedSales) {
    ASSERT_TRUE(start());
    // Taken in order: Yes to ending the shift, No to the receipt. The till closes all the same.
    shop.script.answers = {ui::Answer::Yes, ui::Answer::No};
    window.RzBitBtn3Click();
    EXPECT_EQ(shop.script.texts(), (QStringList{kQuestion, u("下班登记完成，选[是]则打印或导出结算明细小票。")}));
    EXPECT_EQ(settled(), kSettled);
    EXPECT_EQ(settlementRows(), kRow);
    EXPECT_EQ(rows("select 上班时间,下班时间 from 上班表"), QStringList{u("2026-03-14 08:00:00|2026-03-14 10:30:00")});
    EXPECT_EQ(rows("select 操作员,操作 from 日志表"), QStringList{u("小林|下班登记")});
    EXPECT_TRUE(closed);
}

// Lines at prices of four decimals sum to figures no one paid to the
// ten-thousandth: the question and the receipt say them to the fen, and
// the settlement keeps what the payment rows hold.
TEST_F(ShiftEndTest, FiguresAreSaidToTheFen) {
    // 5 × 46.021 = 230.105, less 0.36 = 229.745 paid. The totals become 410.105 and 404.745, both
    // ending in half a fen and said as 410.11 and 404.75, while 结算表 keeps 404.745.
    addSale("D", "2026-03-14", -1, 0, "小林", {{5, 46.021}}, 229.745, 0.36);
    const cashier::ShiftFigures figures = cashier::countShift(shop.conn(), TillFolder::kCashier);
    EXPECT_EQ(cashier::shiftEndQuestion(figures),
              u("确定现在下班登记吗？软件将保存下班时间并登记。\n上班时间为：2026-03-14 08:00:00\n"
                "本次当班销售总额为：410.11元,收款总额:404.75元，单数：4单"));
    const auto settlement = cashier::settleShift(shop.conn(), TillFolder::kCashier, figures.counted, TillFolder::kNow);
    ASSERT_TRUE(settlement);
    EXPECT_TRUE(text::fromGbk(cashier::settlementReceipt(TillFolder::kCashier, *settlement))
                    .contains(u("\r\n总    额：404.75\r\n")));
    EXPECT_EQ(rows("select 收费次数,总额 from 结算表"), QStringList{u("4|404.745")});
}

TEST_F(ShiftEndTest, NoAtTheQuestionChangesNothing) {
    ASSERT_TRUE(start());
    shop.script.answers = {ui::Answer::No};
    window.RzBitBtn3Click();
    EXPECT_EQ(shop.script.texts(), QStringList{kQuestion});
    EXPECT_EQ(settled(), QStringList{u("S")});
    EXPECT_TRUE(settlementRows().isEmpty());
    EXPECT_EQ(rows("select count(*) from 上班表 where 下班时间 is null"), QStringList{u("1")});
    EXPECT_FALSE(closed);

    // Without an open shift there is nothing to end.
    shop.pf.exec(u("update 上班表 set 下班时间='2026-03-14 09:00:00'"));
    window.RzBitBtn3Click();
    EXPECT_EQ(shop.script.lastText(), u("您还没有进行上班登记，无法执行下班操作。"));
    EXPECT_TRUE(settlementRows().isEmpty());
    EXPECT_FALSE(closed);
}

TEST_F(ShiftEndTest, NoPrintingSettlesAndSaysTheTillCloses) {
    ASSERT_TRUE(start());
    // With this flag the second box offers no receipt and only tells of the closing, so Yes to the
    // question is the one answer queued.
    window.SysSetFlags[19] = u'1';
    shop.script.answers = {ui::Answer::Yes};
    window.RzBitBtn3Click();
    EXPECT_EQ(shop.script.texts(), (QStringList{kQuestion, u("下班登记完成，点击确定关闭软件。")}));
    EXPECT_EQ(settled(), kSettled);
    EXPECT_TRUE(closed);
}

TEST_F(ShiftEndTest, RawReceiptAfterTheBooksAndAPortErrorLeavesThemRight) {
    const QString device = shop.pf.file(u("lp0"));
    {
        QFile f(device);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    shop.mapPort(u("LPT1"), device);
    ASSERT_TRUE(start());
    window.PrinterPort = u("LPT1");
    shop.script.answers = {ui::Answer::Yes, ui::Answer::Yes};
    window.RzBitBtn3Click();
    QFile printed(device);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    // Only the end time passes through os::formatDateTime; the start time stands as the shift
    // record stores it. The comparison is of GBK bytes, so a receipt in another encoding fails
    // even with the right words.
    const QString expected = u("  \r\n下班结算小票\r\n  \r\n结算时间：2026-03-14\r\n结 算 员：小林\r\n"
                               "上班时间：2026-03-14 08:00:00\r\n下班时间：") +
                             os::formatDateTime(TillFolder::kNow) +
                             u("\r\n总    额：175\r\n实收总额：  \r\n签    名：  \r\n  \r\n  \r\n  \r\n");
    EXPECT_EQ(printed.readAll(), text::toGbk(expected));
    EXPECT_EQ(settlementRows(), kRow);
    EXPECT_TRUE(closed);
}

TEST_F(ShiftEndTest, PortErrorAfterTheSettlementIsToldAndTheBooksStay) {
    ASSERT_TRUE(start());
    window.PrinterPort = u("COM7");  // no device
    shop.script.answers = {ui::Answer::Yes, ui::Answer::Yes};
    window.RzBitBtn3Click();
    EXPECT_EQ(shop.script.lastText(), u("端口错误，无法打印小票!"));
    EXPECT_EQ(settled(), kSettled);
    EXPECT_EQ(settlementRows(), kRow);
    EXPECT_EQ(rows("select count(*) from 上班表 where 下班时间 is null"), QStringList{u("0")});
    EXPECT_TRUE(closed);
}

TEST_F(ShiftEndTest, TemplatePreviewShowsTheSettledSalesAndTheTillClosesAfterIt) {
    ASSERT_TRUE(start());
    window.SysSetFlags[18] = u'1';
    window.SettleReceiptFile = u("销售单-收银结算小票.fr3");
    shop.script.answers = {ui::Answer::Yes, ui::Answer::Yes};
    window.RzBitBtn3Click();
    EXPECT_EQ(settled(), kSettled);
    EXPECT_FALSE(closed);
    // Pieces 2+1+2+1 = 6 and total 50+30+80+20 = 180, without C's discount. S is settled as well
    // but stays out, so the rows follow the counted sales and not the mark alone.
    const QString preview = takePreviewText();
    // One row per line of the counted sales, though they are settled now.
    EXPECT_EQ(preview, u("我的商店\n收银结算小票\n收银员：小林\n上班：2026-03-14 08:00:00\n下班：2026-03-14 10:30:00\n"
                         "单号/品名\t数量\t金额\nA\t2\t50.00\nB\t1\t30.00\nC\t2\t80.00\nC\t1\t20.00\n"
                         "件数：6\n销售总额：180.00\n签名："));
    // Objects given to deleteLater() go only when their event is delivered, and no event loop runs
    // here; delivering it by hand lets the closing follow.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed);
}

// A sale the operator commits on another till after the count is neither
// recorded nor marked: it belongs to the next shift.
TEST_F(ShiftEndTest, SaleCommittedAfterTheCountIsLeftForTheNextShift) {
    const QString conn = shop.conn();
    const cashier::ShiftFigures figures = cashier::countShift(conn, u("小林"));
    EXPECT_EQ(figures.salesCount, 3);
    EXPECT_DOUBLE_EQ(figures.salesTotal, 180);
    EXPECT_DOUBLE_EQ(figures.receivedTotal, 175);
    addSale("N", "2026-03-14", -1, 0, "小林", {{1, 10}}, 10);
    // Takes the list from the count instead of counting anew; with N's 10 the row would say 4
    // sales and 185.
    const auto settlement = cashier::settleShift(conn, u("小林"), figures.counted, TillFolder::kNow);
    ASSERT_TRUE(settlement);
    EXPECT_EQ(settlement->figures.salesCount, 3);
    EXPECT_EQ(settled(), kSettled);
    EXPECT_EQ(settlementRows(), kRow);
    // The shift is closed: a second settlement finds none and writes nothing.
    EXPECT_FALSE(cashier::settleShift(conn, u("小林"), {}, TillFolder::kNow));
    EXPECT_EQ(settlementRows().size(), 1);
}

}  // namespace
