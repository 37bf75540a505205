/*
 * Drives the form that shows, edits, prints and copies a saved purchase document, calling its
 * click handlers directly and checking both the widgets and the database rows behind them. A test
 * usually opens a document, which comes up locked, unlocks it with ToolButton8Click, changes boxes
 * or lines, and saves with FlatButton2Click. The form's questions and messages go through the
 * scripted dialogs, so an answer or input has to be queued before the handler that will ask for
 * it. Hand-overs to the new purchase and sales documents pass through process-wide hooks, which
 * must be offered before use and withdrawn afterwards.
 */
#include "documents/saved_document.h"
#include "platform/db/query.h"
#include "platform/os/locale_formats.h"
#include "platform/ui/form_registry.h"
#include "purchasing/purchase_document_form.h"
#include "purchasing/purchase_look_form.h"
#include "purchasing/purchase_document_entry.h"
#include "purchasing/purchase_forms.h"
#include "purchasing/purchase_look_logic.h"
#include "purchasing/purchase_look_save.h"
#include "sales/sales_document_form.h"
#include "sales/sales_forms.h"
#include "shell/document_money.h"
#include "shell/main_window.h"
#include "tests/fixtures/number_cells.h"
#include "tests/fixtures/refused_amounts.h"
#include "tests/fixtures/scripted_dialogs.h"
#include "tests/purchasing/saved_purchase_shop.h"
#include <gtest/gtest.h>
#include "tests/fixtures/main_window_on_context.h"

namespace {

// Gives each test its own filled shop database, main window context and look form. The dan and
// sale pointers start empty, and a test creates them only when it needs a target for handed lines.
// CurUserRights is indexed from zero while the messages count from one: clearing index 2 leads to
// "您没有3号权限!" and index 20 to the one about 21号.
class PurchaseLookTest : public ::testing::Test {
protected:
    // The shop is filled and form1 gets its connection, rights and defaults before the look form
    // is built on it. All 100 rights are granted here, so a test that checks a refusal clears just
    // the one it is about.
    void SetUp() override {
        savedDateFormat = os::shortDateFormat();
        // This setting outlives the fixture, so the former format is kept and put back in
        // TearDown. A fixed format makes the tests independent of the machine's own.
        os::setShortDateFormat(QStringLiteral("yyyy-MM-dd"));
        fillSavedPurchaseShop(pf);
        form1.ConnStr = pf.connectionString();
        form1.CurUserName = QStringLiteral("管理员");
        form1.CurUserEmpNo = QStringLiteral("01");
        form1.CurUserRights = QString(100, u'1');
        // This value turns up again in stored rows: a new colour row and a payment added from the
        // form both carry 门店, although JH1 itself is under 总仓.
        form1.DefaultWarehouse = QStringLiteral("门店");
        form1.DanhaoDigits = QStringLiteral("4");
        form1.CodeBase = QStringLiteral("0");
        form1.DanjiaCaption = QStringLiteral("单价");
        form1.PifajiaCaption = QStringLiteral("批发价");
        form1.HuiyuanjiaCaption = QStringLiteral("会员价");
        form1.MinDiscount = QStringLiteral("0");
        form1.lookups.warehouses = {QStringLiteral("总仓")};
        ui::FormRegistry::add(QStringLiteral("TForm1"), &form1);
        purchasing::offerPurchaseLines();
        sales::offerSalesLines();
        look = std::make_unique<TJinHuoDan_Look>(form1);
    }
    // Takes things down in the reverse direction: the hooks go first so that no later test calls
    // into this one's forms, then the forms, and only then the registration of the form1 they were
    // built on.
    void TearDown() override {
        products::appendPurchaseLines.withdraw();
        documents::appendSalesLines.withdraw();
        look.reset();
        sale.reset();
        dan.reset();
        ui::FormRegistry::remove(QStringLiteral("TForm1"));
        os::setShortDateFormat(savedDateFormat);
    }

    QString one(const QString& sql) const { return db::Query::scalar(pf.connectionString(), sql).asString(); }
    // Joins one field over all lines with commas, in dataset order. An empty value still takes its
    // place, so two lines without a remark read as ",".
    static QString column(const ui::MemTable& lines, const char* field) {
        QStringList out;
        for (int r = 0; r < lines.recordCount(); ++r)
            out << db::Field(lines.value(r, QString::fromUtf8(field))).asString();
        return out.join(u',');
    }
    QString column(const char* field) const { return column(*look->MemTableEh1, field); }
    // Relies on the grid having its columns in the order of the dataset's fields, since the
    // field's index is used as the column's index.
    bool columnShown(const char* field) const {
        return !look->DBGridEh1->isColumnHidden(look->MemTableEh1->fieldIndex(QString::fromUtf8(field)));
    }
    // Writes straight to the dataset and posts at once, so it works on a locked document too and
    // leaves the given row current. A test that needs an unposted edit has to call edit and
    // setValue itself.
    void setLine(int row, const char* field, const QVariant& value) {
        look->MemTableEh1->moveTo(row);
        look->MemTableEh1->edit();
        look->MemTableEh1->setValue(QString::fromUtf8(field), value);
        look->MemTableEh1->post();
    }
    // Setting the text moves no focus, so the leave handler that looks the supplier up is called
    // by hand.
    void chooseSupplier(const QString& name) {
        look->FlatComboBox3->setEditText(name);
        look->FlatComboBox3Exit();
    }
    void selectPayment(int row) { look->DBGridEh2->setCurrentIndex(look->DBGridEh2->model()->index(row, 0)); }
    // What an edited save may change, in one text.
    QString stored() const {
        return one(QStringLiteral(
            "select (select group_concat(编号||商品编号||数量||实价||仓库, ';') from 采购明细记录表 where 单号='JH1')||"
            "(select group_concat(单号||单位编号||单位名称, ';') from 供应商余额明细账)||"
            "(select 商号||商名||已付金额||已清款 from 采购明细表 where 单号='JH1')||"
            "(select group_concat(进价||coalesce(供应商编号,''), ';') from 商品表)||(select count(*) from 颜色尺码表)"));
    }

