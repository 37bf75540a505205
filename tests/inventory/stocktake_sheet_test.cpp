#include "inventory/stocktake_logic.h"
#include "tests/fixtures/utf8.h"
#include "tests/inventory/stocktake_fixture.h"
#include "tests/fixtures/number_cells.h"

namespace {

// A line table under the new sheet's rules, the sub-counts shown or not.
struct RulesTable {
    explicit RulesTable(bool subCounts = false) : rules(lines, true, [subCounts] { return subCounts; }) {
        lines.setFields(inventory::stocktakeLineFields());
        QObject::connect(&rules, &inventory::StocktakeLineRules::told, [this](const QString& text) { told << text; });
    }
    ui::MemTable lines;
    inventory::StocktakeLineRules rules;
    QStringList told;  // what the rules handed the window to say
    void add(const QVariantMap& values) {
        lines.append();
        for (auto it = values.begin(); it != values.end(); ++it) lines.setValue(it.key(), it.value());
        lines.post();
    }
    QString text(const char* field) const { return db::Field(lines.value(QString::fromUtf8(field))).asString(); }
};

}  // namespace

// What storing a line computes, for the cases a count meets.
TEST(StocktakeLineRulesTest, DifferenceCostAndAuxiliaryQuantity) {
    struct Case {
        const char* name;
        QVariantMap line;
        const char *diff, *costDiff, *aux, *factor;
    };
    const Case cases[] = {
        {"a fractional count", {{"kcshuliang", 10}, {"shuliang", 7.5}, {"jinjia", 4}, {"fzxishu", "0"}, {"danwei", u("个")}},
         "-2.5", "-10", "个", "0"},
        {"whole boxes and the rest",
         {{"kcshuliang", 20}, {"shuliang", 25}, {"jinjia", 1}, {"fzxishu", "12"}, {"fzdanwei", u("箱")}, {"danwei", u("个")}},
         "5", "5", "2箱1个", "12"},
        // An empty factor counts as 0: the difference is still that of the count.
        {"an empty unit factor", {{"kcshuliang", 3}, {"shuliang", 5}, {"jinjia", 2}, {"fzxishu", ""}, {"danwei", u("件")}},
         "2", "4", "件", "0"},
        {"differences at four decimals", {{"kcshuliang", 0.1}, {"shuliang", 0.3}, {"jinjia", 3.33333}, {"fzxishu", "0"}},
         "0.2", "0.6667", "", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RulesTable t;
        t.add(c.line);
        EXPECT_EQ(t.text("shuliangcha"), u(c.diff));
        EXPECT_EQ(t.text("jinjiacha"), u(c.costDiff));
        EXPECT_EQ(t.text("fzshuliang"), u(c.aux));
        EXPECT_EQ(t.text("fzxishu"), u(c.factor));
    }
}

TEST(StocktakeLineRulesTest, TypedAuxiliaryQuantitySubCountsAndEmptyCount) {
    ScriptedDialogs script;
    RulesTable t;
    t.add({{"kcshuliang", 30}, {"shuliang", 1}, {"fzxishu", "12"}, {"fzdanwei", u("箱")}, {"danwei", u("个")}});
    t.lines.setValue(u("fzshuliang"), u("3"));
    t.lines.post();
    EXPECT_EQ(t.text("shuliang"), u("36"));
    EXPECT_EQ(t.text("fzshuliang"), u("3箱0个"));
    t.lines.setValue(u("fzshuliang"), u("很多"));
    t.lines.post();
    EXPECT_EQ(t.text("shuliang"), u("36"));

    t.lines.setValue(u("shuliang"), QVariant());
    t.lines.post();
    EXPECT_EQ(t.text("shuliang"), u("0"));
    EXPECT_EQ(t.told, QStringList(u("盘点数不能为空。盘点数已被改为0。")));
    EXPECT_TRUE(script.shown.empty()) << "the window says it, not the rules";

    RulesTable sub(true);
    sub.add({{"kcshuliang", 10}, {"c1", 3}, {"c2", 4}, {"fzxishu", "0"}});
    EXPECT_EQ(sub.text("shuliang"), u("7"));
    EXPECT_EQ(sub.text("shuliangcha"), u("-3"));
}

TEST(StocktakeLineRulesTest, TotalsSplitLossFromGain) {
    RulesTable t;
    for (double count : {7.5, 10.0, 11.0}) t.add({{"kcshuliang", 10}, {"shuliang", count}, {"jinjia", 2}, {"fzxishu", "0"}});
    const inventory::StocktakeTotals totals = inventory::stocktakeTotals(t.lines);
    EXPECT_DOUBLE_EQ(totals.lossQuantity, -2.5);
    EXPECT_DOUBLE_EQ(totals.lossAmount, -5);
    EXPECT_DOUBLE_EQ(totals.gainQuantity, 1);  // the line without a difference counts as a gain
    EXPECT_DOUBLE_EQ(totals.gainAmount, 2);
}

TEST_F(StocktakeTest, ABarcodeTypedIntoANumberCellIsRefused) {
    sheet->show();
    scan(u("690004"));
    EXPECT_EQ(typeIntoEveryNumberCell(sheet->DBGridEh1, script), QStringList{u("盘点数")});
    EXPECT_EQ(lines(*sheet->MemTableEh1), QStringList{u("P3/灰 3→1 (-2)")});
}

TEST_F(StocktakeTest, ScansCountUpAndAPostedSaveMakesTheStockTheCount) {
    scan(u("690001"));
    scan(u("690001"));
    scan(u("690004"));
    EXPECT_EQ(lines(*sheet->MemTableEh1), (QStringList{u("P1/黑 31→2 (-29)"), u("P3/灰 3→1 (-2)")}));
    setCount(*sheet->MemTableEh1, 1, 5);
    const QString number = saveSheet();

    EXPECT_EQ(script.texts().mid(script.texts().size() - 2),
              (QStringList{u("确认是否无误，保存吗?"), u("盘点单保存完毕!")}));
    EXPECT_DOUBLE_EQ(stock(u("总仓"), u("P1"), u("黑")), 2);
    EXPECT_DOUBLE_EQ(stock(u("总仓"), u("P3"), u("灰")), 5);
    EXPECT_DOUBLE_EQ(stock(u("总仓"), u("P1"), u("白")), 2.5);  // not counted, not changed
    db::Query h(connStr());
    h.setSql(u("select * from 盘点记录表 where 单号=:n"));
    h.bind(u("n"), number);
    h.open();
    ASSERT_EQ(h.recordCount(), 1);
    EXPECT_EQ(h.field(u("盘点仓库")).asString(), u("总仓"));
    EXPECT_EQ(h.field(u("盘点人员")).asString(), u("张三"));
    EXPECT_EQ(h.field(u("损失总量")).asNumber(), -29);
    EXPECT_EQ(h.field(u("盘盈总量")).asNumber(), 2);
    EXPECT_TRUE(h.field(u("有效")).asBool());
    // The lines are stamped a little before the header.
    EXPECT_EQ(scalar(u("select count(*) from 盘点明细记录表 where 单号=:n and 有效=-1 and "
                       "round((julianday(:t) - julianday(时间)) * 86400) = 432"),
                     {{u("n"), number}, {u("t"), h.field(u("时间")).asString()}})
                  .asInteger(),
              2);
    // The sheet is cleared under the next number.
    EXPECT_TRUE(sheet->MemTableEh1->isEmpty());
    EXPECT_NE(sheet->RzEdit1->text(), number);
}

// The book quantity is the stock the line was counted against: stock that
// moves before the save does not change it.
TEST_F(StocktakeTest, TheSheetSaysWhenAnEmptyCountBecomesZero) {
    scan(u("690001"));
    script.shown.clear();
    ui::MemTable& table = *sheet->MemTableEh1;
    table.edit();
    table.setValue(u("shuliang"), QVariant());
    table.post();
    EXPECT_EQ(lines(table), QStringList(u("P1/黑 31→0 (-31)")));
    EXPECT_EQ(script.texts(), QStringList(u("盘点数不能为空。盘点数已被改为0。")));
}

TEST_F(StocktakeTest, BookQuantityIsTheSnapshotOfWhenTheLineWasAdded) {
    scan(u("690001"));
    setCount(*sheet->MemTableEh1, 0, 30);
    pf.exec(u("INSERT INTO 销售记录明细表 (单号,商品编号,颜色,尺码,条码,批次,发货仓库,数量,进价,有效) VALUES "
              "('XS9','P1','黑','M','690001','','总仓',6,10,-1)"));
    ASSERT_DOUBLE_EQ(stock(u("总仓"), u("P1"), u("黑")), 25);
    const QString number = saveSheet();
    EXPECT_EQ(scalar(u("select 帐面数 || '/' || 盘点数 || '/' || 数量差 from 盘点明细记录表 where 单号=:n"),
                     {{u("n"), number}})
                  .asString(),
              u("31.0/30.0/-1.0"));
    EXPECT_DOUBLE_EQ(stock(u("总仓"), u("P1"), u("黑")), 24);
}

TEST_F(StocktakeTest, SaveChecksStopBeforeAnythingIsWritten) {
    scan(u("690001"));
    sheet->FlatComboBox1->setEditText(QString());
    saveSheet();
    EXPECT_EQ(script.lastText(), u("盘点人员不能为空!"));
    sheet->FlatComboBox1->setEditText(u("张三"));
    script.answers.push_back(ui::Answer::Cancel);
    saveSheet();
    EXPECT_EQ(scalar(u("select count(*) from 盘点明细记录表 where 单号<>'PD1'")).asInteger(), 0);
    EXPECT_EQ(sheet->MemTableEh1->recordCount(), 1);
}

// A reservation that is gone (released, or taken by another save) is never
// saved into: the save stops, says so and draws a fresh number.
TEST_F(StocktakeTest, TakenNumberIsRedrawnAndNothingWritten) {
    scan(u("690001"));
    const QString number = sheet->RzEdit1->text();
    // Another save took the number.
    pf.exec(u("update 盘点记录表 set 盘盈总额=0 where 单号=:n"), {{u("n"), number}});
    saveSheet();
    EXPECT_EQ(script.lastText(), u("此单号已被使用，点击[确认]将重新获取单号。"));
    EXPECT_NE(sheet->RzEdit1->text(), number);
    EXPECT_EQ(scalar(u("select count(*) from 盘点明细记录表 where 单号=:n"), {{u("n"), number}}).asInteger(), 0);
    EXPECT_EQ(sheet->MemTableEh1->recordCount(), 1);
    saveSheet();
    EXPECT_DOUBLE_EQ(stock(u("总仓"), u("P1"), u("黑")), 1);
}

// A line the database refuses, after others were written, leaves neither
// the header nor any line: the reservation stays for the next attempt.
TEST_F(StocktakeTest, AFailureHalfWayLeavesNothing) {
    scan(u("690001"));
    scan(u("690004"));
    sheet->MemTableEh1->moveTo(1);
    sheet->MemTableEh1->setValue(u("pdbeizhu"), QString(300, u'长'));
    sheet->MemTableEh1->post();
    const QString number = saveSheet();
    EXPECT_EQ(script.lastText(), u("保存盘点单失败，盘点单没有保存。"));
    EXPECT_EQ(scalar(u("select count(*) from 盘点明细记录表 where 单号=:n"), {{u("n"), number}}).asInteger(), 0);
    EXPECT_TRUE(scalar(u("select 盘盈总额 from 盘点记录表 where 单号=:n"), {{u("n"), number}}).isNull());
    EXPECT_DOUBLE_EQ(stock(u("总仓"), u("P1"), u("黑")), 31);
    EXPECT_EQ(sheet->RzEdit1->text(), number);
}

// Codes of the file that name no SKU of the warehouse are skipped and
// listed; their quantities go nowhere. A code met twice adds up.
TEST_F(StocktakeTest, ImportSkipsUnknownCodesAndNeverWritesThemIntoAnotherLine) {
    scan(u("690002"));  // cleared by the import
    sheet->importFile(writeFile("690001\t12\n999999\t5\n690004\t3\n690001\t2\n690003\t0\n"));
    EXPECT_EQ(lines(*sheet->MemTableEh1),
              (QStringList{u("P1/黑 31→14 (-17)"), u("P3/灰 3→3 (0)"), u("P2/蓝 0→0 (0)")}));
    EXPECT_EQ(script.lastText(), u("以下条码没有找到对应的商品，未导入：\n999999"));
}

// A code of several SKUs (one barcode on two batches) puts each on the
// sheet at a count of 0 and gives the file's quantity to the last; met
// again, it adds to that line and leaves the other as it is.
TEST_F(StocktakeTest, ImportListsEverySkuOfASharedCodeAndCountsTheLast) {
    pf.exec(u("INSERT INTO 颜色尺码表 (商品编号,颜色,尺码,条码,批次,期初仓库,期初数量,期初进价) "
              "VALUES ('P3','灰','F','690004','B2','总仓',4,5)"));
    sheet->importFile(writeFile("690004\t5\n690001\t12\n690004\t2\n"));
    EXPECT_EQ(lines(*sheet->MemTableEh1),
              (QStringList{u("P3/灰 3→0 (-3)"), u("P3/灰 4→7 (3)"), u("P1/黑 31→12 (-19)")}));
    EXPECT_EQ(line(*sheet->MemTableEh1, 1, "pici"), u("B2"));
    EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join(u'|').toStdString();
    EXPECT_FALSE(picker->isVisible());
}

TEST_F(StocktakeTest, ImportOfABadFileLeavesTheSheetAlone) {
    scan(u("690002"));
    sheet->importFile(writeFile("690001\t12\n690004 3\n"));
    EXPECT_EQ(lines(*sheet->MemTableEh1), QStringList{u("P1/白 2.5→1 (-1.5)")});
    EXPECT_EQ(script.lastText(), u("文本文件第 2 行无法读取（格式应为：条码+分隔符+数量），未导入任何商品。"));
}

TEST_F(StocktakeTest, SecondEntryIsTheQuantityOfTheScannedLine) {
    form1.ScanQtyMode = true;
    scan(u("690004"));
    EXPECT_EQ(sheet->RzButtonEdit2->text(), u("1"));
    scan(u("五"));
    EXPECT_EQ(script.lastText(), u("第二次输入的数量必须为数字。"));
    scan(u("5"));
    scan(u("690001"));
    scan(u("2"));
    // A second scan of a listed SKU: the quantity goes to that line, not the last one.
    scan(u("690004"));
    scan(u("7"));
    EXPECT_EQ(lines(*sheet->MemTableEh1), (QStringList{u("P3/灰 3→7 (4)"), u("P1/黑 31→2 (-29)")}));
}

// Drafts do not move stock; reading one brings back exactly its lines with
// their book quantities, and deletes only that draft.
TEST_F(StocktakeTest, DraftIsReadBackAndOnlyTheChosenDraftIsDeleted) {
    scan(u("690001"));
    setCount(*sheet->MemTableEh1, 0, 20);
    sheet->MemTableEh1->setValue(u("pdbeizhu"), u("货架A"));
    sheet->MemTableEh1->post();
    const QString first = saveSheet(true);
    EXPECT_EQ(script.lastText(), u("保存草稿完成,下次可以用上面的[读取草稿]功能来导入本次的数据。"));
    scan(u("690004"));
    const QString second = saveSheet(true);
    EXPECT_EQ(scalar(u("select count(*) from 盘点记录表 where 有效=0 and 盘盈总额 is not null")).asInteger(), 2);
    EXPECT_DOUBLE_EQ(stock(u("总仓"), u("P1"), u("黑")), 31);

    // Stock moves meanwhile; the draft keeps the book quantity it was counted against.
    pf.exec(u("INSERT INTO 销售记录明细表 (单号,商品编号,颜色,尺码,条码,批次,发货仓库,数量,进价,有效) VALUES "
              "('XS9','P1','黑','M','690001','','总仓',1,10,-1)"));
    script.inputs.push_back(first);
    sheet->ToolButton5Click();
    EXPECT_EQ(lines(*sheet->MemTableEh1), QStringList{u("P1/黑 31→20 (-11)")});
    EXPECT_EQ(line(*sheet->MemTableEh1, 0, "pdbeizhu"), QString());
    EXPECT_EQ(script.lastText(), u("已清空盘点草稿，现在可以添加或者修改盘点内容，修改后按【确定保存】来生效保存"));
    EXPECT_EQ(scalar(u("select count(*) from 盘点记录表 where 单号=:n"), {{u("n"), first}}).asInteger(), 0);
    EXPECT_EQ(scalar(u("select count(*) from 盘点明细记录表 where 单号=:n"), {{u("n"), first}}).asInteger(), 0);
    EXPECT_EQ(scalar(u("select count(*) from 盘点明细记录表 where 单号=:n"), {{u("n"), second}}).asInteger(), 1);
    // This operator's reservation is not a draft and stays.
    EXPECT_EQ(scalar(u("select count(*) from 盘点记录表 where 单号=:n and 盘盈总额 is null"),
                     {{u("n"), sheet->RzEdit1->text()}})
                  .asInteger(),
              1);
    saveSheet();
    EXPECT_DOUBLE_EQ(stock(u("总仓"), u("P1"), u("黑")), 30 - 11);
}

// The picker serves the sheet it was opened from, by a scan the sheet cannot
// place alone or by 添加: it lists the sheet's warehouse, and its rows become
// lines of the sheet with that warehouse's stock as their book quantity.
TEST_F(StocktakeTest, ThePickerListsTheSheetsWarehouseIntoTheSheet) {
    sheet->FlatComboBox2->setCurrentText(u("分仓"));
    sheet->FlatComboBox2Select();
    scan(u("P"));  // two SKUs in 分仓: the picker offers them
    ASSERT_TRUE(picker->isVisible());
    ASSERT_EQ(picker->ADOQuery1.recordCount(), 2);
    picker->SpeedButton1Click();
    EXPECT_EQ(lines(*sheet->MemTableEh1), QStringList{u("P1/白 2→1 (-1)")});

    sheet->ToolButton6Click();
    EXPECT_TRUE(picker->serves(sheet.get()));
    ASSERT_EQ(picker->ADOQuery1.recordCount(), 2);
    picker->ADOQuery1.last();
    picker->SpeedButton1Click();
    EXPECT_EQ(lines(*sheet->MemTableEh1), (QStringList{u("P1/白 2→1 (-1)"), u("P2/蓝 7→1 (-6)")}));
    EXPECT_TRUE(script.texts().isEmpty());
}

TEST_F(StocktakeTest, ChangingTheWarehouseClearsTheSheet) {
    scan(u("690001"));
    sheet->FlatComboBox2->setCurrentText(u("分仓"));
    sheet->FlatComboBox2Select();
    EXPECT_TRUE(sheet->MemTableEh1->isEmpty());
    EXPECT_EQ(script.lastText(), u("仓库被改变，请重新添加商品。"));
    scan(u("690001"));  // no such SKU in 分仓: the picker is shown to choose
    EXPECT_TRUE(sheet->MemTableEh1->isEmpty());
    EXPECT_TRUE(picker->isVisible());
}
