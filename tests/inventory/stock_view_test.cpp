/*
 * Drives the stock view window on a small prepared shop and checks what it lists, sums, exports,
 * hands on and corrects. Most tests set boxes or dates, call RzBitBtn1Click to query, and compare
 * the grid as sorted text through rows(). Two tests leave the window aside and hold openStockView
 * against stockViewSums or a fixed order; another holds the shown grid against that same
 * statement. Rights, cost mode and backup path sit on form1 and change in mid-test, while message
 * boxes collect in dialogs, so tests clear that list before counting. Corrections are confirmed by
 * reading the database again.
 */
#include "inventory/stock_view_form.h"
#include "inventory/stock_view_logic.h"
#include "platform/db/query.h"
#include "platform/text/money.h"
#include "products/product_record_form.h"
#include "products/product_file_form.h"
#include "products/stock_picker_logic.h"
#include "purchasing/purchase_document_form.h"
#include "purchasing/purchase_forms.h"
#include <QScopeGuard>
#include "shell/show_sql_table.h"
#include "tests/inventory/stock_shop.h"
#include <QComboBox>
#include <QFile>
#include <functional>

namespace {

// gtest builds a new fixture object for each test, so boxes, dates and marks left on view by one
// test cannot reach the next.
class StockViewTest : public StockShop {
protected:
    void SetUp() override {
        StockShop::SetUp();
        view = std::make_unique<TKuCunForm>(form1);
        view->FormShow();
        // Emptied after FormShow, not before: a warehouse left in this box would narrow the query,
        // and the expected lists hold rows of both 总仓 and 门店.
        view->RzComboBox1->setEditText(QString());
    }
    void TearDown() override {
        // The window goes first because it was built on form1 and on the shop that the base class
        // set up.
        view.reset();
        StockShop::TearDown();
    }

    // Each row as 仓库/商品编号/颜色/尺码/库存数[/进价].
    QStringList rows(bool withCost = false) const {
        QStringList r;
        for (int i = 0; i < view->DBGrideh1->recordCount(); ++i) {
            // Blank colour and size keep their separators, so P2 reads 门店/P2///5 and a value in
            // the wrong column cannot pass for a right one.
            QString row = value(i, "仓库") + u'/' + value(i, "商品编号") + u'/' + value(i, "颜色") + u'/' +
                          value(i, "尺码") + u'/' + value(i, "库存数");
            if (withCost) row += u'/' + value(i, "进价");
            r << row;
        }
        // Sorting frees the expected lists from the grid's order. The order itself is checked in
        // RowsComeInKeyOrderWithSharedCodesLast, which must not use this helper.
        r.sort();
        return r;
    }
    // The field name comes as a narrow UTF-8 literal, and the cell goes through db::Field, so
    // numbers compare as text: "8", not 8.0.
    QString value(int record, const char* field) const {
        return db::Field(view->DBGrideh1->value(record, QString::fromUtf8(field))).asString();
    }
    // Takes the first row of that code; an empty colour matches any. FAIL() needs a void function
    // and leaves only this helper: after a miss the test is marked failed but runs on with the old
    // current row.
    void selectRow(const QString& code, const QString& colour = {}) {
        for (int i = 0; i < view->DBGrideh1->recordCount(); ++i)
            if (value(i, "商品编号") == code && (colour.isEmpty() || value(i, "颜色") == colour))
                return view->DBGrideh1->selectRow(i);
        FAIL() << "no row of " << code.toStdString();
    }