    QString savedDateFormat;
    // Members are destroyed from the last to the first, so even without TearDown the forms would
    // go before the form1, dialogs and database they use. Keep the three form pointers below
    // those.
    ProgramFolder pf;
    ScriptedDialogs script;
    MainWindowOnContext form1;
    std::unique_ptr<TJinHuoDan> dan;
    std::unique_ptr<TSales_Dan> sale;
    std::unique_ptr<TJinHuoDan_Look> look;
};

TEST_F(PurchaseLookTest, OpensLockedWithTheHeaderAndTheLinesInTheirStoredOrder) {
    ASSERT_TRUE(look->openDocument(QStringLiteral("JH1")));
    EXPECT_TRUE(script.texts().isEmpty());
    EXPECT_EQ(look->FlatPanel2->text(), "JH1");
    EXPECT_EQ(look->RzDateTimeEdit1->date(), QDate(2024, 4, 10));
    EXPECT_EQ(look->FlatComboBox1->text(), "S1");
    EXPECT_EQ(look->FlatComboBox3->currentText(), "甲供");
    EXPECT_EQ(look->RzComboBox1->text(), "东街");
    EXPECT_EQ(look->RzComboBox2->text(), "老李");
    EXPECT_EQ(look->FlatEdit1->text(), "3");
    EXPECT_EQ(look->RzNumericEdit3->text(), "100");
    EXPECT_TRUE(look->RzCheckBox1->isChecked());
    EXPECT_EQ(column("ID"), "7,8,9");
    EXPECT_EQ(column("tiaoma"), "690001,690003,690002");
    EXPECT_EQ(column("cangku"), "总仓,分仓,总仓");
    // A quantity of 25 shown as 2箱1件 means 12 pieces to the box: 2 × 12 + 1.
    EXPECT_EQ(column("fzshuliang"), "2箱1件,条,0箱1件");
    EXPECT_EQ(column("xiaoji"), "250,-60,0");
    // The lines add up to 250 − 60 + 0 = 190, and the stored discount of 5 brings that to 185. The
    // freight of 3 is not part of the total.
    EXPECT_EQ(look->DBNumberEditEh2->text(), "185");
    for (QWidget* w : std::initializer_list<QWidget*>{look->FlatButton2, look->ToolButton5, look->ToolButton10,
                                                      look->FlatComboBox3, look->FlatComboBox2, look->RzNumericEdit3})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(columnShown("shijia"));

    // A discount changes the total shown; a negative one leaves it.
    look->RzNumericEdit1->setText(QStringLiteral("10"));
    EXPECT_EQ(look->DBNumberEditEh2->text(), "180");
    look->RzNumericEdit1->setText(QStringLiteral("-5"));
    EXPECT_EQ(look->DBNumberEditEh2->text(), "180");

    EXPECT_FALSE(look->openDocument(QStringLiteral("JH9")));
    EXPECT_EQ(script.lastText(), "找不到进货单：JH9");
}

TEST_F(PurchaseLookTest, ABarcodeTypedIntoANumberCellIsRefused) {
    ASSERT_TRUE(look->openDocument(QStringLiteral("JH1")));
    // The form is shown before the helper types into the grid's cells. The total still being 185
    // at the end shows that no refused text reached a line.
    look->show();
    look->ToolButton8Click();
    EXPECT_EQ(typeIntoEveryNumberCell(look->DBGridEh1, script), (QStringList{"数量", "进货实价"}));
    EXPECT_EQ(look->DBNumberEditEh2->text(), "185");
}

TEST_F(PurchaseLookTest, PaidFromPaymentsSumsTheSuppliersRowsAndCostsFollowTheRight) {
    form1.PaidFromPayments = true;
    ASSERT_TRUE(look->openDocument(QStringLiteral("JH1")));
    // The two payments under the supplier's name make 100 + 50. A third row of 20 on the same
    // document bears another name, and counting it would give 170.
    EXPECT_EQ(look->RzNumericEdit3->text(), "150") << "the row under another name is not this supplier's";
    EXPECT_FALSE(look->RzNumericEdit3->isEnabled());
    look->ToolButton8Click();
    EXPECT_TRUE(look->RzNumericEdit3->isEnabled());
    look->Button1Click();

    // The right is read again when a document is opened, which is why JH1 is reopened after the
    // change. Without it the cost and subtotal columns are hidden and unlocking is refused as
    // well.
    form1.CurUserRights[2] = u'0';
    ASSERT_TRUE(look->openDocument(QStringLiteral("JH1")));
    EXPECT_FALSE(columnShown("shijia"));
    EXPECT_FALSE(columnShown("xiaoji"));
    EXPECT_EQ(look->DBNumberEditEh2->text(), "185") << "the total still follows the lines";
    look->ToolButton8Click();
    EXPECT_EQ(script.lastText(), "您没有权限!");
    EXPECT_FALSE(look->editing());
}

TEST_F(PurchaseLookTest, EditingKeepsTheWarehouseRightAndOnlySuppliersResolve) {
    // This right governs the warehouse box alone: unlocking enables the supplier box but leaves
    // the warehouse box disabled.
    form1.CurUserRights[12] = u'0';
    ASSERT_TRUE(look->openDocument(QStringLiteral("JH1")));
    look->ToolButton8Click();
    ASSERT_TRUE(look->editing());
    EXPECT_FALSE(look->FlatComboBox2->isEnabled());
    EXPECT_TRUE(look->FlatComboBox3->isEnabled());
    QStringList names;
    for (int i = 0; i < look->FlatComboBox3->count(); ++i) names << look->FlatComboBox3->itemText(i);
    EXPECT_EQ(names, (QStringList{"甲供", "乙供"}));

    // A customer's name is no supplier: said on leaving the box, refused by the save.
    const QString before = stored();
    chooseSupplier(QStringLiteral("丙客"));
    EXPECT_EQ(script.lastText(), "查不到这个供应商，请更改。");
    // The code box keeps the last supplier that was found, so a filled code does not prove that
    // the name beside it is valid. The save therefore has to check the name again, or it would
    // store S1 for a text that names nobody.
    EXPECT_EQ(look->FlatComboBox1->text(), "S1");
    look->FlatButton2Click();
    EXPECT_EQ(script.lastText(), "查不到这个供应商，请更改。");
    EXPECT_EQ(stored(), before);

    chooseSupplier(QStringLiteral("乙供"));
    EXPECT_EQ(look->FlatComboBox1->text(), "S2");
    EXPECT_EQ(look->RzComboBox1->text(), "西街");
    EXPECT_EQ(look->RzEdit1->text(), "老乙");

    // Unsaved edits are given up only when the operator says so.
    script.answers.push_back(ui::Answer::No);
    EXPECT_FALSE(look->openDocument(QStringLiteral("JH2")));
    EXPECT_EQ(look->FlatPanel2->text(), "JH1");
    EXPECT_TRUE(look->editing());
    script.answers.push_back(ui::Answer::Yes);
    EXPECT_TRUE(look->openDocument(QStringLiteral("JH2")));
    EXPECT_EQ(look->FlatPanel2->text(), "JH2");
    EXPECT_FALSE(look->editing());
}

TEST_F(PurchaseLookTest, ColourAndSizeChoicesFollowTheCurrentLinesProductAndColour) {
    // Gives P1 in 黑 a second row whose size is blank, to show that blanks are left out of the
    // choices.
    pf.exec(QStringLiteral("INSERT INTO 颜色尺码表 (商品编号,颜色,尺码,条码,批次) VALUES ('P1','黑','','690009','')"));
    ASSERT_TRUE(look->openDocument(QStringLiteral("JH1")));
    const int sizeColumn = look->MemTableEh1->fieldIndex(QStringLiteral("chima"));
    // Going to the second line, another product, and back makes the choices change twice. Sizes
    // left over from P2 would show up in the list checked below.
    look->DBGridEh1->setCurrentIndex(look->DBGridEh1->model()->index(0, sizeColumn));
    look->DBGridEh1->setCurrentIndex(look->DBGridEh1->model()->index(1, sizeColumn));
    look->DBGridEh1->setCurrentIndex(look->DBGridEh1->model()->index(0, sizeColumn));
    // The document must be unlocked before the cell can be edited, and the combo box is looked up
    // only after the cell has been opened for editing.
    auto* editor = [&]() -> QComboBox* {
        look->ToolButton8Click();
        look->DBGridEh1->edit(look->DBGridEh1->currentIndex());
        return look->DBGridEh1->findChild<QComboBox*>();
    }();
    ASSERT_NE(editor, nullptr);
    QStringList sizes;
    for (int i = 0; i < editor->count(); ++i) sizes << editor->itemText(i);
    EXPECT_EQ(sizes, QStringList{"M"}) << "the blank size of 黑 is no choice";
}

TEST_F(PurchaseLookTest, PagingWalksTheListItWasOpenedFrom) {
    look->setDocumentNumbers({QStringLiteral("JH0"), QStringLiteral("JH1"), QStringLiteral("JH2")});
    ASSERT_TRUE(look->openDocument(QStringLiteral("JH0")));
    // At either end of the list the step does nothing: going back from JH0 stays there, and so
    // does going on from JH2.
    look->ToolButton1Click();
    EXPECT_EQ(look->FlatPanel2->text(), "JH0");
    look->ToolButton2Click();
    look->ToolButton2Click();
    EXPECT_EQ(look->FlatPanel2->text(), "JH2");
    look->ToolButton2Click();
    EXPECT_EQ(look->FlatPanel2->text(), "JH2");
    // A number that is not in the list has no neighbour, so the result is empty instead of falling
    // back to some entry.
    EXPECT_FALSE(documents::neighbourNumber({QStringLiteral("A")}, QStringLiteral("B"), 1).has_value());
}

// How the purchase list and the supplier settlement open a document.
TEST_F(PurchaseLookTest, TheEntryOpensTheDocumentWithTheListItWalks) {
    purchasing::offerPurchaseEntries();
    purchasing::openPurchaseDocument(QStringLiteral("JH1"), {QStringLiteral("JH0"), QStringLiteral("JH1")});
    EXPECT_EQ(look->FlatPanel2->text(), "JH1");
    EXPECT_TRUE(look->isVisible());
    look->ToolButton1Click();
    EXPECT_EQ(look->FlatPanel2->text(), "JH0");
    // TearDown withdraws only the two line hooks, so this one has to be withdrawn here. The checks
    // above are EXPECT and not ASSERT, so a failed one still lets the test get this far.
    purchasing::openPurchaseDocument.withdraw();
}

TEST_F(PurchaseLookTest, EditedSaveRewritesTheDocumentInPlaceWithThePendingEditCounted) {
    ASSERT_TRUE(look->openDocument(QStringLiteral("JH1")));
    look->ToolButton8Click();
    chooseSupplier(QStringLiteral("乙供"));
    // The trailing space is kept all the way to the line and to the new colour row, which is why
    // both are looked up below with it.
    setLine(1, "yanse", QStringLiteral("蓝 "));  // a new SKU, as typed
    look->MemTableEh1->append();                  // a line without a product is dropped
    look->MemTableEh1->post();
    look->RzNumericEdit3->setText(QStringLiteral("235"));
    // A cost typed but not yet posted: the save counts it in the total.
    look->MemTableEh1->moveTo(0);
    look->MemTableEh1->edit();
    // No post follows. With this cost the total is 25 × 12 − 60 + 0 − 5 = 235, whereas leaving it
    // out would give the old 185. The paid amount above is set to the same 235, so the document
    // ends up settled, stored as -1.
    look->MemTableEh1->setValue(QStringLiteral("shijia"), 12);
    script.answers.push_back(ui::Answer::Ok);
    look->FlatButton2Click();
    EXPECT_EQ(script.texts(),
              (QStringList{"本次总额为：235 ,确认修改吗？", "修改进货单成功，请稍候3-5秒再刷新查看"}));
    EXPECT_FALSE(look->isVisible());

    EXPECT_EQ(one(QStringLiteral("select 商号||商名||供应商地址||'/'||已付金额||'/'||已清款 from 采购明细表 where 单号='JH1'")),
              "S2乙供西街/235.0/-1");
    // Every line under the header's warehouse and supplier, by whoever saved
    // it; the lines it had keep their time.
    EXPECT_EQ(one(QStringLiteral("select group_concat(商品编号||颜色||'/'||数量||'/'||实价||'/'||仓库||'/'||商号||录入员||'/'||"
                                 "coalesce(时间,''), ';') from (select * from 采购明细记录表 where 单号='JH1' order by 编号)")),
              "P1黑/25.0/12.0/总仓/S2管理员/2024-04-10 09:00:01;P2蓝 /-2.0/30.0/总仓/S2管理员/2024-04-10 09:00:02;"
              "P1白/1.0/0.0/总仓/S2管理员/2024-04-10 09:00:03");
    // Ledger rows are moved to the new supplier by their 单号, so both JH1 rows change, including
    // the one that bore another name. The row numbered FK0001 pays on JH1 too but belongs to the
    // settlement.
    EXPECT_EQ(one(QStringLiteral("select group_concat(单号||单位编号||单位名称, ';') from (select * from 供应商余额明细账 order by rowid)")),
              "JH1S2乙供;FK0001S1甲供;JH1S2乙供;JH0S1甲供")
        << "the settlement's row keeps its supplier";
    EXPECT_EQ(one(QStringLiteral("select 期初进价||期初仓库 from 颜色尺码表 where 颜色='蓝 '")), "0.0门店");
    // After the cost edit P1 takes this posted document's prices (dated after
    // JH0); its second line finds the first one's new row of the same date and
    // leaves them; P2 was bought later on JH2 and keeps its own.
    EXPECT_EQ(one(QStringLiteral("select group_concat(商品编号||':'||进价||':'||coalesce(供应商编号,''), ';') from (select * from 商品表 order by rowid)")),
              "P1:12.0:S2;P2:30.0:");
    EXPECT_EQ(one(QStringLiteral("select count(*) from 日志表 where 操作='修改进货单，单号：JH1'")), "1");
}

TEST_F(PurchaseLookTest, SavingWithoutAPriceEditLeavesTheProductsAndChecksTheBoxesFirst) {
    ASSERT_TRUE(look->openDocument(QStringLiteral("JH2")));
    look->ToolButton8Click();
    // An empty freight box stops the save before the question, so no answer is queued for this
    // attempt. The four texts expected below are one refusal, one cancelled question, and one
    // confirmed question with its success message.
    look->FlatEdit1->clear();
    look->FlatButton2Click();
    look->FlatEdit1->setText(QStringLiteral("0"));
    script.answers.push_back(ui::Answer::Cancel);
    look->FlatButton2Click();
    script.answers.push_back(ui::Answer::Ok);
    look->FlatButton2Click();
    EXPECT_EQ(script.texts(), (QStringList{"运费不能为空!", "本次总额为：30 ,确认修改吗？", "本次总额为：30 ,确认修改吗？",
                                           "修改进货单成功，请稍候3-5秒再刷新查看"}));
    EXPECT_EQ(one(QStringLiteral("select group_concat(进价||coalesce(供应商编号,''), ';') from 商品表")), "9.0;30.0")
        << "no price changed, so no product is touched";
}

// While the document is edited a settlement pays on it: its save would put
// back the paid amount it read and lose that payment, so it writes nothing.
// A paid amount that is no amount is refused first, the box keeping it.
TEST_F(PurchaseLookTest, ASaveAfterTheDocumentWasPaidMeanwhileIsRefused) {
    ASSERT_TRUE(look->openDocument(QStringLiteral("JH1")));
    look->ToolButton8Click();
    look->RzNumericEdit3->setText(QStringLiteral("1,5"));
    look->FlatButton2Click();
    EXPECT_EQ(script.lastText(), "已付金额必须为数字。");
    EXPECT_EQ(look->RzNumericEdit3->text(), "1,5");

    // Stands for a settlement made elsewhere: the stored amount goes from the 100 the form has
    // read to 130. The snapshot is taken after it, so the comparison proves that this payment
    // survives the refused save.
    pf.exec(QStringLiteral("update 采购明细表 set 已付金额=已付金额+30 where 单号='JH1'"));
    const QString before = stored();
    look->RzNumericEdit3->setText(QStringLiteral("185"));
    script.answers.push_back(ui::Answer::Ok);
    look->FlatButton2Click();
    EXPECT_EQ(script.lastText(), "此进货单的已付金额已被其他操作改变，修改没有保存，请重新打开此进货单再修改。");
    EXPECT_EQ(stored(), before);
    EXPECT_TRUE(look->editing());

    // Reopening reads the 130, so what the form knows agrees with the table again and the same
    // save now goes through.
    ASSERT_TRUE(look->openDocument(QStringLiteral("JH1")));
    EXPECT_EQ(look->RzNumericEdit3->text(), "130");
    look->ToolButton8Click();
    script.answers.push_back(ui::Answer::Ok);
    look->FlatButton2Click();
    EXPECT_EQ(script.lastText(), "修改进货单成功，请稍候3-5秒再刷新查看");
    EXPECT_EQ(one(QStringLiteral("select 已付金额 from 采购明细表 where 单号='JH1'")), "130");
}

// An amount nobody typed is never saved: each header amount box of the
// document being edited reads what was typed, the box's leaving included
// ("1,5" left with Tab once became 15), refuses a text that is no amount at
// every 保存修改 and keeps it; the document is not changed. A typed amount is
// saved as typed.
TEST_F(PurchaseLookTest, AHeaderAmountThatIsNoAmountIsRefusedAtEverySave) {
    ASSERT_TRUE(look->openDocument(QStringLiteral("JH1")));
    look->show();
    look->activateWindow();
    // Leaving a box with Tab depends on keyboard focus, which needs an active window, so the test
    // stops here if it does not get one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(look.get()));
    look->ToolButton8Click();
    const QString before = stored();
    // (The total is the lines' sum less the discount again at every save.)
    const HeaderAmountBox boxes[] = {
        {look->FlatEdit1, QStringLiteral("运费"), QStringLiteral("运费不能为空!"), look->FlatEdit1->text()},
        {look->RzNumericEdit1, QStringLiteral("优惠金额"), QStringLiteral("优惠金额必须为数字。"),
         look->RzNumericEdit1->text()},
        {look->RzNumericEdit3, QStringLiteral("已付金额"), QStringLiteral("已付金额必须为数字。"),
         look->RzNumericEdit3->text()}};
    for (const HeaderAmountBox& b : boxes) {
        expectRefusedAtEverySave(script, b, [&] { look->FlatButton2Click(); },
                                 [&] { EXPECT_EQ(stored(), before); });
        SCOPED_TRACE(b.name.toStdString());
        b.box->setFocus();
        typeOver(b.box, QStringLiteral("1,5"));
        // Cleared so that the count below is exact: the message comes once when Tab leaves the box
        // and once more when the save refuses.
        script.shown.clear();
        QTest::keyClick(b.box, Qt::Key_Tab);
        look->FlatButton2Click();
        EXPECT_EQ(script.texts(), QStringList(2, b.name + QStringLiteral("必须为数字。")));
        EXPECT_EQ(b.box->text(), "1,5");
        // Puts a valid amount back, since a box left refused would stop the save before the next
        // box is reached.
        b.box->setText(b.kept);
    }
    EXPECT_EQ(stored(), before);
    EXPECT_TRUE(look->editing());

    typeOver(look->FlatEdit1, QStringLiteral("4.5"));
    script.answers.push_back(ui::Answer::Ok);
    look->FlatButton2Click();
    EXPECT_EQ(script.lastText(), "修改进货单成功，请稍候3-5秒再刷新查看");
    EXPECT_EQ(one(QStringLiteral("select 运费 from 采购明细表 where 单号='JH1'")), "4.5");
}

// 保存修改 by its key, a cost still being typed in its cell: the question
// and the save take the typed cost.
TEST_F(PurchaseLookTest, SaveTakesTheCostStillBeingTyped) {
    ASSERT_TRUE(look->openDocument(QStringLiteral("JH1")));
    look->show();
    look->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(look.get()));
    look->ToolButton8Click();
    ASSERT_TRUE(typeIntoOpenCell(look->DBGridEh1, 0, QStringLiteral("shijia"), QStringLiteral("12")));
    script.answers.push_back(ui::Answer::Ok);
    // A programmatic click moves no focus, so the cell's editor is still open when the save starts
    // and the save itself has to take over its text. With 12 as the first line's cost the total is
    // 300 − 60 − 5 = 235.
    look->FlatButton2->click();
    EXPECT_EQ(script.texts().value(0), "本次总额为：235 ,确认修改吗？");
    EXPECT_EQ(one(QStringLiteral("select 实价 from 采购明细记录表 where 单号='JH1' and 编号=(select min(编号) from "
                                 "采购明细记录表 where 单号='JH1')")),
              "12");
}

