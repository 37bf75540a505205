/*
 * Drives the purchase document window through its own handlers on a small test shop and checks
 * what a clerk would meet: grid lines, messages, printed pages and stored rows. Scans and typed
 * texts go in through enter(), button and menu handlers are called directly, and scripted dialogs
 * supply the answers and record the messages. Options and rights on form1 take effect at the next
 * command, so tests switch them midway. Data and templates that the window reads when shown have
 * to be in place before show(). Several names and codes hold an apostrophe, which would break any
 * SQL text they were pasted into unescaped.
 */
#include "platform/report/report_output.h"
#include "purchasing/purchase_print.h"
#include "shell/show_sql_table.h"
#include "tests/purchasing/purchase_entry_fixture.h"
#include <QAbstractItemDelegate>
#include <QComboBox>
#include <QTemporaryDir>

namespace {

using PurchaseCommandsTest = PurchaseEntryTest;

// In this mode entries alternate: one finds the product, the next sets the quantity of the line
// just touched. The touched line need not be the last one.
TEST_F(PurchaseCommandsTest, TheSecondScanIsTheQuantityOfTheLineTheScanTouched) {
    form1.ScanQtyMode = true;
    dan->show();
    enter(QStringLiteral("690001"));
    EXPECT_EQ(dan->RzButtonEdit2->text(), "1") << "waiting for the quantity";
    enter(QStringLiteral("12"));
    enter(QStringLiteral("690002"));
    enter(QStringLiteral("1"));
    enter(QStringLiteral("690001"));  // listed above: one more on its own line
    // The 3 replaces the quantity instead of adding to it: the first line goes from 12 to 3,
    // although 690002 was the last line added.
    enter(QStringLiteral("3"));
    EXPECT_EQ(lines(), (QStringList{"P1/黑x3", "P1/白x1"}));

    enter(QStringLiteral("690004"));
    enter(QStringLiteral("x"));
    EXPECT_EQ(script.lastText(), "第二次输入的数量必须为数字。");
    EXPECT_EQ(dan->RzButtonEdit2->text(), "x") << "the box keeps the text, the line its quantity";
    // The refused "x" did not end the wait, so this entry is still the quantity of the 690004 line
    // and is not looked up as a product. Negative quantities are accepted.
    enter(QStringLiteral("-2"));
    EXPECT_EQ(lines(), (QStringList{"P1/黑x3", "P1/白x1", "P3/灰x-2"}));

    // A text that finds several products opens the picker and waits for no quantity.
    enter(QStringLiteral("P"));
    EXPECT_TRUE(picker->isVisible());
    EXPECT_EQ(picker->FlatComboBox4->currentText(), "P");
    EXPECT_EQ(dan->RzButtonEdit2->text(), "");
    // If the wait stayed on here, the next barcode would be swallowed as a quantity.
    EXPECT_FALSE(dan->barcodeEntry.awaitingQuantity());
    EXPECT_EQ(dan->MemTableEh1->recordCount(), 3);
}

TEST_F(PurchaseCommandsTest, EightCharacterBarcodesCutScansButNotQuantities) {
    form1.ScanQtyMode = true;
    form1.Barcode8 = true;
    dan->show();
    // Cut to its first eight characters, this scan becomes 69000042. The nine-digit quantity after
    // it would turn into 12345678 if the same cut applied to it.
    enter(QStringLiteral("6900004299999"));
    enter(QStringLiteral("123456789"));
    EXPECT_EQ(lines(), QStringList{"P5/红x123456789"}) << "only the SKU of the cut barcode";
    EXPECT_EQ(line(0, "tiaoma"), "69000042");
    // A name found in exactly one product adds its first SKU.
    form1.Barcode8 = false;
    enter(QStringLiteral("O'Neil"));
    enter(QStringLiteral("2"));
    EXPECT_EQ(lines(), (QStringList{"P5/红x123456789", "P3/灰x2"}));
}

TEST_F(PurchaseCommandsTest, LineCommandsChangeEveryLineThroughTheRules) {
    dan->show();
    enter(QStringLiteral("690001"));
    enter(QStringLiteral("690002"));
    enter(QStringLiteral("690004"));
    // The new quantity has to be posted to the first line before N6Click copies it to the others.
    dan->MemTableEh1->moveTo(0);
    dan->MemTableEh1->setValue(QStringLiteral("shuliang"), 4);
    dan->MemTableEh1->post();

    dan->N6Click();  // every quantity as the first line's
    EXPECT_EQ(lines(), (QStringList{"P1/黑x4", "P1/白x4", "P3/灰x4"}));

    dan->MemTableEh1->moveTo(1);
    dan->ToolButton10Click();  // 所选退货: one unit back, whatever the quantity
    EXPECT_EQ(line(1, "shuliang"), "-1");

    // 分摊: the unit cost that makes the subtotal; no number, or quantity 0, is refused.
    dan->MemTableEh1->moveTo(0);
    // Each N11Click takes one input. 100 over quantity 4 gives a unit cost of 25, "abc" is refused
    // with a message, and the blank text changes nothing and says nothing, which is why one
    // message is expected after three clicks.
    script.inputs = {QStringLiteral("100"), QStringLiteral("abc"), QStringLiteral("  ")};
    dan->N11Click();
    dan->N11Click();
    dan->N11Click();
    EXPECT_EQ(line(0, "shijia"), "25");
    EXPECT_EQ(script.texts(), QStringList{"请输入数字。"});
    // With quantity 0 no unit cost can produce a subtotal of 50, so the cost of 25 must survive
    // the refusal.
    dan->MemTableEh1->setValue(QStringLiteral("shuliang"), 0);
    dan->MemTableEh1->post();
    script.inputs = {QStringLiteral("50")};
    dan->N11Click();
    EXPECT_EQ(script.lastText(), "数量为0的商品不能分摊小计。");
    EXPECT_EQ(line(0, "shijia"), "25");

    script.inputs = {QStringLiteral("B'1")};
    dan->N5Click();  // 全部批次改为
    for (int r = 0; r < 3; ++r) EXPECT_EQ(line(r, "pici"), "B'1");

    dan->N8Click();  // the last line copied below it
    ASSERT_EQ(dan->MemTableEh1->recordCount(), 4);
    // The copy carries code, barcode, quantity and batch. Its quantity is the 4 that N6Click gave
    // the third line; the later edits touched only the first two.
    EXPECT_EQ(line(3, "商品编号") + line(3, "tiaoma") + line(3, "shuliang") + line(3, "pici"), "P3690004" "4" "B'1");

    // The formula is applied to the line's actual cost: 25 * 1.5 = 37.5. A formula must start with
    // an operator to count, so "1.2" leaves the member price at 18.
    form1.PifajiaFormula = QStringLiteral("*1.5");
    form1.HuiyuanjiaFormula = QStringLiteral("1.2");  // no operator: left as it is
    dan->N4Click();
    EXPECT_EQ(line(0, "pifajia"), "37.5");
    EXPECT_EQ(line(0, "huiyuanjia"), "18");
}

TEST_F(PurchaseCommandsTest, ColourAndSizeChoicesAndTheHistoryAreBound) {
    pf.exec(QStringLiteral("INSERT INTO 颜色尺码表 (商品编号,颜色,尺码,条码) VALUES ('P''Q','红',' ','1'),"
                           "('P''Q','红','S','2'),('P''Q','','M','3')"));
    dan->show();
    dan->appendLine({{QStringLiteral("商品编号"), QStringLiteral("P'Q")}, {QStringLiteral("yanse"), QStringLiteral("红")}});
    // Two different cells are made current in turn because Qt reports no change when the current
    // index is set to itself.
    dan->DBGridEh1->setCurrentIndex(dan->DBGridEh1->model()->index(0, 0));
    dan->DBGridEh1->setCurrentIndex(dan->DBGridEh1->model()->index(0, 1));
    QStringList colours = dan->ColourChoices;
    colours.sort();
    EXPECT_EQ(colours, (QStringList{"", "红", "红"})) << "one per SKU row, the empty colour too";
    // Sizes are narrowed to the line's colour: 红 has a blank size and S, while M belongs to the
    // row with the empty colour and is not offered.
    EXPECT_EQ(dan->SizeChoices, QStringList{"S"}) << "blank sizes are no choice";

    // The history window must exist before the click, since N12Click fills this instance.
    TShowSQLTable window(form1);
    dan->N12Click();
    EXPECT_EQ(window.RzPanel1->text(), " 进货单进货历史查询：P'Q");
    // The code travels as a bound parameter, so its apostrophe arrives unchanged.
    EXPECT_EQ(window.SQLParams.value(QStringLiteral("code")), "P'Q");

    // Rights are numbered from 1 in the messages but indexed from 0 here, so position 10 is right
    // 11.
    form1.CurUserRights[10] = u'0';
    dan->N12Click();
    EXPECT_EQ(script.lastText(), "您没有11权限!");
}

// The line note offers the shop's list, read when the window shows; other
// notes may still be typed.
TEST_F(PurchaseCommandsTest, TheLineNoteOffersTheShopsList) {
    pf.exec(QStringLiteral("INSERT INTO 属性设置表 (类别,下拉值) VALUES ('进货单备注行','赠品'),('进货单备注行','O''K'),"
                           "('销售单备注行','别的')"));
    dan->show();
    enter(QStringLiteral("690001"));
    const QModelIndex note = dan->DBGridEh1->model()->index(0, dan->MemTableEh1->fieldIndex(QStringLiteral("beizhu")));
    // The delegate hands over a bare pointer. The unique_ptr deletes the editor at the end of the
    // test, and Qt then detaches it from the viewport.
    std::unique_ptr<QComboBox> box(qobject_cast<QComboBox*>(
        dan->DBGridEh1->itemDelegateForIndex(note)->createEditor(dan->DBGridEh1->viewport(), {}, note)));
    ASSERT_TRUE(box);
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    EXPECT_EQ(items, (QStringList{"赠品", "O'K"}));
    EXPECT_TRUE(box->isEditable());
}

TEST_F(PurchaseCommandsTest, PrintingFillsTheTemplateAndAMissingOneIsSaid) {
    pf.installDefaultTemplates();
    dan->show();
    dan->FlatComboBox1->setText(QStringLiteral("O'Br"));
    dan->FlatComboBox1ButtonClick();
    dan->DBGridEh2DblClick();
    enter(QStringLiteral("690001"));
    EXPECT_EQ(dan->ComboBox1->currentText(), "进货单-简单.fr3");
    QTemporaryDir jobs;
    {
        report::PrintCapture capture(jobs.path());
        dan->ToolButton3Click();
        ASSERT_EQ(capture.jobs.size(), 1u);
        const QString page = capture.jobs[0].pageTexts.join(u'\n');
        // The amount in words, 壹拾元整, stands for the document total of 10.
        for (const QString& shown : {dan->RzEdit1->text(), QStringLiteral("O'Brien"), QStringLiteral("东门小店"),
                                     QStringLiteral("衬衫"), QStringLiteral("壹拾元整"), QStringLiteral("管理员")})
            EXPECT_TRUE(page.contains(shown)) << shown.toStdString();
    }
    EXPECT_TRUE(script.shown.empty());
    {
        // A template gone since the list was filled prints nothing, not the last layout.
        report::PrintCapture capture(jobs.path());
        // The combo box still names the deleted file, so both print buttons must notice its
        // absence at the time of printing. Each click adds one message, hence two identical texts.
        ASSERT_TRUE(QFile::remove(pf.file(QStringLiteral("data/进货单格式/进货单-简单.fr3"))));
        dan->ToolButton4Click();
        dan->ToolButton3Click();
        EXPECT_TRUE(capture.jobs.empty());
        EXPECT_EQ(script.texts(), QStringList(2, "打印格式文件不存在：进货单-简单.fr3，请重新选择打印格式。"));
    }
}

// With printing on save the saved document prints before the form clears,
// only for an operator who may print; a template gone is said and the
// document is saved all the same.
TEST_F(PurchaseCommandsTest, PrintingOnSavePrintsTheSavedDocument) {
    pf.installDefaultTemplates();
    form1.AutoPrintOnSave = true;
    form1.NoLossWarning = true;
    form1.lookups.accounts = {QStringLiteral("现金")};
    QTemporaryDir jobs;
    report::PrintCapture capture(jobs.path());
    const auto save = [&] {
        dan->show();
        dan->FlatComboBox1->setText(QStringLiteral("O'Br"));
        dan->FlatComboBox1ButtonClick();
        dan->DBGridEh2DblClick();
        enter(QStringLiteral("690001"));
        // The number is read before saving because a successful save clears the form, and the row
        // count and printed page are checked against it.
        const QString number = dan->RzEdit1->text();
        script.answers = {ui::Answer::Ok};
        dan->SpeedButton1Click();
        EXPECT_EQ(script.lastText(), "操作完成!");
        EXPECT_EQ(db::Query::scalar(pf.connectionString(), QStringLiteral("select count(*) from 采购明细记录表 where 单号=:n"),
                                    {{QStringLiteral("n"), number}})
                      .asString(),
                  "1");
        return number;
    };
    const QString number = save();
    ASSERT_EQ(capture.jobs.size(), 1u);
    const QString page = capture.jobs[0].pageTexts.join(u'\n');
    for (const QString& shown : {number, QStringLiteral("O'Brien"), QStringLiteral("衬衫")})
        EXPECT_TRUE(page.contains(shown)) << shown.toStdString();

    form1.CurUserRights[3] = u'0';
    save();
    // The capture collects jobs over all three saves, so an unchanged count of 1 means this save
    // printed nothing.
    EXPECT_EQ(capture.jobs.size(), 1u) << "no print without right 4";

    // The right is given back so that the missing template is the only thing left to stop the
    // print.
    form1.CurUserRights[3] = u'1';
    ASSERT_TRUE(QFile::remove(pf.file(QStringLiteral("data/进货单格式/进货单-简单.fr3"))));
    script.shown.clear();
    save();
    EXPECT_EQ(capture.jobs.size(), 1u);
    EXPECT_TRUE(script.texts().contains("打印格式文件不存在：进货单-简单.fr3，请重新选择打印格式。"));
}

TEST_F(PurchaseCommandsTest, TemplateVariablesComeFromTheHeader) {
    purchasing::PurchasePrintHeader h;
    h.supplierCode = QStringLiteral("S'1");
    h.purchaser = QStringLiteral("小王");
    h.balanceText = QStringLiteral("-20");
    h.total = 1000.5;
    h.paid = -18;
    // The result is a lookup from template variable name to value. One header field can serve
    // several names, as the purchaser does for 采购员 and 经手人, and an empty company note comes out as
    // 无.
    const auto value = purchasing::purchaseDocumentValues(h, {QStringLiteral("管理员"), QStringLiteral("店"), {}, {}});
    const struct {
        const char* name;
        QVariant expected;
    } cases[] = {
        {"商号", QStringLiteral("S'1")},     {"采购员", QStringLiteral("小王")}, {"经手人", QStringLiteral("小王")},
        {"往来余额", QStringLiteral("-20")}, {"欠款余额", QStringLiteral("-20")},
        {"大写金额", QStringLiteral("壹仟元伍角整")}, {"本次总额", QStringLiteral("1000.5")},
        {"已付金额", QStringLiteral("-18")}, {"公司备注", QStringLiteral("无")},
        {"操作员", QStringLiteral("管理员")},
    };
    for (const auto& c : cases) EXPECT_EQ(value(QString::fromUtf8(c.name)), c.expected) << c.name;
    // A name the purchase document does not supply gives an invalid QVariant, distinct from an
    // empty text.
    EXPECT_FALSE(value(QStringLiteral("累计消费")).isValid());
}

}  // namespace
