/*
 * Runs the windows for taking products apart and putting them together as a user would, through
 * their button handlers, and checks the stored rows, the stock and the texts of the dialogs. The
 * entry form writes a document, the view opens and rewrites it, and the list deletes it. A
 * document is one row in 拆装记录表 plus detail rows: the whole product, marked -1 in 拆装目标, and its
 * parts, marked 0. Parts are entered per unit but stored as totals for the whole count, so many
 * expected values are the one multiplied by the other. Both pages of a window work on the same
 * parts list.
 */
#include "inventory/assembly_form.h"
#include "inventory/assembly_logic.h"
#include "inventory/assembly_look.h"
#include "inventory/assembly_list.h"
#include "tests/fixtures/number_cells.h"
#include "tests/inventory/transfer_assembly_fixture.h"

namespace {

// Adds the three windows to the stock fixture, which supplies form1, the product picker, the
// scripted dialogs and the starting stock: 33.5 of P1, 3 of P3 and none of P2 in 总仓.
class AssemblyTest : public StockDocumentTest {
protected:
    void SetUp() override {
        StockDocumentTest::SetUp();
        form = std::make_unique<TCaiZhuangForm>(form1);
        look = std::make_unique<TCaiZhuang_LOOK>(form1);
        list = std::make_unique<TCaiZhuangMange>(form1);
        open();
    }
    // The windows were built on form1, so they go before the base class takes its own things down.
    void TearDown() override {
        list.reset();
        look.reset();
        form.reset();
        StockDocumentTest::TearDown();
    }
    // Showing the form draws a new number into RzEdit1, so a test calls this again for its next
    // document. A save without a warehouse is refused, hence 总仓 is set here.
    void open() {
        form->show();
        form->FlatComboBox2->setEditText(QStringLiteral("总仓"));
    }
    // Works only after something has asked for a product: pickProduct sends the choice to the
    // page's product, ToolButton9Click to a new row of parts.
    void pick(const QString& search) {
        picker->FlatComboBox4->setEditText(search);
        picker->FlatButton7Click();
        picker->SpeedButton1Click();
    }
    // The whole product P1 白/L on `page`, N units, and parts by barcode with
    // their quantities per unit.
    void enter(AssemblyPage& page, const QString& count, const std::vector<std::pair<QString, double>>& parts) {
        form->RzPageControl1->setCurrentWidget(page.widget);
        form->pickProduct(page);
        pick(QStringLiteral("690002"));
        // Set after the product is picked, so the count is the one given here whatever picking
        // does to the field.
        page.count->setText(count);
        for (const auto& [barcode, quantity] : parts) {
            form->ToolButton9Click();
            pick(barcode);
            // A picked part is added at the end of the list, so the cursor goes to the last row
            // before the quantity is overwritten. The value counts only once it is posted.
            form->MemTableEh1->last();
            form->MemTableEh1->edit();
            form->MemTableEh1->setValue(QStringLiteral("shuliang"), quantity);
            form->MemTableEh1->post();
        }
    }
    // Sorted by 编号, so the rows come in the order they were written: the product first, then the
    // parts.
    QStringList documentRows(const QString& number) const {
        return rows(QStringLiteral("select 商品编号,拆装类别,数量,拆装目标,成品编号,仓库 from 拆装记录明细表 where 单号='%1' "
                                   "order by 编号").arg(number));
    }
    QStringList listed() const {
        QStringList all;
        for (int r = 0; r < form->MemTableEh1->recordCount(); ++r)
            all << form->MemTableEh1->value(r, QStringLiteral("商品编号")).toString() + u'x' +
                       form->MemTableEh1->value(r, QStringLiteral("shuliang")).toString();
        return all;
    }
    // Breaks 2 of P1 into 3 of P3 and 1 of P2 each; the document's number.
    QString saveBreakdown() {
        enter(form->breakPage, QStringLiteral("2"), {{QStringLiteral("690004"), 3}, {QStringLiteral("690003"), 1}});
        // The number is read before the save, because a successful save closes the form and the
        // next show draws another number.
        const QString number = form->RzEdit1->text();
        form->SpeedButton1Click();
        return number;
    }

