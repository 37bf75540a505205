/*
 * Runs the bulk product entry window against a database in a program folder fixture. A test pastes
 * tab-separated lines into the grid, which settles each row as it is posted, then presses the save
 * button and compares the dialog texts, the rows left in the grid and the tables. The main window
 * object carries the settings the form works from, such as code digits, default warehouse and
 * price formulas, so tests set these before they build the form. Dialogs are recorded by a script
 * object, and its list keeps growing through a test.
 */
#include "platform/db/query.h"
#include "platform/os/program_folder.h"
#include "platform/ui/form_registry.h"
#include "products/bulk_product_form.h"
#include "products/bulk_product_logic.h"
#include "shell/balloon.h"
#include "shell/main_window.h"
#include "shell/settings.h"
#include "tests/fixtures/balloon_tip.h"
#include "tests/fixtures/program_folder.h"
#include "tests/fixtures/scripted_dialogs.h"
#include <QHeaderView>
#include <gtest/gtest.h>
#include "tests/fixtures/main_window_on_context.h"
#include "tests/fixtures/utf8.h"

namespace {

// The designed paste layout: a spreadsheet with these columns pastes as is.
// 商品编号 类别 品名 规格 条码 颜色 单位 进价 单价 品牌 备注 期初数量 期初仓库
QString sheet(const QStringList& lines) { return lines.join(u("\r\n")) + u("\r\n"); }

class BulkProductTest : public ::testing::Test {
protected:
    // The category row has to be in the table before LoadTree_leibie runs, since the form takes
    // its categories from what was loaded then. Three code digits and base 0 make the first
    // generated code 000 in an empty product table.
    void SetUp() override {
        os::setFixedNow(QDateTime(QDate(2025, 3, 20), QTime(10, 0, 0)));
        const QString connStr = pf.connectionString();
        form1.ConnStr = connStr;
        shell::loadLoginSettings(connStr, form1);
        shell::loadMainSettings(connStr, form1);
        form1.CurUserName = u("管理员");
        form1.DefaultWarehouse = u("总仓");
        form1.CodeDigits = u("3");
        form1.CodeBase = u("0");
        pf.exec(u("insert into 类别表(类别名,类别码,级别,母类别名) values('服装','A',0,'')"));
        form1.LoadTree_leibie();
    }
    // The fixed clock and the form registry outlive a single test, so both are reset here. This
    // runs before the members are destroyed, so form1 still exists when the registry is cleared.
    void TearDown() override {
        os::setFixedNow({});
        ui::FormRegistry::clear();
    }
    QString connStr() const { return pf.connectionString(); }
    int count(const QString& sql) const { return int(db::Query::scalar(connStr(), sql).asInteger()); }
    QStringList column(const QString& sql) const { return db::Query::firstColumn(connStr(), sql); }
    // Keeps the grid order, so a comparison shows both which rows a save left behind and that they
    // were not shuffled.
    QStringList codesInGrid(const TAdd_product3& form) const {
        QStringList codes;
        for (int r = 0; r < form.MemTableEh1.recordCount(); ++r)
            codes << form.MemTableEh1.value(r, u("商品编号")).toString();
        return codes;
    }
    // Pads to the same three digits as CodeDigits: 15 gives 001 to 015. Code 000 stays free.
    void addProducts(int n) const {
        for (int i = 1; i <= n; ++i)
            pf.exec(u("insert into 商品表(商品编号,品名) values(:c,'旧')"),
                    {{u("c"), QString::number(i).rightJustified(3, u'0')}});
    }

    // Declared first, so the folder and its database are built before the main window and
    // destroyed after it.
    ProgramFolder pf;
    ScriptedDialogs script;
    MainWindowOnContext form1;
};

}  // namespace

