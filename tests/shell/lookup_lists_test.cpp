/*
 * Checks how the main window fills its combo boxes, category tree and sales figures from database
 * tables. The fixture points a window at the database of a ProgramFolder; a test then inserts
 * rows, calls a loader and compares what the widgets show. LoadList_pinming works from the
 * specification list, so LoadList_guige runs before it. Failures are provoked by renaming a table,
 * after which figures and lists must keep what they already held. The fixed clock and the form
 * registry live outside the fixture, so its destructor resets them.
 */
#include "platform/os/program_folder.h"
#include "platform/ui/form_registry.h"
#include "shell/main_window.h"
#include "tests/fixtures/program_folder.h"
#include "tests/fixtures/scripted_dialogs.h"
#include <QComboBox>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include "tests/fixtures/main_window_on_context.h"

namespace {

QStringList items(const QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
    return out;
}

class LookupListsTest : public ::testing::Test {
protected:
    LookupListsTest() {
        // The connection string is held twice, in ConnStr and in the TEMPADO connection, and both
        // must point at this test's database before a loader runs.
        f.ConnStr = pf.connectionString();
        f.TEMPADO.setConnectionString(f.ConnStr);
        f.CurUserName = QStringLiteral("管理员");
    }
    ~LookupListsTest() override {
        // An empty time hands the clock back to the real one; without this the day fixed by the
        // sales panel test would leak into later tests.
        os::setFixedNow({});
        ui::FormRegistry::clear();
    }
    // Adds one row to the shared drop-down table, where 类别 says which list the value belongs to.
    // The values are bound as parameters, so a value such as 甲'乙 needs no escaping here.
    void dropdown(const char* list, const char* value) {
        pf.exec(QStringLiteral("insert into 属性设置表(类别,下拉值) values(:l,:v)"),
                {{QStringLiteral("l"), QString::fromUtf8(list)}, {QStringLiteral("v"), QString::fromUtf8(value)}});
    }