    std::unique_ptr<TKuCunForm> view;
};

// The blocks build on each other: the window keeps its boxes, dates and modes between queries, so
// a block sets just what differs from the one before. Moving a block changes the results after it.
TEST_F(StockViewTest, RowsFollowThePeriodTheModesAndTheZeroBox) {
    view->RzBitBtn1Click();
    // P1 red holds the opening 3, purchases of 4 and 2, and a sale of 1: 3 + 4 + 2 - 1 = 8. The
    // zero box is on at this point, which hides the blue SKU.
    EXPECT_EQ(rows(), (QStringList{"总仓/P1/红/M/8", "门店/P2///5"}));
    EXPECT_EQ(view->StatusPanels[0]->text(), QStringLiteral("记录数：2"));
    // Sums from the statement, in the footer.
    EXPECT_EQ(view->DBGrideh1->footerValue(QStringLiteral("库存数")), QStringLiteral("13"));
    // Purchases alone, without the opening stock: 4 + 2 = 6.
    EXPECT_EQ(view->DBGrideh1->footerValue(QStringLiteral("进货数量")), QStringLiteral("6"));
    // P1 sells at 10, so its 8 pieces give 80; P2's 5 pieces give the other 30.
    EXPECT_EQ(view->DBGrideh1->footerValue(QStringLiteral("单价小计")), QStringLiteral("110"));

    // A SKU with no stock shows once the zero box is off.
    view->ZeroKucunCheck->setChecked(false);
    view->RzBitBtn1Click();
    EXPECT_EQ(rows(), (QStringList{"总仓/P1/红/M/8", "总仓/P1/蓝/L/0", "门店/P2///5"}));

    // March 2025: openings and this month's lines only (not December's purchase).
    view->ZeroKucunCheck->setChecked(true);
    view->RzDateTimeEdit1->setDate(QDate(2025, 3, 1));
    view->RzDateTimeEdit2->setDate(QDate(2025, 3, 31));
    view->RzBitBtn1Click();
    // The purchase of 2 drops out of P1: opening 3 + 4 - 1 = 6. P2 still shows its 5 because
    // openings count whatever the period.
    EXPECT_EQ(rows(), (QStringList{"总仓/P1/红/M/6", "门店/P2///5"}));

    // Merged: one row per product and warehouse, blank SKU columns.
    view->ToolButton10->click();
    view->ZeroKucunCheck->setChecked(false);
    view->RzCheckBox1->setChecked(true);
    view->RzBitBtn1Click();
    // P1 is back at 8 instead of March's 6, so ToolButton10 has lifted the period set above. The
    // blue SKU no longer has a row of its own although the zero box is off, since it is merged
    // into P1's.
    EXPECT_EQ(rows(true), (QStringList{"总仓/P1///8/5", "门店/P2///5/3"}));

    // Split by cost: each movement at its own cost; merged shows cost 0.
    form1.CostByBatch = true;
    // CostByBatch is a setting of form1, not of the window, and the next query picks it up without
    // another FormShow.
    view->RzBitBtn1Click();
    EXPECT_EQ(rows(true), (QStringList{"总仓/P1///8/0", "门店/P2///5/0"}));
    view->RzCheckBox1->setChecked(false);
    view->ZeroKucunCheck->setChecked(true);
    view->RzBitBtn1Click();
    // P1 red splits into the purchase of 2 at cost 6 and the rest at cost 5: 3 + 4 - 1 = 6.
    // Together they are still 8.
    EXPECT_EQ(rows(true), (QStringList{"总仓/P1/红/M/2/6", "总仓/P1/红/M/6/5", "门店/P2///5/3"}));
    // Quantity times cost over the three rows: 2 x 6 + 6 x 5 + 5 x 3 = 12 + 30 + 15 = 57.
    EXPECT_EQ(view->DBGrideh1->footerValue(QStringLiteral("进价小计")), QStringLiteral("57"));
}

// The footer's statement reads fewer product columns than the rows do: its
// sums must still be the sums of the rows, whatever the mode and filters,
// also for a code two product rows share (whose movements count twice).
TEST_F(StockViewTest, FooterSumsAreTheSumsOfTheRows) {
    // A second product row for P2 with limits of its own, 1 and 4. P2's stock of 5 is then low by
    // the first row, being under 10, and excess by this one, being over 4, so the marks have to be
    // judged per product row in the footer too.
    pf.exec(QStringLiteral("INSERT INTO 商品表(商品编号,商品类别,品名,单位,进价,单价,库存下限,库存上限) "
                           "VALUES ('P2','帽子','旧帽','顶',2.5,7.25,1,4)"));
    using inventory::StockViewFilter;
    // shown stays as constructed: the default filter hides rows without stock, which is why all
    // and excess turn hideZero off.
    StockViewFilter all, shown, named, low, excess;
    all.hideZero = false;
    named.name = QStringLiteral("帽");
    low.mark = StockViewFilter::Mark::Low;
    excess.mark = StockViewFilter::Mark::Excess;
    excess.hideZero = false;
    // Copied from all after its hideZero was set, so the period filters list SKUs without stock as
    // well.
    StockViewFilter march = all;
    march.from = QDate(2025, 3, 1);
    march.to = QDate(2025, 3, 31);
    StockViewFilter namedInMarch = march;
    namedInMarch.name = QStringLiteral("衫");
    const std::pair<StockViewFilter, inventory::StockViewMode> cases[] = {
        {namedInMarch, {false, false, true}}, {namedInMarch, {false, true, true}},
        {all, {false, false, true}},   {shown, {false, false, true}}, {named, {false, false, true}},
        {low, {false, false, true}},   {excess, {false, false, true}}, {march, {false, false, true}},
        {all, {true, false, true}},    {all, {false, true, true}},     {all, {true, true, true}},
        {shown, {false, false, false}},
    };
    for (const auto& [filter, mode] : cases) {
        db::Query rows;
        inventory::openStockView(rows, pf.connectionString(), filter, mode);
        const QHash<QString, double> sums = inventory::stockViewSums(pf.connectionString(), filter, mode);
        // The columns come from the mode itself, so a mode is checked for exactly the sums it
        // offers.
        for (const QString& column : inventory::summedColumns(mode)) {
            double expected = 0;
            for (int r = 0; r < rows.recordCount(); ++r)
                expected += db::Field(rows.value(r, rows.fieldNames().indexOf(column))).asNumber();
            // Adding doubles row by row can leave a residue in the last digits, so the total is
            // rounded with currency() before it is compared with the sum from the statement.
            EXPECT_DOUBLE_EQ(sums.value(column), money::currency(expected))
                << column.toStdString() << " merged " << mode.merged << " by cost " << mode.costByBatch;
        }
    }
}

// Every row comes in the kept totals' key order without a sort, the codes
// held by one product row first, then those held by several (compared
// without regard to case), once per differing product row with its full
// stock; a product without a code holds none. Also read a screen at a time.
TEST_F(StockViewTest, RowsComeInKeyOrderWithSharedCodesLast) {
    // S1 and s1 differ in case alone, so they count as one code held by two product rows. The
    // product with a NULL code must produce no row at all.
    pf.exec(QStringLiteral("INSERT INTO 商品表(商品编号,品名,单位) VALUES "
                           "('A1','甲','件'),('S1','a','件'),('s1','b','件'),(NULL,'无码','件')"));
    // Colour y goes in before x on purpose: rows returned in the order of insertion would then
    // fail the test.
    pf.exec(QStringLiteral(
        "INSERT INTO 颜色尺码表(商品编号,颜色,尺码,条码,批次,期初数量,期初仓库,期初进价) VALUES "
        "('A1','y','','C2','',2,'总仓',1),('A1','x','','C1','',1,'总仓',1),('S1','','','C3','',4,'总仓',1)"));
    // The 4 pieces of S1 appear in full under both names, and both rows show the code as the stock
    // line spells it. They follow 门店's P2 although their warehouse is 总仓, because shared codes
    // come after all others.
    const QStringList expected{"总仓/A1/x/1", "总仓/A1/y/2",    "总仓/P1/红/8",
                               "门店/P2//5",  "总仓/S1//4/a", "总仓/S1//4/b"};
    // The limit of 2 leaves four of the six rows for fetchAll, so the second pass shows that
    // reading in parts neither loses, repeats nor reorders rows, even between the two S1 rows.
    for (const int firstRows : {std::numeric_limits<int>::max(), 2}) {
        db::Query q;
        inventory::openStockView(q, pf.connectionString(), {}, {false, false, true}, firstRows);
        q.fetchAll();
        QStringList got;
        for (int r = 0; r < q.recordCount(); ++r) {
            const auto at = [&](const char* field) {
                return db::Field(q.value(r, int(q.fieldNames().indexOf(QString::fromUtf8(field))))).asString();
            };
            // The two S1 rows are alike in warehouse, code, colour and stock; the name is added to
            // tell them apart.
            got << QStringList{at("仓库"), at("商品编号"), at("颜色"), at("库存数")}.join(u'/') +
                       (at("商品编号") == QLatin1String("S1") ? u'/' + at("品名") : QString());
        }
        EXPECT_EQ(got, expected) << "first rows " << firstRows;
    }
}

// A shown view reads a first screen and the rest as the person scrolls, and
// keeps the rows where its statement read them: every row then shows what
// the statement gives, in its order, with the 辅助数量 worked out for it,
// counted in the status bar, under footer sums that are the rows' sums, and
// a sort by a column sorts those values.
TEST_F(StockViewTest, RowsReadAsThePersonScrollsAreTheStatementsRows) {
    pf.exec(QStringLiteral("UPDATE 商品表 SET 辅助单位 = '箱', 单位系数 = 4 WHERE 商品编号 = 'P1'"));
    // Makes 600 SKUs of P1 with openings of 0 to 49. Those whose number divides by 50, twelve of
    // them, hold 0 and are hidden by the default filter, so the statement gives 588 of these plus
    // the shop's two rows with stock.
    pf.exec(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
        "INSERT INTO 颜色尺码表(商品编号,颜色,尺码,条码,批次,期初数量,期初仓库,期初进价) "
        "SELECT 'P1', '色' || i, 'S', 'C' || i, '', i % 50, CASE WHEN i % 3 = 0 THEN '门店' ELSE '总仓' END, i % 7 "
        "FROM n"));
    // The reference result: the same statement with the default filter and mode, read outside the
    // window.
    db::Query statement;
    const inventory::StockViewMode mode{false, false, true};
    inventory::openStockView(statement, pf.connectionString(), {}, mode);
    // With fewer rows there would be little or nothing left to load by scrolling, and the
    // comparison would prove nothing about it.
    ASSERT_GT(statement.recordCount(), 2 * ui::DataGrid::kFirstScreenRows);