TEST_F(PurchaseLookTest, SettledWhenPaidAtLeastTheTotal) {
    // One cent short is not settled, and a negative total is settled with nothing paid, as 0 is at
    // least −30. The last case needs some tolerance: in doubles 0.1 + 0.2 comes out slightly above
    // 0.3, so a plain comparison would call it unpaid.
    const std::tuple<double, double, bool> cases[] = {
        {100, 100, true}, {100, 99.99, false}, {-30, 0, true}, {0.1 + 0.2, 0.3, true}};
    for (const auto& [total, paid, settled] : cases)
        EXPECT_EQ(shell::editedDocumentSettled(total, paid), settled) << total << " / " << paid;
}

TEST_F(PurchaseLookTest, AFailedSaveLeavesTheDocumentAsItWasAndTheFormEditable) {
    const QString before = stored();
    ASSERT_TRUE(look->openDocument(QStringLiteral("JH1")));
    look->ToolButton8Click();
    chooseSupplier(QStringLiteral("乙供"));
    setLine(0, "shijia", 12);
    setLine(1, "yanse", QStringLiteral("绿"));
    // The faulty value sits on the last line, behind a supplier change, a new cost and a new
    // colour that are valid by themselves. None of them may remain, so the save has to take effect
    // as a whole or not at all.
    setLine(2, "beizhu", QString(300, u'x'));  // longer than the column holds
    script.answers.push_back(ui::Answer::Ok);
    look->FlatButton2Click();
    EXPECT_EQ(script.lastText(), "保存修改失败，进货单没有改变。");
    EXPECT_EQ(stored(), before);
    EXPECT_TRUE(look->editing());
    EXPECT_TRUE(look->isVisible());
}