    // The order of these members matters: the folder is built first, because the constructor asks
    // it for the connection string, and it is destroyed last, after the window that uses its
    // database.
    ProgramFolder pf;
    ScriptedDialogs dialogs;
    MainWindowOnContext f;
};

TEST_F(LookupListsTest, CombosHoldTheRowsWithTheFirstAsTextAndTheStaffListTheOperator) {
    // The warehouse table does not start out empty, so it is cleared to show that a list without
    // rows gives no items and an empty text.
    pf.exec(QStringLiteral("delete from 仓库表"));
    f.LoadList_cangku();
    EXPECT_EQ(f.FlatComboBox2->count(), 0);
    EXPECT_EQ(f.FlatComboBox2->currentText(), QString());
    pf.exec(QStringLiteral("insert into 仓库表(仓库) values('北店'),('南店')"));
    f.LoadList_cangku();
    EXPECT_EQ(items(f.FlatComboBox2), QStringList({QStringLiteral("北店"), QStringLiteral("南店")}));
    EXPECT_EQ(f.FlatComboBox2->currentText(), QStringLiteral("北店"));

    pf.exec(QStringLiteral("insert into 员工资料表(姓名,部门) values('张三','总务部'),('李四','财务部')"));
    f.LoadList_yuangong();
    // 管理员 is expected though the insert above names only two people. The current text is the
    // operator in CurUserName, not the first item 张三.
    EXPECT_EQ(items(f.FlatComboBox5),
              QStringList({QStringLiteral("张三"), QStringLiteral("管理员"), QStringLiteral("李四")}));
    EXPECT_EQ(f.FlatComboBox5->currentText(), QStringLiteral("管理员"));

    const std::pair<const char*, QComboBox*> lists[] = {
        {"备注", f.FlatComboBox9},          {"进货单附加说明", f.FlatComboBox1}, {"进货单摘要", f.FlatComboBox3},
        {"销售单附加说明", f.FlatComboBox4}, {"销售单摘要", f.FlatComboBox7},     {"品牌", f.FlatComboBox10},
        {"单位", f.FlatComboBox11},
    };
    for (const auto& [list, box] : lists) {
        // Each list gets a value with an apostrophe and then its own name. The second value
        // differs from box to box, so a loader that filled a box from the wrong 类别 would be caught
        // below.
        dropdown(list, "甲'乙");
        dropdown(list, list);
    }
    // A value under a 类别 that belongs to none of the boxes; the exact comparisons below fail if it
    // turns up anywhere.
    dropdown("其它", "不相干");
    f.LoadList_other();
    f.LoadList_pinpai();
    f.LoadList_danwei();
    for (const auto& [list, box] : lists) {
        EXPECT_EQ(items(box), QStringList({QStringLiteral("甲'乙"), QString::fromUtf8(list)})) << list;
        EXPECT_EQ(box->currentText(), QStringLiteral("甲'乙"));
    }
}

TEST_F(LookupListsTest, CategoryTreeTakesNamesWithQuotesAndAFailingLoaderLeavesTheListAlone) {
    // The quote is doubled only for the SQL literal; the stored name is 男'装. Its children refer to
    // it by that name, so they appear only if the loader copes with the quote when it matches
    // parent and child.
    pf.exec(QStringLiteral("insert into 类别表(类别名,级别,母类别名) values "
                           "('女装',0,''),('男''装',0,''),('衬衫',1,'男''装'),('T恤',1,'男''装'),('裙',1,'女装')"));
    f.LoadTree_leibie();
    QStringList tree;
    for (int i = 0; i < f.TreeView1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* top = f.TreeView1->topLevelItem(i);
        QStringList children;
        for (int c = 0; c < top->childCount(); ++c) children << top->child(c)->text(0);
        // Flattens each branch to "parent:child,child", so one comparison covers names, nesting
        // and order. The expected order differs from the order of insertion: T恤 comes before 衬衫.
        tree << top->text(0) + u':' + children.join(u',');
    }
    EXPECT_EQ(tree, QStringList({QStringLiteral("男'装:T恤,衬衫"), QStringLiteral("女装:裙")}));

    // With the table gone under its name the loader's query fails, and the two top-level items of
    // the previous load must still be there.
    pf.exec(QStringLiteral("alter table 类别表 rename to 类别表_old"));
    f.LoadTree_leibie();
    EXPECT_EQ(f.TreeView1->topLevelItemCount(), 2);
}

TEST_F(LookupListsTest, ProductNamesAreThoseOfTheCategoryNamedLikeTheFirstSpecification) {
    pf.exec(QStringLiteral("insert into 品名表(类别名,品名) values('大''号','乙'),('大''号','甲'),('男装','丙')"));
    f.LoadList_guige();
    f.LoadList_pinming();
    EXPECT_EQ(f.FlatEdit1->count(), 0);  // no 规格 values: no category matches
    // 大'号 becomes the first specification, so the product names come from the category of the same
    // name: 甲 and 乙, but not 丙, which is filed under 男装.
    dropdown("规格", "大'号");
    dropdown("规格", "小号");
    f.LoadList_guige();
    f.LoadList_pinming();
    EXPECT_EQ(items(f.FlatEdit1), QStringList({QStringLiteral("甲"), QStringLiteral("乙")}));
    // This flag lifts the category filter, so 丙 joins the list although the first specification is
    // still 大'号.
    f.AllPinmingList = true;
    f.LoadList_pinming();
    EXPECT_EQ(items(f.FlatEdit1), QStringList({QStringLiteral("丙"), QStringLiteral("甲"), QStringLiteral("乙")}));
}

TEST_F(LookupListsTest, SalesPanelCountsPostedDocumentsByDayAndTheLowStockPairs) {
    os::setFixedNow(QDateTime(QDate(2026, 5, 15), QTime(10, 0)));
    struct Row {
        const char* date;
        int posted;
    };
    // The rows crowd around midnight and the month ends to pin the bounds of the counts. Eight
    // rows marked -1 fall in May, including those after the fixed 15th; 2026-05-10 is left out
    // because its 有效 is 0. April has two, its first day and its last second.
    const Row sales[] = {
        {"2026-05-01", -1},          {"2026-05-15 09:00:00", -1}, {"2026-05-16", -1},
        {"2026-05-16 00:00:00", -1}, {"2026-05-16 00:00:01", -1}, {"2026-05-14", -1},
        {"2026-05-14 00:00:00", -1}, {"2026-05-14 10:00:00", -1}, {"2026-05-10", 0},
        {"2026-04-01", -1},          {"2026-04-30 23:59:59", -1}, {"2026-03-31", -1},
    };
    for (const Row& r : sales)
        pf.exec(QStringLiteral("insert into 销售记录表(日期,有效) values(:d,:p)"),
                {{QStringLiteral("d"), QString::fromLatin1(r.date)}, {QStringLiteral("p"), r.posted}});
    const Row vouchers[] = {{"2026-05-02", -1}, {"2026-05-20", -1}, {"2026-05-03", 0}, {"2026-04-30", -1}};
    for (const Row& r : vouchers)
        pf.exec(QStringLiteral("insert into 临时收支表(日期,有效) values(:d,:p)"),
                {{QStringLiteral("d"), QString::fromLatin1(r.date)}, {QStringLiteral("p"), r.posted}});
    // P1 sits at its lower limit in one warehouse and below it in the other;
    // P2 is below in two warehouses; P3 has no limit; P4 sits at a limit
    // stored with more decimals than amounts keep, which the low-stock list
    // does not count either.
    pf.exec(QStringLiteral("insert into 商品表(商品编号,品名,库存下限) values('P1','一',5),('P2','二',3),('P3','三',null),"
                           "('P4','四',5.00004)"));
    pf.exec(QStringLiteral("insert into 颜色尺码表(商品编号,期初仓库,期初数量) values "
                           "('P1','总仓库',5),('P1','分仓',2),('P2','总仓库',1),('P2','分仓',0),('P3','总仓库',-1),"
                           "('P4','总仓库',5)"));

    f.RzPanel3Click();
    ASSERT_TRUE(figuresShown(f));
    EXPECT_EQ(f.Label1->text(), QStringLiteral("本月有效销售单共：8 张"));
    EXPECT_EQ(f.Label5->text(), QStringLiteral("上月有效销售单共：2 张"));
    EXPECT_EQ(f.Label2->text(), QStringLiteral("今天有效销售单共：3 张"));
    EXPECT_EQ(f.Label6->text(), QStringLiteral("昨天有效销售单共：2 张"));
    EXPECT_EQ(f.Label4->text(), QStringLiteral("本月收支科目共：2 张"));
    // One pair comes from P1, with 2 in 分仓 against a limit of 5, and two come from P2, with 1 and
    // 0 against 3, which makes 3.
    EXPECT_EQ(f.SpeedButton1->text(), QStringLiteral("库存不足商品[3]"));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("已刷新销售信息数据。")});

    // A failure part-way keeps the figures already refreshed.
    pf.exec(QStringLiteral("delete from 销售记录表 where 日期 < '2026-05-01'"));
    // Deleting the older sales makes last month's figure change from 2 to 0, while the rename
    // makes the later voucher count fail. The first must show its new value and the others their
    // old ones.
    pf.exec(QStringLiteral("alter table 临时收支表 rename to 临时收支表_old"));
    f.RefreshSalesInfo();
    ASSERT_TRUE(figuresShown(f));
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("读取销售汇总数据出错1，请确认连接状态。"));
    EXPECT_EQ(f.Label5->text(), QStringLiteral("上月有效销售单共：0 张"));
    EXPECT_EQ(f.Label4->text(), QStringLiteral("本月收支科目共：2 张"));
    EXPECT_EQ(f.SpeedButton1->text(), QStringLiteral("库存不足商品[3]"));
}

}  // namespace