    view->show();
    // Emptied again after show(), as in SetUp, since the reference statement covers both
    // warehouses.
    view->RzComboBox1->setEditText(QString());
    view->RzBitBtn1Click();
    ui::DataGrid* grid = view->DBGrideh1;
    // Makes sure that the query stopped after a first part; had it read the whole result, the loop
    // below would pass without scrolling once.
    EXPECT_LT(grid->recordCount(), statement.recordCount());
    // The limit of 100 rounds keeps a grid that stops loading from hanging the test; the ASSERT
    // after the loop then reports the missing rows. processEvents lets work queued by the
    // scrolling run before the count is looked at again.
    for (int i = 0; i < 100 && grid->recordCount() < statement.recordCount(); ++i) {
        grid->scrollToBottom();
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(grid->recordCount(), statement.recordCount());
    EXPECT_EQ(view->StatusPanels[0]->text(), QStringLiteral("记录数：%1").arg(statement.recordCount()));

    const QStringList fields = statement.fieldNames();
    const auto at = [&](int r, const char* field) {
        return db::Field(statement.value(r, int(fields.indexOf(QString::fromUtf8(field)))));
    };
    // Row with the highest stock so far. The strict comparison keeps the first of several equal
    // rows, which does no harm: the sort check compares the stock value, not the row.
    int mostStock = 0;
    for (int r = 0; r < statement.recordCount(); ++r) {
        // ASSERT stops at the first difference; one shifted row would otherwise report nearly
        // every cell after it.
        for (int f = 0; f < fields.size(); ++f)
            ASSERT_EQ(db::Field(grid->value(r, fields[f])).asString(), db::Field(statement.value(r, f)).asString())
                << "row " << r << " " << fields[f].toStdString();
        // 辅助数量 is not compared with a column of the statement but with the text worked out from
        // that row's stock, factor and units. P1 has the factor 4 set above, P2 does not.
        EXPECT_EQ(grid->value(r, QStringLiteral("辅助数量")).toString(),
                  products::auxQuantityText(at(r, "库存数").asNumber(), at(r, "单位系数").asNumber(),
                                            at(r, "辅助单位").asString(), at(r, "单位").asString()));
        if (at(r, "库存数").asNumber() > at(mostStock, "库存数").asNumber()) mostStock = r;
    }
    for (const QString& column : inventory::summedColumns(mode)) {
        double sum = 0;
        for (int r = 0; r < statement.recordCount(); ++r)
            sum += db::Field(statement.value(r, int(fields.indexOf(column)))).asNumber();
        // Compared as text, so the footer must match in its formatting as well as in its amount.
        EXPECT_EQ(grid->footerValue(column), db::Field(money::currency(sum)).asString()) << column.toStdString();
    }

    const int stockColumn = grid->columnOf(QStringLiteral("库存数"));
    // The highest stock is 49 and there are rows of 9: a sort of the displayed text would put 9 on
    // top, a sort of the values puts 49 there.
    grid->sortByColumn(stockColumn, Qt::DescendingOrder);
    EXPECT_EQ(grid->model()->index(0, stockColumn).data().toString(), at(mostStock, "库存数").asString());
}

TEST_F(StockViewTest, LowAndExcessMarks) {
    // The mark buttons run the query themselves, so no RzBitBtn1Click is needed, and choosing one
    // mark replaces the other.
    view->FlatButton3->click();  // 库存不足: P2 5 < 10
    EXPECT_EQ(rows(), (QStringList{"门店/P2///5"}));
    view->FlatButton1->click();  // 库存过多: P1 8 > 7
    EXPECT_EQ(rows(), (QStringList{"总仓/P1/红/M/8"}));
    pf.exec(QStringLiteral("UPDATE 商品表 SET 库存上限 = 8 WHERE 商品编号 = 'P1'"));
    // The plain query button keeps the mark chosen last. It stays in force until FlatButton4 lifts
    // it and both rows return.
    view->RzBitBtn1Click();  // equal to the limit is not above it
    EXPECT_TRUE(rows().isEmpty());
    view->FlatButton4->click();
    EXPECT_EQ(rows().size(), 2);
}

TEST_F(StockViewTest, FilterTextsAreTakenLiterally) {
    struct Case {
        QComboBox* box;
        QString text;
        QStringList expected;
    };
    // Blanks around a text are dropped and a text of blanks filters nothing. A quote or a percent
    // sign is an ordinary character: "%" finds no row instead of all of them. "1" in the code box
    // finds P1, so part of a code is enough.
    const QList<Case> cases{
        {view->RzComboBox7, QStringLiteral(" O'Brien "), {"门店/P2///5"}},
        {view->RzComboBox7, QStringLiteral("%"), {}},
        {view->RzComboBox3, QStringLiteral("1"), {"总仓/P1/红/M/8"}},
        {view->RzComboBox1, QStringLiteral("门店'"), {}},
        {view->RzComboBox1, QStringLiteral("  "), {"总仓/P1/红/M/8", "门店/P2///5"}},
        {view->RzComboBox10, QStringLiteral("B3"), {"门店/P2///5"}},
    };
    for (const Case& c : cases) {
        c.box->setEditText(c.text);
        view->RzBitBtn1Click();
        EXPECT_EQ(rows(), c.expected) << c.text.toStdString();
        // Emptied after its case, as the filters combine and a leftover text would narrow the next
        // one.
        c.box->setEditText(QString());
    }
    view->RzButtonEdit2->setText(QStringLiteral("O'Cat"));
    view->RzBitBtn1Click();
    EXPECT_EQ(rows(), (QStringList{"门店/P2///5"}));
    // The quotes must not have raised a message either; an empty list alone could also come from a
    // failed query.
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.lastText().toStdString();
}

TEST_F(StockViewTest, WithoutRightThreeNoCostReachesTheGridOrTheExport) {
    // Rights are numbered from 1 and the string from 0, so index 2 is right three.
    form1.CurUserRights[2] = u'0';
    // Runs FormShow again under the reduced rights, then empties the warehouse box once more for
    // the same reason as in SetUp.
    view->FormShow();
    view->RzComboBox1->setEditText(QString());
    view->DBGrideh1->setColumnVisible(QStringLiteral("进价"), true);  // as a restored layout might
    view->RzBitBtn1Click();
    // The field itself must be missing from the result. A hidden column would still hold the cost,
    // and the call above has just made it visible.
    EXPECT_FALSE(view->DBGrideh1->fieldNames().contains(QStringLiteral("进价")));
    EXPECT_FALSE(view->DBGrideh1->fieldNames().contains(QStringLiteral("进价小计")));
    EXPECT_EQ(view->DBGrideh1->columnOf(QStringLiteral("进价")), -1);

    const QString file = pf.file(QStringLiteral("库存.htm"));
    // The file and filter are the prepared answers to the save dialog, so they have to be in place
    // before ToolButton16Click.
    dialogs.files = {file};
    dialogs.filterChoices = {4};
    view->ToolButton16Click();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // The product name has to be there first: without it, an empty export would pass the checks
    // for missing cost.
    EXPECT_TRUE(text.contains(QStringLiteral("衬衫")));
    EXPECT_FALSE(text.contains(QStringLiteral("进价")));
    EXPECT_FALSE(text.contains(QStringLiteral("最新进价")));
}

TEST_F(StockViewTest, ActionsOnAnEmptyResultAreRefused) {
    const std::vector<std::function<void()>> actions{
        [&] { view->N2Click(); },          [&] { view->FlatButton5Click(); }, [&] { view->FlatButton2Click(); },
        [&] { view->N8Click(); },          [&] { view->N5Click(); },          [&] { view->N7Click(); },
        [&] { view->ToolButton16Click(); },
    };
    // The first round has no query behind it, the second a query that found nothing; the refusal
    // must be the same.
    for (bool queried : {false, true}) {
        if (queried) {
            view->RzComboBox3->setEditText(QStringLiteral("无此商品"));
            view->RzBitBtn1Click();
        }
        for (const auto& action : actions) {
            dialogs.shown.clear();
            action();
            // Comparing the whole list demands exactly one message, so an action may neither ask
            // first nor go on after refusing.
            EXPECT_EQ(dialogs.texts(), QStringList{TKuCunForm::kNoRow});
        }
    }
    // Still the shop's two products: none of the refused actions added or removed one.
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM 商品表")), QStringLiteral("2"));
}

TEST_F(StockViewTest, AddToPurchaseHandsTheCurrentRow) {
    TJinHuoDan purchase(form1);
    purchasing::offerPurchaseLines();
    // Declared after purchase, so it runs before that window is destroyed, and also when an ASSERT
    // leaves the test early. The offer is global and would otherwise still stand in later tests.
    const auto withdraw = qScopeGuard([] { products::appendPurchaseLines.withdraw(); });
    view->RzBitBtn1Click();
    selectRow(QStringLiteral("P1"));
    // Ticked without a new query: N2Click looks at the box itself, while the grid still holds the
    // unmerged rows and the selection.
    view->RzCheckBox1->setChecked(true);
    view->N2Click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("重叠状态下不能添加到进货单。"));
    view->RzCheckBox1->setChecked(false);
    form1.CurUserRights[0] = u'0';
    view->N2Click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("您没有权限!"));
    // Neither refusal, for merged mode or for the missing right, may have left a line behind.
    EXPECT_TRUE(purchase.MemTableEh1->isEmpty());

    form1.CurUserRights[0] = u'1';
    view->N2Click();
    ASSERT_EQ(purchase.MemTableEh1->recordCount(), 1);
    EXPECT_EQ(purchase.FlatComboBox2->currentText(), QStringLiteral("总仓"));
    // The line starts with a quantity of 1, not with the row's stock of 8.
    for (const auto& [field, expected] : std::vector<std::pair<const char*, const char*>>{
             {"商品编号", "P1"}, {"pinming", "衬衫"}, {"yanse", "红"}, {"chima", "M"}, {"tiaoma", "B1"},
             {"shuliang", "1"}, {"jinjia", "5"}, {"shijia", "5"}, {"danjia", "10"}, {"gybianhao", "0"}})
        EXPECT_EQ(purchase.MemTableEh1->value(0, QString::fromUtf8(field)).toString(), QString::fromUtf8(expected))
            << field;
}

