/*
 * Exercises the product record window against a small database, from loading a product through
 * saving, renaming, copying, price labels and bulk SKU operations. The fixture seeds two products,
 * builds the record window and the product list, and has the list open P1, so a test begins with a
 * filled window. Tests type into the boxes and the SKU grid, call the click handlers directly, and
 * then check the scripted dialog texts, rows read back with SQL, and picture files in the program
 * folder. User name, rights and label file live in the shared main window context and may be
 * changed between two clicks.
 */
#include "platform/db/query.h"
#include "platform/os/program_folder.h"
#include "platform/ui/form_registry.h"
#include "platform/report/paged_document.h"
#include "platform/report/preview_window.h"
#include "products/add_product_form.h"
#include "products/product_record_form.h"
#include "products/product_file_form.h"
#include "shell/main_window.h"
#include "shell/show_sql_table.h"
#include "tests/fixtures/main_window_on_context.h"
#include "tests/fixtures/program_folder.h"
#include "tests/fixtures/scripted_dialogs.h"
#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

// Full rights are not enough for this name: the operations over many products refuse it while 老板
// is the first employee entered.
const QString kAdmin = QStringLiteral("管理员");
// Rights are one character per position, counted from 1, and '1' grants. "1111111111011" therefore
// withholds position 11 alone, while "110" withholds position 3 and has no position 11 at all.
const QString kAllRights = QString(100, u'1');

// GoogleTest builds a new fixture for each test, so a rename, a trigger or a deleted SKU in one
// test does not reach the next.
class JiaGeEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sales detail query derives its date range from the current day, so the clock is
        // pinned: 20 March 2025 gives 1 March to 21 March.
        os::setFixedNow(QDateTime(QDate(2025, 3, 20), QTime(10, 0, 0)));
        conn = pf.connectionString();
        form1.ConnStr = conn;
        form1.CurUserName = kAdmin;
        form1.CurUserRights = kAllRights;
        form1.DefaultWarehouse = QStringLiteral("总仓");
        // Both products share name, cost 10 and price 20, so a test tells them apart by code. P3
        // gets no SKU rows, which makes it the case for a product with an empty grid.
        for (const char* code : {"P1", "P3"})
            pf.exec(QStringLiteral("insert into 商品表(商品编号,品名,进价,单价,批发价,会员价,默认折扣,库存上限,"
                                   "库存下限,单位系数) values(:c,'衬衫',10,20,15,18,1,100,1,0)"),
                    {{QStringLiteral("c"), QString::fromLatin1(code)}});
        // The opening cost is stored as 0 while the product's cost is 10; the copy test relies on
        // that difference to show which of the two is carried over.
        pf.exec(QStringLiteral("insert into 颜色尺码表(商品编号,颜色,尺码,条码,批次,期初仓库,期初数量,期初进价) "
                               "values('P1','红','L','B1','','总仓',5,0),('P1','蓝','L','B2','','总仓',3,0)"));
        // This one sale brings the stock from 8 down to 7. It also gives a rename and a cost
        // change a row outside the product's own tables that has to follow.
        pf.exec(QStringLiteral("insert into 销售记录明细表(单号,商品编号,颜色,尺码,条码,批次,数量,有效,短日期) "
                               "values('XS1','P1','红','L','B1','',1,-1,'2025-03-10')"));
        // The category column decides which list a value belongs to: 红 and 蓝 are offered as
        // colours and L as a size, while 男装 under 品牌 must appear in neither.
        pf.exec(QStringLiteral("insert into 属性设置表(下拉值,类别) values('红','颜色'),('蓝','颜色'),('L','尺码'),"
                               "('男装','品牌')"));
        // Warehouse choices come from the main window's lookups and not from the table above, so
        // they are set before the windows are built.
        form1.lookups.warehouses = {QStringLiteral("总仓"), QStringLiteral("门店")};
        // The list is not handed the record window, so this window has to exist before the list's
        // button below can fill it.
        form = std::make_unique<TJiaGe_Edit>(form1);
        list = std::make_unique<TJiaGeForm>(form1);
        list->RzBitBtn1Click();  // lists P1 and P3
        // Opens the list's current row, P1, in the record window. Tests click it again to make the
        // window load afresh after changing rights or layout.
        list->FlatButton2Click();
    }
    void TearDown() override {
        // The fixed time is not part of the fixture object, so it has to be cleared here or it
        // would carry over into later tests of the same process.
        os::setFixedNow({});
        form.reset();
        list.reset();
    }

    // Runs on its own query and reads the database as it stands, so it shows what was stored and
    // not what the window displays.
    QString scalar(const QString& sql) const { return db::Query::scalar(conn, sql).asString(); }
    QString cell(int row, int column) const { return form->DBGridEh2->item(row, column)->text(); }
    // ASSERT_TRUE returns from the function it stands in, so it needs a void helper, and a failure
    // here ends the helper but not the calling test.
    void writeFile(const QString& path, const QByteArray& bytes) {
        // The PIC folder may not exist yet, and QFile does not create missing folders when it
        // opens a file for writing.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray readFile(const QString& path) {
        QFile f(path);
        // A missing file yields a marker text, so a comparison fails with a readable value and
        // cannot be mistaken for an empty file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }

    // Members are destroyed in reverse order, so the folder with the database is declared first
    // and outlives the context and the windows that use it.
    ProgramFolder pf;
    ScriptedDialogs script;
    MainWindowOnContext form1;
    QString conn;
    std::unique_ptr<TJiaGe_Edit> form;
    std::unique_ptr<TJiaGeForm> list;
};

}  // namespace

