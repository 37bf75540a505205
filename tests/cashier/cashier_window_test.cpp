/*
 * Runs the cashier window against a shop folder and database built for the test, and checks both
 * the controls and the rows it leaves in the tables. A test first arranges tables, settings or
 * files, then sets the login fields and calls FormShow, which either opens the shift and reserves
 * a sale number or refuses and closes the window. The later steps (timer, close, product panel,
 * skin) build on a start that succeeded. Scripted dialogs record each message and supply the
 * answers, so a test can also prove that nothing was asked. The rights and skin helpers are tested
 * on their own, without a shop.
 */
#include "cashier/cashier_window.h"
#include "cashier/login_form.h"
#include "cashier/till_skins.h"
#include "cashier/till_start.h"
#include "platform/files/line_file.h"
#include "platform/ui/grid_edit.h"
#include "platform/ui/mem_table.h"
#include "tests/cashier/till_fixture.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QRadioButton>
#include <QMenu>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The cashier window after a login of the cashier, its start run.
class CashierWindowTest : public ::testing::Test {
protected:
    // Fills in what a login would leave behind, then runs the window's start; the fields must be
    // set first because FormShow works from them. The rights string is 100 times "1", so a test
    // that takes rights away has to set the fields itself. Rows and files a test wants the start
    // to see must be in place before this call.
    bool start() {
        window.ConnStr = shop.conn();
        window.CurUserName = TillFolder::kCashier;
        window.CurUserRights = QString(100, QLatin1Char('1'));
        window.CurUserEmpNo = QStringLiteral("07");
        window.DefaultWarehouse = QStringLiteral("总仓库");
        return window.FormShow();
    }
    int count(const QString& sql) const { return int(shop.scalar(sql).asInteger()); }
    // A reserved number is a sale row whose 运费 is still null. Rows with 运费 0, such as held or
    // posted sales, are not counted here.
    int reservations() const {
        return count(QStringLiteral("select count(*) from 销售记录表 where 运费 is null and 操作员='小林'"));
    }

    // Declared before the window, so it is destroyed after it: the database and folder still exist
    // while the window goes away.
    TillFolder shop;
    cashier::Tform1 window;
};