// The product file opens on the row's product alone: the product window has
// no list to step through.
TEST_F(StockViewTest, TheProductFileOpensOnTheRowsProductWithoutSteps) {
    // The list window is built too, so that the last check can see it stay hidden while the
    // product window opens.
    TJiaGeForm file(form1);
    TJiaGe_Edit product(form1);
    view->RzBitBtn1Click();
    selectRow(QStringLiteral("P2"));
    view->FlatButton2Click();
    EXPECT_TRUE(product.isVisible());
    EXPECT_EQ(product.FlatEdit3->text(), QStringLiteral("P2"));
    EXPECT_FALSE(product.FlatButton4->isEnabled());
    EXPECT_FALSE(product.FlatButton6->isEnabled());
    EXPECT_FALSE(file.isVisible());
}

TEST_F(StockViewTest, LedgerListsEveryMovementOfTheSku) {
    TShowSQLTable result(form1);
    view->RzBitBtn1Click();
    selectRow(QStringLiteral("P1"));
    view->FlatButton5Click();
    // Reads the result window afresh on each call, so it can be used again after the next
    // FlatButton5Click.
    const auto ledger = [&] {
        QStringList r;
        for (int i = 0; i < result.DBGridEh1->recordCount(); ++i)
            r << db::Field(result.DBGridEh1->value(i, QStringLiteral("备注"))).asString() + u':' +
                     db::Field(result.DBGridEh1->value(i, QStringLiteral("单号"))).asString() + u':' +
                     db::Field(result.DBGridEh1->value(i, QStringLiteral("数量"))).asString() + u':' +
                     db::Field(result.DBGridEh1->value(i, QStringLiteral("单位名称"))).asString();
        r.sort();  // the kinds come in order, their lines in no particular one
        return r;
    };
    EXPECT_EQ(result.RzPanel1->text(), QStringLiteral("所选商品的进销存明细"));
    const auto sorted = [](QStringList l) {
        l.sort();
        return l;
    };
    // The quantities add up to the stock of the row: 3 + 4 + 2 - 1 = 8.
    EXPECT_EQ(ledger(), sorted({"期初::3:", "进货:JH1:4:供货商", "进货:JH2:2:供货商", "销售:XS1:-1:顾客"}));
    EXPECT_EQ(one(QStringLiteral("SELECT 操作 FROM 日志表 ORDER BY rowid DESC LIMIT 1")),
              QStringLiteral("查看所选商品的进销存明细"));

    // Split by cost: only the movements at the row's cost; they sum to its stock.
    form1.CostByBatch = true;
    view->RzBitBtn1Click();
    // selectRow cannot tell the two P1 rows apart, since they share code and colour; the cost
    // does.
    for (int i = 0; i < view->DBGrideh1->recordCount(); ++i)
        if (value(i, "进价") == u"5") view->DBGrideh1->selectRow(i);
    view->FlatButton5Click();
    // The purchase of 2 at cost 6 is left out, and 3 + 4 - 1 = 6 is the stock of the row at cost
    // 5.
    EXPECT_EQ(ledger(), sorted({"期初::3:", "进货:JH1:4:供货商", "销售:XS1:-1:顾客"}));

    // A sale without a cost: the repair, logged, and no list.
    pf.exec(QStringLiteral("UPDATE 销售记录明细表 SET 进价 = NULL"));
    view->ZeroKucunCheck->setChecked(false);  // its row holds -1
    view->RzBitBtn1Click();
    // Picks the row by its null cost: this is what turns the ledger request into the repair.
    for (int i = 0; i < view->DBGrideh1->recordCount(); ++i)
        if (view->DBGrideh1->value(i, QStringLiteral("进价")).isNull()) view->DBGrideh1->selectRow(i);
    dialogs.shown.clear();
    view->FlatButton5Click();
    EXPECT_EQ(dialogs.texts().size(), 2);
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM 销售记录明细表 WHERE 进价 IS NULL")), QStringLiteral("0"));
    EXPECT_EQ(one(QStringLiteral("SELECT 操作 FROM 日志表 ORDER BY rowid DESC LIMIT 1")),
              QStringLiteral("销售明细的空白进价改为0"));
}