TEST_F(BulkProductTest, PastedRowsCreateProductsAndTheirSkuRows) {
    TAdd_product3 form(form1);
    form.show();
    EXPECT_EQ(form.visibleFieldsInOrder(),
              (QStringList{u("商品编号"), u("leibie"), u("pinming"), u("guige"), u("tiaoma"), u("yanse"), u("danwei"),
                           u("jinjia"), u("danjia"), u("pinpai"), u("beizhu"), u("QCnumber"), u("QCcangku")}));
    // Two lines share the code A001 and differ in barcode and colour, so they must end as one
    // product with two SKU rows. The third line leaves the warehouse blank and gets 总仓 from
    // DefaultWarehouse.
    form.pasteText(sheet({u("A001\t服装\t衬衫\t大\t6901\t红\t件\t10\t20\t某牌\t注\t5\t总仓"),
                          u("A001\t服装\t衬衫\t大\t6902\t蓝\t件\t10\t20\t某牌\t注\t3\t总仓"),
                          u("A002\t新类\t裤子\t\t\t\t条\t8\t16\t\t\t\t")}));
    ASSERT_EQ(form.MemTableEh1.recordCount(), 3);
    EXPECT_EQ(form.StatusBar1->text(), u("记录数：3"));
    // The third row was settled before it was kept.
    EXPECT_EQ(form.MemTableEh1.value(2, u("QCcangku")).toString(), u("总仓"));
    EXPECT_EQ(form.MemTableEh1.value(2, u("zjma")).toString(), u("kz"));

    form.FlatButton3Click();
    EXPECT_EQ(script.lastText(), u("保存操作完毕。"));
    EXPECT_EQ(form.MemTableEh1.recordCount(), 0);
    // The sheet has no column for the discount or the stock limit, so 1.0 and 100.0 are the values
    // the save fills in.
    EXPECT_EQ(column(u("select 商品编号||'|'||商品类别||'|'||品名||'|'||进价||'|'||单价||'|'||默认折扣||'|'||库存上限 "
                       "from 商品表 order by 商品编号")),
              (QStringList{u("A001|服装|衬衫|10.0|20.0|1.0|100.0"), u("A002|新类|裤子|8.0|16.0|1.0|100.0")}));
    // The opening purchase price is copied from the line's 进价, and the blank quantity of A002 is
    // stored as 0.
    EXPECT_EQ(column(u("select 商品编号||'|'||颜色||'|'||条码||'|'||期初数量||'|'||期初仓库||'|'||期初进价 "
                       "from 颜色尺码表 order by 编号")),
              (QStringList{u("A001|红|6901|5.0|总仓|10.0"), u("A001|蓝|6902|3.0|总仓|10.0"), u("A002|||0.0|总仓|8.0")}));
    // The new category is a top-level one without a code.
    EXPECT_EQ(column(u("select 类别码||'|'||级别||'|'||母类别名 from 类别表 where 类别名='新类'")), QStringList{u("|0|")});
    // One log entry per product, not per line: A001 came from two lines and is logged once.
    EXPECT_EQ(column(u("select 操作 from 日志表 where 操作 like '批量新建商品编号%' order by 编号")),
              (QStringList{u("批量新建商品编号：A001"), u("批量新建商品编号：A002")}));
    // The kept stock follows the opening quantities.
    EXPECT_EQ(count(u("select sum(期初数) from 库存汇总表 where 商品编号='A001'")), 8);
}

// The pasted B1 line matches the stored SKU in code, colour, size and barcode. It is skipped
// without stopping the save, so B2 after it still goes in. The checkbox silences the message about
// the row but not the closing one.
TEST_F(BulkProductTest, AKnownSkuStaysInTheGridWithItsMessage) {
    pf.exec(u("insert into 商品表(商品编号,品名) values('B1','旧')"));
    pf.exec(u("insert into 颜色尺码表(商品编号,颜色,尺码,条码,批次,期初数量) values('B1','红','','B1','',0)"));
    for (bool quiet : {false, true}) {
        TAdd_product3 form(form1);
        form.show();
        form.RzCheckBox1->setChecked(quiet);
        form.pasteText(sheet({u("B1\t服装\t旧\t\tB1\t红"), u("B2\t服装\t新")}));
        // The script collects texts over both passes, so the count taken here cuts off what was
        // shown earlier.
        const size_t before = script.shown.size();
        form.FlatButton3Click();
        EXPECT_EQ(codesInGrid(form), QStringList{u("B1")});
        QStringList expected;
        if (!quiet) expected << u("该商品编号已存在:B1，如果要进货请用新建进货单，新建进货单也支持粘贴。");
        expected << u("保存操作完毕。");
        EXPECT_EQ(script.texts().mid(int(before)), expected);
        // B2 was saved by this pass. Its product row is removed so that the next pass also starts
        // without it.
        pf.exec(u("delete from 商品表 where 商品编号='B2'"));
    }
    EXPECT_EQ(count(u("select count(*) from 颜色尺码表 where 商品编号='B1'")), 1);
}