    std::unique_ptr<TCaiZhuangForm> form;
    std::unique_ptr<TCaiZhuang_LOOK> look;
    std::unique_ptr<TCaiZhuangMange> list;
};

TEST_F(AssemblyTest, BreakdownMovesNTimesThePartsAtOnce) {
    const QString number = saveBreakdown();
    // Compares the complete list of dialogs, so an extra question or warning during the save would
    // fail here as well.
    EXPECT_EQ(script.texts(), (QStringList{QStringLiteral("确认执行【拆开】衬衫 2件 吗？"), QStringLiteral("【拆开】操作完毕!")}));
    EXPECT_EQ(rows(QStringLiteral("select 拆装类别,拆装数量,仓库 from 拆装记录表 where 单号='%1'").arg(number)),
              QStringList{QStringLiteral("拆开|2|总仓")});
    // 2 units of 3 P3 and 1 P2 each are stored as 6 and 2. 成品编号 holds P1 on the parts too, which
    // ties them to the product they came from.
    EXPECT_EQ(documentRows(number), (QStringList{QStringLiteral("P1|拆开|2|-1|P1|总仓"), QStringLiteral("P3|生成|6|0|P1|总仓"),
                                                 QStringLiteral("P2|生成|2|0|P1|总仓")}));
    EXPECT_EQ(scalar(QStringLiteral("select 进价 from 拆装记录明细表 where 单号='%1' and 拆装目标=-1").arg(number)).asNumber(), 0);
    // P1 goes from 33.5 to 31.5, P3 from 3 to 9 and P2 from 0 to 2.
    EXPECT_EQ(stock("P1", "总仓"), 31.5);
    EXPECT_EQ(stock("P3", "总仓"), 9);
    EXPECT_EQ(stock("P2", "总仓"), 2);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(AssemblyTest, AssemblyTakesNTimesThePartsOut) {
    enter(form->assemblePage, QStringLiteral("3"), {{QStringLiteral("690004"), 2}});
    const QString number = form->RzEdit1->text();
    form->SpeedButton1Click();
    EXPECT_EQ(script.texts().value(0), QStringLiteral("确认执行【组装】生成 衬衫 3件 吗？,列表的库存商品总共会减少：6个"));
    // The categories swap sides compared with a breakdown: here the product is 生成 and the part 拆开,
    // while -1 still marks the product.
    EXPECT_EQ(documentRows(number), (QStringList{QStringLiteral("P1|生成|3|-1|P1|总仓"), QStringLiteral("P3|拆开|6|0|P1|总仓")}));
    EXPECT_EQ(stock("P1", "总仓"), 36.5);
    // Three units need 6 of P3 and only 3 are there. The assembly is carried out all the same and
    // the stock becomes -3.
    EXPECT_EQ(stock("P3", "总仓"), -3);
}

TEST_F(AssemblyTest, RecallListsThePartsPerUnitOnce) {
    saveBreakdown();
    open();
    form->breakPage.code->setText(QStringLiteral("P1"));
    // Recall goes by the code on the page and divides the stored totals by the document's count: 6
    // / 2 = 3 and 2 / 2 = 1. The second call must replace the list and not add the parts again.
    form->recallParts(form->breakPage);
    form->recallParts(form->breakPage);
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("P3x3"), QStringLiteral("P2x1")}));
    // The name contains an apostrophe, which would break an SQL text that was put together without
    // quoting it.
    EXPECT_EQ(form->MemTableEh1->value(0, QStringLiteral("pinming")).toString(), QStringLiteral("O'Neil 帽"));
    // The stock shown is the present one, 3 + 6 after the first breakdown, and not a figure kept
    // with the earlier document.
    EXPECT_EQ(form->MemTableEh1->value(0, QStringLiteral("kcshuliang")).toDouble(), 9);
    // Saving the recalled list again moves what the first document moved.
    form->pickProduct(form->breakPage);
    // This choice goes to the page's product and leaves the recalled parts alone, so 2 units give
    // 6 and 2 once more.
    pick(QStringLiteral("690002"));
    form->breakPage.count->setText(QStringLiteral("2"));
    const QString number = form->RzEdit1->text();
    form->SpeedButton1Click();
    EXPECT_EQ(documentRows(number), (QStringList{QStringLiteral("P1|拆开|2|-1|P1|总仓"), QStringLiteral("P3|生成|6|0|P1|总仓"),
                                                 QStringLiteral("P2|生成|2|0|P1|总仓")}));
    // A code without an earlier document shows the hint and keeps the list.
    open();
    // P3 has been a part of a document but never its whole product, so there is nothing to recall
    // for it.
    form->assemblePage.code->setText(QStringLiteral("P3"));
    form->recallParts(form->assemblePage);
    EXPECT_FALSE(form->assemblePage.hint->isHidden());
    form->assemblePage.code->clear();
    // An empty code is no failed search, so the hint disappears again.
    form->recallParts(form->assemblePage);
    EXPECT_TRUE(form->assemblePage.hint->isHidden());
}