TEST_F(PurchaseLookTest, PaymentsAreAddedChangedAndDeletedOnlyAsNumbersAndWithTheRight) {
    ASSERT_TRUE(look->openDocument(QStringLiteral("JH1")));
    look->RzBitBtn1Click();
    ASSERT_EQ(look->ADOQuery1.recordCount(), 2) << "its own payment and the settlement's share, by name";
    const auto ledger = [&] {
        return one(QStringLiteral("select group_concat(付款金额, ';') from 供应商余额明细账 where 进货单号='JH1'"));
    };

    // The input has to be a number from end to end; the leading 0 must not be taken as the amount.
    script.inputs.push_back(QStringLiteral("0,备注='x'"));
    look->FlatButton4Click();
    EXPECT_EQ(script.lastText(), "请输入数字。");
    script.inputs.push_back(QStringLiteral("30"));
    look->FlatButton4Click();
    EXPECT_EQ(script.lastText(), "操作完毕。");
    EXPECT_EQ(one(QStringLiteral("select 单号||进货单号||备注||仓库||单位编号||单位名称||付款方式||付款日期 from "
                                 "供应商余额明细账 where 付款金额=30")),
              QStringLiteral("JH1JH1查看进货单付款门店S1甲供现金") + QDate::currentDate().toString(Qt::ISODate));
    ASSERT_EQ(look->ADOQuery1.recordCount(), 3);

    // The list shows the supplier's own two payments and then the new one, so index 2 is the row
    // just added. The ledger query goes by document instead, which is why it also returns the 20
    // under the other name.
    selectPayment(2);
    script.inputs.push_back(QStringLiteral("1;delete from 供应商余额明细账"));
    look->FlatButton6Click();
    EXPECT_EQ(script.lastText(), "请输入数字。");
    // A negative amount is a valid number, and it replaces the 30 instead of being added to it.
    script.inputs.push_back(QStringLiteral("-5"));
    look->FlatButton6Click();
    EXPECT_EQ(ledger(), "100.0;50.0;20.0;-5.0");
    selectPayment(2);
    script.answers.push_back(ui::Answer::Cancel);
    look->FlatButton7Click();
    script.answers.push_back(ui::Answer::Ok);
    look->FlatButton7Click();
    EXPECT_EQ(script.lastText(), "操作完毕!");
    EXPECT_EQ(ledger(), "100.0;50.0;20.0");
    // Two values joined: 100.0 paid, followed by a settled flag of 0.
    EXPECT_EQ(one(QStringLiteral("select 已付金额||已清款 from 采购明细表 where 单号='JH1'")), "100.00")
        << "the header is not touched";
    // One log entry each for the added, the changed and the deleted payment. The refused inputs
    // and the cancelled deletion leave none.
    EXPECT_EQ(one(QStringLiteral("select count(*) from 日志表 where 操作 like '%付款记录,进货单号:JH1'")), "3");

    form1.CurUserRights[2] = u'0';
    for (auto handler : {&TJinHuoDan_Look::FlatButton4Click, &TJinHuoDan_Look::FlatButton6Click,
                         &TJinHuoDan_Look::FlatButton7Click}) {
        // Cleared on each round so that the message found is this handler's own. No input is
        // queued, as the right is checked before an amount is asked for.
        script.shown.clear();
        (look.get()->*handler)();
        EXPECT_EQ(script.lastText(), "您没有3号权限!");
    }
    EXPECT_EQ(ledger(), "100.0;50.0;20.0");
}