// Rows are saved from the top and leave the grid as they succeed. C1 goes in, C2 stops the run on
// a price that is not a number, and C3 stays behind untried although nothing is wrong with it.
TEST_F(BulkProductTest, ARowTheColumnsCannotTakeStopsTheSaveThere) {
    TAdd_product3 form(form1);
    form.show();
    form.pasteText(sheet({u("C1\t服装\t一\t\t\t\t\t5"), u("C2\t服装\t二\t\t\t\t\t五元"), u("C3\t服装\t三")}));
    form.FlatButton3Click();
    EXPECT_EQ(script.lastText(), u("商品编号 C2：进价必须为数字。"));
    EXPECT_EQ(codesInGrid(form), (QStringList{u("C2"), u("C3")}));
    EXPECT_EQ(column(u("select 商品编号 from 商品表")), QStringList{u("C1")});

    // A row the database refuses stays with those after it; the rows before are saved.
    pf.exec(u("create trigger refuse before insert on 颜色尺码表 when new.条码='坏' "
              "begin select raise(abort, 'locked'); end"));
    // Empties the grid. If C2 were still there, it would stop the next save before the trigger is
    // reached.
    form.FlatButton1Click();
    form.pasteText(sheet({u("C5\t服装\t五"), u("C6\t服装\t六\t\t坏"), u("C7\t服装\t七")}));
    form.FlatButton3Click();
    EXPECT_EQ(script.lastText(), u("这一行没有保存，之前的行已保存。"));
    EXPECT_EQ(codesInGrid(form), (QStringList{u("C6"), u("C7")}));
    // The trigger refuses only the SKU row of C6, yet C6 must be missing from the product table
    // too: what one line writes is kept or dropped as a whole.
    EXPECT_EQ(column(u("select 商品编号 from 商品表 order by 1")), (QStringList{u("C1"), u("C5")}));
    // C5 has left the grid, so the refused row is now row 0, and the cursor is put there for the
    // operator to correct.
    EXPECT_EQ(form.DBGrideh1->currentIndex().row(), 0);

    // Quotes are values like any other; a code that would name a file badly is refused.
    form.FlatButton1Click();
    form.pasteText(sheet({u("D'1\t服装")}));
    form.FlatButton3Click();
    EXPECT_EQ(script.lastText(), u("商品编号 D'1：商品编号不能含有特殊符号，请修改。"));
    form.FlatButton1Click();
    form.pasteText(sheet({u("D2\t服'装\t它's")}));
    form.FlatButton3Click();
    EXPECT_EQ(column(u("select 商品类别||'|'||品名 from 商品表 where 商品编号='D2'")), QStringList{u("服'装|它's")});
}