TEST_F(CashierWindowTest, StartOpensShiftLoadsListsAndReservesNumber) {
    // Inserted out of code order, with the supplier holding the lowest code. The expected default
    // 001 can therefore come neither from insertion order nor from taking the lowest code without
    // a look at 客户类型.
    shop.pf.exec(QStringLiteral("insert into 客户表(客户编号,客户名称,客户类型,联系人,价格类型) "
                                "values('002','李四','会员','老李','批发价'),('001','张三','零售','小张','批发价'),"
                                "('000','供货商','供应商','','单价')"));
    ASSERT_TRUE(start());
    // The start must raise no message; the texts go into the failure output so that an unexpected
    // one can be read there.
    EXPECT_TRUE(shop.script.texts().isEmpty()) << shop.script.texts().join(u'|').toStdString();
    EXPECT_EQ(window.ShiftStart, QStringLiteral("2026-03-14 10:30:00"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from 上班表 where 操作员='小林' and 下班时间 is null")), 1);
    // One reserved number, shown, of the operator's employee number.
    EXPECT_EQ(reservations(), 1);
    // The number on screen must be the one stored in the reserved row, not merely one of the same
    // form. The 07 after XS is the employee number set by start().
    EXPECT_EQ(window.RzEdit1->text(),
              shop.scalar(QStringLiteral("select 单号 from 销售记录表 where 运费 is null")).asString());
    EXPECT_TRUE(window.RzEdit1->text().startsWith(QStringLiteral("XS07")));
    EXPECT_EQ(window.RzDateTimeEdit1->date(), QDate(2026, 3, 14));
    // The first customer by code who is no supplier.
    EXPECT_EQ(window.DefaultCustomerCode, QStringLiteral("001"));
    EXPECT_EQ(window.Label12->text(), QStringLiteral("张三"));
    EXPECT_EQ(window.Label14->text(), QStringLiteral("小张"));
    EXPECT_EQ(window.Label7->text(), QStringLiteral("0"));
    // The price level follows the customer's 价格类型: 001 has 批发价, so the label and the second radio
    // button show it.
    EXPECT_EQ(window.JiaLabel->text(), QStringLiteral("批发价"));
    EXPECT_TRUE(window.RadioButton2->isChecked());
    EXPECT_EQ(window.FlatComboBox2->currentText(), QStringLiteral("总仓库"));
    EXPECT_EQ(window.edit1->currentText(), QStringLiteral("现金"));
    EXPECT_EQ(window.FlatComboBox1->currentText(), QStringLiteral("Kessup"));
    EXPECT_EQ(window.FlatComboBox3->currentText(), QStringLiteral("收银小票-58MM.fr3"));
    EXPECT_EQ(window.FlatEdit3->currentText(), TillFolder::kCashier);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Kessup 发货仓库为：总仓库 付款方式为：现金"));
    EXPECT_EQ(window.RzLabel26->text(), QStringLiteral("挂单[00]"));
    EXPECT_EQ(window.PrinterPort, QStringLiteral("COM1"));
    EXPECT_FALSE(window.HasDisplay);
}

TEST_F(CashierWindowTest, OpenShiftIsTakenOverAndHeldSalesCounted) {
    // A shift left open the day before. The start must adopt its start time instead of adding a
    // row, so the table still holds one row afterwards.
    shop.pf.exec(QStringLiteral("insert into 上班表(上班时间,操作员) values('2026-03-13 08:00:00','小林')"));
    // Three held sales of the cashier (one of them with two lines), one of
    // another operator, one posted, a return held and a draft the cashier
    // saved unposted in the back office.
    for (const char* row : {"'G1',1,0,'小林'", "'G1',2,0,'小林'", "'G2',1,0,'小林'", "'G3',1,0,'小林'",
                            "'G4',1,0,'别人'", "'P1',1,-1,'小林'", "'R1',-1,0,'小林'", "'D1',1,0,'小林'"})
        shop.pf.exec(QStringLiteral("insert into 销售记录明细表(单号,数量,有效,录入员) values(%1)")
                         .arg(QString::fromUtf8(row)));
    // The heads decide together with the lines above: G4 drops out by operator, P1 by 有效 -1, R1 by
    // its quantity of -1 and D1 by its 备注. G1 has two lines but is one sale, which leaves G1, G2
    // and G3, shown as 03. 运费 is 0 throughout, so none of them passes for a reserved number.
    for (const char* row : {"'G1',0,'小林','Kessup挂单'", "'G2',0,'小林','Kessup挂单'", "'G3',0,'小林','Kessup挂单'",
                            "'G4',0,'别人','Kessup挂单'", "'P1',-1,'小林','销售单'", "'R1',0,'小林','Kessup挂单'",
                            "'D1',0,'小林','销售单'"})
        shop.pf.exec(QStringLiteral("insert into 销售记录表(单号,有效,操作员,备注,运费) values(%1,0)")
                         .arg(QString::fromUtf8(row)));
    ASSERT_TRUE(start());
    EXPECT_EQ(window.ShiftStart, QStringLiteral("2026-03-13 08:00:00"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from 上班表")), 1);
    EXPECT_EQ(window.RzLabel26->text(), QStringLiteral("挂单[03]"));
}

TEST_F(CashierWindowTest, WalkInCustomerAndRightsOfTheOperator) {
    // Rights are numbered from 1 but indexed from 0, so index 39 is right 40. The fields are set
    // here and not through start(), which would put the full rights string back.
    QString rights(100, QLatin1Char('1'));
    rights[25] = u'0';  // printing
    rights[37] = u'0';  // the warehouse
    rights[39] = u'0';  // prices
    window.CurUserRights = rights;
    window.ConnStr = shop.conn();
    window.CurUserName = TillFolder::kCashier;
    window.CurUserEmpNo = QStringLiteral("07");
    ASSERT_TRUE(window.FormShow());
    EXPECT_FALSE(window.N17->isEnabled());
    EXPECT_FALSE(window.N7->isEnabled());
    EXPECT_FALSE(window.FlatComboBox2->isEnabled());
    EXPECT_FALSE(window.RzEdit2->isEnabled());
    // Wholesale and member prices are off unless the flag string allows them.
    EXPECT_FALSE(window.RadioButton2->isEnabled());
    EXPECT_FALSE(window.N10->isEnabled());
    // No customer is added in this test, so the window falls back to code 0 with a placeholder
    // name and the plain price level.
    EXPECT_EQ(window.FlatEdit1->text(), QStringLiteral("0"));
    EXPECT_EQ(window.Label12->text(), QStringLiteral("临时客户"));
    EXPECT_EQ(window.JiaLabel->text(), QStringLiteral("单价"));
    EXPECT_TRUE(window.RadioButton1->isChecked());
}

TEST_F(CashierWindowTest, RefusalsCloseWithoutAsking) {
    // One way to spoil a good shop, applied before the window starts, and the message that must
    // result.
    struct Case {
        const char* name;
        std::function<void(TillFolder&)> arrange;
        QString message;
    };
    const Case cases[] = {
        {"update pending",
         [](TillFolder& s) { files::writeGbkLines(s.pf.file(QStringLiteral("data/UpdateOK.ini")), {QStringLiteral("1")}); },
         QStringLiteral("上次更新后，有操作未完成，请先打开软件后台主程序，软件会弹出更新内容提示的。")},
        {"schema probe", [](TillFolder& s) { s.pf.exec(QStringLiteral("alter table 客户表 drop column 客户密码")); },
         QStringLiteral("上次更新有操作未完成，请打开软件主程序会自动调整，或者登录软件后尝试重新更新一次。")},
        {"no data.ini", [](TillFolder& s) { QFile::remove(s.pf.file(QStringLiteral("data/data.ini"))); },
         QStringLiteral("请先打开进销存系统，有更新调整未完成。")},
    };
    for (const Case& c : cases) {
        // Each case gets its own shop and window, so the damage of one cannot cause the refusal of
        // the next. The shop comes first here too, to outlive the window.
        TillFolder s;
        c.arrange(s);
        cashier::Tform1 w;
        w.ConnStr = s.conn();
        w.CurUserName = TillFolder::kCashier;
        w.CurUserEmpNo = QStringLiteral("07");
        // Shown before the start, since the check for a closed window below would otherwise hold
        // for one that was never opened.
        w.show();
        EXPECT_FALSE(w.FormShow()) << c.name;
        // Said once, and no exit question.
        EXPECT_EQ(s.script.texts(), QStringList{c.message}) << c.name;
        EXPECT_FALSE(w.isVisible()) << c.name;
        // The refusal has to come before the shift is opened; a row here would leave a shift
        // running for a cashier who never got in.
        EXPECT_EQ(s.scalar(QStringLiteral("select count(*) from 上班表")).asInteger(), 0) << c.name;
    }
}

// A data.ini that is present but unreadable in part is milder than a missing one: the start warns,
// puts defaults in place and goes on, where a missing file makes it refuse.
TEST_F(CashierWindowTest, DamagedDataIniWarnsAndRunsOnDefaults) {
    QStringList lines = files::readGbkLines(shop.pf.file(QStringLiteral("data/data.ini")));
    lines[57] = QStringLiteral("左边");
    // Keeps indexes 0 to 57, so the file ends right after the line that was just spoiled: one bad
    // value and a file cut short in a single test.
    lines = lines.mid(0, 58);
    files::writeGbkLines(shop.pf.file(QStringLiteral("data/data.ini")), lines);
    // The rate is written in words, which do not read as a number; the window must warn and use 1.
    shop.pf.exec(QStringLiteral("update 缺省值设定表 set 默认值='一点五' where 类别='会员积分比率'"));
    ASSERT_TRUE(start());
    // An assertion that stops the test, because the two lines after it index into the list. They
    // also fix the order: the points rate is reported before data.ini.
    ASSERT_EQ(shop.script.texts().size(), 2);
    EXPECT_TRUE(shop.script.texts()[0].startsWith(QStringLiteral("会员积分比率设置有误")));
    EXPECT_TRUE(shop.script.texts()[1].startsWith(QStringLiteral("data.ini文件不完整或有误")));
    EXPECT_EQ(window.PointsRate, 1);
    EXPECT_EQ(window.PickerLeft, 0);
    EXPECT_EQ(window.KessupAccount, QStringLiteral("现金"));
    EXPECT_TRUE(window.Started);
}

TEST_F(CashierWindowTest, CloseAsksAndReleasesOnlyOnOk) {
    ASSERT_TRUE(start());
    window.show();
    // Answers are queued before the call that asks. With Cancel, close() returns false and the
    // reserved number must stay, since the cashier goes on selling under it.
    shop.script.answers = {ui::Answer::Cancel};
    EXPECT_FALSE(window.close());
    EXPECT_EQ(shop.script.lastText(), QStringLiteral("确定退出Kessup吗?"));
    EXPECT_EQ(reservations(), 1);

    // Puts a recent online time in place, so that the stamp checked after closing is not one left
    // over from the start.
    shop.pf.exec(QStringLiteral("update 员工资料表 set 上线时间='2026-03-14 10:29:00' where 姓名='小林'"));
    shop.script.answers = {ui::Answer::Ok};
    EXPECT_TRUE(window.close());
    // Leaving gives the unused number back: its row is gone, not just marked.
    EXPECT_EQ(reservations(), 0);
    // A day back by the database's clock.
    EXPECT_GE(shop.scalar(QStringLiteral("select 上线时间 from 员工资料表 where 姓名='小林'"))
                  .asDateTime()
                  .secsTo(QDateTime::currentDateTime()),
              23 * 3600);
    // The shift stays open until the shift end.
    EXPECT_EQ(count(QStringLiteral("select count(*) from 上班表 where 下班时间 is null")), 1);
}

TEST_F(CashierWindowTest, HeartbeatRedrawsTheNumberAndStampsOnline) {
    ASSERT_TRUE(start());
    shop.pf.exec(QStringLiteral("update 员工资料表 set 上线时间='2026-03-14 09:00:00' where 姓名='小林'"));
    // Moves both the clock and the date box to the next day. The timer must then replace the
    // reservation of the 14th with one dated the 15th, and the count of 1 shows that the old row
    // did not stay behind.
    os::setFixedNow(QDateTime(QDate(2026, 3, 15), QTime(8, 0)));
    window.RzDateTimeEdit1->setDate(QDate(2026, 3, 15));
    window.OnLineTimeTimer();
    EXPECT_EQ(reservations(), 1);
    EXPECT_EQ(shop.scalar(QStringLiteral("select 日期 from 销售记录表 where 运费 is null")).asString(),
              QStringLiteral("2026-03-15"));
    // Stamped by the database's clock.
    EXPECT_GT(shop.scalar(QStringLiteral("select 上线时间 from 员工资料表 where 姓名='小林'")).asDateTime(),
              QDateTime(QDate(2026, 3, 14), QTime(9, 0)));

    // A sale whose commit is in doubt keeps its number, which tells whether
    // that commit took: here it did.
    const QString number = window.RzEdit1->text();
    window.CommitInDoubt = true;
    // Gives the reserved row the look of a posted sale: 运费 is no longer null and 有效 is -1. The row
    // no longer counts as a reservation, yet the timer must not draw a new number while the doubt
    // flag is set.
    shop.pf.exec(QStringLiteral("update 销售记录表 set 运费=0,有效=-1 where 单号=:n"), {{QStringLiteral("n"), number}});
    window.OnLineTimeTimer();
    EXPECT_EQ(window.RzEdit1->text(), number);
}

// The sale grid's columns as the cashier sees them, left to right: the
// title of each shown one.
QStringList shownColumns(const cashier::Tform1& w) {
    QStringList titles;
    const QHeaderView* header = w.DBGridEh1->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        // Columns can be moved, so the position on screen is mapped to the model's column first;
        // both the hidden state and the title are asked for by that column.
        const int column = header->logicalIndex(visual);
        if (!w.DBGridEh1->isColumnHidden(column))
            titles << w.DBGridEh1->model()->headerData(column, Qt::Horizontal).toString();
    }
    return titles;
}

TEST_F(CashierWindowTest, SaleGridShowsItsDesignedColumnsUnderTheShopsNames) {
    shop.pf.exec(QStringLiteral("update 缺省值设定表 set 默认值='货品' where 类别='品名设定'"));
    // Empty names must not blank a title: 规格 still appears in the list below, and 批次 is still the
    // title of its hidden column.
    shop.pf.exec(QStringLiteral("update 缺省值设定表 set 默认值='' where 类别 in ('规格设定','批次设定')"));
    ASSERT_TRUE(start());
    // No cost, no internal field; 数量 and 小计 among the first; a name the
    // shop left empty keeps the designed title.
    EXPECT_EQ(shownColumns(window), QStringList({"序号", "商品编号", "货品", "规格", "单位", "销售实价", "数量", "小计",
                                                 "商品类别", "品牌", "备注", "备注行", "上次单价", "仓库", "颜色",
                                                 "尺码"}));
    // Looked up by field name because the column is hidden and so does not appear in the list from
    // shownColumns().
    EXPECT_EQ(window.DBGridEh1->model()->headerData(window.MemTableEh1->fieldIndex(QStringLiteral("pici")), Qt::Horizontal),
              QStringLiteral("批次"))
        << "hidden, and offered by that title when the cashier shows it";
}

// The start's refusal shows over the window: the grid behind the message
// already shows its designed columns, never the sale list's field names.
TEST_F(CashierWindowTest, TheGridBehindARefusalShowsItsDesignedColumns) {
    QFile::remove(shop.pf.file(QStringLiteral("data/data.ini")));
    // Looks at the grid at the very moment a message is raised. Afterwards would be too late, as a
    // refused start closes the window before it returns.
    struct Watching : ScriptedDialogs {
        std::function<void()> onMessage;
        ui::Answer message(const QString& caption, const QString& text, ui::Buttons buttons, ui::Icon icon) override {
            onMessage();
            return ScriptedDialogs::message(caption, text, buttons, icon);
        }
    } dialogs;
    QStringList behind;
    // Must be set before start(): message() calls it without a check, and calling an empty
    // std::function throws.
    dialogs.onMessage = [&] { behind = shownColumns(window); };
    window.show();
    EXPECT_FALSE(start());
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("请先打开进销存系统，有更新调整未完成。")});
    // Differs from the grid after a full start: 商品备注 has its designed title and 批发价 and 会员价 still
    // show, because the shop's names and flags have not been applied at this point.
    EXPECT_EQ(behind, QStringList({"序号", "商品编号", "品名", "规格", "单位", "销售实价", "数量", "小计", "商品类别",
                                   "品牌", "商品备注", "备注行", "批发价", "会员价", "上次单价", "仓库", "颜色",
                                   "尺码"}));
}

TEST_F(CashierWindowTest, KeptOrderAndWidthsApplyOverTheDesignButNotWhatShows) {
    // Wholesale and member prices sold here (30), colour and size hidden (43).
    QString flags(43, QLatin1Char('0'));
    // Flags count from 1 as the rights do, so indexes 29 and 42 are flags 30 and 43; the string
    // has to be at least 43 characters long to hold the second.
    flags[29] = u'1';
    flags[42] = u'1';
    shop.pf.exec(QStringLiteral("update 缺省值设定表 set 默认值=:f where 类别='系统设置'"), {{QStringLiteral("f"), flags}});
    // A layout kept by an earlier till that showed every field.
    files::writeGbkLines(shop.pf.file(QStringLiteral("data/dbgirdset.ini")),
                         {QStringLiteral("[Kessup-EXE]"), QStringLiteral("xiaoji=0,90,1"), QStringLiteral("jinjia=1,80,1"),
                          QStringLiteral("tiaoma=2,80,1"), QStringLiteral("yanse=3,80,1")});
    ASSERT_TRUE(start());
    // The kept line xiaoji=0,90,1 moves 小计 to the front and makes it 90 wide. jinjia and tiaoma
    // are marked as shown in the file but stay out, since the design hides them, and yanse stays
    // out because of flag 43.
    EXPECT_EQ(shownColumns(window), QStringList({"小计", "序号", "商品编号", "品名", "规格", "单位", "销售实价", "数量",
                                                 "商品类别", "品牌", "备注", "备注行", "批发价", "会员价", "上次单价",
                                                 "仓库"}));
    EXPECT_EQ(window.DBGridEh1->columnWidth(window.MemTableEh1->fieldIndex(QStringLiteral("xiaoji"))), 90);
}

TEST(SaleGridRights, RightFortyDecidesEditingAndFlagEightTheDiscount) {
    struct Case {
        bool flag8;
        QChar right40;
        bool edit, discount;
    };
    // Right 40 alone decides editing; the discount needs right 40 and the flag together. So a flag
    // without the right gives neither, and the right without the flag gives editing but no
    // discount.
    const Case cases[] = {
        {false, u'1', true, false},
        {true, u'0', false, false},
        {true, u'1', true, true},
        // Only "1" grants here; another character is no grant.
        {true, u'2', false, false},
    };
    for (const Case& c : cases) {
        cashier::TillFlags flags;
        flags.EditLines = c.flag8;
        QString rights(100, QLatin1Char('1'));
        rights[39] = c.right40;
        const cashier::SaleGridRights r = cashier::saleGridRights(flags, rights);
        EXPECT_EQ(r.editLines, c.edit) << c.flag8 << int(c.right40.unicode());
        EXPECT_EQ(r.uniformDiscount, c.discount) << c.flag8 << int(c.right40.unicode());
    }
    // A string of three characters has no 40th: a right that is missing counts as not granted, and
    // must not be read past the end.
    EXPECT_FALSE(cashier::saleGridRights({}, QStringLiteral("111")).editLines);
}

}  // namespace