TEST_F(PurchaseLookTest, ReturnAndCopyGoToANewPurchaseDocumentWithTheRight) {
    dan = std::make_unique<TJinHuoDan>(form1);
    ASSERT_TRUE(look->openDocument(QStringLiteral("JH2")));
    look->ToolButton11Click();
    EXPECT_EQ(script.lastText(), "未过账的进货单不能退货！");

    ASSERT_TRUE(look->openDocument(QStringLiteral("JH1")));
    form1.CurUserRights[0] = u'0';
    look->ToolButton11Click();
    EXPECT_EQ(script.lastText(), "您没有1号权限!");
    EXPECT_TRUE(dan->MemTableEh1->isEmpty());
    form1.CurUserRights[0] = u'1';

    look->ToolButton11Click();
    EXPECT_FALSE(look->isVisible());
    // A return makes each quantity negative instead of flipping its sign: 25 becomes −25 and 1
    // becomes −1, while the line already at −2 stays as it is.
    EXPECT_EQ(column(*dan->MemTableEh1, "shuliang"), "-25,-2,-1");
    EXPECT_EQ(column(*dan->MemTableEh1, "shijia"), "10,30,0");
    EXPECT_EQ(column(*dan->MemTableEh1, "tiaoma"), "690001,690003,690002");
    // The two forms use these boxes the other way round: here FlatComboBox1 holds the supplier's
    // name and FlatComboBox3 the code.
    EXPECT_EQ(dan->FlatComboBox1->text(), "甲供");
    EXPECT_EQ(dan->FlatComboBox3->text(), "S1");
    EXPECT_EQ(dan->DBNumberEditEh1->text(), "-185") << "the paid amount comes back as a refund";
    EXPECT_EQ(dan->DBNumberEditEh2->text(), "3");
    EXPECT_EQ(dan->FlatComboBox6->currentText(), "现金");
    EXPECT_EQ(dan->edit1->currentText(), "摘要一");

    // A copy clears the new document again and keeps the signs.
    ASSERT_TRUE(look->openDocument(QStringLiteral("JH1")));
    look->ToolButton6Click();
    // Three quantities and not six: the lines left by the return are gone before the copy is
    // added.
    EXPECT_EQ(column(*dan->MemTableEh1, "shuliang"), "25,-2,1");
    EXPECT_EQ(dan->DBNumberEditEh1->text(), "185") << "a copy keeps the paid amount";
}