TEST_F(BulkProductTest, RowsAreSettledAsTheyArePosted) {
    form1.PurchaseAutoPrice = true;
    // A formula is an operator and a number applied to the purchase price. With 10 typed, *1.3
    // gives 13.00 and +2 gives 12.00, while 1.3 without an operator leaves the member price at 0.
    form1.DanjiaFormula = u("*1.3");
    form1.PifajiaFormula = u("+2");
    form1.HuiyuanjiaFormula = u("1.3");
    TAdd_product3 form(form1);
    form.show();
    // Columns longer than their bytes keep what fits, whole characters.
    form.pasteText(sheet({u("\t服装\t\t\t\t\t\t10"), u("\t服装\t") + QString(30, u'衫')}));
    ASSERT_EQ(form.MemTableEh1.recordCount(), 2);
    const QStringList codes = codesInGrid(form);
    EXPECT_EQ(codes, (QStringList{u("000"), u("001")}));  // free codes, not one code twice
    // The line had no product name, and posting fills in this placeholder.
    EXPECT_EQ(form.MemTableEh1.value(0, u("pinming")).toString(), u("暂无"));
    EXPECT_EQ(form.MemTableEh1.value(0, u("danjia")).toString(), u("13.00"));
    EXPECT_EQ(form.MemTableEh1.value(0, u("pifajia")).toString(), u("12.00"));
    EXPECT_EQ(form.MemTableEh1.value(0, u("huiyuanjia")).toString(), u("0"));  // no operator: left alone
    EXPECT_EQ(form.MemTableEh1.value(1, u("pinming")).toString(), QString(25, u'衫'));

    // A discount of 0 is 1; with the setting off a typed price stays.
    form1.PurchaseAutoPrice = false;
    // A paste starts at the current cell and would overwrite rows from there. Without a current
    // cell it is appended, which is why the count becomes 3.
    form.DBGrideh1->setCurrentIndex(QModelIndex());
    form.pasteText(sheet({u("E1\t服装\t\t\t\t\t\t10\t99")}));
    ASSERT_EQ(form.MemTableEh1.recordCount(), 3);
    // setValue and post work on the current record, so the third row has to be selected first. The
    // discount is corrected by the post, not by setValue.
    form.MemTableEh1.moveTo(2);
    form.MemTableEh1.setValue(u("zhekou"), u("0"));
    form.MemTableEh1.post();
    EXPECT_EQ(form.MemTableEh1.value(2, u("zhekou")).toString(), u("1"));
    EXPECT_EQ(form.MemTableEh1.value(2, u("danjia")).toString(), u("99"));
}

// The next code comes from the number of stored products plus one, moved up by the base, and codes
// already in use are passed over.
TEST_F(BulkProductTest, GeneratedCodesFollowTheCounterAndSkipTakenOnes) {
    addProducts(15);
    {
        TAdd_product3 form(form1);
        form.show();
        form.FlatButton4Click();
        form.FlatButton4Click();
        // Nothing is saved between the two clicks, so the second code must also take the unsaved
        // 016 in the grid into account.
        EXPECT_EQ(codesInGrid(form), (QStringList{u("016"), u("017")}));
        EXPECT_EQ(form.MemTableEh1.value(0, u("pinming")).toString(), u("016"));
        EXPECT_EQ(form.MemTableEh1.value(0, u("leibie")).toString(), u("服装"));
    }
    // The rows of the first form were never saved, so 15 products remain and the change from 016
    // to 017 comes from the base alone.
    form1.CodeBase = u("1");
    {
        TAdd_product3 form(form1);
        form.show();
        form.FlatButton4Click();
        EXPECT_EQ(codesInGrid(form), QStringList{u("017")});  // the base counts twice
    }
    form1.CodeBase = u("0");
    // This is the sixteenth product, so counting starts at 017. The next codes are 017 and 018,
    // then 019 is taken and 020 follows.
    pf.exec(u("insert into 商品表(商品编号,品名) values('019','旧')"));
    TAdd_product3 form(form1);
    form.show();  // 016 is free again: the counter stands at 016
    form.FlatButton7Click();
    // Taken before the copy below, so the copied row's code can be checked against the hundred
    // generated ones.
    const QStringList codes = codesInGrid(form);
    ASSERT_EQ(codes.size(), 100);
    EXPECT_EQ(codes.mid(0, 3), (QStringList{u("017"), u("018"), u("020")}));
    EXPECT_EQ(QSet<QString>(codes.begin(), codes.end()).size(), 100);
    // A copied row takes a code no other row has.
    form.FlatButton6Click();
    EXPECT_FALSE(codes.contains(codesInGrid(form).last()));
}

