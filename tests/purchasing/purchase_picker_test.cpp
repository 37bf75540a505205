/*
 * Drives the product picker from two sides: the query function openProducts on its own, and the
 * picker form with its search box, category tree and add buttons. Searches and tree clicks change
 * what ADOQuery1 lists, and the add buttons turn listed products into lines of the entry form dan.
 * The tests that add products first call dan->ToolButton9Click, which brings up the picker, then
 * compare the lines with the expected SKUs and quantities.
 */
#include "purchasing/purchase_pick_logic.h"
#include "tests/purchasing/purchase_entry_fixture.h"

namespace {

using PurchasePickerTest = PurchaseEntryTest;

// Keeps the query's own record order, so a comparison checks the sort as well as the selection. No
// records give an empty list.
QStringList codes(const db::Query& q) {
    QStringList all;
    for (int r = 0; r < q.recordCount(); ++r) all << db::Field(q.value(r, q.fieldNames().indexOf("商品编号"))).asString();
    return all;
}

// Without exact, a key matches part of a code, initials or note; with exact, "P" finds nothing
// although five codes begin with it, while "p3" still finds P3.
TEST_F(PurchasePickerTest, SearchTakesTheKeyAndCategoryLiterally) {
    const struct {
        const char* key;
        const char* category;
        bool exact;
        QStringList expected;
    } cases[] = {
        {"", "", false, {"P1", "P2", "P3", "P4", "P5"}},
        {"O'Neil", "", false, {"P3"}},          // a quote in the key
        {"50%", "", false, {"P3"}},             // in the note 50%羊毛
        {"%", "", false, {"P3"}},               // a wildcard is a character
        {"_", "", false, {}},
        {" cs ", "", false, {"P1"}},            // the initials, trimmed, any case
        {"", "男装", false, {"P1", "P4"}},
        {"衬", "女装", false, {}},
        {"p", "配饰", false, {"P3", "P5"}},
        {"P", "", true, {}},                    // exact: the whole code only
        {"p3", "", true, {"P3"}},
    };
    for (const auto& c : cases) {
        db::Query q;
        purchasing::openProducts(q, pf.connectionString(),
                                 {QString::fromUtf8(c.key), QString::fromUtf8(c.category), c.exact});
        EXPECT_EQ(codes(q), c.expected) << c.key << " in " << c.category;
    }
}

TEST_F(PurchasePickerTest, TheTreeNodeFiltersTheShownList) {
    picker->show();
    EXPECT_EQ(picker->StatusBar1->text(), "记录总数：5");
    const auto found = picker->TreeView1->findItems(QStringLiteral("所有类别"), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    picker->FlatComboBox4->setEditText(QStringLiteral("帽"));
    picker->FlatButton7Click();
    EXPECT_EQ(codes(picker->ADOQuery1), QStringList{"P3"});
    // A category chosen in the tree lists its products, the search emptied.
    auto* node = new QTreeWidgetItem(picker->TreeView1, QStringList{QStringLiteral("男装")});
    // The click handler takes no argument, so the node has to be current before it runs.
    picker->TreeView1->setCurrentItem(node);
    picker->TreeView1Click();
    EXPECT_EQ(picker->FlatComboBox4->currentText(), "");
    EXPECT_EQ(codes(picker->ADOQuery1), (QStringList{"P1", "P4"}));
    EXPECT_EQ(picker->StatusBar1->text(), "记录总数：2");
}

// The first add makes one line per SKU of P1. The second raises only the first of them, 白 from 1
// to 2, and leaves 黑 at 1.
TEST_F(PurchasePickerTest, AddingAProductListsEverySkuThenCountsTheFirstLine) {
    dan->ToolButton9Click();
    ASSERT_TRUE(picker->isVisible());
    picker->FlatComboBox4->setEditText(QStringLiteral("P1"));
    picker->FlatButton7Click();
    picker->SpeedButton1Click();
    EXPECT_EQ(lines(), (QStringList{"P1/白x1", "P1/黑x1"})) << "in SKU order";
    EXPECT_EQ(line(0, "shijia"), "10") << "the cost is the actual cost";
    picker->SpeedButton1Click();
    EXPECT_EQ(lines(), (QStringList{"P1/白x2", "P1/黑x1"}));

    // A double-click on a SKU row adds that SKU only, or counts its line.
    dan->ToolButton2Click();
    // Row 1 is the second SKU, 黑. The first double-click makes its line and the second counts it
    // up to 2.
    picker->DBGridEh2->setCurrentIndex(picker->DBGridEh2->model()->index(1, 0));
    picker->DBGridEh2DblClick();
    picker->DBGridEh2DblClick();
    EXPECT_EQ(lines(), QStringList{"P1/黑x2"});
    picker->FlatButton1Click();  // 重复添加: a second line of the same SKU
    EXPECT_EQ(lines(), (QStringList{"P1/黑x2", "P1/黑x1"}));
}

TEST_F(PurchasePickerTest, AProductWithoutSkuRowsIsRefusedOncePerListAdd) {
    dan->ToolButton9Click();
    picker->FlatComboBox4->setEditText(QStringLiteral("P4"));
    picker->FlatButton7Click();
    picker->SpeedButton1Click();
    EXPECT_EQ(script.texts(), QStringList{"商品资料里面没有颜色条码资料，不能添加，请修改商品档案。"});
    EXPECT_EQ(dan->MemTableEh1->recordCount(), 0);

    // Without this the message of the single add would still be in the list, and one message for
    // the whole list add could not be told apart.
    script.shown.clear();
    picker->FlatComboBox4->setEditText(QString());
    picker->FlatButton7Click();
    // Adds the whole shown list. P4 is skipped with its message and the products after it are
    // still added.
    picker->FlatButton2Click();
    EXPECT_EQ(script.texts(), QStringList{"商品资料里面没有颜色条码资料，不能添加，请修改商品档案。"});
    EXPECT_EQ(lines(), (QStringList{"P1/白x1", "P1/黑x1", "P2/蓝x1", "P3/灰x1", "P5/红x1", "P5/红x1"}));
}

TEST_F(PurchasePickerTest, ClosingLeavesTheSettingsFileAlone) {
    dan->ToolButton9Click();
    picker->close();
    EXPECT_FALSE(QFile::exists(pf.file(QStringLiteral("data/data.ini"))));
    EXPECT_GT(form1.TreeWidth, 0) << "the tree keeps its width for the run";
}

}  // namespace
