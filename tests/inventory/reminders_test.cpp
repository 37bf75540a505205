/*
 * Checks the reminders window against rows seeded around the fixed date: FormShow puts a count on
 * each list entry, and clicking an entry loads its rows into the one shared grid. The grid
 * therefore holds whatever was loaded last, which several tests rely on. The remaining tests cover
 * failing dates, the main window's low-stock figure and the path from a low-stock row to a
 * purchase document.
 */
#include "inventory/stock_view_form.h"
#include "inventory/reminders_form.h"
#include "purchasing/purchase_document_form.h"
#include "purchasing/purchase_forms.h"
#include <QScopeGuard>
#include "tests/inventory/stock_shop.h"

namespace {

class RemindersTest : public StockShop {
protected:
    void SetUp() override {
        StockShop::SetUp();
        // Today is 2025-03-20. Birthdays: tomorrow, today, in 5 and 6 days,
        // tomorrow but born in 2009.
        pf.exec(QStringLiteral(
            "INSERT INTO 客户表(客户编号,客户名称,客户类型,期初余额,客户生日) VALUES "
            "('C1','明天','客户',0,'1990-03-21'),('C2','今天','客户',0,'1990-03-20'),"
            "('C3','五天','客户',-20,'1985-03-25'),('C4','六天','客户',0,'1985-03-26'),"
            "('C5','太年轻','客户',0,'2009-03-21'),('S1','厂家','供应商',-50,NULL)"));
        pf.exec(QStringLiteral("INSERT INTO 员工资料表(工号,姓名,出生日期) VALUES ('E1','小王','1995-03-22')"));
        // Each service comes round yearly and is listed while fewer days remain than its notice.
        // From 2025-03-20, 回访 is 6 days off with 7 days' notice and is due; 保养 is exactly 7 days
        // off and is not; 清洗 has no notice, so it stays out.
        pf.exec(QStringLiteral(
            "INSERT INTO 售后记录表(客户编号,客户名称,服务日期,服务内容,提前提醒) VALUES "
            "('C1','明天','2024-03-26','回访',7),('C1','明天','2024-03-27','保养',7),"
            "('C1','明天','2024-03-22','清洗',0)"));
        reminders = std::make_unique<TTiXingorm>(form1);
    }
    void TearDown() override {
        // The window goes first, while the main window is still registered and the date still
        // fixed; the base TearDown undoes both.
        reminders.reset();
        StockShop::TearDown();
    }

    QStringList items() const {
        QStringList r;
        for (int i = 0; i < reminders->ListView1->count(); ++i) r << reminders->ListView1->item(i)->text();
        return r;
    }
    QStringList column(const char* field) const {
        QStringList r;
        for (int i = 0; i < reminders->DBGridEh1->recordCount(); ++i)
            r << db::Field(reminders->DBGridEh1->value(i, QString::fromUtf8(field))).asString();
        return r;
    }
    void click(int item) {
        // The click handler takes no argument, so the row has to be current before it is called.
        reminders->ListView1->setCurrentRow(item);
        reminders->ListView1Click();
    }