TEST_F(BulkProductTest, WithoutCategoriesTheWindowSaysSoAndStillSaves) {
    pf.exec(u("delete from 类别表"));
    // SetUp already loaded 服装, so the tree must be read again or the form would still find a
    // category.
    form1.LoadTree_leibie();
    TAdd_product3 form(form1);
    form.show();
    EXPECT_EQ(script.lastText(), u("请先在顶部【基础设定】菜单下的【商品类别设定】里至少添加一个商品类别。"));
    form.pasteText(sheet({u("F1\t\t无类")}));
    form.FlatButton3Click();
    EXPECT_EQ(column(u("select 商品类别 from 商品表 where 商品编号='F1'")), QStringList{u("")});
    // A blank category must not be created as a category with an empty name, although an unknown
    // name such as 新类 does get a row.
    EXPECT_EQ(count(u("select count(*) from 类别表")), 0);
}

// Over an empty grid the balloon points at the column titles, whose menu
// shows the hidden columns; activating the window closes it.
TEST_F(BulkProductTest, AnEmptyGridShowsTheHintBalloonOnce) {
    TAdd_product3 form(form1);
    form.show();
    ASSERT_TRUE(form.Timer2->isActive());
    EXPECT_EQ(form.Timer2->interval(), 300);
    // Calls the handler directly instead of waiting 300 ms. It also stops the timer, so the hint
    // does not come back by itself.
    form.Timer2Timer();
    EXPECT_FALSE(form.Timer2->isActive());
    TBalloon* balloon = shell::Balloon();
    ASSERT_NE(balloon, nullptr);
    EXPECT_TRUE(balloon->isVisible());
    EXPECT_EQ(balloon->Label1->text(), u("提示：点击这里可隐藏或显示其他列。\n这个功能在很多地方都会用到"));
    EXPECT_EQ(balloonTip(*balloon), boxEdge(*form.DBGrideh1->horizontalHeader(), true));
    form.FormActivate();
    EXPECT_FALSE(balloon->isVisible());

    // With rows to fill there is nothing to point at.
    form.FlatButton4Click();
    form.Timer2Timer();
    EXPECT_FALSE(balloon->isVisible());
}

TEST_F(BulkProductTest, PasteFillsTheColumnsFromTheCurrentCellInTheirShownOrder) {
    TAdd_product3 form(form1);
    form.show();
    form.pasteText(sheet({u("G1\t服装\t甲"), u("G2\t服装\t乙")}));
    // The operator moves 单位 before 品名 and pastes into the second row's 品名.
    QHeaderView* header = form.DBGrideh1->horizontalHeader();
    const int danwei = form.MemTableEh1.fieldIndex(u("danwei"));
    const int pinming = form.MemTableEh1.fieldIndex(u("pinming"));
    // Moves only the shown position. The field indexes stay as they were, which is why the
    // positions are looked up through visualIndex.
    header->moveSection(header->visualIndex(danwei), header->visualIndex(pinming));
    form.DBGrideh1->setCurrentIndex(form.MemTableEh1.index(1, form.MemTableEh1.fieldIndex(u("leibie"))));
    // Starting at leibie in the second row, the shown order is leibie, danwei, pinming, so 双 lands
    // in the unit and 丙 in the name. The second line runs past the last row and adds one, which
    // gets the free code 000.
    form.pasteText(sheet({u("鞋类\t双\t丙"), u("鞋类\t只\t丁")}));
    QStringList rows;
    for (int r = 0; r < form.MemTableEh1.recordCount(); ++r)
        rows << form.MemTableEh1.value(r, u("商品编号")).toString() + u("|") +
                    form.MemTableEh1.value(r, u("leibie")).toString() + u("|") +
                    form.MemTableEh1.value(r, u("danwei")).toString() + u("|") +
                    form.MemTableEh1.value(r, u("pinming")).toString();
    EXPECT_EQ(rows, (QStringList{u("G1|服装||甲"), u("G2|鞋类|双|丙"), u("000|鞋类|只|丁")}));
}