namespace {

// Renders a product list as "name=code" rows; the code is not visible in the panel but kept with
// the item under Qt::UserRole.
QStringList listed(const QListWidget* list) {
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows << list->item(i)->text() + u'=' + list->item(i)->data(Qt::UserRole).toString();
    return rows;
}

TEST_F(CashierWindowTest, HotPanelListsProductsPerTopCategory) {
    // Two categories of level 0 and one of level 1 below 酒. With the tab for everything that makes
    // three tabs, and 酒 comes before 饮料 although it was inserted after it.
    shop.pf.exec(QStringLiteral("insert into 类别表(类别名,级别,母类别名) values('饮料',0,''),('酒',0,''),('啤酒',1,'酒')"));
    // The doubled quote is SQL's way to store a single one, which puts a name with an apostrophe
    // through loading and display.
    shop.pf.exec(QStringLiteral("insert into 商品表(商品编号,品名,商品类别) values('001','可乐','饮料'),"
                                "('002','黄酒','酒'),('003','青岛','啤酒'),('004','O''Neil茶','饮料')"));
    ASSERT_TRUE(start());
    window.loadHotProducts();  // again: one tab per category stays
    ASSERT_EQ(window.RzPageControl1->count(), 3);
    EXPECT_EQ(window.RzPageControl1->tabText(0), QStringLiteral("全部"));
    EXPECT_EQ(window.RzPageControl1->tabText(1), QStringLiteral("酒"));
    EXPECT_EQ(window.RzPageControl1->tabText(2), QStringLiteral("饮料"));
    EXPECT_EQ(listed(window.RzListView1), (QStringList{QStringLiteral("可乐=001"), QStringLiteral("黄酒=002"),
                                                       QStringLiteral("青岛=003"), QStringLiteral("O'Neil茶=004")}));
    auto* drinks = qobject_cast<QListWidget*>(window.RzPageControl1->widget(2));
    ASSERT_TRUE(drinks);
    EXPECT_EQ(listed(drinks), (QStringList{QStringLiteral("可乐=001"), QStringLiteral("O'Neil茶=004")}));
    // Products of a sub-category are not under its parent.
    EXPECT_EQ(listed(qobject_cast<QListWidget*>(window.RzPageControl1->widget(1))),
              QStringList{QStringLiteral("黄酒=002")});

    QStringList chosen;
    QObject::connect(&window, &cashier::Tform1::hotProductChosen,
                     [&](const QString& code, const QString& name) { chosen << code + u'=' + name; });
    // Emits the list's own signal in place of a real double click. Item 1 is the name with the
    // apostrophe, and the window's signal carries the code first and the name second, the reverse
    // of listed().
    emit drinks->itemDoubleClicked(drinks->item(1));
    EXPECT_EQ(chosen, QStringList{QStringLiteral("004=O'Neil茶")});
}

TEST_F(CashierWindowTest, HotPanelStopsAt999Products) {
    // The recursion runs from 1 to 1000, as i<1000 still lets 999 produce 1000. That is one
    // product more than the panel takes.
    shop.pf.exec(QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n where i<1000) "
                                "insert into 商品表(商品编号,品名,商品类别) select printf('%04d',i),'货','杂' from n"));
    ASSERT_TRUE(start());
    EXPECT_EQ(window.RzListView1->count(), 999);
}