TEST_F(JiaGeEditTest, ViewFillsTheProductItsSkusAndStock) {
    EXPECT_EQ(form->ProductCode, QStringLiteral("P1"));
    // The code is also read through the Qt property system, so it has to stay a declared property
    // under this exact name and not just a C++ member.
    EXPECT_EQ(form->property("ProductCode").toString(), QStringLiteral("P1"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("查看商品资料，商品编号：P1"));
    EXPECT_EQ(form->FlatEdit3->text(), QStringLiteral("P1"));
    EXPECT_EQ(form->DBNumberEditEh1->text(), QStringLiteral("20"));
    // The cost is readable here because position 3 is granted; the same box is checked again below
    // with the right withdrawn.
    EXPECT_EQ(form->RzNumericEdit1->text(), QStringLiteral("10"));
    EXPECT_EQ(form->RzNumericEdit1->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(form->FlatEdit6->text(), QStringLiteral("0"));   // no after-sales days stored
    EXPECT_EQ(form->FlatEdit5->text(), QStringLiteral("7"));   // 5 + 3 opening − 1 sold
    EXPECT_EQ(form->Label12->text(), QStringLiteral("图片文件名：P1.jpg"));
    ASSERT_EQ(form->DBGridEh2->rowCount(), 2);
    EXPECT_EQ(cell(1, TJiaGe_Edit::ColYanse), QStringLiteral("蓝"));
    EXPECT_EQ(cell(1, TJiaGe_Edit::ColQCnumber), QStringLiteral("3"));
    // The size column starts hidden although both SKUs have a size; the user brings it in through
    // the column menu.
    EXPECT_TRUE(form->DBGridEh2->isColumnHidden(TJiaGe_Edit::ColChima));
    EXPECT_EQ(form->PageControl1->currentIndex(), 0);

    // Without position 3 the cost shows as asterisks.
    form1.CurUserRights = QStringLiteral("110");
    // Changing the rights string does not touch an open window; the echo mode is decided when the
    // product is loaded, hence the second view.
    list->FlatButton2Click();
    EXPECT_EQ(form->RzNumericEdit1->echoMode(), QLineEdit::Password);

    // 添加 makes a row whose barcode is the code, in the default warehouse.
    form->FlatButton12Click();
    // The two loaded SKUs stay and the new one is appended at index 2.
    ASSERT_EQ(form->DBGridEh2->rowCount(), 3);
    EXPECT_EQ(cell(2, TJiaGe_Edit::ColTiaoma), QStringLiteral("P1"));
    EXPECT_EQ(cell(2, TJiaGe_Edit::ColQCcangku), QStringLiteral("总仓"));
    EXPECT_EQ(cell(2, TJiaGe_Edit::ColQCnumber), QStringLiteral("0"));
}

// Follows one save through its stages: the picture is only staged, the rows change together, then
// the files move, and last the window steps to the next product.
TEST_F(JiaGeEditTest, SaveRenamesEverywhereThenMovesThePictureAndStepsOn) {
    writeFile(pf.file("PIC/P1.jpg"), "old");
    writeFile(pf.file("chosen.jpg"), "new");
    // Queues the answer for the file dialog that the picture button opens; it has to be in place
    // before the click.
    script.files.push_back(pf.file("chosen.jpg"));
    form->FlatButton1Click();
    EXPECT_EQ(script.lastText(), QStringLiteral("已选择图片，保存修改后生效。"));
    EXPECT_EQ(readFile(pf.file("PIC/P1.jpg")), QByteArray("old"));  // nothing written yet

    // The blanks around the new code are dropped, as the queries below find the rows under exactly
    // P2.
    form->FlatEdit3->setText(QStringLiteral(" P2 "));
    // Renaming a SKU's colour must reach the sales line sold under the old one, so the join of
    // code and colour below reads P2粉 and not P2红.
    form->DBGridEh2->item(0, TJiaGe_Edit::ColYanse)->setText(QStringLiteral("粉"));
    form->SpeedButton1Click();
    EXPECT_EQ(script.lastText(),
              QStringLiteral("修改商品资料成功，修改后的资料需刷新后才能看到，确定后跳到下一个商品。"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 商品表 where 商品编号='P1'")), QStringLiteral("0"));
    EXPECT_EQ(scalar(QStringLiteral("select 商品编号 || 颜色 from 销售记录明细表")), QStringLiteral("P2粉"));
    EXPECT_EQ(scalar(QStringLiteral("select group_concat(颜色) from 颜色尺码表 where 商品编号='P2'")),
              QStringLiteral("粉,蓝"));
    // The log names the code the product had before the save, so the entry can be matched with
    // earlier ones about P1.
    EXPECT_EQ(scalar(QStringLiteral("select 操作 from 日志表 order by 编号 desc limit 1")),
              QStringLiteral("修改商品资料，商品编号：P1"));
    // The old picture moved to the new code, then the chosen one replaced it.
    EXPECT_FALSE(QFile::exists(pf.file("PIC/P1.jpg")));
    // The order matters: had the chosen picture been written first, the move of the old one would
    // have collided with it or replaced it.
    EXPECT_EQ(readFile(pf.file("PIC/P2.jpg")), QByteArray("new"));
    // On to the next listed product.
    EXPECT_EQ(form->ProductCode, QStringLiteral("P3"));
}

// A save that breaks partway has to leave the old state in the product, SKU and sales tables, and
// must not touch the files either.
TEST_F(JiaGeEditTest, FailedSaveChangesNoRowAndNoPicture) {
    writeFile(pf.file("PIC/P1.jpg"), "old");
    writeFile(pf.file("chosen.jpg"), "new");
    script.files.push_back(pf.file("chosen.jpg"));
    form->FlatButton1Click();
    // The trigger aborts the first SKU row the save inserts, so the failure comes from the
    // database during the save and not from a check before it.
    pf.exec(QStringLiteral("create trigger 失败 before insert on 颜色尺码表 "
                           "begin select raise(abort, '写入失败'); end"));
    form->FlatEdit3->setText(QStringLiteral("P2"));
    form->SpeedButton1Click();
    EXPECT_EQ(script.lastText(), QStringLiteral("保存失败，商品资料未修改。"));
    EXPECT_EQ(scalar(QStringLiteral("select group_concat(商品编号) from 商品表")), QStringLiteral("P1,P3"));
    // The sales line still carries P1, so the rename of related rows was undone or never kept.
    EXPECT_EQ(scalar(QStringLiteral("select group_concat(商品编号) from 销售记录明细表")), QStringLiteral("P1"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 颜色尺码表 where 商品编号='P1'")), QStringLiteral("2"));
    EXPECT_EQ(readFile(pf.file("PIC/P1.jpg")), QByteArray("old"));
    // Neither the move to the new code nor the staged picture may happen, since the files cannot
    // be rolled back with the rows.
    EXPECT_FALSE(QFile::exists(pf.file("PIC/P2.jpg")));
    // After a failure the window stays on the product instead of stepping on to P3.
    EXPECT_EQ(form->ProductCode, QStringLiteral("P1"));
}

// Three refusals in a row, each with unsaved edits in the boxes. The snapshot joins code, price
// and name, so a write to one of these three columns would show at the end.
TEST_F(JiaGeEditTest, SaveRefusalsWriteNothing) {
    const QString before = scalar(QStringLiteral("select group_concat(商品编号 || 单价 || 品名) from 商品表"));
    // Thirteen positions with a 0 in the eleventh, which is the number the message names.
    form1.CurUserRights = QStringLiteral("1111111111011");
    form->SpeedButton1Click();
    EXPECT_EQ(script.lastText(), QStringLiteral("您没有11号权限!"));

    form1.CurUserRights = kAllRights;
    form->FlatEdit1->setEditText(QStringLiteral("新名"));
    // A leading number is not enough: "12a" must be refused as a whole and not saved as 12.
    form->DBNumberEditEh1->setText(QStringLiteral("12a"));
    form->SpeedButton1Click();
    EXPECT_EQ(script.lastText(), QStringLiteral("单价必须为数字。"));

    form->DBNumberEditEh1->setText(QStringLiteral("12"));
    // The existing product is P3, so this also shows that codes differing only in case count as
    // the same code.
    form->FlatEdit3->setText(QStringLiteral("p3"));
    form->SpeedButton1Click();
    EXPECT_EQ(script.lastText(), QStringLiteral("该商品编号已经存在"));
    EXPECT_EQ(scalar(QStringLiteral("select group_concat(商品编号 || 单价 || 品名) from 商品表")), before);
}

// The cost sync rewrites the cost in documents already entered, so it asks for two rights and then
// for a confirmation.
TEST_F(JiaGeEditTest, CostSyncNeedsPositions11And3) {
    form->RzNumericEdit1->setText(QStringLiteral("8.5"));
    // Position 11 is missing here as well, yet the message names 3. The typed 8.5 stays in the box
    // and is used by the second click.
    form1.CurUserRights = QStringLiteral("110");
    form->FlatButton8Click();
    EXPECT_EQ(script.lastText(), QStringLiteral("您没有3号权限!"));
    EXPECT_EQ(scalar(QStringLiteral("select 进价 from 商品表 where 商品编号='P1'")), QStringLiteral("10"));

    form1.CurUserRights = kAllRights;
    form->FlatButton8Click();
    // Two dialogs appear, the question and then the result, so the question is the last text but
    // one.
    EXPECT_EQ(script.texts().at(script.texts().size() - 2),
              QStringLiteral("确定要同步修改全部进货单,销售单,盘点单,调拨单明细里面的进价吗？\n"
                             "所有该商品编号的进价都会被改变，会影响所有有关销售单的利润"));
    EXPECT_EQ(script.lastText(), QStringLiteral("操作完毕"));
    EXPECT_EQ(scalar(QStringLiteral("select 进价 from 商品表 where 商品编号='P1'")), QStringLiteral("8.5"));
    // The sales line was seeded without a cost, so 8.5 can only have come from the sync.
    EXPECT_EQ(scalar(QStringLiteral("select 进价 from 销售记录明细表")), QStringLiteral("8.5"));
}

// Deleting a SKU takes effect in the database at once, without a save, which is why it checks the
// rights itself.
TEST_F(JiaGeEditTest, SkuDeleteAndBulkOperationsAreGuarded) {
    // Row 1 is 蓝, and the handler works on the grid's current row. The row is selected again
    // before the second attempt so that it does not depend on what the refusal did to the
    // selection.
    form->DBGridEh2->setCurrentCell(1, 0);
    form1.CurUserRights = QStringLiteral("1111111111011");
    form->FlatButton11Click();
    EXPECT_EQ(script.lastText(), QStringLiteral("您没有权限!"));
    form1.CurUserRights = kAllRights;
    form->DBGridEh2->setCurrentCell(1, 0);
    form->FlatButton11Click();
    EXPECT_EQ(script.lastText(), QStringLiteral("已删除颜色尺码。无需保存。"));
    EXPECT_EQ(scalar(QStringLiteral("select group_concat(颜色) from 颜色尺码表")), QStringLiteral("红"));
    EXPECT_EQ(form->DBGridEh2->rowCount(), 1);

    // Over every product: the reserved administrator only.
    pf.exec(QStringLiteral("delete from 员工资料表"));
    // The table is emptied first so that 老板 is the first employee entered. 管理员 holds full rights
    // and is refused all the same; the name decides.
    pf.exec(QStringLiteral("insert into 员工资料表(姓名) values('老板'),('管理员')"));
    form->N4Click();
    EXPECT_EQ(script.lastText(), QStringLiteral("您没有权限!"));
    form1.CurUserName = QStringLiteral("老板");
    form->N4Click();
    EXPECT_EQ(script.lastText(), QStringLiteral("操作完成"));
    // The SKU still in the window, 红, ends up on both products, including P3 that had none. The
    // barcode becomes each product's own code and does not stay B1.
    EXPECT_EQ(scalar(QStringLiteral("select group_concat(商品编号 || 颜色 || 条码 || 期初仓库) from 颜色尺码表")),
              QStringLiteral("P1红P1总仓,P3红P3总仓"));
}

// Both ends behave differently: stepping back from the first product changes nothing, while the
// first step past the last loads that product again.
TEST_F(JiaGeEditTest, PreviousAndNextStopAtTheListEdges) {
    // A name typed into the window shows whether a step filled it again.
    const auto typed = [&] { form->FlatEdit1->setEditText(QStringLiteral("typed")); };
    // Loading a product overwrites the name box, so a surviving "typed" proves that no load took
    // place even though the code is the same either way.
    typed();
    form->FlatButton4Click();  // before the first: the list reports its beginning
    EXPECT_EQ(form->FlatEdit1->currentText(), QStringLiteral("typed"));
    EXPECT_EQ(form->ProductCode, QStringLiteral("P1"));
    form->FlatButton6Click();
    EXPECT_EQ(form->ProductCode, QStringLiteral("P3"));
    typed();
    form->FlatButton6Click();  // past the last: the same product once more
    EXPECT_EQ(form->FlatEdit1->currentText(), QStringLiteral("衬衫"));
    typed();
    // The second step past the end finds nothing more to load, so the text stays.
    form->FlatButton6Click();
    EXPECT_EQ(form->FlatEdit1->currentText(), QStringLiteral("typed"));
    EXPECT_EQ(form->ProductCode, QStringLiteral("P3"));
}

TEST_F(JiaGeEditTest, SalesDetailHandsItsValuesAsParameters) {
    // The click takes no argument and finds this window on its own, so the window has to be
    // created before it.
    TShowSQLTable result(form1);
    // The quotes in the code would change the statement if it were put together from text. They
    // have to arrive unchanged in :code and leave no trace in the SQL.
    form->FlatEdit3->setText(QStringLiteral("P1' or '1'='1"));
    form->FlatButton7Click();
    EXPECT_EQ(result.RzPanel1->text(), QStringLiteral("商品销售明细查询"));
    EXPECT_TRUE(result.sqlText().contains(QStringLiteral("成本小计")));
    EXPECT_FALSE(result.sqlText().contains(QStringLiteral("'1'")));
    EXPECT_EQ(result.SQLParams.value(QStringLiteral(":code")).toString(), QStringLiteral("P1' or '1'='1"));
    EXPECT_EQ(result.SQLParams.value(QStringLiteral(":d1")).toDate(), QDate(2025, 3, 1));
    // The upper date is the day after the fixed today; the seeded sale of 10 March lies within the
    // range.
    EXPECT_EQ(result.SQLParams.value(QStringLiteral(":d2")).toDate(), QDate(2025, 3, 21));
    EXPECT_TRUE(result.isVisible());
    // The statement runs as handed over.
    db::Query q(conn);
    q.setSql(result.sqlText());
    // Binds whatever parameters were handed over, so a name used in the statement but absent from
    // the map would surface when the query opens.
    for (auto it = result.SQLParams.begin(); it != result.SQLParams.end(); ++it) q.bind(it.key(), it.value());
    // Replaces the quoted code bound in the loop, which matches no product, so that the seeded
    // sale XS1 is found.
    q.bind(QStringLiteral(":code"), QStringLiteral("P1"));
    q.open();
    EXPECT_EQ(q.recordCount(), 1);
}

// Label fields draw on two sources: the barcode follows the current SKU row, while price and stock
// belong to the product.
TEST_F(JiaGeEditTest, PriceLabelAnswersFromTheBoxesAndTheCurrentSku) {
    form->DBGridEh2->setCurrentCell(1, 0);
    EXPECT_EQ(form->labelValue(QStringLiteral("条码")).toString(), QStringLiteral("B2"));
    EXPECT_EQ(form->labelValue(QStringLiteral("单价")).toString(), QStringLiteral("20"));
    // This is the product's total of 7, not the 3 opened for the current SKU 蓝.
    EXPECT_EQ(form->labelValue(QStringLiteral("库存数")).toString(), QStringLiteral("7"));
    EXPECT_EQ(form->labelValue(QStringLiteral("产地")).toString(), QString());
    // An unknown field name gives an invalid variant, whereas a known one such as 产地 without a
    // value reads as empty text.
    EXPECT_FALSE(form->labelValue(QStringLiteral("不存在")).isValid());
}

namespace {

// The open editor of a SKU cell; closed ones are hidden until deleted.
QComboBox* openEditor(QTableWidget* grid) {
    // isHidden() asks whether the box itself was hidden. isVisible() would also be false for an
    // open editor whose window is not on screen.
    for (QComboBox* box : grid->viewport()->findChildren<QComboBox*>())
        if (!box->isHidden()) return box;
    // Callers have to expect null: the cell may have no combo box as its editor.
    return nullptr;
}

// The choices the editor of a SKU cell offers.
QStringList cellChoices(QTableWidget* grid, int row, int column) {
    // Moving the current cell first closes an editor left open on another one, so that
    // openEditor() finds the box belonging to this cell.
    grid->setCurrentCell(row, column);
    grid->editItem(grid->item(row, column));
    QComboBox* box = openEditor(grid);
    QStringList items;
    // Without an editor the list stays empty, and the comparison in the test fails instead of a
    // null pointer being used.
    for (int i = 0; box && i < box->count(); ++i) items << box->itemText(i);
    return items;
}

}  // namespace

// Covers the combo boxes of the SKU grid, the way a picked value travels back to the row data, and
// the sum shown below the opening quantities.
TEST_F(JiaGeEditTest, SkuGridPicksColourSizeAndWarehouseAndSumsTheOpeningQuantity) {
    QTableWidget* grid = form->DBGridEh2;
    grid->setColumnHidden(TJiaGe_Edit::ColChima, false);  // as through the column menu
    // The extra parentheses keep the macro from splitting the braced list at its comma.
    EXPECT_EQ(cellChoices(grid, 0, TJiaGe_Edit::ColYanse), (QStringList{"红", "蓝"}));
    EXPECT_EQ(cellChoices(grid, 0, TJiaGe_Edit::ColChima), QStringList{"L"});
    EXPECT_EQ(cellChoices(grid, 0, TJiaGe_Edit::ColQCcangku), (QStringList{"总仓", "门店"}));
    // A picked value is written back to the SKU row like a typed one.
    QComboBox* box = openEditor(grid);
    ASSERT_NE(box, nullptr);
    // Index 1 of the warehouse list is 门店. The choice is still in the editor at this point; moving
    // to another cell below commits it to the row.
    box->setCurrentIndex(1);
    grid->setCurrentCell(1, TJiaGe_Edit::ColYanse);
    EXPECT_EQ(form->MemTableEh1[0].qcCangku, QStringLiteral("门店"));
    // The edit mark has to be set together with the value, as for a typed cell.
    EXPECT_TRUE(form->MemTableEh1[0].edit);

    // The lists are read once per run: a later value waits for the next start.
    pf.exec(QStringLiteral("insert into 属性设置表(下拉值,类别) values('绿','颜色')"));
    // The window is hidden and opened again to show that even a fresh load does not read the new
    // colour 绿.
    form->hide();
    list->FlatButton2Click();
    EXPECT_EQ(form->PickLists.colours, (QStringList{"红", "蓝"}));

    // The footer starts at 5 + 3 = 8. With 2.5 in the first row it becomes 2.5 + 3 = 5.5, and an
    // added row with quantity 0 leaves it there.
    EXPECT_EQ(form->QCnumberFooter->text(), QStringLiteral("8"));
    grid->item(0, TJiaGe_Edit::ColQCnumber)->setText(QStringLiteral("2.5"));
    EXPECT_EQ(form->QCnumberFooter->text(), QStringLiteral("5.5"));
    form->FlatButton12Click();
    EXPECT_EQ(form->QCnumberFooter->text(), QStringLiteral("5.5"));
    // After this button the quantities sum to 0, and the footer has to follow a change made by
    // code just as it follows a typed one.
    form->FlatButton13Click();
    EXPECT_EQ(form->QCnumberFooter->text(), QStringLiteral("0"));
}

// Copying fills the window for a new product from the values on display, so edits not yet saved
// are carried over as well.
TEST_F(JiaGeEditTest, CopyToNewCarriesTheValuesAndSkusButNotTheCode) {
    TAdd_product_Form add(form1);
    // A batch is typed into the second SKU so that its absence from the copy means something; the
    // seeded rows have none.
    form->DBGridEh2->item(1, TJiaGe_Edit::ColPici)->setText(QStringLiteral("批1"));
    form1.CurUserRights = QStringLiteral("0");
    form->FlatButton5Click();
    EXPECT_EQ(script.lastText(), QStringLiteral("您没有权限!"));
    // The refusal has to come before the new window is shown or filled.
    EXPECT_FALSE(add.isVisible());

    form1.CurUserRights = kAllRights;
    form->FlatButton5Click();
    ASSERT_TRUE(add.isVisible());
    EXPECT_EQ(add.FlatEdit1->currentText(), QStringLiteral("衬衫"));
    EXPECT_EQ(add.RzNumericEdit1->text(), QStringLiteral("10"));
    // The code stays empty because it has to be unique; the operator enters a new one.
    EXPECT_EQ(add.FlatEdit3->text(), QString());
    // After the new window's own first row: one row per SKU, without batch;
    // the opening cost comes from the copied cost.
    const std::vector<products::SkuLine> lines = add.skuLines();
    ASSERT_EQ(lines.size(), 3u);
    auto text = [](const products::SkuLine& l) {
        // The fields joined are colour, size, barcode, batch, opening quantity, warehouse and
        // opening cost, so the empty place between two bars is the dropped batch.
        return QStringList{l.yanse, l.chima, l.tiaoma, l.pici, l.qcNumber, l.qcCangku, l.qcJinjia}.join('|');
    };
    EXPECT_EQ(text(lines[1]), QStringLiteral("红|L|B1||5|总仓|10"));
    EXPECT_EQ(text(lines[2]), QStringLiteral("蓝|L|B2||3|总仓|10"));
    // The new window's own first row adds nothing, so the sum equals that of the copied SKUs, 5 +
    // 3.
    EXPECT_EQ(add.QCnumberFooter->text(), QStringLiteral("8"));
}

TEST_F(JiaGeEditTest, PriceLabelPrintsTheCodeAndPriceThroughTheLabelTemplate) {
    // A missing template has to be reported before a preview is made, so the form must not own a
    // preview window afterwards.
    form1.LabelFile = QStringLiteral("missing.fr3");
    form->N6Click();
    EXPECT_TRUE(script.lastText().startsWith(QStringLiteral("商品标签格式文件不存在："))) << script.lastText().toStdString();
    EXPECT_EQ(form->findChild<report::PreviewWindow*>(), nullptr);

    pf.installDefaultTemplates();
    form1.LabelFile = QStringLiteral("商品标签.fr3");
    // The current SKU decides the barcode on the label; row 1 carries B2.
    form->DBGridEh2->setCurrentCell(1, 0);
    form->N6Click();
    // The preview is found as a child of the record window, which owns it. It is deleted at the
    // end of the test, before the window goes.
    auto* preview = form->findChild<report::PreviewWindow*>();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(preview->document());
    // The finished page is checked as text, so the template's wording and the price format with
    // two decimals count too: 20 becomes ￥20.00.
    const QString page = preview->document()->pageTexts().join('\n');
    EXPECT_TRUE(page.contains(QStringLiteral("编号：P1"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("条码：B2"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("￥20.00"))) << page.toStdString();
    delete preview;
}

// An edited code has to pass the same checks as a new one, because a rename can just as well run
// into old sales lines or make an unusable picture name.
TEST_F(JiaGeEditTest, TheEditSaveRefusesTheCodesTheNewProductSaveRefuses) {
    // Taken before the test adds its own sales line, which is deleted again before the comparison;
    // otherwise that line alone would make the two differ.
    const QString before =
        scalar(QStringLiteral("select group_concat(商品编号 || 单价) from 商品表")) + u'/' +
        scalar(QStringLiteral("select group_concat(商品编号) from 颜色尺码表")) + u'/' +
        scalar(QStringLiteral("select group_concat(商品编号) from 销售记录明细表"));
    // 777 is the code of a deleted product whose sold goods would become this product's.
    pf.exec(QStringLiteral("insert into 销售记录明细表(单号,商品编号,数量,有效,短日期) "
                           "values('XS2','777',5,-1,'2025-03-11')"));
    const QString special = QStringLiteral("商品编号不能含有特殊符号，请修改。");
    const struct {
        QString code;
        QString message;
    } cases[] = {
        {QStringLiteral("777"), QStringLiteral("该商品编号已在销售明细使用，重复使用会导致库存不正确，请更改商品编号。")},
        // The same rule as a new product's code (every case is in the rule's own table).
        {QStringLiteral("A'B"), special},
        {QStringLiteral("P1/2"), special},
    };
    // A price of 99 is typed along with each refused code, so a save that wrote the product before
    // refusing the code would show in the snapshot.
    for (const auto& c : cases) {
        form->FlatEdit3->setText(c.code);
        form->DBNumberEditEh1->setText(QStringLiteral("99"));
        form->SpeedButton1Click();
        EXPECT_EQ(script.lastText(), c.message) << c.code.toStdString();
    }
    pf.exec(QStringLiteral("delete from 销售记录明细表 where 单号='XS2'"));
    EXPECT_EQ(scalar(QStringLiteral("select group_concat(商品编号 || 单价) from 商品表")) + u'/' +
                  scalar(QStringLiteral("select group_concat(商品编号) from 颜色尺码表")) + u'/' +
                  scalar(QStringLiteral("select group_concat(商品编号) from 销售记录明细表")),
              before);

    // The product's own sales lines do not hold its code against it.
    form->FlatEdit3->setText(QStringLiteral("p1"));
    form->SpeedButton1Click();
    // The row is looked up by ID because the code itself is what changed; P1 was inserted first
    // and has ID 1.
    EXPECT_EQ(scalar(QStringLiteral("select 商品编号 from 商品表 where ID=1")), QStringLiteral("p1"));
}

// Length is limited in two places: the boxes cut the text while it is entered, and grid cells are
// checked when saving.
TEST_F(JiaGeEditTest, TextsLongerThanTheirColumnsAreRefusedInChinese) {
    // The boxes take no more than their columns keep.
    form->FlatEdit1->setEditText(QString(60, u'衫'));
    // 60 characters are cut to 50 for the name and below 30 to 20 for the unit, without a message.
    EXPECT_EQ(form->FlatEdit1->currentText().size(), 50);
    form->FlatComboBox4->setEditText(QString(30, u'件'));
    EXPECT_EQ(form->FlatComboBox4->currentText().size(), 20);

    // A SKU cell is checked at the save: no engine text reaches the operator.
    form->DBGridEh2->item(0, TJiaGe_Edit::ColYanse)->setText(QString(51, u'红'));
    form->SpeedButton1Click();
    EXPECT_EQ(script.lastText(), QStringLiteral("颜色不能超过50个字符。"));
    // The name box held 50 acceptable characters at that moment, so the stored name shows that one
    // refused SKU cell stops the whole save.
    EXPECT_EQ(scalar(QStringLiteral("select 品名 from 商品表 where 商品编号='P1'")), QStringLiteral("衬衫"));

    // A failure the checks cannot foresee is told in Chinese too.
    form->DBGridEh2->item(0, TJiaGe_Edit::ColYanse)->setText(QStringLiteral("红"));
    // The colour is valid again, so the save passes its checks and meets this abort in the
    // database. The raised English text must not appear in the message.
    pf.exec(QStringLiteral("create trigger 失败 before update on 商品表 "
                           "begin select raise(abort, 'CHECK constraint failed'); end"));
    form->SpeedButton1Click();
    EXPECT_EQ(script.lastText(), QStringLiteral("保存失败，商品资料未修改。"));
}

// Values a plain conversion might accept are refused in two ways: the grid cell goes back to its
// old value at once, while the price box waits for the save.
TEST_F(JiaGeEditTest, NumbersOutsideAFiniteRangeAreRefused) {
    for (const char* bad : {"inf", "-inf", "nan", "1e308"}) {
        form->DBGridEh2->item(0, TJiaGe_Edit::ColQCnumber)->setText(QString::fromLatin1(bad));
        // The cell keeps the loaded quantity 5, so the sum below the column cannot be spoiled by
        // the entry.
        EXPECT_EQ(cell(0, TJiaGe_Edit::ColQCnumber), QStringLiteral("5")) << bad;
        form->DBNumberEditEh1->setText(QString::fromLatin1(bad));
        form->SpeedButton1Click();
        // 1e308 is a proper finite number and gets the message about the range; the other three
        // are not taken as numbers at all. string_view makes the comparison go by text and not by
        // pointer.
        EXPECT_EQ(script.lastText(), std::string_view(bad) == "1e308"
                                         ? QStringLiteral("单价超出范围，只能在-1,000,000,000,000到1,000,000,000,000之间。")
                                         : QStringLiteral("单价必须为数字。"))
            << bad;
    }
    EXPECT_EQ(scalar(QStringLiteral("select 单价 from 商品表 where 商品编号='P1'")), QStringLiteral("20"));
}

// A file already stands under the new code although no product P2 exists. The move must not
// overwrite it, and the operator has to learn that the picture did not follow.
TEST_F(JiaGeEditTest, ARenameWhosePictureStaysBehindSaysSo) {
    writeFile(pf.file("PIC/P1.jpg"), "p1");
    writeFile(pf.file("PIC/P2.jpg"), "someone else's");
    form->FlatEdit3->setText(QStringLiteral("P2"));
    form->SpeedButton1Click();
    // Guards the index below: with fewer than two messages, size() - 2 would be negative.
    ASSERT_GE(script.texts().size(), 2);
    EXPECT_EQ(script.texts().at(script.texts().size() - 2),
              QStringLiteral("商品图片未能改为新的商品编号，原图片仍在PIC文件夹中。"));
    EXPECT_EQ(readFile(pf.file("PIC/P2.jpg")), QByteArray("someone else's"));
    EXPECT_EQ(readFile(pf.file("PIC/P1.jpg")), QByteArray("p1"));
}

// Sharing SKUs takes both conditions, the reserved name and position 11. Each is tried without the
// other before the operation goes through.
TEST_F(JiaGeEditTest, TheListedProductsShareSkusOnlyForTheReservedAdministrator) {
    pf.exec(QStringLiteral("delete from 员工资料表"));
    pf.exec(QStringLiteral("insert into 员工资料表(姓名) values('老板'),('管理员')"));
    const QString before = scalar(QStringLiteral("select group_concat(商品编号 || 颜色 || 期初数量) from 颜色尺码表"));
    form->N5Click();
    EXPECT_EQ(script.lastText(), QStringLiteral("您没有权限!"));
    form1.CurUserName = QStringLiteral("老板");
    form1.CurUserRights = QStringLiteral("1111111111011");
    form->N5Click();
    EXPECT_EQ(script.lastText(), QStringLiteral("您没有权限!"));
    EXPECT_EQ(scalar(QStringLiteral("select group_concat(商品编号 || 颜色 || 期初数量) from 颜色尺码表")), before);

    form1.CurUserRights = kAllRights;
    form->N5Click();
    EXPECT_EQ(script.lastText(), QStringLiteral("操作完成"));
    // P3 gains both colours, and P1's openings of 5 and 3 become 0 as well. SQLite writes a zero
    // of type real as 0.0 when it is joined to text.
    EXPECT_EQ(scalar(QStringLiteral("select group_concat(商品编号 || 颜色 || 期初数量) from 颜色尺码表")),
              QStringLiteral("P1红0.0,P1蓝0.0,P3红0.0,P3蓝0.0"));
}

// Hiding the cost on screen is not enough: without position 3 it must not leave the window through
// a label or a copy.
TEST_F(JiaGeEditTest, WithoutTheCostRightNoCostIsCopiedOrPrinted) {
    // Index 2 is position 3, since positions count from 1.
    form1.CurUserRights[2] = u'0';
    list->FlatButton2Click();
    EXPECT_EQ(form->RzNumericEdit1->echoMode(), QLineEdit::Password);
    EXPECT_EQ(form->labelValue(QStringLiteral("进价")).toString(), QString());
    TAdd_product_Form add(form1);
    form->FlatButton5Click();
    ASSERT_TRUE(add.isVisible());
    // The copied cost is 0 and not empty, so the new window still holds a number in a number box.
    EXPECT_EQ(add.RzNumericEdit1->text(), QStringLiteral("0"));
    for (const products::SkuLine& line : add.skuLines()) EXPECT_EQ(line.qcJinjia, QStringLiteral("0"));
}

// A label needs a current SKU even if nobody has clicked the grid; for a product without SKU rows
// the barcode must not be left over from the one before.
TEST_F(JiaGeEditTest, TheFirstSkuIsCurrentAfterLoading) {
    EXPECT_EQ(form->labelValue(QStringLiteral("条码")).toString(), QStringLiteral("B1"));
    form->FlatButton6Click();  // P3 has no SKU rows
    EXPECT_EQ(form->labelValue(QStringLiteral("条码")).toString(), QString());
}

// Checks the layout: number boxes wide enough for a twelve-digit negative amount with decimals,
// and column settings that outlast the window.
TEST_F(JiaGeEditTest, NumberBoxesFitTheirValuesAndTheSkuColumnsPersist) {
    form->RzNumericEdit1->setText(QStringLiteral("12345.67"));
    for (QLineEdit* box : {form->RzNumericEdit1, form->DBNumberEditEh1, form->FlatEdit8})
        EXPECT_GT(box->width(), box->fontMetrics().horizontalAdvance(QStringLiteral("-999999999999.99")))
            << box->objectName().toStdString();

    // Shown through the column menu, the size column is still shown in the
    // next run's window.
    form->DBGridEh2->setColumnHidden(TJiaGe_Edit::ColChima, false);
    // Closing comes first, and the new window is built next. The assignment destroys the old
    // window only after the new one exists, so both live for a moment.
    form->close();
    form = std::make_unique<TJiaGe_Edit>(form1);
    // The stored columns are not applied by the constructor; they take effect when the list opens
    // a product in the window.
    EXPECT_TRUE(form->DBGridEh2->isColumnHidden(TJiaGe_Edit::ColChima));
    list->FlatButton2Click();
    EXPECT_FALSE(form->DBGridEh2->isColumnHidden(TJiaGe_Edit::ColChima));
    EXPECT_EQ(form->DBGridEh2->horizontalScrollBar()->value(), 0);
}