    std::unique_ptr<TTiXingorm> reminders;
};

// The main window's 库存不足商品 shows what the list counts, also after a
// limit changed without a document (typed in the product's record).
TEST_F(RemindersTest, TheMainWindowsLowStockFollowsTheList) {
    form1.RefreshSalesInfo();
    ASSERT_TRUE(figuresShown(form1));
    EXPECT_EQ(form1.SpeedButton1->text(), "库存不足商品[1]");
    // P1 has 8 in 总仓, so raising its lower limit from 2 to 9 makes it the second low product
    // beside P2.
    pf.exec(QStringLiteral("UPDATE 商品表 SET 库存下限=9 WHERE 商品编号='P1'"));
    reminders->FormShow();
    EXPECT_EQ(items().value(0), "库存不足商品[2]");
    ASSERT_TRUE(figuresShown(form1));
    EXPECT_EQ(form1.SpeedButton1->text(), "库存不足商品[2]");
}

TEST_F(RemindersTest, EachReminderListsItsRowsWithItsCount) {
    reminders->FormShow();
    // Low stock is P2 (5 against a lower limit of 10) and excess is P1 (8 against an upper limit
    // of 7). Only 五天 counts as a debtor, since the supplier's -50 is not a customer's. Customer
    // birthdays run from 1 to 5 days ahead, which leaves out today's and the one 6 days off, and
    // 太年轻 is left out despite being due tomorrow.
    EXPECT_EQ(items(), (QStringList{"库存不足商品[1]", "库存过多商品[1]", "欠款客户提醒[1]", "最近生日员工[1]",
                                    "最近生日客户[2]", "售后服务提醒[1]"}));
    // FormShow loads the after-sales reminder last, so its rows are in the grid before anything is
    // clicked.
    EXPECT_EQ(column("服务内容"), QStringList{"回访"});  // 6 days ahead, 7 days' notice
    EXPECT_FALSE(reminders->FlatButton2->isEnabled());

    click(0);
    EXPECT_EQ(column("商品编号"), QStringList{"P2"});
    EXPECT_EQ(column("仓库"), QStringList{"门店"});
    EXPECT_TRUE(reminders->FlatButton2->isEnabled());
    EXPECT_EQ(reminders->FlatButton2->text(), QStringLiteral("加入进货单"));
    click(1);
    EXPECT_EQ(column("商品编号"), QStringList{"P1"});
    EXPECT_EQ(column("库存数"), QStringList{"8"});
    click(2);
    EXPECT_EQ(column("客户名称"), QStringList{"五天"});
    EXPECT_EQ(column("余额"), QStringList{"-20"});
    EXPECT_FALSE(reminders->FlatButton2->isEnabled());
    click(3);
    EXPECT_EQ(column("距离生日"), QStringList{"2"});
    click(4);
    EXPECT_EQ(column("客户名称"), (QStringList{"明天", "五天"}));
    EXPECT_EQ(column("距离生日"), (QStringList{"1", "5"}));
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.lastText().toStdString();

    // A reminder that now finds nothing keeps its old count.
    pf.exec(QStringLiteral("DELETE FROM 客户表 WHERE 客户生日 IS NOT NULL"));
    // Only the supplier, who has no birthday, is left in 客户表, so the query returns no rows.
    click(4);
    EXPECT_EQ(items()[4], QStringLiteral("最近生日客户[2]"));
    EXPECT_EQ(reminders->ListView1->item(4)->foreground().color(), QColor(Qt::black));
}

// Codes are not unique: every product row of a code in a warehouse is a row
// (rows alike in every shown column are one, with their stock counted once
// per row), a code compares without regard to case, a product without stock
// or without limits is never listed; rows sort by code, warehouse, product.
TEST_F(RemindersTest, StockRemindersListEachProductRowOfACodeInOrder) {
    // P4 and p4 share the stock of 5 under different limits. 手套B has its lower limit (6) above its
    // upper (4), so it is both low and in excess, while 手套A is only low. P5 has no stock row and
    // P6 has no limits.
    pf.exec(QStringLiteral(
        "INSERT INTO 商品表(商品编号,品名,规格,单位,库存下限,库存上限) VALUES "
        "('P7','围巾','','条',10,20),('P4','手套B','','副',6,4),('P3','袜子','均码','双',10,20),"
        "('p4','手套A','','副',10,20),('P3','袜子','均码','双',10,20),('P5','领带','','条',5,9),"
        "('P6','帽子','','顶',NULL,NULL)"));
    pf.exec(QStringLiteral(
        "INSERT INTO 颜色尺码表(商品编号,颜色,尺码,条码,批次,期初数量,期初仓库,期初进价) VALUES "
        "('P7','','','B70','',1,'总仓',1),('P3','','','B30','',3,'门店',1),('P3','','','B31','',2,'总仓',1),"
        "('P4','','','B40','',5,'总仓',1),('P6','','','B60','',3,'总仓',1)"));
    reminders->FormShow();
    EXPECT_EQ(items().mid(0, 2), (QStringList{"库存不足商品[6]", "库存过多商品[2]"}));

    click(0);
    EXPECT_EQ(column("商品编号"), (QStringList{"P2", "P3", "P3", "P4", "P4", "P7"}));
    EXPECT_EQ(column("仓库"), (QStringList{"门店", "总仓", "门店", "总仓", "总仓", "总仓"}));
    EXPECT_EQ(column("品名"), (QStringList{"O'Brien帽", "袜子", "袜子", "手套A", "手套B", "围巾"}));
    // P3 is entered twice alike, so its 2 in 总仓 and 3 in 门店 show as 4 and 6. The two P4 rows
    // differ in name and keep 5 each.
    EXPECT_EQ(column("库存数"), (QStringList{"5", "4", "6", "5", "5", "1"}));
    click(1);
    EXPECT_EQ(column("商品编号"), (QStringList{"P1", "P4"}));
    EXPECT_EQ(column("品名"), (QStringList{"衬衫", "手套B"}));
    EXPECT_EQ(column("库存数"), (QStringList{"8", "5"}));
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.lastText().toStdString();
}

TEST_F(RemindersTest, A29FebruaryBirthdayStopsThatReminderInAnOrdinaryYear) {
    // 2025 has no 29 February, so this birthday has no date this year. The customer entry is left
    // without a count, while the employee entry still gets its own.
    pf.exec(QStringLiteral("INSERT INTO 客户表(客户编号,客户名称,客户类型,客户生日) VALUES ('C9','闰日','客户','1992-02-29')"));
    reminders->FormShow();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral(
                                   "出错了，很可能是客户管理里面有个客户的生日是2月29日或30日的，请修改保存即可。")});
    EXPECT_EQ(items()[4], QStringLiteral("最近生日客户"));
    EXPECT_EQ(items()[3], QStringLiteral("最近生日员工[1]"));
}