TEST_F(StockViewTest, CorrectionsNeedTheirRightAndABackup) {
    view->RzBitBtn1Click();
    selectRow(QStringLiteral("P1"), QStringLiteral("红"));
    // Index 10 is right 11 and index 90 is right 91, the numbers named in the refusals.
    form1.CurUserRights[10] = u'0';
    form1.CurUserRights[90] = u'0';
    struct Case {
        std::function<void()> action;
        const char* refusal;
    };
    for (const Case& c : std::vector<Case>{{[&] { view->N8Click(); }, "您没有11号权限!"},
                                           {[&] { view->N5Click(); }, "您没有11号权限!"},
                                           {[&] { view->N7Click(); }, "您没有11权限!"},
                                           {[&] { view->FlatButton6Click(); }, "您没有91号权限!"}}) {
        dialogs.shown.clear();
        c.action();
        EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8(c.refusal)});
    }
    // Grants all hundred rights again, so that the next refusals can only come from the merged
    // mode and the backup.
    form1.CurUserRights = QString(100, u'1');
    view->RzCheckBox1->setChecked(true);
    view->RzBitBtn1Click();
    view->N8Click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("重叠状态下不能统一条码。"));
    view->RzCheckBox1->setChecked(false);
    view->RzBitBtn1Click();
    // The query has rebuilt the rows, so the row to correct is chosen again.
    selectRow(QStringLiteral("P1"), QStringLiteral("红"));

    // No backup, no change.
    form1.BackupPath = pf.file(QStringLiteral("拔掉的U盘"));
    view->N5Click();
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("自动备份失败，操作没有进行。")));
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM 颜色尺码表 WHERE 颜色 = ' '")), QStringLiteral("0"));
}

