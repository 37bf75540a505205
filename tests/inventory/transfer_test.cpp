/*
 * Drives the windows for a new transfer, for viewing one and for listing them against a small shop
 * database, and checks the rows, stock, log entries and dialog texts that result. The fixture
 * opens the new-transfer window first, which reserves a number. A test then scans codes into its
 * line table, sets quantities and saves, and may open the saved number in the view or the list.
 * The windows share one main window context, so a right or setting changed there reaches them all.
 * Dialogs are answered by a script, and stored lines are compared as joined text.
 */
#include "inventory/transfer_add.h"
#include "inventory/transfer_logic.h"
#include "inventory/transfer_look.h"
#include "inventory/transfer_list.h"
#include "platform/text/gbk.h"
#include "tests/fixtures/number_cells.h"
#include "tests/inventory/transfer_assembly_fixture.h"
#include <QTest>

namespace {

class TransferTest : public StockDocumentTest {
protected:
    // The base must run first: it fills the shop, sets the connection string and registers TForm1,
    // and the windows are built on that form1. Only the new-transfer window is shown here; tests
    // open the other two when they need them.
    void SetUp() override {
        StockDocumentTest::SetUp();
        add = std::make_unique<TDiaobo_ADD>(form1);
        look = std::make_unique<TDiaobo_Look>(form1);
        list = std::make_unique<TDiaoboManger>(form1);
        add->show();  // reserves a number; source 总仓, target 分仓
    }
    // The windows go before the base tears down the picker and takes TForm1 out of the registry,
    // so none of them outlives what it was built on.
    void TearDown() override {
        list.reset();
        look.reset();
        add.reset();
        StockDocumentTest::TearDown();
    }
    // Enters a code as the operator would, text first and then the button. setText replaces what
    // the box held, so a leftover from an earlier scan shows only if a test reads the box itself.
    void scan(const QString& code) {
        add->RzButtonEdit2->setText(code);
        add->RzButtonEdit2ButtonClick();
    }
    // Rows count from 0. The change has to be posted: the line's other values, such as the
    // subtotal and the auxiliary quantity, are read back by tests after the post.
    void setMoved(int row, double quantity) {
        add->MemTableEh1->moveTo(row);
        add->MemTableEh1->edit();
        add->MemTableEh1->setValue(QStringLiteral("moveshuliang"), quantity);
        add->MemTableEh1->post();
    }
    // Saves a transfer of `quantity` of P1 黑/M from 总仓 to 分仓; its number.
    QString saveTransfer(double quantity, bool posted = true) {
        scan(QStringLiteral("690001"));
        // The scanned line is taken to be the last one, which holds when 690001 is not on the
        // sheet yet. On an empty sheet this is row 0.
        setMoved(add->MemTableEh1->recordCount() - 1, quantity);
        add->RzCheckBox1->setChecked(posted);
        // Read before the save, because a successful save clears the sheet and puts the next
        // number into the box.
        const QString number = add->RzEdit1->text();
        add->SpeedButton1Click();
        return number;
    }
    // The stored lines of one transfer in the order they were written, fields joined by '|' and
    // lines by ';'. The last field is -1 for a posted line and 0 for an unposted one; a number
    // without lines gives an empty string.
    QString lines(const QString& number) const {
        return rows(QStringLiteral("select 商品编号,颜色,来源仓库,目标仓库,调拨数,数量,有效 from 调拨明细表 where 单号='%1' "
                                   "order by 编号").arg(number))
            .join(u';');
    }