TEST_F(PurchaseLookTest, CopyIntoASalesDocumentAddsTheLinesAtTheRetailPrice) {
    sale = std::make_unique<TSales_Dan>(form1);
    ASSERT_TRUE(look->openDocument(QStringLiteral("JH1")));
    form1.CurUserRights[20] = u'0';
    look->ToolButton12Click();
    EXPECT_EQ(script.lastText(), "您没有21号权限!");
    EXPECT_TRUE(look->isVisible());
    form1.CurUserRights[20] = u'1';
    look->ToolButton12Click();
    EXPECT_FALSE(look->isVisible());
    EXPECT_EQ(column(*sale->MemTableEh1, "shuliang"), "25,-2,1");
    // On a sales line shijia is the selling price, so it comes from the retail price, and the
    // purchase cost moves to jinjia. The line stored under 分仓 arrives under 总仓 like the others.
    EXPECT_EQ(column(*sale->MemTableEh1, "shijia"), "25,50,25");
    EXPECT_EQ(column(*sale->MemTableEh1, "jinjia"), "10,30,0") << "the purchase cost";
    EXPECT_EQ(column(*sale->MemTableEh1, "cangku"), "总仓,总仓,总仓");
}

// A line the sales rules cannot hold (a subtotal beyond any amount) stops
// the hand-over there, said once; the lines before it stay.
TEST_F(PurchaseLookTest, ASalesDocumentRefusesAHandedLineItCannotHold) {
    sale = std::make_unique<TSales_Dan>(form1);
    ASSERT_TRUE(look->openDocument(QStringLiteral("JH1")));
    // The hand-over takes the lines as they stand in the form, so neither unlocking nor saving is
    // needed. The subtotal becomes 1e6 × 1e7 = 1e13. The third line would be acceptable, but it is
    // not tried after the refusal.
    setLine(1, "shuliang", 1e6);
    setLine(1, "danjia", 1e7);
    look->ToolButton12Click();
    EXPECT_EQ(script.lastText(), "有商品行无法转入新建销售单。");
    EXPECT_EQ(column(*sale->MemTableEh1, "shuliang"), "25");
}

