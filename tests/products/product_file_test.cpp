/*
 * Checks how the product list fills, searches, sorts and is walked, and how it passes its current
 * row to the product window. The tests drive the form through its boxes and handlers and read the
 * outcome from listed(), the status panels, the log table and the recorded dialog texts. Showing
 * the form only schedules its fill, so events have to be processed before rows can be expected.
 * The first fill lists by code but a search lists in table order, so an expected list depends on
 * the path taken.
 */
#include "tests/products/product_file_fixture.h"
#include "products/product_record_form.h"
#include <QAction>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

namespace {

class JiaGeFormTest : public JiaGeFixture {
protected:
    // Four products inserted out of code order; 1010 contains "01".
    void fourProducts() {
        // Insertion order is 1010, 01, 02, A9, which differs from code order, so an expected list
        // reveals which of the two was used. The names with % and ' and the categories 饮料 and 饮料类
        // serve the literal and whole-name search cases.
        product(QStringLiteral("1010"), QStringLiteral("百分之50%折"), 30, QStringLiteral("饮料"));
        product(QStringLiteral("01"), QStringLiteral("可乐"), 3, QStringLiteral("饮料"));
        product(QStringLiteral("02"), QStringLiteral("雪碧'瓶"), 4, QStringLiteral("饮料类"));
        product(QStringLiteral("A9"), QStringLiteral("毛巾"), 12, QStringLiteral("日用"));
    }
    // Writes all three boxes on each call, so text from an earlier search cannot linger. The
    // category box is left alone, and a test that fills it has to empty it again.
    QStringList search(const QString& code, const QString& name = {}, const QString& barcode = {}) {
        form->RzComboBox2->setEditText(code);
        form->RzComboBox7->setEditText(name);
        form->RzComboBox10->setEditText(barcode);
        form->RzBitBtn1Click();
        return listed();
    }
};

}  // namespace

TEST_F(JiaGeFormTest, ShowingListsEveryProductByCodeLogsAndAppliesCaptions) {
    fourProducts();
    form1.DanjiaCaption = QStringLiteral("零售价");
    form1.PinmingCaption = QStringLiteral("商品名称");
    form1.lookups.productNames = {QStringLiteral("可乐"), QStringLiteral("毛巾")};
    form->RzComboBox7->setEditText(QStringLiteral("可"));
    showFile();
    // 可 stands in the name box, yet all four products appear: the first fill does not apply the
    // search boxes.
    EXPECT_EQ(listed(), QStringList({"01", "02", "1010", "A9"}));
    EXPECT_EQ(form->StatusPanels[0]->text(), QStringLiteral("记录数：4"));
    EXPECT_EQ(form->StatusPanels[1]->text(), QStringLiteral("双击记录可查看商品资料。"));
    EXPECT_EQ(scalar(QStringLiteral("select 操作员 || '|' || 操作 from 日志表")),
              QStringLiteral("管理员|查看商品档案"));
    auto* model = form->DBGrideh1->model();
    const auto title = [&](const char* field) {
        return model->headerData(form->DBGrideh1->columnOf(QString::fromUtf8(field)), Qt::Horizontal)
            .toString();
    };
    EXPECT_EQ(title("单价"), QStringLiteral("零售价"));
    EXPECT_EQ(title("品名"), QStringLiteral("商品名称"));
    EXPECT_EQ(title("创建时间"), QStringLiteral("修改时间"));
    EXPECT_TRUE(form->DBGrideh1->isColumnHidden(form->DBGrideh1->columnOf(QStringLiteral("助记码"))));
    EXPECT_EQ(form->RzComboBox7->count(), 2);
    EXPECT_EQ(form->RzComboBox7->currentText(), QStringLiteral("可"));  // typed text kept
    EXPECT_EQ(form->TreeView1->topLevelItem(0)->text(0), QStringLiteral("所有类别"));
    EXPECT_TRUE(script.shown.empty()) << script.texts().join('\n').toStdString();
}