    std::unique_ptr<TDiaobo_ADD> add;
    std::unique_ptr<TDiaobo_Look> look;
    std::unique_ptr<TDiaoboManger> list;
};

// Runs the same save twice on one shop, so the second pass starts from the stock the first one
// left. P1 in 总仓 is 31 + 2.5 = 33.5 and drops to 28.5 with the posted 5, while 分仓 goes from 2 to
// 7. The unposted pass must leave both as they are.
TEST_F(TransferTest, SaveMovesStockBetweenWarehousesOnlyWhenPosted) {
    for (const bool posted : {true, false}) {
        SCOPED_TRACE(posted);
        // Taken anew in each pass, since the posted pass has already moved 5 pieces.
        const double source = stock("P1", "总仓"), target = stock("P1", "分仓");
        const QString number = saveTransfer(5, posted);
        EXPECT_EQ(script.lastText(), QStringLiteral("操作完成!"));
        // 数量 records the source's stock when the line was picked: 31, then 26.
        EXPECT_EQ(lines(number), QStringLiteral("P1|黑|总仓|分仓|5|%1|%2").arg(posted ? 31 : 26).arg(posted ? -1 : 0));
        EXPECT_EQ(rows(QStringLiteral("select 来源仓库,目标仓库,件数,有效 from 调拨表 where 单号='%1'").arg(number)),
                  QStringList{QStringLiteral("总仓|分仓|5|%1").arg(posted ? -1 : 0)});
        EXPECT_EQ(stock("P1", "总仓"), source - (posted ? 5 : 0));
        EXPECT_EQ(stock("P1", "分仓"), target + (posted ? 5 : 0));
        EXPECT_TRUE(add->MemTableEh1->isEmpty());
        EXPECT_NE(add->RzEdit1->text(), number);
    }
    // Two entries for two passes: the unposted save is logged as well.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 日志表 where 操作 like '调拨单，单号：%'")).asInteger(), 2);
}

// A scan refused because the source and target are the same warehouse goes
// from the box: the next scan is not appended to it.
TEST_F(TransferTest, AScanRefusedForTheSameWarehouseLeavesTheBoxEmpty) {
    // FlatComboBox1 holds the target warehouse and FlatComboBox3 the source, so this makes both
    // 总仓.
    add->FlatComboBox1->setEditText(add->FlatComboBox3->currentText());
    scan(QStringLiteral("690001"));
    EXPECT_EQ(script.texts(), QStringList{QStringLiteral("调拨到的仓库和来源仓库不能一样!")});
    EXPECT_EQ(add->RzButtonEdit2->text(), QString());
    EXPECT_TRUE(add->MemTableEh1->isEmpty());
}

// With the second-entry option the entry after a scan is that line's 移动数量;
// a refused one is said and the next entry is still the quantity. A long
// quantity is not cut as an 8-character barcode is.
TEST_F(TransferTest, SecondEntryIsTheQuantityOfTheScannedLine) {
    form1.ScanQtyMode = true;
    // Set together with ScanQtyMode so that the nine digits entered below would lose one if the
    // quantity went through the barcode cut.
    form1.Barcode8 = true;
    const auto moved = [this](int row) {
        return add->MemTableEh1->value(row, QStringLiteral("moveshuliang")).toDouble();
    };
    scan(QStringLiteral("690001"));
    // The box offers 1 as the quantity of the line just scanned; the next entry replaces it.
    EXPECT_EQ(add->RzButtonEdit2->text(), QStringLiteral("1"));
    scan(QStringLiteral("x"));
    EXPECT_EQ(script.lastText(), QStringLiteral("第二次输入的数量必须为数字。"));
    // The refused entry stays in the box and the window still waits for a quantity, so the 6 that
    // follows goes to the first line and is not looked up as a code.
    EXPECT_EQ(add->RzButtonEdit2->text(), QStringLiteral("x"));
    scan(QStringLiteral("6"));
    scan(QStringLiteral("690004"));
    scan(QStringLiteral("123456789"));
    ASSERT_EQ(add->MemTableEh1->recordCount(), 2);
    EXPECT_EQ(moved(0), 6);
    EXPECT_EQ(moved(1), 123456789);
    // An accepted quantity empties the box, and the next entry is a code again.
    EXPECT_EQ(add->RzButtonEdit2->text(), QString());
}

TEST_F(TransferTest, SaveWarnsAsksAndRefuses) {
    // Moving more than the stock warns, then asks with the total.
    scan(QStringLiteral("690001"));
    scan(QStringLiteral("690004"));
    // 40 is more than the 31 in stock and brings the first warning; the -1 on the other line
    // brings the second. Both are only warnings, so the save goes on to its question, whose total
    // is 40 - 1 = 39.
    setMoved(0, 40);
    setMoved(1, -1);
    // One answer for each dialog in the order they appear. The last one cancels, which has to stop
    // the save before a line is written.
    script.answers = {ui::Answer::Ok, ui::Answer::Ok, ui::Answer::Cancel};
    add->SpeedButton1Click();
    EXPECT_EQ(script.texts(), (QStringList{QStringLiteral("注意：衬衫 的移动数量大于库存数，这样操作会导致负数。"),
                                           QStringLiteral("商品的移动数量不能是负数。!"),
                                           QStringLiteral("向[分仓]仓库共移动[39]件商品，确认无误吗？")}));
    // DB1 is left out so that the count sees just the lines this save could have written.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 调拨明细表 where 单号<>'DB1'")).asInteger(), 0);

    // The case without lines must stay last, because emptying the table is not undone. The first
    // two run with the 40 and -1 lines still there, and the warehouse message being the last one
    // said shows that the save ends at that check.
    const struct {
        QString target, source;
        bool lines;
        QString message;
    } cases[] = {
        {QString(), QStringLiteral("总仓"), true, QStringLiteral("目标仓库不能为空!")},
        {QStringLiteral("总仓"), QStringLiteral("总仓"), true, QStringLiteral("目标仓库和来源仓库不能一样!")},
        {QStringLiteral("分仓"), QStringLiteral("总仓"), false, QStringLiteral("商品列表为空，请先添加要调拨的商品。")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        if (!c.lines) add->MemTableEh1->emptyTable();
        add->FlatComboBox1->setEditText(c.target);
        add->FlatComboBox3->setEditText(c.source);
        add->SpeedButton1Click();
        EXPECT_EQ(script.lastText(), c.message);
    }
    // The reservation stays a reservation: nothing was saved.
    EXPECT_TRUE(scalar(QStringLiteral("select 件数 from 调拨表 where 单号='%1'").arg(add->RzEdit1->text())).isNull());
}

TEST_F(TransferTest, TakenNumbersAreRefused) {
    const QString saved = saveTransfer(1);
    // Typed: a number a transfer holds is not reserved again.
    add->RzEdit1->setText(saved);
    // Setting the text moves no focus, so the handler for leaving the box is called directly. It
    // is what checks a typed number and reserves it.
    add->RzEdit1Exit();
    EXPECT_EQ(script.lastText(), QStringLiteral("单号“%1”已存在，请输入其它单号。").arg(saved));
    // A free number typed by hand becomes this window's reservation: a row in 调拨表, which the
    // delete below takes away again.
    add->RzEdit1->setText(QStringLiteral("DB-OWN"));
    add->RzEdit1Exit();
    // Released meanwhile (another computer of the same operator): the save
    // stops, writes nothing and draws a fresh number.
    pf.exec(QStringLiteral("delete from 调拨表 where 单号='DB-OWN'"));
    scan(QStringLiteral("690001"));
    add->SpeedButton1Click();
    EXPECT_EQ(script.lastText(), QStringLiteral("此单号已被使用，点击[确认]将重新获取单号。"));
    EXPECT_NE(add->RzEdit1->text(), QStringLiteral("DB-OWN"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 调拨明细表 where 单号='DB-OWN'")).asInteger(), 0);
    // The line survives the refused save, so the operator can save it under the fresh number
    // without scanning again.
    EXPECT_EQ(add->MemTableEh1->recordCount(), 1);
}

// The first line is fine and the second is not, so the save fails after work has been done.
// Header, lines and stock must all come out as if it had not started.
TEST_F(TransferTest, FailureHalfWayLeavesNothing) {
    scan(QStringLiteral("690001"));
    scan(QStringLiteral("690004"));
    // The second line cannot be stored (a name wider than its column).
    add->MemTableEh1->moveTo(1);
    add->MemTableEh1->edit();
    // Sixty characters are too wide for the stored name. The table in memory accepts them, so the
    // refusal comes from the database during the save.
    add->MemTableEh1->setValue(QStringLiteral("pinming"), QString(60, u'帽'));
    add->MemTableEh1->post();
    const QString number = add->RzEdit1->text();
    add->SpeedButton1Click();
    EXPECT_EQ(script.lastText(), QStringLiteral("保存调拨单失败，单据没有保存。"));
    // A number without 件数 is still a reservation. Had the header been written, the column would
    // hold the total.
    EXPECT_TRUE(scalar(QStringLiteral("select 件数 from 调拨表 where 单号='%1'").arg(number)).isNull());
    EXPECT_EQ(lines(number), QString());
    // 31 of 黑/M and 2.5 of 白/L, the stock before the attempt.
    EXPECT_EQ(stock("P1", "总仓"), 33.5);
}

TEST_F(TransferTest, ImportSkipsAndListsUnknownCodes) {
    scan(QStringLiteral("690002"));  // cleared by the import
    const QString path =
        writeFile(text::toGbk(QStringLiteral("690001\t4\r\nNOPE\t2\r\n690004\t9\r\n690001\t1\r\n衬衫\t3\r\n")));
    // The path the scripted file dialog hands to the import.
    script.files = {path};
    add->ToolButton9Click();
    // 衬衫 names both SKUs of P1: no single product, skipped like an unknown code.
    EXPECT_EQ(script.lastText(), QStringLiteral("以下条码没有找到对应的商品，未导入：\nNOPE\n衬衫"));
    QStringList got;
    for (int r = 0; r < add->MemTableEh1->recordCount(); ++r)
        got << add->MemTableEh1->value(r, QStringLiteral("tiaoma")).toString() + u'x' +
                   add->MemTableEh1->value(r, QStringLiteral("moveshuliang")).toString();
    // The code met twice adds up, 4 + 1 = 5, on the line made at its first appearance, so it stays
    // ahead of 690004. The line scanned before the import is gone.
    EXPECT_EQ(got, (QStringList{QStringLiteral("690001x5"), QStringLiteral("690004x9")}));
}

TEST_F(TransferTest, LineCheckTakesLastPriceAndAuxiliaryUnits) {
    // Two earlier lines of P1 that differ in target and price. The later one goes to 门店, so a
    // lookup by product alone could return 99; the transfer at hand goes to 分仓 and must get 12.5.
    // Both are unposted and count all the same.
    pf.exec(QStringLiteral("INSERT INTO 调拨明细表 (单号,商品编号,来源仓库,目标仓库,调拨数,单价,有效) VALUES "
                           "('DB0','P1','总仓','分仓',1,12.5,0),('DB0','P1','总仓','门店',1,99,0)"));
    scan(QStringLiteral("690001"));
    EXPECT_EQ(add->MemTableEh1->value(0, QStringLiteral("scdanjia")).toDouble(), 12.5);
    // The last price is shown beside the line's own price and does not replace it.
    EXPECT_EQ(add->MemTableEh1->value(0, QStringLiteral("danjia")).toDouble(), 20);
    // P1 comes 12 to a 箱: 3 typed into 辅助数量 moves 36.
    add->MemTableEh1->edit();
    add->MemTableEh1->setValue(QStringLiteral("fzshuliang"), QStringLiteral("3"));
    add->MemTableEh1->post();
    EXPECT_EQ(add->MemTableEh1->value(0, QStringLiteral("moveshuliang")).toDouble(), 36);
    EXPECT_EQ(add->MemTableEh1->value(0, QStringLiteral("fzshuliang")).toString(), QStringLiteral("3箱0件"));
    // 36 pieces at the line's price of 20. With the last price of 12.5 it would be 450.
    EXPECT_EQ(add->MemTableEh1->value(0, QStringLiteral("xiaoji")).toDouble(), 720);
}

// Follows one posted transfer of 5 through two edits. Saving an edit first takes back what the
// document had moved and then applies its new state, so the stock matches the document after each
// step.
TEST_F(TransferTest, ViewEditsNeedRight60AndMoveStock) {
    const QString number = saveTransfer(5);
    ASSERT_TRUE(look->openDocument(number));
    EXPECT_FALSE(look->FlatComboBox1->isEnabled());
    takeRight(60);
    look->ToolButton11Click();
    EXPECT_EQ(script.lastText(), QStringLiteral("您没有60号权限!"));
    // The save checks the right by itself and does not count on the edit button having refused
    // before.
    look->FlatButton2Click();
    EXPECT_EQ(script.lastText(), QStringLiteral("您没有60号权限!"));

    form1.CurUserRights = QString(100, u'1');
    look->ToolButton11Click();
    EXPECT_TRUE(look->FlatComboBox1->isEnabled());
    // This box stays locked even while the document is being edited.
    EXPECT_FALSE(look->FlatComboBox5->isEnabled());
    // Unposted and sent elsewhere: the first target gets back what it had.
    look->RzCheckBox1->setChecked(false);
    look->FlatButton2Click();
    EXPECT_EQ(script.lastText(), QStringLiteral("操作完成!"));
    // Unposting returns the 5 pieces: 28.5 + 5 = 33.5 in the source, and 7 - 5 = 2 in the target.
    EXPECT_EQ(stock("P1", "总仓"), 33.5);
    EXPECT_EQ(stock("P1", "分仓"), 2);
    ASSERT_TRUE(look->openDocument(number));
    look->ToolButton11Click();
    look->RzCheckBox1->setChecked(true);
    look->FlatComboBox1->setEditText(QStringLiteral("门店"));
    look->FlatButton2Click();
    // The recorded source stock is still 31, the value from when the line was picked; an edit does
    // not read it again.
    EXPECT_EQ(lines(number), QStringLiteral("P1|黑|总仓|门店|5|31|-1"));
    EXPECT_EQ(stock("P1", "门店"), 5);
    EXPECT_EQ(stock("P1", "分仓"), 2);
    // One entry for each of the two edits that were saved. The attempts refused for the missing
    // right leave none.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 日志表 where 操作='修改调拨单，单号：%1'").arg(number)).asInteger(), 2);
}

// Every line is written in table order with its values as they are:
// empty numbers stay NULL, texts keep quotes and backslashes, decimals keep
// their digits, and the kept totals count each posted line once.
// 确定 and 保存 pressed while a moved quantity is still being typed in its
// cell save the typed quantity, in the new transfer and in the one edited.
TEST_F(TransferTest, SavesTakeTheQuantityStillBeingTyped) {
    add->activateWindow();
    // A cell editor gets the keyboard focus only in an active window, so the test waits for that
    // before typing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(add.get()));
    scan(QStringLiteral("690001"));
    setMoved(0, 2);
    const QString number = add->RzEdit1->text();
    // The table still holds 2 at this point; the 5 exists only in the open editor.
    ASSERT_TRUE(typeIntoOpenCell(add->DBGridEh1, 0, QStringLiteral("moveshuliang"), QStringLiteral("5")));
    // The button itself is clicked, so everything connected to it runs as it does for a user. A
    // save that read the table without first taking over the editor's text would store 2.
    add->SpeedButton1->click();
    EXPECT_EQ(lines(number), QStringLiteral("P1|黑|总仓|分仓|5|31|-1"));

    ASSERT_TRUE(look->openDocument(number));
    look->show();
    look->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(look.get()));
    look->ToolButton11Click();
    ASSERT_TRUE(typeIntoOpenCell(look->DBGridEh1, 0, QStringLiteral("moveshuliang"), QStringLiteral("4")));
    look->FlatButton2->click();
    EXPECT_EQ(script.lastText(), QStringLiteral("操作完成!"));
    EXPECT_EQ(lines(number), QStringLiteral("P1|黑|总仓|分仓|4|31|-1"));
}

TEST_F(TransferTest, ABarcodeTypedIntoANumberCellIsRefused) {
    const QString number = saveTransfer(5);
    scan(QStringLiteral("690004"));
    // The result lists the titles of the number cells that were tried. In the view 库存数 is among
    // them, in a new transfer it is not.
    EXPECT_EQ(typeIntoEveryNumberCell(add->DBGridEh1, script), (QStringList{QStringLiteral("单价"), QStringLiteral("移动数量")}));
    ASSERT_TRUE(look->openDocument(number));
    look->show();
    look->ToolButton11Click();
    EXPECT_EQ(typeIntoEveryNumberCell(look->DBGridEh1, script),
              (QStringList{QStringLiteral("单价"), QStringLiteral("库存数"), QStringLiteral("移动数量")}));
    // The view was not saved, so the stored line is the one from the first save.
    EXPECT_EQ(lines(number), QStringLiteral("P1|黑|总仓|分仓|5|31|-1"));
}

// Calls the save function directly with a table built by hand, which allows values the windows
// would fill in themselves, such as a missing cost.
TEST_F(TransferTest, SavedLinesKeepTheirValuesAndOrder) {
    ui::MemTable table;
    table.setFields(inventory::transferLineFields());
    const struct {
        const char *code, *colour, *size, *name;
        double moved;
        QVariant cost;
    } lines[] = {{"P1", "白", "L", "a\"b\\c", 0.3, QVariant()}, {"P1", "黑", "M", "衬衫", 1.25, 12.3456}};
    for (const auto& l : lines) {
        table.append();
        table.setValue(QStringLiteral("商品编号"), QString::fromUtf8(l.code));
        table.setValue(QStringLiteral("yanse"), QString::fromUtf8(l.colour));
        table.setValue(QStringLiteral("chima"), QString::fromUtf8(l.size));
        table.setValue(QStringLiteral("pinming"), QString::fromUtf8(l.name));
        table.setValue(QStringLiteral("moveshuliang"), l.moved);
        table.setValue(QStringLiteral("jinjia"), l.cost);
        table.post();
    }
    // The number has to be one that is reserved, so the one drawn by the open window is used. The
    // target warehouse stands before the source here, and the final true posts the transfer.
    const inventory::TransferHeader h{add->RzEdit1->text(), QDate(2026, 3, 4), QStringLiteral("分仓"),
                                      QStringLiteral("总仓"), {}, {}, {}, true};
    ASSERT_EQ(inventory::saveNewTransfer(pf.connectionString(), h, table), inventory::TransferSave::Saved);
    // typeof tells a stored NULL from an empty text, which look the same once the fields are
    // joined.
    EXPECT_EQ(rows(QStringLiteral("select 品名,调拨数,typeof(调拨数),typeof(进价),进价,typeof(商品ID),日期,有效 "
                                  "from 调拨明细表 where 单号='%1' order by 编号")
                       .arg(h.number)),
              (QStringList{QStringLiteral("a\"b\\c|0.3|real|null||null|2026-03-04|-1"),
                           QStringLiteral("衬衫|1.25|real|real|12.3456|null|2026-03-04|-1")}));
    // 33.5 - 0.3 - 1.25 = 31.95 and, below, 2 + 0.3 + 1.25 = 3.55. The comparison is exact, so a
    // line counted twice or a rounding remainder would show.
    EXPECT_EQ(stock("P1", "总仓"), 31.95);
    EXPECT_EQ(stock("P1", "分仓"), 3.55);
}

TEST_F(TransferTest, ViewRefusesEmptyPricesAndStoresPickedStock) {
    const QString number = saveTransfer(5);
    ASSERT_TRUE(look->openDocument(number));
    look->ToolButton11Click();
    // A line added in the view records the source's stock, not the count of 1.
    look->ToolButton12Click();
    // The picker is searched for one barcode and its row is then handed over, to the view this
    // time because the view opened it.
    picker->FlatComboBox4->setEditText(QStringLiteral("690004"));
    picker->FlatButton7Click();
    picker->SpeedButton1Click();
    ASSERT_EQ(look->MemTableEh1->recordCount(), 2);
    EXPECT_EQ(look->MemTableEh1->value(1, QStringLiteral("shuliang")).toDouble(), 3);
    look->MemTableEh1->moveTo(1);
    look->MemTableEh1->edit();
    look->MemTableEh1->setValue(QStringLiteral("pifajia"), QVariant());
    look->MemTableEh1->post();
    look->FlatButton2Click();
    EXPECT_EQ(script.lastText(), QStringLiteral("批发价不能为空！"));
    // The refused save leaves the current row where it was, so the edit reaches the P3 line again
    // without another moveTo.
    look->MemTableEh1->edit();
    look->MemTableEh1->setValue(QStringLiteral("pifajia"), 7);
    look->MemTableEh1->post();
    look->FlatButton2Click();
    EXPECT_EQ(lines(number), QStringLiteral("P1|黑|总仓|分仓|5|31|-1;P3|灰|总仓|分仓|1|3|-1"));
}

TEST_F(TransferTest, GridMenuExportsTheShownColumnsAndDeletesTheCurrentLine) {
    scan(QStringLiteral("690001"));
    scan(QStringLiteral("690004"));
    setMoved(0, 2);
    // The export holds the shown columns in grid order. 2 pieces of a product packed by 12 read
    // 0箱2件, and 2 × 20 gives 40; P3 has no box unit, so its auxiliary quantity is just the unit.
    EXPECT_EQ(exportLines(add->N1), QStringList({
                                        QStringLiteral("商品编号,品名,规格,条码,颜色,尺码,单位,库存数,移动数量,单价,辅助数量,小计"),
                                        QStringLiteral("P1,衬衫,XL,690001,黑,M,件,31,2,20,0箱2件,40"),
                                        QStringLiteral("P3,O'Neil 帽,,690004,灰,F,顶,3,1,8,顶,8"),
                                    }));
    // The file name offered for the export is the number of the transfer.
    EXPECT_EQ(script.savedNames, QStringList{add->RzEdit1->text()});
    // The menu's delete takes the grid's current line; the footer follows.
    add->DBGridEh1->setCurrentIndex(add->DBGridEh1->model()->index(1, 1));
    // Row 1 was made current first so that this is a real change of line; setting the index that
    // is already current would signal nothing.
    add->DBGridEh1->setCurrentIndex(add->DBGridEh1->model()->index(0, 1));
    add->N5->trigger();
    ASSERT_EQ(add->MemTableEh1->recordCount(), 1);
    EXPECT_EQ(add->MemTableEh1->value(0, QStringLiteral("商品编号")).toString(), QStringLiteral("P3"));
    EXPECT_EQ(add->FooterLabel->text(), QStringLiteral("合计：  1 行    库存数 3    移动数量 1    小计 8"));
    add->N5->trigger();
    add->N5->trigger();  // nothing left to delete
    EXPECT_TRUE(add->MemTableEh1->isEmpty());
    EXPECT_EQ(add->FooterLabel->text(), QStringLiteral("合计：  0 行    库存数 0    移动数量 0    小计 0"));
}

TEST_F(TransferTest, ChooserShowsAndHidesColumnsAndTheLayoutKeepsThem) {
    // 商品备注 is the title of two columns. choose() triggers each item with a matching title, so the
    // test toggles columns whose titles are unique.
    EXPECT_EQ(chooserItems(add->DBGridEh1),
              QStringList({"商品类别", "商品编号✓", "助记码", "品名✓", "规格✓", "条码✓", "颜色✓", "尺码✓", "单位✓",
                           "商品备注", "库存数✓", "移动数量✓", "单价✓", "辅助数量✓", "上次单价", "小计✓", "品牌",
                           "商品备注", "批发价", "会员价", "批次", "进价", "进价小计"}));
    choose(add->DBGridEh1, QStringLiteral("颜色"));
    choose(add->DBGridEh1, QStringLiteral("上次单价"));
    add->close();
    // A newly built window shows that the layout was stored on close and is not just remembered by
    // the old object.
    add = std::make_unique<TDiaobo_ADD>(form1);
    add->show();
    const QStringList items = chooserItems(add->DBGridEh1);
    EXPECT_TRUE(items.contains(QStringLiteral("颜色")));
    EXPECT_TRUE(items.contains(QStringLiteral("上次单价✓")));
    EXPECT_TRUE(items.contains(QStringLiteral("尺码✓")));
    // The setting hides colour and size whatever the layout says.
    add->close();
    // Changed while the window is closed, since the setting takes effect when it is shown.
    form1.HideColorSize = true;
    add->show();
    // The title without its mark means hidden: the stored layout had 尺码 shown, and the setting
    // wins. The chooser still lists the column.
    EXPECT_TRUE(chooserItems(add->DBGridEh1).contains(QStringLiteral("尺码")));
}

TEST_F(TransferTest, CostColumnsNeedRight3InGridChooserAndExport) {
    scan(QStringLiteral("690001"));
    // Cost starts hidden even for an operator with the right, so it is switched on first.
    // Otherwise its absence later would prove nothing.
    choose(add->DBGridEh1, QStringLiteral("进价"));
    // value(0) gives an empty string when the export produced no lines, so the expectation fails
    // instead of reading past the end.
    EXPECT_TRUE(exportLines(add->N1).value(0).endsWith(QStringLiteral(",小计,进价")));
    add->close();  // the layout keeps 进价 shown
    takeRight(3);
    add->show();
    const QStringList items = chooserItems(add->DBGridEh1);
    // Without the right the title must be missing altogether, neither marked nor unmarked, so the
    // operator cannot switch the column back on.
    EXPECT_FALSE(items.contains(QStringLiteral("进价✓")) || items.contains(QStringLiteral("进价")));
    EXPECT_FALSE(items.contains(QStringLiteral("进价小计")));
    EXPECT_TRUE(add->DBGridEh1->isColumnHidden(add->MemTableEh1->fieldIndex(QStringLiteral("jinjia"))));
    EXPECT_FALSE(exportLines(add->N1).join(u'\n').contains(QStringLiteral("进价")));
}

TEST_F(TransferTest, ViewExportsUnderItsNumberAndShowsCostsOnlyWithRights3And35) {
    const QString number = saveTransfer(5);
    // 0 means that no right is taken away. This case comes first because it switches the cost
    // column on, and the later ones then have to lose it.
    const std::pair<int, bool> cases[] = {{0, true}, {3, false}, {35, false}};
    for (const auto& [taken, costs] : cases) {
        SCOPED_TRACE(taken);
        form1.CurUserRights = QString(100, u'1');
        if (taken) takeRight(taken);
        // Closed and opened again so that the changed rights are applied to the columns.
        look->close();
        ASSERT_TRUE(look->openDocument(number));
        EXPECT_EQ(chooserItems(look->DBGridEh1).contains(QStringLiteral("进价小计")), costs);
        if (costs) choose(look->DBGridEh1, QStringLiteral("进价小计"));
        const QStringList exported = exportLines(look->N1);
        ASSERT_EQ(exported.size(), 2);
        EXPECT_EQ(exported.at(0).contains(QStringLiteral("进价小计")), costs);
        // 5 pieces with a cost of 10 each make 50. The sales subtotal is 5 × 20 = 100, so a line
        // ending in 50 can only come from the cost column.
        EXPECT_EQ(exported.at(1).endsWith(QStringLiteral(",50")), costs);
    }
    EXPECT_EQ(script.savedNames, QStringList({number, number, number}));
}

TEST_F(TransferTest, ListPostsAndDeletesInOneStepWithRights) {
    const QString number = saveTransfer(5, false);
    list->show();
    list->setPeriod(documents::Period::All);
    ASSERT_EQ(list->DBGrideh1->recordCount(), 2);  // the saved transfer and the form's reservation
    list->DBGrideh1->setCurrentIndex(list->DBGrideh1->model()->index(0, 0));
    // Makes sure row 0 is the saved transfer and not the reservation, as everything below acts on
    // the current row.
    ASSERT_EQ(db::Field(list->DBGrideh1->value(0, QStringLiteral("单号"))).asString(), number);

    takeRight(60);
    list->FlatButton2Click();
    EXPECT_EQ(script.lastText(), QStringLiteral("您没有60号权限!"));
    list->ToolButton5Click();
    EXPECT_EQ(script.lastText(), QStringLiteral("您没有60号权限!"));
    // Neither refused action touched the stock; the transfer is still unposted.
    EXPECT_EQ(stock("P1", "分仓"), 2);

    form1.CurUserRights = QString(100, u'1');
    list->FlatButton2Click();
    EXPECT_EQ(script.lastText(), QStringLiteral("操作完毕，有3-5秒的延迟，请稍后刷新。"));
    EXPECT_EQ(stock("P1", "分仓"), 7);
    EXPECT_EQ(lines(number), QStringLiteral("P1|黑|总仓|分仓|5|31|-1"));
    list->ToolButton14Click();
    // Posting a second time must be refused, or the 5 pieces would move twice.
    list->FlatButton2Click();
    EXPECT_EQ(script.lastText(), QStringLiteral("该调拨单已是有效状态！"));

    list->ToolButton5Click();
    EXPECT_EQ(script.lastText(), QStringLiteral("操作完毕！请稍后3-5秒刷新数据。"));
    // Deleting a posted transfer also undoes its movement: 7 - 5 = 2 here, and 28.5 + 5 = 33.5 in
    // the source.
    EXPECT_EQ(stock("P1", "分仓"), 2);
    EXPECT_EQ(stock("P1", "总仓"), 33.5);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 调拨表 where 单号='%1'").arg(number)).asInteger(), 0);
    EXPECT_EQ(list->DBGrideh1->recordCount(), 1);
    // One entry for the posting and one for the deletion; the refused attempts wrote none.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 日志表 where 操作 in ('调拨单确认为有效，单号：%1','删除调拨单,单号:%1')")
                         .arg(number))
                  .asInteger(),
              2);
}

TEST_F(TransferTest, TheListOpensTheCurrentTransferInTheViewWhichPagesThroughTheList) {
    const QString first = saveTransfer(1);
    const QString second = saveTransfer(2);
    list->show();
    list->setPeriod(documents::Period::All);
    QStringList listed;
    for (int r = 0; r < list->DBGrideh1->recordCount(); ++r)
        listed << db::Field(list->DBGrideh1->value(r, QStringLiteral("单号"))).asString();
    // The row is looked up by number, so the test does not depend on how the list is sorted.
    const int row = int(listed.indexOf(second));
    ASSERT_GE(row, 0);
    ASSERT_TRUE(listed.contains(first));
    list->DBGrideh1->setCurrentIndex(list->DBGrideh1->model()->index(row, 0));
    list->FlatButton1Click();
    EXPECT_EQ(look->RzEdit1->text(), second);
    // The view gets the numbers in the order of the list, the form's own reservation included, and
    // pages through them.
    EXPECT_EQ(look->DocumentNumbers, listed);
}

TEST_F(TransferTest, ListFiltersAreBound) {
    saveTransfer(1);
    pf.exec(QStringLiteral("INSERT INTO 调拨表 (单号,日期,来源仓库,目标仓库,件数,调拨原因,经手人) VALUES "
                           "('DB-Q','2024-03-05','总仓','分仓',1,'O''Neil 退回','张三'),"
                           "('DB-R','2024-03-06','分仓','总仓',1,'补货','李四')"));
    list->show();
    // The period keeps out the transfer saved above and the open reservation, which leaves the two
    // rows inserted for March 2024.
    list->RzDateTimeEdit1->setDate(QDate(2024, 3, 1));
    list->RzDateTimeEdit2->setDate(QDate(2024, 3, 31));
    // Each case fills one box. The apostrophe would end a text literal if it were pasted into the
    // statement, and % would match every row if it were taken as a wildcard. O'Neil also finds the
    // longer O'Neil 退回, while an empty text filters nothing.
    const struct {
        QComboBox* box;
        QString text;
        QStringList numbers;
    } cases[] = {
        {list->RzComboBox3, QStringLiteral("O'Neil"), {QStringLiteral("DB-Q")}},
        {list->RzComboBox1, QStringLiteral("总仓"), {QStringLiteral("DB-R")}},
        {list->RzComboBox5, QStringLiteral("%"), {}},
        {list->RzComboBox2, QString(), {QStringLiteral("DB-Q"), QStringLiteral("DB-R")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // All boxes are cleared first, so a filter from the case before cannot narrow this one.
        for (QComboBox* box : {list->RzComboBox1, list->RzComboBox2, list->RzComboBox3, list->RzComboBox4,
                               list->RzComboBox5})
            box->setEditText(QString());
        c.box->setEditText(c.text);
        list->SpeedButton1Click();
        QStringList numbers;
        for (int r = 0; r < list->DBGrideh1->recordCount(); ++r)
            numbers << db::Field(list->DBGrideh1->value(r, QStringLiteral("单号"))).asString();
        EXPECT_EQ(numbers, c.numbers);
    }
    // Follows from the last case, the one without a filter, which leaves two rows in the list.
    EXPECT_EQ(list->StatusBar1->text(), QStringLiteral("记录总数：2"));
}

// Both ends of a range belong to it. Going back from January has to change the year too, and the
// current month ends on the given day, the 15th, not on the 31st.
TEST(TransferPeriods, LastMonthInJanuaryIsDecember) {
    EXPECT_EQ(documents::periodRange(documents::Period::LastMonth, QDate(2025, 1, 15)),
              std::make_pair(QDate(2024, 12, 1), QDate(2024, 12, 31)));
    EXPECT_EQ(documents::periodRange(documents::Period::ThisMonth, QDate(2025, 3, 15)),
              std::make_pair(QDate(2025, 3, 1), QDate(2025, 3, 15)));
}

}  // namespace