TEST_F(StockViewTest, AFailedCorrectionChangesNothing) {
    view->RzBitBtn1Click();
    selectRow(QStringLiteral("P1"), QStringLiteral("红"));
    // The fourth of the six tables refuses: the first three stay as they were.
    pf.exec(QStringLiteral("CREATE TRIGGER 拒绝 BEFORE UPDATE OF 条码 ON 销售记录明细表 BEGIN "
                           "SELECT RAISE(ABORT, '不行'); END"));
    // RAISE(ABORT) undoes just the failing statement. The tables updated before it return to their
    // old barcodes only if the whole correction runs in one transaction.
    view->N8Click();
    // Only the first line is fixed text; what follows may carry the error's own wording.
    EXPECT_EQ(dialogs.lastText().section(u'\n', 0, 0), QStringLiteral("操作失败，数据没有改变。"));
    EXPECT_EQ(one(QStringLiteral("SELECT group_concat(条码) FROM (SELECT 条码 FROM 颜色尺码表 ORDER BY 编号)")),
              QStringLiteral("B1,B2,B3"));
    pf.exec(QStringLiteral("DROP TRIGGER 拒绝"));
    // The same call on the same row goes through once the trigger is gone, so the failure left
    // nothing behind that blocks a retry. The blue SKU takes B1 from the red one; P2 keeps B3.
    view->N8Click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("操作完毕！"));
    EXPECT_EQ(one(QStringLiteral("SELECT group_concat(条码) FROM (SELECT 条码 FROM 颜色尺码表 ORDER BY 编号)")),
              QStringLiteral("B1,B1,B3"));
}

