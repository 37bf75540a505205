/*
 * Follows saved stocktake sheets through the list window and the window that opens one of them:
 * viewing, editing, stepping, filtering, deleting and reporting. A test saves a sheet with
 * savePosted() or writes bare rows with header(), acts through list or look, and then reads the
 * tables and the derived stock, because a sheet's differences count as stock movements once it is
 * posted. Rights are withdrawn on form1 after the sheet is saved, so the saving itself is never
 * what gets refused.
 */
#include "inventory/stocktake_logic.h"
#include "tests/fixtures/utf8.h"
#include "tests/inventory/stocktake_fixture.h"
#include "tests/fixtures/number_cells.h"

class StocktakeSavedTest : public StocktakeTest {
protected:
    // A posted sheet of 总仓: P1 黑/M counted 30 of 31, P3 灰/F 7 of 3.
    QString savePosted(bool draft = false) {
        // The scans bring in book stocks of 31 and 3, so the counts below make differences of -1
        // and +4. The line order is the scan order, which the row numbers rely on.
        scan(u("690001"));
        scan(u("690004"));
        setCount(*sheet->MemTableEh1, 0, 30);
        setCount(*sheet->MemTableEh1, 1, 7);
        return saveSheet(draft);
    }
    void openFirstListed() {
        // A range wide enough for sheets saved today; the list must be filled before a row can be
        // selected and opened.
        list->setDates(QDate(2001, 1, 1), QDate(2079, 1, 1));
        list->DBGrideh1->selectRow(0);
        list->FlatButton3Click();
    }
    QStringList listed() const {
        QStringList numbers;
        for (int r = 0; r < list->DBGrideh1->recordCount(); ++r)
            numbers << db::Field(list->DBGrideh1->value(r, u("单号"))).asString();
        return numbers;
    }
    // Writes a header without lines, for tests that need a set date, warehouse or counter. It
    // counts as posted (有效 is -1, a draft has 0), and the bound values let a name such as O'Neil
    // through.
    void header(const char* number, const char* date, const char* warehouse, const char* kind, const char* counter) {
        pf.exec(u("INSERT INTO 盘点记录表 (单号,盘点日期,盘点仓库,盘点类别,盘点人员,盘点方法,盘点概况,操作员,盘盈总额,有效) "
                  "VALUES (:n,:d,:w,:k,:c,'','','管理员',0,-1)"),
                {{u("n"), u(number)}, {u("d"), u(date)}, {u("w"), u(warehouse)}, {u("k"), u(kind)}, {u("c"), u(counter)}});
    }
};

TEST_F(StocktakeSavedTest, ViewOpensLockedAndRefusesToSaveWithoutRight58) {
    const QString number = savePosted();
    // Kept to show at the end that the refused save did not rewrite the header.
    const QString savedAt = scalar(u("select 时间 from 盘点记录表 where 单号=:n"), {{u("n"), number}}).asString();
    // Index 57 is right 58. Without it the sheet can still be opened and read.
    form1.CurUserRights[57] = u'0';
    openFirstListed();
    EXPECT_EQ(look->RzEdit1->text(), number);
    EXPECT_EQ(lines(*look->MemTableEh1), (QStringList{u("P1/黑 31→30 (-1)"), u("P3/灰 3→7 (4)")}));
    EXPECT_FALSE(look->FlatButton2->isEnabled());
    EXPECT_EQ(look->DBGridEh1->editTriggers(), QAbstractItemView::NoEditTriggers);

    look->ToolButton8Click();
    EXPECT_EQ(script.lastText(), u("您没有58号权限!"));
    EXPECT_FALSE(look->unlocked());
    // Calls the handler directly although the button is disabled, so the handler must check the
    // right by itself.
    look->FlatButton2Click();
    EXPECT_EQ(script.lastText(), u("您没有58号权限!"));
    EXPECT_EQ(scalar(u("select 时间 from 盘点记录表 where 单号=:n"), {{u("n"), number}}).asString(), savedAt);
}

TEST_F(StocktakeSavedTest, ABarcodeTypedIntoANumberCellIsRefused) {
    savePosted();
    openFirstListed();
    look->ToolButton8Click();
    ASSERT_TRUE(look->unlocked());
    EXPECT_EQ(typeIntoEveryNumberCell(look->DBGridEh1, script), (QStringList{u("盘点数"), u("库存数")}));
    // The refused input must not have left a trace in the counts or differences either.
    EXPECT_EQ(lines(*look->MemTableEh1), (QStringList{u("P1/黑 31→30 (-1)"), u("P3/灰 3→7 (4)")}));
}

