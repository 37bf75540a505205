/*
 * Works the till's product picker through its own controls and reads the result from its grid and
 * from the sale list it adds to. SetUp fills a shop, then hands the picker its settings, the sale,
 * the warehouse and the form to return to. A search fills the grid from the typed text, the
 * warehouse and the chosen category; the add buttons then turn grid rows into sale lines, merging
 * equal ones. A change to the settings is followed by another setSetup and a new search.
 */
#include "cashier/sale_list.h"
#include "cashier/till_picker_form.h"
#include "platform/ui/mem_table.h"
#include "tests/fixtures/scripted_dialogs.h"
#include "tests/products/picker_shop.h"
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

// The till's product picker, on screen: search, category, the adds and the
// split by cost.
namespace {

class TillPickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        fillPickerShop(pf);
        // Two categories at level 0, the first with two children; the tree shows them below an
        // entry for all categories, which makes three top-level items.
        pf.exec(QStringLiteral("INSERT INTO 类别表 (类别名,级别,母类别名) VALUES ('服装',0,''),('男装',1,'服装'),"
                               "('女装',1,'服装'),('配饰',0,'')"));
        sales::PricingSettings s;
        s.danjiaCaption = QStringLiteral("零售价");
        s.pifajiaCaption = QStringLiteral("批发价");
        s.huiyuanjiaCaption = QStringLiteral("会员价");
        sale = std::make_unique<cashier::SaleList>(pf.connectionString(), s);
        setup.connStr = pf.connectionString();
        picker.setSetup(setup);
        // The picker gets a plain pointer while the fixture owns the sale. The sale and the caller
        // are declared before the picker and so outlive it.
        picker.setSale(sale.get());
        picker.setWarehouse(QStringLiteral("总仓"));
        picker.setCallerForm(&caller);
    }

    // Goes through the search box and its button as a cashier would, and returns the number of
    // rows found.
    int search(const QString& text) {
        picker.FlatComboBox4->setEditText(text);
        picker.FlatButton7Click();
        return picker.DBGrideh1->recordCount();
    }

    // "code/colour x quantity @ cost" of every line.
    QStringList lines() const {
        QStringList out;
        const ui::MemTable& l = sale->lines();
        for (int r = 0; r < l.recordCount(); ++r)
            out << l.value(r, QStringLiteral("商品编号")).toString() + u'/' +
                       l.value(r, QStringLiteral("yanse")).toString() + u'x' +
                       l.value(r, QStringLiteral("shuliang")).toString() + u'@' +
                       l.value(r, QStringLiteral("jinjia")).toString();
        return out;
    }

    ScriptedDialogs script;
    ProgramFolder pf;
    std::unique_ptr<cashier::SaleList> sale;
    cashier::PickerSetup setup;
    QWidget caller;
    cashier::TSales_SelectPro picker;
};

TEST_F(TillPickerTest, SearchesTheSalesWarehouseWithTypedTextTakenLiterally) {
    EXPECT_EQ(search(QStringLiteral("衬衫")), 2);
    // The footer adds up the stock of both rows: 2.5 in the first and 31 in the second.
    EXPECT_EQ(picker.DBGrideh1->footerValue(QStringLiteral("库存数")), QStringLiteral("33.5"));
    EXPECT_EQ(picker.DBGrideh1->value(0, QStringLiteral("辅助数量")), QStringLiteral("0箱2.5件"));
    EXPECT_EQ(picker.DBGrideh1->value(0, QStringLiteral("仓库")), QStringLiteral("总仓"));
    EXPECT_EQ(search(QStringLiteral("O'Neil")), 1);
    EXPECT_EQ(search(QStringLiteral("50%")), 1);
    // As a LIKE wildcard the underscore would match any character after a 5, as in the 50% just
    // found; taken literally it finds nothing.
    EXPECT_EQ(search(QStringLiteral("5_")), 0);
    picker.setWarehouse(QStringLiteral("分仓"));
    EXPECT_EQ(search(QString()), 2);
    EXPECT_TRUE(script.shown.empty());
}

TEST_F(TillPickerTest, ACategoryNarrowsTheListWhileShownAndAllCategoriesEmptiesTheSearch) {
    picker.loadCategories();
    picker.show();
    ASSERT_EQ(picker.TreeView1->topLevelItemCount(), 3);
    EXPECT_EQ(picker.TreeView1->topLevelItem(0)->text(0), QStringLiteral("所有类别"));
    // Item 0 stands for all categories, so 服装 is item 1 and 男装 its first child.
    QTreeWidgetItem* men = picker.TreeView1->topLevelItem(1)->child(0);
    ASSERT_EQ(men->text(0), QStringLiteral("男装"));
    picker.FlatComboBox4->setEditText(QStringLiteral("690"));
    picker.TreeView1->setCurrentItem(men);
    picker.TreeView1Click();
    EXPECT_EQ(picker.FlatComboBox4->currentText(), QStringLiteral("690"));  // kept: searched within 男装
    EXPECT_EQ(picker.DBGrideh1->recordCount(), 2);
    EXPECT_EQ(picker.filters().category, QStringLiteral("男装"));
    picker.TreeView1->setCurrentItem(picker.TreeView1->topLevelItem(0));
    picker.TreeView1Click();
    EXPECT_EQ(picker.FlatComboBox4->currentText(), QString());
    EXPECT_EQ(picker.DBGrideh1->recordCount(), 4);
    // The category is selected again before closing, so the empty filter afterwards comes from the
    // closing and not from the selection.
    picker.TreeView1->setCurrentItem(men);
    picker.close();
    EXPECT_EQ(picker.filters().category, QString());  // a closed picker narrows no scan
}