TEST_F(CashierWindowTest, HiddenHotPanelIsNotLoaded) {
    // A product that would be listed, so that the empty list below is due to the hidden panel and
    // not to an empty table.
    shop.pf.exec(QStringLiteral("insert into 商品表(商品编号,品名) values('001','可乐')"));
    // 44 zeros and then a 1: flag 45 hides the panel.
    shop.pf.exec(QStringLiteral("update 缺省值设定表 set 默认值=:f where 类别='系统设置'"),
                 {{QStringLiteral("f"), QString(44, QLatin1Char('0')) + u'1'}});
    ASSERT_TRUE(start());
    // isHidden() and not isVisible(), because this window is never shown and its children would
    // count as not visible in either case.
    EXPECT_TRUE(window.RzPageControl1->isHidden());
    EXPECT_EQ(window.RzListView1->count(), 0);
}

}  // namespace

namespace {

// -1 stands for no skin. It is the result for 无, the word stored when no skin is chosen, and also
// for 8, the first number past the range.
TEST(SkinNumber, DigitsZeroToSevenAndNothingElse) {
    EXPECT_EQ(cashier::skinNumber(QStringLiteral("3")), 3);
    EXPECT_EQ(cashier::skinNumber(QStringLiteral("0")), 0);
    for (const char* none : {"无", "", "8", "-1", "x"}) EXPECT_EQ(cashier::skinNumber(QString::fromUtf8(none)), -1) << none;
}

// Under every skin a control that takes no input still looks so: its text
// is greyed, neither the skin's text nor the background.
TEST(Skins, DisabledControlsKeepTheirGreyedText) {
    for (int skin = 0; skin < cashier::kSkinCount; ++skin) {
        SCOPED_TRACE(skin);
        QWidget window;
        cashier::applySkin(&window, skin);
        const QPalette p = window.palette();
        for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
            // The text must not change colour when the window merely loses the focus; a change is
            // reserved for disabled controls.
            EXPECT_EQ(p.color(QPalette::Inactive, role), p.color(QPalette::Active, role));
            EXPECT_NE(p.color(QPalette::Disabled, role), p.color(QPalette::Active, role));
            EXPECT_NE(p.color(QPalette::Disabled, role), p.color(QPalette::Window));
        }
    }
}

