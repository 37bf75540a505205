#include "cashier/cashier_window.h"
#include "cashier/restaurant_tables.h"
#include "platform/files/line_file.h"
#include "tests/cashier/till_fixture.h"
#include "tests/fixtures/utf8.h"
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

// A restaurant's till at 10:30: floor 1 holds 101, 102, 103, 1' (a quote in
// its name), 1号 and the too long 1号桌; floor 2 holds 201; the rest of the
// file belongs to no floor.
class RestaurantTest : public ::testing::Test {
protected:
    RestaurantTest() {
        files::writeGbkLines(shop.pf.file(u("data/zhuohao.ini")),
                             {u("101"), u("102"), u("201"), u("103"), u(""), u("x01"), u("1'"), u("1号桌"), u("1号")});
        // 101: two open sales, 3 and 2 persons, the earlier at 08:00 (150
        // minutes: red); 102: seated exactly 120 minutes, a left sale and a
        // held one beside; 103 one minute longer (red); 1' seated without a
        // person line; an ordinary sale of the counter.
        addSale("S1", "101", "2026-03-14 09:00:00", -1, 0, {3});
        addSale("S2", "101", "2026-03-14 08:00:00", -1, 0, {1, 1});
        addSale("S3", "102", "2026-03-14 08:30:00", -1, 0, {4});
        addSale("S4", "102", "2026-03-14 07:00:00", -1, -1, {6});
        addSale("S5", "102", "2026-03-14 06:00:00", 0, 0, {6});
        addSale("S6", "103", "2026-03-14 08:29:00", -1, 0, {2});
        addSale("S7", "1'", "2026-03-14 10:00:00", -1, 0, {});
        addSale("S8", "Kessup", "2026-03-14 10:00:00", -1, 0, {1});
        window.ConnStr = shop.conn();
        window.CurUserName = TillFolder::kCashier;
        window.CurUserRights = QString(100, QLatin1Char('1'));
        window.CurUserEmpNo = QStringLiteral("07");
    }
    void addSale(const char* number, const char* table, const char* time, int posted, int left,
                 std::initializer_list<double> persons) const {
        shop.pf.exec(u("insert into 销售记录表(单号,时间,操作员,运费,摘要,有效,已离开) values(:n,:t,'小林',0,:z,:v,:l)"),
                     {{u("n"), u(number)}, {u("t"), u(time)}, {u("z"), u(table)}, {u("v"), posted}, {u("l"), left}});
        for (const double q : persons)
            shop.pf.exec(u("insert into 销售记录明细表(单号,数量,有效) values(:n,:q,:v)"),
                         {{u("n"), u(number)}, {u("q"), q}, {u("v"), posted}});
    }
    QStringList cells() const {
        QStringList out;
        for (int r = 0; r < window.AdvStringGrid1->rowCount(); ++r)
            for (int c = 0; c < window.AdvStringGrid1->columnCount(); ++c)
                if (const QTableWidgetItem* item = window.AdvStringGrid1->item(r, c))
                    out << QStringLiteral("%1,%2:%3 %4").arg(r).arg(c).arg(item->data(Qt::UserRole).toString(),
                                                                              item->background().color().name());
        return out;
    }
    QStringList left() const {
        return db::Query::firstColumn(shop.conn(), u("select 单号 from 销售记录表 where 已离开=-1 order by 单号"));
    }
    void select(int row, int column) const {
        window.AdvStringGrid1->setCurrentCell(row, column);
    }

    TillFolder shop;
    cashier::Tform1 window;
};