TEST_F(TillPickerTest, AddsMergeTheSameSkuAndAddTwiceGivesASecondLine) {
    ASSERT_EQ(search(QStringLiteral("690004")), 1);
    picker.SpeedButton1Click();
    picker.SpeedButton1Click();
    picker.FlatButton1Click();
    // The two single adds make one line of 2. The add-twice button raises it to 3 and puts its
    // second piece on a line of its own.
    EXPECT_EQ(lines(), (QStringList{"P3/灰x3@5", "P3/灰x1@5"}));
    EXPECT_EQ(sale->lines().value(0, QStringLiteral("cangku")).toString(), QStringLiteral("总仓"));
    // Enter in the grid adds and closes, showing the cashier window again.
    picker.show();
    search(QStringLiteral("690001"));
    QTest::keyClick(picker.DBGrideh1, Qt::Key_Return);
    EXPECT_FALSE(picker.isVisible());
    // The test never shows the caller itself, so it can only be visible because the picker brought
    // it up.
    EXPECT_TRUE(caller.isVisible());
    EXPECT_EQ(lines().last(), QStringLiteral("P1/黑x1@10"));
}

// Esc closes the picker from its search box as from its list, typed
// through the window system as a keyboard types it.
TEST_F(TillPickerTest, EscClosesThePickerFromTheSearchBoxAndTheList) {
    for (QWidget* box : {static_cast<QWidget*>(picker.FlatComboBox4), static_cast<QWidget*>(picker.DBGrideh1)}) {
        picker.show();
        picker.activateWindow();
        // A key sent to the window reaches the focused widget only if the window is active, so the
        // test stops here if it is not.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&picker));
        search(QStringLiteral("kl"));
        box->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), box);
        // Sent to the window handle instead of the widget, so Qt picks the receiver by focus.
        QTest::keyClick(picker.windowHandle(), Qt::Key_Escape);
        EXPECT_FALSE(picker.isVisible()) << box->objectName().toStdString();
        EXPECT_TRUE(caller.isVisible());
    }
}

TEST_F(TillPickerTest, ListAddAddsEveryRowAndCloses) {
    picker.show();
    ASSERT_EQ(search(QStringLiteral("衬衫")), 2);
    picker.FlatButton2Click();
    // Each row found is added with quantity 1, whatever its stock.
    EXPECT_EQ(lines(), (QStringList{"P1/白x1@10", "P1/黑x1@10"}));
    EXPECT_FALSE(picker.isVisible());
}

TEST_F(TillPickerTest, SplitByCostAnSkuAtAnotherCostIsAnotherLine) {
    // A second purchase of the same SKU in the same warehouse, at cost 6 where the first was 5.
    pf.exec(QStringLiteral("INSERT INTO 采购明细记录表 (单号,商品编号,颜色,尺码,条码,批次,仓库,数量,进价,实价,有效) "
                           "VALUES ('JH2','P3','灰','F','690004','','总仓',4,6,6,-1)"));
    setup.costByBatch = true;
    picker.setSetup(setup);
    // Split by cost, the one barcode now gives a row for each cost.
    ASSERT_EQ(search(QStringLiteral("690004")), 2);
    picker.SpeedButton1Click();
    // The first add took the row at cost 5. With the second row current, both later adds go to the
    // line at cost 6 and merge there.
    picker.DBGrideh1->setCurrentIndex(picker.DBGrideh1->model()->index(1, 1));
    picker.SpeedButton1Click();
    picker.SpeedButton1Click();
    EXPECT_EQ(lines(), (QStringList{"P3/灰x1@5", "P3/灰x2@6"}));
}

TEST_F(TillPickerTest, HidingStockBelowOneKeepsAHalf) {
    setup.hideZero = true;
    picker.setSetup(setup);
    EXPECT_EQ(search(QStringLiteral("690")), 3);  // P2 at 0 hidden, P1 白 at 2.5 kept
    pf.exec(QStringLiteral("INSERT INTO 销售记录明细表 (单号,商品编号,颜色,尺码,条码,批次,发货仓库,数量,有效) VALUES "
                           "('XS3','P3','灰','F','690004','','总仓',2.5,-1)"));
    // The sale of 2.5 takes the stock from 3 to 0.5, and the row must still be listed.
    EXPECT_EQ(search(QStringLiteral("690004")), 1);  // 0.5 left
}

}  // namespace