TEST_F(CashierWindowTest, ChosenSkinIsStoredOnlyWhereTheSettingIs) {
    ASSERT_TRUE(start());
    const QString stored = QStringLiteral("select 默认值 from 缺省值设定表 where 类别='Kessup皮肤风格'");
    window.chooseSkin(3);
    EXPECT_EQ(shop.scalar(stored).asString(), QStringLiteral("3"));
    EXPECT_NE(window.palette().color(QPalette::Window), QApplication::palette().color(QPalette::Window));
    // Choosing -1 stores the word 无, not the number, and gives the window the application's own
    // palette back.
    window.chooseSkin(-1);
    EXPECT_EQ(shop.scalar(stored).asString(), QStringLiteral("无"));
    EXPECT_EQ(window.palette().color(QPalette::Window), QApplication::palette().color(QPalette::Window));

    shop.pf.exec(QStringLiteral("delete from 缺省值设定表 where 类别='Kessup皮肤风格'"));
    // The setting is updated where its row exists and not inserted where it does not, so the count
    // stays 0 after the choice.
    window.chooseSkin(5);
    EXPECT_EQ(shop.scalar(QStringLiteral("select count(*) from 缺省值设定表 where 类别='Kessup皮肤风格'")).asInteger(), 0);
}

}  // namespace