TEST_F(RestaurantTest, FloorShowsOccupiedTablesWithPersonsAndTimes) {
    ASSERT_TRUE(window.FormShow());
    EXPECT_EQ(window.SummaryLabel->text(), u("桌号:"));
    EXPECT_EQ(window.FlatComboBox1->currentText(), QString());
    window.FlatButton18Click();
    EXPECT_TRUE(window.Panel12->isVisibleTo(&window));
    const QString red = u("<font color=\"#FF0000\">%1</font>");
    EXPECT_EQ(cells(), (QStringList{u("0,0:101\n人数：5\n") + red.arg(u("08:00:00")) + u(" #a6caf0"),
                                    u("0,1:102\n人数：4\n08:30:00 #a6caf0"),
                                    u("0,2:103\n人数：2\n") + red.arg(u("08:29:00")) + u(" #a6caf0"),
                                    u("0,3:1'\n人数：0\n10:00:00 #a6caf0"),
                                    u("0,4:1号\n空闲中 #00ffff")}));
    // The name too long for a table is said, never cut.
    EXPECT_EQ(shop.script.lastText(), u("以下桌号超过3个字节，未显示：1号桌"));
    window.TableFloorButtons[1]->click();
    EXPECT_EQ(cells(), QStringList{u("0,0:201\n空闲中 #00ffff")});
}

TEST_F(RestaurantTest, FloorShowsFortyTables) {
    QStringList lines;
    for (int i = 0; i < 41; ++i) lines << QStringLiteral("1%1").arg(i, 2, 10, QLatin1Char('0'));
    files::writeGbkLines(shop.pf.file(u("data/zhuohao.ini")), lines);
    const cashier::FloorTables floor = cashier::readFloor(shop.pf.file(u("data/zhuohao.ini")), u'1');
    EXPECT_EQ(floor.names, lines.mid(0, 40));
    EXPECT_TRUE(floor.tooLong.isEmpty());
}

TEST_F(RestaurantTest, ChoosingAndMarkingTables) {
    ASSERT_TRUE(window.FormShow());
    window.FlatButton18Click();
    // A double click puts the selected table into the table box.
    select(0, 3);
    window.AdvStringGrid1DblClick();
    EXPECT_EQ(window.FlatComboBox1->currentText(), u("1'"));
    EXPECT_FALSE(window.Panel12->isVisibleTo(&window));

    // The right button marks the selected table's open sales; a free table
    // changes nothing and says no success.
    window.FlatButton18Click();
    select(0, 0);
    shop.script.answers = {ui::Answer::No};
    window.AdvStringGrid1RightClick();
    EXPECT_EQ(left(), QStringList{u("S4")});
    window.AdvStringGrid1RightClick();
    EXPECT_EQ(left(), (QStringList{u("S1"), u("S2"), u("S4")}));
    EXPECT_EQ(shop.script.texts().mid(shop.script.texts().size() - 2),
              (QStringList{u("确定把桌号：【101】改为离开空闲状态吗？"), u("操作成功。")}));
    EXPECT_FALSE(window.Panel12->isVisibleTo(&window));
    window.FlatButton18Click();
    select(0, 4);
    const size_t shown = shop.script.shown.size();
    window.AdvStringGrid1RightClick();
    EXPECT_EQ(shop.script.shown.size(), shown + 1);  // the question alone
    select(0, 3);
    window.AdvStringGrid1RightClick();
    EXPECT_EQ(left(), (QStringList{u("S1"), u("S2"), u("S4"), u("S7")}));

    // 一键清场 marks every open table, never the counter's sale, and logs.
    window.FlatButton18Click();
    window.ClearTablesButton->click();
    EXPECT_EQ(left(), (QStringList{u("S1"), u("S2"), u("S3"), u("S4"), u("S6"), u("S7")}));
    EXPECT_EQ(shop.script.lastText(), u("操作成功。"));
    EXPECT_EQ(db::Query::firstColumn(shop.conn(), u("select 操作 from 日志表")), QStringList{u("Kessup,一键清场")});
    window.FlatButton18Click();
    window.ClearTablesButton->click();
    EXPECT_EQ(shop.script.lastText(), u("确定把全部桌号都改为离开空闲状态吗？"));
}

}  // namespace