// An edited count moves the stock by the change; kept lines keep their
// time stamp, so the line report still finds them in their period.
TEST_F(StocktakeSavedTest, EditedSheetIsWrittenBackInPlace) {
    const QString number = savePosted();
    // Taken before the edit, for P1, the line that stays unchanged.
    const QString lineTime =
        scalar(u("select 时间 from 盘点明细记录表 where 单号=:n and 商品编号='P1'"), {{u("n"), number}}).asString();
    openFirstListed();
    look->ToolButton8Click();
    ASSERT_TRUE(look->unlocked());
    EXPECT_TRUE(look->FlatButton2->isEnabled());
    setCount(*look->MemTableEh1, 1, 9);
    look->FlatButton2Click();
    EXPECT_EQ(script.lastText(), u("盘点单修改完毕!"));
    // Saving first took P3 from 3 to 7. The edit raises the difference from 4 to 6, so the stock
    // goes to 9, not to 7 + 6 = 13.
    EXPECT_DOUBLE_EQ(stock(u("总仓"), u("P3"), u("灰")), 9);
    EXPECT_DOUBLE_EQ(stock(u("总仓"), u("P1"), u("黑")), 30);
    EXPECT_EQ(scalar(u("select 时间 from 盘点明细记录表 where 单号=:n and 商品编号='P1'"), {{u("n"), number}}).asString(),
              lineTime);
    // The surplus alone, 9 - 3 = 6; P1's shortage of 1 is not set off against it, which would give
    // 5.
    EXPECT_EQ(scalar(u("select 盘盈总量 from 盘点记录表 where 单号=:n"), {{u("n"), number}}).asNumber(), 6);
    // Still two lines: writing back neither doubles nor drops any.
    EXPECT_EQ(scalar(u("select count(*) from 盘点明细记录表 where 单号=:n"), {{u("n"), number}}).asInteger(), 2);
}

// A draft edited in the view stays a draft, lines and header alike.
TEST_F(StocktakeSavedTest, EditedDraftKeepsItsLinesUnposted) {
    const QString number = savePosted(true);
    openFirstListed();
    look->ToolButton8Click();
    setCount(*look->MemTableEh1, 0, 1);
    look->FlatButton2Click();
    EXPECT_EQ(scalar(u("select count(*) from 盘点明细记录表 where 单号=:n and 有效=0"), {{u("n"), number}}).asInteger(), 2);
    // The count of 1 has no effect on stock while the sheet is a draft; P1 keeps its 31.
    EXPECT_DOUBLE_EQ(stock(u("总仓"), u("P1"), u("黑")), 31);
}

TEST_F(StocktakeSavedTest, PreviousAndNextWalkTheListAndStopAtItsEnds) {
    const QString first = savePosted();
    const QString second = savePosted();
    openFirstListed();
    // The first sheet is still shown after stepping back, so there is nothing before it to go to.
    look->ToolButton1Click();
    EXPECT_EQ(look->RzEdit1->text(), first);
    look->ToolButton2Click();
    EXPECT_EQ(look->RzEdit1->text(), second);
}

TEST_F(StocktakeSavedTest, FiltersAreBoundAndTheEndDateIsIncluded) {
    header("PD-A", "2024-03-05", "总仓", "月底盘点", "O'Neil");
    header("PD-B", "2024-03-31", "总仓", "库存调整", "张三");
    header("PD-C", "2024-04-01", "总仓", "月底盘点", "O'Neil");
    header("PD-D", "2024-03-10", "总仓二", "月底盘点", "O'Neil");
    struct Case {
        const char *warehouse, *kind, *counter;
        QStringList numbers;
    };
    // The warehouse must match in full, so 总仓 leaves out 总仓二, while part of the kind or counter is
    // enough. "%" is taken literally. PD-B lies on the end date and is listed, PD-C one day later
    // is not, and the numbers come in date order.
    const Case cases[] = {
        {"", "", "", {u("PD-A"), u("PD-D"), u("PD-B")}},
        {"总仓", "", "", {u("PD-A"), u("PD-B")}},
        {"", "月底", "O'N", {u("PD-A"), u("PD-D")}},
        {"", "%", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.numbers.join(u',').toStdString());
        list->RzDateTimeEdit1->setDate(QDate(2024, 3, 1));
        list->RzDateTimeEdit2->setDate(QDate(2024, 3, 31));
        list->RzComboBox1->setEditText(u(c.warehouse));
        list->RzComboBox2->setEditText(u(c.kind));
        list->RzComboBox3->setEditText(u(c.counter));
        list->SpeedButton1Click();
        EXPECT_EQ(listed(), c.numbers);
    }
}