// The show counts the stock reminders without loading them; when the
// after-sales reminder then fails, the grid still holds the rows loaded last
// before it, the low stock.
TEST_F(RemindersTest, AFailedAfterSalesReminderLeavesTheLowStockInTheGrid) {
    pf.exec(QStringLiteral("INSERT INTO 售后记录表(客户编号,客户名称,服务日期,服务内容,提前提醒) VALUES "
                           "('C1','明天','2024-02-29','回访',7)"));
    reminders->FormShow();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("售后提醒读取错误。")});
    EXPECT_EQ(items(), (QStringList{"库存不足商品[1]", "库存过多商品[1]", "欠款客户提醒[1]", "最近生日员工[1]",
                                    "最近生日客户[2]", "售后服务提醒"}));
    EXPECT_EQ(column("商品编号"), QStringList{"P2"});
    EXPECT_EQ(column("仓库"), QStringList{"门店"});
    EXPECT_FALSE(reminders->FlatButton2->isEnabled());
}

TEST_F(RemindersTest, AStockReminderAddsItsOwnProductThroughTheStockView) {
    // A near double of P2: the same name, a code that contains P2 and stock in the same warehouse.
    // Its lower limit of 0 keeps it off the low-stock list, so a loose match on name or code would
    // show up as a wrong or extra purchase line.
    pf.exec(QStringLiteral("INSERT INTO 商品表(商品编号,品名,单价,进价,库存下限) VALUES ('0P2','O''Brien帽',1,1,0)"));
    pf.exec(QStringLiteral("INSERT INTO 颜色尺码表(商品编号,颜色,尺码,条码,批次,期初数量,期初仓库,期初进价) VALUES "
                           "('0P2','','','B20','',1,'门店',1)"));
    TKuCunForm view(form1);
    TJinHuoDan purchase(form1);
    purchasing::offerPurchaseLines();
    // Declared after the purchase window, so the offer is withdrawn before that window is
    // destroyed.
    const auto withdraw = qScopeGuard([] { products::appendPurchaseLines.withdraw(); });
    reminders->FormShow();
    click(0);
    reminders->FlatButton2Click();
    ASSERT_EQ(purchase.MemTableEh1->recordCount(), 1);
    EXPECT_EQ(purchase.MemTableEh1->value(0, QStringLiteral("商品编号")).toString(), QStringLiteral("P2"));
    // The line is added with a quantity of 1, not with the 5 that P2 lacks to reach its lower
    // limit.
    EXPECT_EQ(purchase.MemTableEh1->value(0, QStringLiteral("shuliang")).toString(), QStringLiteral("1"));
}

}  // namespace