// The sales document's 转进货单: its lines go to the new purchase document as
// purchases at their cost, through the purchase line rules.
TEST_F(PurchaseLookTest, ASalesDocumentHandsItsLinesToThePurchaseDocumentAtTheirCost) {
    dan = std::make_unique<TJinHuoDan>(form1);
    sale = std::make_unique<TSales_Dan>(form1);
    sale->show();
    // Price and cost differ on purpose, so the test can tell which of them ends up as the purchase
    // price.
    const auto line = [](const char* code, double quantity, double price, double cost) {
        return QVariantMap{{QStringLiteral("商品编号"), QString::fromUtf8(code)}, {QStringLiteral("pinming"), QStringLiteral("衬衫")},
                           {QStringLiteral("yanse"), QStringLiteral("红")},     {QStringLiteral("shuliang"), quantity},
                           {QStringLiteral("danjia"), price},                    {QStringLiteral("shijia"), price},
                           {QStringLiteral("jinjia"), cost},                     {QStringLiteral("beizhu"), QStringLiteral("送货")}};
    };
    sale->appendHandedLines({line("P1", 2, 25, 10), line("P3", 1, 8, 4)});
    sale->FlatComboBox2->setEditText(QStringLiteral("总仓"));
    form1.CurUserRights[0] = u'0';
    sale->ToolButton1Click();
    EXPECT_EQ(script.lastText(), "您没有权限!");
    EXPECT_TRUE(dan->MemTableEh1->isEmpty());

    form1.CurUserRights[0] = u'1';
    sale->ToolButton1Click();
    EXPECT_FALSE(sale->isVisible());
    EXPECT_TRUE(dan->isVisible());
    EXPECT_EQ(dan->FlatComboBox2->currentText(), "总仓");
    // The cost fills both jinjia and shijia, and the subtotal follows from it: 2 × 10 = 20 and 1 ×
    // 4 = 4. The retail price stays in danjia, the remark 送货 is not carried over, and the lines
    // are numbered afresh from 1.
    const std::pair<const char*, const char*> expected[] = {
        {"商品编号", "P1,P3"}, {"pinming", "衬衫,衬衫"}, {"yanse", "红,红"}, {"shuliang", "2,1"},
        {"jinjia", "10,4"},    {"shijia", "10,4"},       {"danjia", "25,8"},  {"xiaoji", "20,4"},
        {"gybianhao", "0,0"},  {"beizhu", ","},          {"Xuhao", "1,2"}};
    for (const auto& [field, values] : expected)
        EXPECT_EQ(column(*dan->MemTableEh1, field), QString::fromUtf8(values)) << field;
}