TEST_F(StockViewTest, MovingAllStockToTheDefaultWarehouseKeepsTheTotals) {
    // Moves 2 of P2's 5 pieces from 门店 to 总仓, so that the stock is spread over both warehouses and
    // a transfer line has to be rewritten too.
    pf.exec(QStringLiteral("INSERT INTO 调拨明细表(单号,商品编号,颜色,尺码,条码,批次,来源仓库,目标仓库,调拨数,日期,有效) VALUES "
                           "('DB1','P2','','','B3','','门店','总仓',2,'2025-03-10',-1)"));
    view->FlatButton6Click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("操作完毕，请刷新。"));
    // Read without a query in between, so FlatButton6Click refreshes the grid itself, whatever its
    // message asks for.
    EXPECT_EQ(rows(), (QStringList{"总仓/P1/红/M/8", "总仓/P2///5"}));
    // The kept totals agree with the lines summed afresh.
    view->RzDateTimeEdit1->setDate(QDate(2000, 1, 1));
    view->RzBitBtn1Click();
    EXPECT_EQ(rows(), (QStringList{"总仓/P1/红/M/8", "总仓/P2///5"}));
    // The transfer is kept with 总仓 at both ends. It takes 2 out and puts 2 in, so P2 stays at 5.
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM 调拨明细表 WHERE 来源仓库 = '总仓' AND 目标仓库 = '总仓'")),
              QStringLiteral("1"));
}

}  // namespace