TEST_F(AssemblyTest, SaveRefusals) {
    // The last case lacks both count and product and names the product, so assembling checks the
    // product before the count. The wording for a missing count differs between the pages, that
    // for a missing product does not.
    const struct {
        bool assemble;
        QString count;
        bool product;
        QString message;
    } cases[] = {
        {false, QString(), true, QStringLiteral("拆装数量不能为空，请检查是否没有库存了")},
        {false, QStringLiteral("0"), true, QStringLiteral("拆装数量不能为0。")},
        {false, QStringLiteral("2"), false, QStringLiteral("请选择拆开商品。")},
        {true, QString(), true, QStringLiteral("组装数量不能为空。")},
        {true, QString(), false, QStringLiteral("请选择拆开商品。")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        AssemblyPage& page = c.assemble ? form->assemblePage : form->breakPage;
        enter(page, c.count, {{QStringLiteral("690004"), 1}});
        if (!c.product) inventory::clearProduct(page);
        // Set again after clearProduct, so that each case is saved with exactly its own count.
        page.count->setText(c.count);
        form->SpeedButton1Click();
        EXPECT_EQ(script.lastText(), c.message);
        form->ToolButton2Click();
    }
    form->FlatComboBox2->setEditText(QString());
    form->SpeedButton1Click();
    EXPECT_EQ(script.lastText(), QStringLiteral("仓库不能为空。"));
    // Counts the detail rows and not the documents, because the number drawn by the form already
    // has a row in 拆装记录表.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 拆装记录明细表")).asInteger(), 0);
}

TEST_F(AssemblyTest, ProductAndPartsAreWrittenTogetherOrNotAtAll) {
    enter(form->breakPage, QStringLiteral("2"), {{QStringLiteral("690004"), 3}, {QStringLiteral("690003"), 1}});
    form->MemTableEh1->last();
    form->MemTableEh1->edit();
    // The overlong name is on the last part, so the product and the first part come before it.
    // Neither of them may remain when that row fails.
    form->MemTableEh1->setValue(QStringLiteral("pinming"), QString(60, u'裤'));
    form->MemTableEh1->post();
    const QString number = form->RzEdit1->text();
    form->SpeedButton1Click();
    EXPECT_EQ(script.lastText(), QStringLiteral("保存拆装单失败，单据没有保存。"));
    EXPECT_EQ(documentRows(number), QStringList());
    // The drawn number keeps its unfilled state: the count was not stored for it either.
    EXPECT_TRUE(scalar(QStringLiteral("select 拆装数量 from 拆装记录表 where 单号='%1'").arg(number)).isNull());
    EXPECT_EQ(stock("P1", "总仓"), 33.5);
}

TEST_F(AssemblyTest, ABarcodeTypedIntoANumberCellIsRefused) {
    const QString number = saveBreakdown();
    open();
    enter(form->breakPage, QStringLiteral("2"), {{QStringLiteral("690004"), 3}});
    // The helper returns the titles of the columns it tried, so this also fixes which columns hold
    // numbers. The list afterwards still has its quantity of 3.
    EXPECT_EQ(typeIntoEveryNumberCell(form->breakPage.grid, script),
              (QStringList{QStringLiteral("生成数量"), QStringLiteral("销售单价"), QStringLiteral("库存数")}));
    EXPECT_EQ(listed(), QStringList{QStringLiteral("P3x3")});
    ASSERT_TRUE(look->openDocument(number));
    look->show();
    look->ToolButton6Click();
    EXPECT_EQ(typeIntoEveryNumberCell(look->breakPage.grid, script),
              (QStringList{QStringLiteral("数量"), QStringLiteral("销售单价")}));
}

TEST_F(AssemblyTest, ViewSaveNeedsRight55AndAProduct) {
    const QString number = saveBreakdown();
    ASSERT_TRUE(look->openDocument(number));
    EXPECT_EQ(look->RzPageControl1->currentWidget(), look->breakPage.widget);
    // The view turns to the page of the document's own kind and locks the other, so a breakdown
    // cannot be saved as an assembly.
    EXPECT_FALSE(look->RzPageControl1->isTabEnabled(1));
    EXPECT_EQ(look->breakPage.count->text(), QStringLiteral("2"));
    EXPECT_EQ(look->MemTableEh1->value(0, QStringLiteral("商品编号")).toString(), QStringLiteral("P2"));  // newest first

    takeRight(55);
    look->ToolButton6Click();
    EXPECT_EQ(script.lastText(), QStringLiteral("您没有55号权限!"));
    // Saving asks for right 55 itself and does not rely on ToolButton6Click having refused
    // earlier.
    look->SpeedButton1Click();
    EXPECT_EQ(script.lastText(), QStringLiteral("您没有55号权限!"));

    // A reserved number has no product row: the earlier product is gone
    // from the page and the save is refused, with no log row.
    form->show();
    const QString reserved = form->RzEdit1->text();
    // The rights are a text with one character for each right; a hundred 1s give back the one
    // taken above.
    form1.CurUserRights = QString(100, u'1');
    ASSERT_TRUE(look->openDocument(reserved));
    EXPECT_EQ(look->breakPage.code->text(), QString());
    EXPECT_TRUE(look->MemTableEh1->isEmpty());
    look->FlatComboBox2->setEditText(QStringLiteral("总仓"));
    // Warehouse and count are filled in, so the missing product is the only reason left to refuse.
    look->breakPage.count->setText(QStringLiteral("1"));
    look->SpeedButton1Click();
    EXPECT_EQ(script.lastText(), QStringLiteral("请选择拆开商品。"));
    EXPECT_EQ(documentRows(reserved), QStringList());
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 日志表 where 操作 like '修改拆装单%'")).asInteger(), 0);
}

TEST_F(AssemblyTest, ViewWarnsWhenTheCountChangesAloneAndRewritesInOneStep) {
    const QString number = saveBreakdown();
    ASSERT_TRUE(look->openDocument(number));
    look->ToolButton6Click();
    look->breakPage.count->setText(QStringLiteral("3"));
    // The one scripted answer is used up by this warning. The second save below finds none left
    // and its questions are answered yes.
    script.answers = {ui::Answer::Cancel};
    look->SpeedButton1Click();
    EXPECT_EQ(script.lastText(),
              QStringLiteral("拆装数量已改变，但列表中的数量没有改变，列表中的数量是全部数量（不是每个的数量），确认保存吗？"));
    // Cancelling at the warning leaves the stored count at 2.
    EXPECT_EQ(scalar(QStringLiteral("select 拆装数量 from 拆装记录表 where 单号='%1'").arg(number)).asNumber(), 2);

    look->SpeedButton1Click();  // warned, then asked: both answered yes
    EXPECT_EQ(script.lastText(), QStringLiteral("【拆开】操作完毕!"));
    // The parts keep their stored quantities, in the order the view shows them.
    EXPECT_EQ(documentRows(number), (QStringList{QStringLiteral("P1|拆开|3|-1|P1|总仓"), QStringLiteral("P2|生成|2|0|P1|总仓"),
                                                 QStringLiteral("P3|生成|6|0|P1|总仓")}));
    // Only the product follows the new count: 33.5 - 3 = 30.5, while the parts stay at 2 and 6 and
    // are not raised to 3 and 9.
    EXPECT_EQ(stock("P1", "总仓"), 30.5);
    // One log row for two attempts, since the cancelled save writes none.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 日志表 where 操作='修改拆装单，单号：%1'").arg(number)).asInteger(), 1);
}

// Under each parts grid "合计：" with the sums of the quantity and of
// 单价小计 (P3 at 8, P2 at 50), following every change of the list.
TEST_F(AssemblyTest, PartsGridsFootersSumTheList) {
    EXPECT_EQ(form->breakPage.footer->text(), QStringLiteral("合计：  生成数量 0    单价小计 0"));
    enter(form->breakPage, QStringLiteral("2"), {{QStringLiteral("690004"), 3}, {QStringLiteral("690003"), 1}});
    // 3 + 1 = 4 pieces and 3 x 8 + 1 x 50 = 74. The other page shows the same sums under its own
    // column title, because the list is shared.
    EXPECT_EQ(form->breakPage.footer->text(), QStringLiteral("合计：  生成数量 4    单价小计 74"));
    EXPECT_EQ(form->assemblePage.footer->text(), QStringLiteral("合计：  材料数量 4    单价小计 74"));
    form->MemTableEh1->first();
    // Removes the current row, P3, so the cursor is set on it first. One P2 at 50 remains.
    form->ToolButton8Click();
    EXPECT_EQ(form->breakPage.footer->text(), QStringLiteral("合计：  生成数量 1    单价小计 50"));
    form->ToolButton9Click();
    // The part is added with its initial quantity of 1, so 2 units store two P3 and two P2: 2 x 8
    // + 2 x 50 = 116.
    pick(QStringLiteral("690004"));
    const QString number = form->RzEdit1->text();
    form->SpeedButton1Click();

    // The saved document's view sums the stored quantities, two of each.
    ASSERT_TRUE(look->openDocument(number));
    EXPECT_EQ(look->breakPage.footer->text(), QStringLiteral("合计：  数量 4    单价小计 116"));
    EXPECT_EQ(look->assemblePage.footer->text(), QStringLiteral("合计：  数量 4    单价小计 116"));
    look->ToolButton6Click();
    // The view lists the newest part first, which is the P3 added last. Removing it leaves two P2,
    // 100 in all.
    look->MemTableEh1->first();
    // In Qt click() does nothing on a disabled button, so this also needs the button to be enabled
    // after ToolButton6Click.
    look->ToolButton8->click();
    EXPECT_EQ(look->breakPage.footer->text(), QStringLiteral("合计：  数量 2    单价小计 100"));
}

TEST_F(AssemblyTest, PartsGridsChoosersKeepEachPagesLayout) {
    // A tick marks a column that is shown. Choosing an entry switches it, so below 单价小计 is hidden
    // on one page and 品牌 shown on the other.
    const QStringList designed{"商品编号✓", "品名✓", "规格✓", "单位✓", "销售单价✓", "生成数量✓", "品牌", "商品备注",
                               "条码", "单价小计✓", "颜色✓", "尺码✓", "批次", "辅助数量✓", "库存数✓"};
    EXPECT_EQ(chooserItems(form->breakPage.grid), designed);
    choose(form->breakPage.grid, QStringLiteral("单价小计"));
    choose(form->assemblePage.grid, QStringLiteral("品牌"));
    // The layout has to be stored by the time the form is closed, since the view shown next picks
    // it up.
    form->close();
    // The saved document's view keeps its grids under the same sections.
    look->show();
    // Each page is checked for both columns: its own change must have arrived and the other page's
    // must not.
    EXPECT_TRUE(look->breakPage.grid->isColumnHidden(look->MemTableEh1->fieldIndex(QStringLiteral("xiaoji"))));
    EXPECT_TRUE(look->breakPage.grid->isColumnHidden(look->MemTableEh1->fieldIndex(QStringLiteral("pinpai"))));
    EXPECT_FALSE(look->assemblePage.grid->isColumnHidden(look->MemTableEh1->fieldIndex(QStringLiteral("pinpai"))));
    EXPECT_FALSE(look->assemblePage.grid->isColumnHidden(look->MemTableEh1->fieldIndex(QStringLiteral("xiaoji"))));
}

TEST_F(AssemblyTest, ListDeletesTheWholeDocument) {
    const QString number = saveBreakdown();
    list->show();
    list->setPeriod(documents::Period::All);
    ASSERT_EQ(list->DBGrideh1->recordCount(), 1);
    takeRight(55);
    list->ToolButton5Click();
    EXPECT_EQ(script.lastText(), QStringLiteral("您没有55号权限!"));
    takeRight(53);
    // Right 55 is still missing at this point as well. This button refuses in words that do not
    // give a number.
    list->ToolButton3Click();
    EXPECT_EQ(script.lastText(), QStringLiteral("您没有权限!"));

    form1.CurUserRights = QString(100, u'1');
    list->ToolButton5Click();
    EXPECT_EQ(script.lastText(), QStringLiteral("操作完成，请稍候3-5秒再刷新。"));
    EXPECT_EQ(documentRows(number), QStringList());
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 拆装记录表")).asInteger(), 0);
    // Deleting takes the movement back: P1 returns from 31.5 to 33.5 and P3 from 9 to 3, the stock
    // before the breakdown.
    EXPECT_EQ(stock("P1", "总仓"), 33.5);
    EXPECT_EQ(stock("P3", "总仓"), 3);
    EXPECT_EQ(list->DBGrideh1->recordCount(), 0);
    // In LIKE the underscore stands for exactly one character, so the log text must have something
    // after 编号： and not end there.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 日志表 where 操作 like '删除拆装记录，编号：_%'")).asInteger(), 1);
}

}  // namespace