TEST_F(PurchaseLookTest, PrintShowsTheSuppliersBalanceByNameAndSaysAMissingTemplate) {
    const QString connStr = pf.connectionString();
    // Posted lines −190 (JH1) and −45 (JH0), payments 100 + 50 + 10 under the
    // name; the row under 旧名 is not counted.
    EXPECT_EQ(purchasing::printedSupplierBalance(connStr, QStringLiteral("甲供")), "-75");
    EXPECT_EQ(purchasing::printedSupplierBalance(connStr, QStringLiteral("无名")), "");
    EXPECT_EQ(purchasing::printedSupplierBalance(connStr, QStringLiteral("甲供' or '1'='1")), "");

    ASSERT_TRUE(look->openDocument(QStringLiteral("JH1")));
    look->ComboBox1->addItem(QStringLiteral("没有.fr3"));
    look->ComboBox1->setCurrentText(QStringLiteral("没有.fr3"));
    look->ToolButton9Click();
    EXPECT_EQ(script.lastText(), "打印格式文件不存在：没有.fr3，请重新选择打印格式。");

    // Like the other rights it takes effect on the next opening. It disables ToolButton3 and
    // EXCEL1 but leaves ToolButton9, the print button used above, enabled.
    form1.CurUserRights[14] = u'0';
    ASSERT_TRUE(look->openDocument(QStringLiteral("JH1")));
    EXPECT_FALSE(look->ToolButton3->isEnabled());
    EXPECT_FALSE(look->EXCEL1->isEnabled());
    EXPECT_TRUE(look->ToolButton9->isEnabled());
}

}  // namespace