TEST_F(StocktakeSavedTest, DeletingASheetTakesItsLinesAndItsStockDifferences) {
    const QString number = savePosted();
    list->setDates(QDate(2001, 1, 1), QDate(2079, 1, 1));
    list->DBGrideh1->selectRow(0);
    form1.CurUserRights[57] = u'0';
    list->ToolButton5Click();
    EXPECT_EQ(script.lastText(), u("您没有58号权限!"));
    form1.CurUserRights[57] = u'1';
    // Answers the next question only. The delete after it has no answer queued and goes through.
    script.answers.push_back(ui::Answer::Cancel);
    list->ToolButton5Click();
    EXPECT_EQ(scalar(u("select count(*) from 盘点明细记录表 where 单号=:n"), {{u("n"), number}}).asInteger(), 2);
    list->ToolButton5Click();
    EXPECT_EQ(script.lastText(), u("操作完成，请稍候3-5秒再刷新。"));
    EXPECT_EQ(scalar(u("select count(*) from 盘点记录表 where 单号=:n"), {{u("n"), number}}).asInteger(), 0);
    EXPECT_EQ(scalar(u("select count(*) from 盘点明细记录表 where 单号=:n"), {{u("n"), number}}).asInteger(), 0);
    // The sheet's -1 is gone with its line, so P1 returns from 30 to 31.
    EXPECT_DOUBLE_EQ(stock(u("总仓"), u("P1"), u("黑")), 31);
    EXPECT_FALSE(listed().contains(number));
}

TEST_F(StocktakeSavedTest, DeletingEveryListedSheetLeavesTheOthers) {
    header("PD-A", "2024-03-05", "总仓", "月底盘点", "张三");
    header("PD-B", "2024-05-05", "总仓", "月底盘点", "张三");
    pf.exec(u("INSERT INTO 盘点明细记录表 (单号,商品编号,颜色,尺码,条码,批次,仓库,帐面数,盘点数,数量差,有效) VALUES "
              "('PD-A','P3','灰','F','690004','','总仓',3,1,-2,-1),('PD-B','P3','灰','F','690004','','总仓',3,4,1,-1)"));
    list->RzDateTimeEdit1->setDate(QDate(2024, 3, 1));
    list->RzDateTimeEdit2->setDate(QDate(2024, 3, 31));
    list->SpeedButton1Click();
    list->N1Click();
    EXPECT_EQ(script.lastText(), u("操作完成，请稍候3-5秒再刷新。"));
    EXPECT_EQ(QStringList(db::Query::firstColumn(connStr(), u("select 单号 from 盘点记录表 where 单号 like 'PD-%'"))),
              QStringList{u("PD-B")});
    EXPECT_EQ(scalar(u("select count(*) from 盘点明细记录表 where 单号='PD-A'")).asInteger(), 0);
    // Before the deletion P3 stands at 3 - 2 + 1 = 2. Without PD-A's -2 it is 3 + 1 = 4, as PD-B
    // lies outside the listed period and keeps its line.
    EXPECT_DOUBLE_EQ(stock(u("总仓"), u("P3"), u("灰")), 4);

    list->N1Click();  // the list is empty now
    EXPECT_EQ(script.lastText(), u("列表中没有盘点单，没有可删除的。"));
}

TEST_F(StocktakeSavedTest, ReportsGoThroughTheDateRangeWindow) {
    list->FlatButton1Click();
    EXPECT_TRUE(dateSearch->sqlHead().contains(u("from 盘点明细记录表")));
    EXPECT_EQ(dateSearch->DateField, u(" 时间"));
    EXPECT_EQ(dateSearch->FilterField, u("仓库"));
    EXPECT_EQ(dateSearch->TitleText->text(), u("盘点明细汇总表"));
    // Reuses the same date range window, so the second report has to replace the filter field as
    // well as the statement left by the first.
    list->FlatButton10Click();
    EXPECT_TRUE(dateSearch->sqlHead().contains(u("from 盘点记录表")));
    EXPECT_EQ(dateSearch->FilterField, u("盘点仓库"));
}

TEST_F(StocktakeSavedTest, NewSheetNeedsRight56) {
    // Index 55 is right 56.
    form1.CurUserRights[55] = u'0';
    list->ToolButton3Click();
    EXPECT_EQ(script.lastText(), u("您没有权限!"));
    EXPECT_FALSE(sheet->isVisible());
}