// The window appears before its list is read, and fills itself once, at
// once after; one hidden again before that stays as it was.
TEST_F(JiaGeFormTest, ShowingAppearsFirstAndFillsOnceAtOnceAfter) {
    fourProducts();
    form->show();
    form->hide();
    form->show();
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(listed().isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(listed(), QStringList({"01", "02", "1010", "A9"}));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 日志表")), QStringLiteral("1"));

    form->hide();
    form->show();
    // The window is hidden by the time events run, so the pending fill must do nothing and the log
    // count stays at 1.
    form->hide();
    QCoreApplication::processEvents();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 日志表")), QStringLiteral("1"));
}

TEST_F(JiaGeFormTest, SearchBindsEveryFilterAndTakesTheTextLiterally) {
    fourProducts();
    showFile();
    struct Case {
        const char* code;
        const char* name;
        QStringList expected;
    };
    // Pasted into the statement, ' or '1'='1 would list everything; taken as text it matches no
    // name.
    const Case cases[] = {
        {"01", "", {"1010", "01"}},          // contains, table order
        {" 01 ", "可", {"01"}},              // trimmed, filters combine
        {"", "%", {"1010"}},                 // % is a character, not a wildcard
        {"", "'", {"02"}},                   // a quote is data
        {"", "' or '1'='1", {}},
        {"a9", "", {"A9"}},                  // letter case does not matter
        {"", "", {"1010", "01", "02", "A9"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(search(QString::fromUtf8(c.code), QString::fromUtf8(c.name)), c.expected)
            << c.code << " / " << c.name;

    // The category compares whole names: 饮料 is not 饮料类.
    form->RzButtonEdit2->setText(QStringLiteral("饮料"));
    EXPECT_EQ(search({}), QStringList({"1010", "01"}));
    // Left in place, 饮料 would combine with the code A below and hide A9, whose category is 日用.
    form->RzButtonEdit2->clear();

    // Enter in a box searches.
    form->RzComboBox2->setEditText(QStringLiteral("A"));
    QTest::keyClick(form->RzComboBox2->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(listed(), QStringList({"A9"}));
    EXPECT_TRUE(script.shown.empty()) << script.texts().join('\n').toStdString();
}

TEST_F(JiaGeFormTest, BarcodeFindsItsProductOnlyOrLeavesTheListAsItWas) {
    fourProducts();
    sku(QStringLiteral("01"), QStringLiteral("690001"));
    sku(QStringLiteral("01"), QStringLiteral("690001"));  // a second opening warehouse
    sku(QStringLiteral("A9"), QStringLiteral("690009"));
    showFile();

    EXPECT_EQ(search({}, {}, QStringLiteral(" 690009 ")), QStringList({"A9"}));
    EXPECT_TRUE(script.shown.empty());

    // The product is looked up by its whole code, otherwise 1010 would be listed too. The message
    // goes by SKU rows: both rows with this barcode belong to 01.
    EXPECT_EQ(search({}, {}, QStringLiteral("690001")), QStringList({"01"}));  // not 1010
    EXPECT_EQ(script.lastText(),
              QStringLiteral("商品资料中有多个使用此条码的商品，系统只显示一个，如果要显示多个，"
                             "可以到【库存信息】里面去查询"));
    EXPECT_EQ(form->RzComboBox2->currentText(), QString());

    // No SKU row has this text as its barcode, so the list keeps the 01 of the previous search
    // instead of becoming empty.
    EXPECT_EQ(search({}, {}, QStringLiteral("' or 1=1 --")), QStringList({"01"}));
    EXPECT_EQ(script.lastText(), QStringLiteral("商品资料没有这个条码:' or 1=1 --"));
}

TEST_F(JiaGeFormTest, CategoryTreeListsExactCategoriesOrEverything) {
    fourProducts();
    form1.lookups.categories = {{QStringLiteral("饮料"), {QStringLiteral("饮料类")}}};
    showFile();
    ASSERT_EQ(form->TreeView1->topLevelItemCount(), 2);
    QTreeWidgetItem* drinks = form->TreeView1->topLevelItem(1);
    EXPECT_TRUE(drinks->isExpanded());

    form->TreeView1->setCurrentItem(drinks);
    form->TreeView1Click();
    // A parent category lists its own products only: 02 sits in the child 饮料类 and is left out.
    // Unlike the search button, this path lists in code order.
    EXPECT_EQ(listed(), QStringList({"01", "1010"}));
    EXPECT_EQ(form->RzButtonEdit2->text(), QStringLiteral("饮料"));
    EXPECT_FALSE(form->TreeView1->isVisible());

    // 所有类别 is not a category to filter by, so choosing it has to empty the category box.
    form->TreeView1->setCurrentItem(form->TreeView1->topLevelItem(0));
    form->TreeView1Click();
    EXPECT_EQ(listed(), QStringList({"01", "02", "1010", "A9"}));
    EXPECT_EQ(form->RzButtonEdit2->text(), QString());
}

TEST_F(JiaGeFormTest, ACategorySavedWhileTheFileIsOpenIsOfferedByItsTree) {
    showFile();
    ASSERT_EQ(form->TreeView1->topLevelItemCount(), 1);
    pf.exec(QStringLiteral("insert into 类别表(类别名,类别码,级别,母类别名) values('饮料','',0,'')"));
    form1.LoadTree_leibie();  // as saving a category does
    // The tree was first filled without the new row. The reload on the main window and then this
    // button, the category box's own action, have to bring it in.
    form->RzButtonEdit2->actions().first()->trigger();
    EXPECT_TRUE(form->TreeView1->isVisible());
    QStringList offered;
    for (int i = 0; i < form->TreeView1->topLevelItemCount(); ++i) offered << form->TreeView1->topLevelItem(i)->text(0);
    EXPECT_EQ(offered, QStringList({QStringLiteral("所有类别"), QStringLiteral("饮料")}));
}

TEST_F(JiaGeFormTest, ViewShowsTheProductWindowThenFillsItWithTheCurrentRow) {
    fourProducts();
    TJiaGe_Edit edit(form1);
    form->FlatButton2Click();  // nothing listed yet
    EXPECT_FALSE(edit.isVisible());
    EXPECT_EQ(edit.ProductCode, QString());

    showFile();
    form->moveListNext();
    form->FlatButton2Click();
    ASSERT_TRUE(edit.isVisible());
    // Showing clears the stock box, which the fill writes: it was shown first.
    EXPECT_EQ(edit.FlatEdit5->text(), QStringLiteral("0"));
    EXPECT_EQ(edit.ProductCode, QStringLiteral("02"));
    EXPECT_EQ(edit.FlatEdit1->currentText(), QStringLiteral("雪碧'瓶"));
    // The fixture stores half the price as cost, so the price 4 gives 2 here.
    EXPECT_EQ(edit.RzNumericEdit1->text().toDouble(), 2.0);

    // A double click on a row views it too.
    const QModelIndex last = form->DBGrideh1->model()->index(3, 1);
    form->DBGrideh1->setCurrentIndex(last);
    emit form->DBGrideh1->doubleClicked(last);
    EXPECT_EQ(edit.ProductCode, QStringLiteral("A9"));
}

TEST_F(JiaGeFormTest, OtherWindowsViewAProductByItsWholeCodeWithoutShowingTheList) {
    fourProducts();
    TJiaGe_Edit edit(form1);
    // A contains search for 01 would bring up 1010 as well, so the lookup has to compare the whole
    // code. The list is replaced by this one product although its window stays hidden.
    form->viewProductByCode(QStringLiteral("01"));
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(edit.isVisible());
    EXPECT_EQ(edit.ProductCode, QStringLiteral("01"));
    EXPECT_EQ(listed(), QStringList({"01"}));

    edit.close();
    // 0 occurs in 1010, 01 and 02 but equals none of them. Nothing is filled, so the product
    // window keeps 01.
    form->viewProductByCode(QStringLiteral("0"));  // no such code: nothing opens
    EXPECT_FALSE(edit.isVisible());
    EXPECT_EQ(edit.ProductCode, QStringLiteral("01"));
}

TEST_F(JiaGeFormTest, TheListWalksLikeADataSetInTheOrderShown) {
    fourProducts();
    showFile();
    EXPECT_TRUE(form->listAtBegin());
    EXPECT_FALSE(form->listAtEnd());

    form->moveListPrior();
    EXPECT_TRUE(form->listAtBegin());
    // Jumping to the last row sets the end flag at once, but stepping onto it does not. Below,
    // three steps from row 0 reach row 3, and only a fourth, which cannot move, sets the flag. A
    // loop that runs until listAtEnd() therefore still handles the last row.
    form->ToolButton2Click();  // last row
    EXPECT_TRUE(form->listAtEnd());
    form->ToolButton1Click();
    form->moveListNext();
    form->moveListNext();
    form->moveListNext();
    EXPECT_FALSE(form->listAtEnd());  // on the last row, no move past it yet
    form->moveListNext();
    EXPECT_TRUE(form->listAtEnd());
    EXPECT_EQ(form->DBGrideh1->currentIndex().row(), 3);

    // A click on a row leaves both ends.
    form->DBGrideh1->setCurrentIndex(form->DBGrideh1->model()->index(1, 1));
    EXPECT_FALSE(form->listAtBegin());
    EXPECT_FALSE(form->listAtEnd());

    // Sorting by a title changes the order the list is walked in.
    form->DBGrideh1->sortByColumn(form->DBGrideh1->columnOf(QStringLiteral("单价")),
                                  Qt::DescendingOrder);
    EXPECT_EQ(listed(), QStringList({"1010", "A9", "02", "01"}));

    form->RzComboBox2->setEditText(QStringLiteral("none"));
    form->RzBitBtn1Click();
    // An empty list is at both ends, so a walk over it stops before handling a row.
    EXPECT_TRUE(form->listAtBegin());
    EXPECT_TRUE(form->listAtEnd());
}

// A long list shows its first screen at once and reads the rest as the
// program idles; whatever works on the list works on every row of it.
TEST_F(JiaGeFormTest, ALongListReadsItsRestBeforeAnythingUsesTheWholeList) {
    // Padding the number to four digits makes code order equal number order, so P2500 is the last
    // row.
    pf.exec(QStringLiteral("insert into 商品表(商品编号,品名) with recursive n(i) as (select 1 union all "
                           "select i+1 from n where i<2500) select printf('P%04d',i),'品'||i from n"));
    showFile();
    form->ToolButton2Click();
    EXPECT_EQ(form->DBGrideh1->value(form->DBGrideh1->currentRecord(), QStringLiteral("商品编号")).toString(),
              QStringLiteral("P2500"));
    EXPECT_TRUE(form->listAtEnd());
    EXPECT_EQ(listed().size(), 2500);
    EXPECT_EQ(form->StatusPanels[0]->text(), QStringLiteral("记录数：2500"));

    form->ToolButton14Click();  // refreshed: a first screen again, then the rest
    // No jump to the last row comes before this, so listed() itself has to complete the list after
    // the refresh.
    EXPECT_EQ(listed().size(), 2500);
    EXPECT_EQ(listed().last(), QStringLiteral("P2500"));
}

TEST_F(JiaGeFormTest, NewestListsTheLastThirtyCreatedNewestFirst) {
    // The codes run from P01 to P32 in the order of creation. Thirty counted back from P32 end at
    // P03, so P01 and P02 drop out.
    for (int i = 1; i <= 32; ++i) product(QStringLiteral("P%1").arg(i, 2, 10, QChar(u'0')));
    showFile();
    form->ToolButton10Click();
    const QStringList newest = listed();
    ASSERT_EQ(newest.size(), 30);
    EXPECT_EQ(newest.first(), QStringLiteral("P32"));
    EXPECT_EQ(newest.last(), QStringLiteral("P03"));
}

TEST_F(JiaGeFormTest, NewProductNeedsPosition9) {
    // The double registers itself under the name the form looks up, so the handler can bring up a
    // window without the real one being built.
    WindowDouble add(QStringLiteral("TAdd_product_Form"));
    refuse(9);
    form->ToolButton3Click();
    EXPECT_EQ(script.texts(), QStringList({"您没有权限!"}));
    EXPECT_FALSE(add.isVisible());
    form1.CurUserRights[8] = u'1';
    form->ToolButton3Click();
    EXPECT_TRUE(add.isVisible());
}

TEST_F(JiaGeFormTest, ABarcodeSearchLeavesNoCodeBehindForTheNextSearch) {
    fourProducts();
    sku(QStringLiteral("A9"), QStringLiteral("690009"));
    showFile();
    // ZZ matches no code. The barcode takes precedence over it and empties the code box; if ZZ
    // stayed, the second search would list nothing.
    form->RzComboBox2->setEditText(QStringLiteral("ZZ"));
    form->RzComboBox10->setEditText(QStringLiteral("690009"));
    form->RzBitBtn1Click();
    EXPECT_EQ(listed(), QStringList({"A9"}));
    EXPECT_EQ(form->RzComboBox2->currentText(), QString());

    form->RzComboBox10->setEditText(QString());
    form->RzBitBtn1Click();
    EXPECT_EQ(listed(), QStringList({"1010", "01", "02", "A9"}));
}

TEST_F(JiaGeFormTest, AnOverlongSearchTextIsCutNotHandedToTheEngine) {
    fourProducts();
    showFile();
    // Far past the engine's pattern limit; every character doubles when escaped.
    EXPECT_EQ(search({}, QString(60000, u'%')), QStringList());
    // The cut may not go so far that only 可乐 remains, since that would find 01. Enough of the x
    // characters must survive to match nothing.
    EXPECT_EQ(search({}, QStringLiteral("可乐") + QString(60000, u'x')), QStringList());
    EXPECT_TRUE(script.shown.empty()) << script.texts().join('\n').toStdString();
}

TEST_F(JiaGeFormTest, ViewReadsTheRowAsStoredNotAsTheListReadIt) {
    fourProducts();
    showFile();
    TJiaGe_Edit window(form1);
    // Saved elsewhere after the list was read: a new code and price.
    pf.exec(QStringLiteral("update 商品表 set 商品编号='A10', 单价=99 where 商品编号='A9'"));
    form->ToolButton2Click();  // the last row, A9 as the list has it
    // The stored code has changed, so the row cannot be found again by the A9 that the list holds.
    // The view has to identify it by something else and then shows the stored price 99 in place of
    // 12.
    form->FlatButton2Click();
    EXPECT_EQ(window.ProductCode, QStringLiteral("A10"));
    EXPECT_EQ(window.DBNumberEditEh1->text().toDouble(), 99.0);

    // A product deleted since still shows as listed.
    pf.exec(QStringLiteral("delete from 商品表 where 商品编号='A10'"));
    // With the stored row gone, the view falls back on the values the list read, so A9 and 12
    // return, not A10 and 99.
    form->FlatButton2Click();
    EXPECT_EQ(window.ProductCode, QStringLiteral("A9"));
    EXPECT_EQ(window.DBNumberEditEh1->text().toDouble(), 12.0);
}

TEST_F(JiaGeFormTest, AfterSavingTheLastProductTheWindowShowsItAsSaved) {
    fourProducts();
    sku(QStringLiteral("A9"), QStringLiteral("690009"));
    pf.exec(QStringLiteral("update 商品表 set 批发价=12, 会员价=12, 默认折扣=1, 单位系数=0, "
                           "库存上限=100, 库存下限=1"));
    showFile();
    TJiaGe_Edit edit(form1);
    // The last row is chosen so that the save finds no next product to move to.
    form->ToolButton2Click();
    form->FlatButton2Click();
    ASSERT_EQ(edit.ProductCode, QStringLiteral("A9"));
    edit.FlatEdit3->setText(QStringLiteral("A10"));
    edit.DBNumberEditEh1->setText(QStringLiteral("15"));
    edit.SpeedButton1Click();
    EXPECT_EQ(script.lastText(),
              QStringLiteral("修改商品资料成功，修改后的资料需刷新后才能看到，确定后跳到下一个商品。"));
    // No next product: the saved one, with its new code, price and SKU rows.
    EXPECT_EQ(edit.ProductCode, QStringLiteral("A10"));
    EXPECT_EQ(edit.FlatEdit3->text(), QStringLiteral("A10"));
    EXPECT_EQ(edit.DBNumberEditEh1->text(), QStringLiteral("15"));
    // The SKU row was entered under A9, so seeing it here shows that it followed the product to
    // its new code.
    EXPECT_EQ(edit.DBGridEh2->rowCount(), 1);
}
