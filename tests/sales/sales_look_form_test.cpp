/*
 * Drives the window for a saved sale through its button handlers and checks what it shows, what it
 * asks and what it writes to the shop's tables. The tests share one fixture: a filled database, a
 * main window object carrying the operator's rights and settings, scripted dialogs that record
 * messages and hand out queued answers, and the window itself. A typical test opens XS1, which
 * arrives locked, unlocks it with ToolButton8Click, changes lines or header boxes, saves with
 * FlatButton2Click and reads the tables back. Payments are handled without unlocking.
 */
#include "platform/db/query.h"
#include "platform/os/locale_formats.h"
#include "platform/ui/form_registry.h"
#include "products/stock_picker_form.h"
#include "sales/sales_look_form.h"
#include "shell/main_window.h"
#include "tests/fixtures/number_cells.h"
#include "tests/fixtures/refused_amounts.h"
#include "tests/fixtures/scripted_dialogs.h"
#include "tests/sales/saved_sale_shop.h"
#include <QTest>
#include <gtest/gtest.h>
#include "tests/fixtures/main_window_on_context.h"

namespace {

// The expected totals build on XS1 as fillSavedSaleShop leaves it: quantities 2, 1, 1, 1 at prices
// 25, 30, 50, 25 give subtotals 50 + 30 + 50 + 25 = 155, and the discount of 5 leaves 150. The
// header holds 100 as paid, and a batch settlement, FK0001, adds a share of 50. A change to those
// rows shifts figures in many tests here.
class SalesDanLookTest : public ::testing::Test {
protected:
    // The short date format outlives the fixture, so the old one is kept for TearDown.
    // CurUserRights holds one flag per right, counted from index 0: index 22 is the right that a
    // refusal calls 23. The tests take a right away by writing '0' at its index.
    void SetUp() override {
        savedDateFormat = os::shortDateFormat();
        os::setShortDateFormat(QStringLiteral("yyyy-MM-dd"));
        fillSavedSaleShop(pf);
        form1.ConnStr = pf.connectionString();
        form1.CurUserName = QStringLiteral("管理员");
        form1.CurUserRights = QString(100, u'1');
        form1.DefaultWarehouse = QStringLiteral("总仓");
        form1.DanjiaCaption = QStringLiteral("单价");
        form1.PifajiaCaption = QStringLiteral("批发价");
        form1.HuiyuanjiaCaption = QStringLiteral("会员价");
        form1.MinDiscount = QStringLiteral("0.5");
        // The registry is given the address of a fixture member, so TearDown has to take the entry
        // out before form1 is destroyed.
        ui::FormRegistry::add(QStringLiteral("TForm1"), &form1);
        look = std::make_unique<TSales_Dan_Look>(form1);
    }
    // Undoes SetUp in reverse: the window goes while form1 and its registry entry still exist,
    // then the entry, then the date format.
    void TearDown() override {
        look.reset();
        ui::FormRegistry::remove(QStringLiteral("TForm1"));
        os::setShortDateFormat(savedDateFormat);
    }

    // Reads the first value of a query as text. How a number looks depends on where it became
    // text: a sum returned as a number reads "7", while a quantity joined with || inside the
    // statement reads "5.0". Expected strings have to follow that difference.
    QString one(const QString& sql) const { return db::Query::scalar(pf.connectionString(), sql).asString(); }
    // Gives a field as text, with an empty field reading as "". The name goes through fromUtf8
    // because some fields, such as 商品编号, have Chinese names.
    QString line(int row, const char* field) const {
        return db::Field(look->MemTableEh1->value(row, QString::fromUtf8(field))).asString();
    }
    // Joins a field over the rows in their present order, so an expected string checks the
    // sequence of the lines as well as their values.
    QString column(const char* field) const {
        QStringList out;
        for (int r = 0; r < look->MemTableEh1->recordCount(); ++r) out << line(r, field);
        return out.join(u',');
    }
    // Uses the field's index in the table as the column's index in the grid, so it holds as long
    // as the two are in the same order.
    bool columnShown(const char* field) const {
        return !look->DBGridEh1->isColumnHidden(look->MemTableEh1->fieldIndex(QString::fromUtf8(field)));
    }
    // The change and delete buttons work on the current row of the payment grid, so a test picks
    // the row here before calling their handlers.
    void selectPayment(int row) {
        look->DBGridEh2->setCurrentIndex(look->DBGridEh2->model()->index(row, 0));
    }
    // Writes to the table directly instead of typing into a grid cell. The row counts in the
    // present order, so the same line has another number after sorting or after a line above it is
    // removed.
    void setLine(int row, const char* field, const QVariant& value) {
        look->MemTableEh1->moveTo(row);
        look->MemTableEh1->edit();
        look->MemTableEh1->setValue(QString::fromUtf8(field), value);
        look->MemTableEh1->post();
    }

    QString savedDateFormat;
    ProgramFolder pf;
    ScriptedDialogs script;
    MainWindowOnContext form1;
    // Built on form1 and therefore declared after it: members are destroyed in reverse order, so
    // the window would still go first without the reset in TearDown.
    std::unique_ptr<TSales_Dan_Look> look;
};

TEST_F(SalesDanLookTest, OpensLockedWithTheHeaderLinesAndTheAverageCostOfEachLine) {
    ASSERT_TRUE(look->openDocument(QStringLiteral("XS1")));
    EXPECT_TRUE(script.texts().isEmpty());
    EXPECT_EQ(look->windowTitle(), "查看销售单");
    EXPECT_EQ(look->FlatPanel2->text(), "XS1");
    EXPECT_EQ(look->RzDateTimeEdit1->date(), QDate(2024, 4, 1));
    EXPECT_EQ(look->FlatComboBox1->text(), "C1");
    EXPECT_EQ(look->FlatComboBox3->currentText(), "甲");
    EXPECT_EQ(look->FlatComboBox2->currentText(), "总仓");
    EXPECT_EQ(look->RzComboBox2->currentText(), "小王");
    EXPECT_EQ(look->RzNumericEdit3->text(), "100");
    EXPECT_TRUE(look->RzCheckBox1->isChecked());
    EXPECT_FALSE(look->RzCheckBox2->isChecked());
    EXPECT_EQ(column("junjiajinjia"), "10,15,30,8");
    EXPECT_EQ(column("fzshuliang"), "0箱2件,0箱1件,条,0箱1件");
    EXPECT_EQ(column("xiaoji"), "50,30,50,25");
    // The subtotal less quantity times average cost: 50 − 2 × 10 = 30 on the first line, then 30 −
    // 15 = 15, 50 − 30 = 20 and 25 − 8 = 17.
    EXPECT_EQ(column("junjialirun"), "30,15,20,17") << "profit at the average cost";
    EXPECT_EQ(look->DBNumberEditEh2->text(), "150") << "lines 155 less the discount 5";
    EXPECT_FALSE(look->editing());
    EXPECT_FALSE(look->FlatButton2->isEnabled());
    EXPECT_FALSE(look->RzNumericEdit4->isEnabled());

    // Locked: a price typed into a line runs no pricing rule.
    setLine(0, "shijia", 5);
    EXPECT_EQ(line(0, "zhekou"), "1");
}

// An empty price type draws a warning but does not stop the opening, and the four lines are still
// loaded. With PaidFromPayments the paid box shows 100 + 50 = 150 from the payments in place of
// the 100 saved in the header, and it takes no input.
TEST_F(SalesDanLookTest, OpeningWarnsOfAnEmptyPriceTypeAndWithPaidFromPaymentsShowsTheirSum) {
    pf.exec(QStringLiteral("update 销售记录表 set 价格类型='' where 单号='XS1'"));
    form1.PaidFromPayments = true;
    ASSERT_TRUE(look->openDocument(QStringLiteral("XS1")));
    EXPECT_EQ(script.texts(), QStringList{"此销售单的价格类型为空，请注意往来客户编号是否正确。"});
    EXPECT_EQ(look->RzNumericEdit3->text(), "150") << "its own payment and the settlement's share";
    EXPECT_FALSE(look->RzNumericEdit3->isEnabled());
    EXPECT_EQ(look->MemTableEh1->recordCount(), 4);

    // An unknown number makes openDocument return false, with a message that names the number
    // asked for.
    EXPECT_FALSE(look->openDocument(QStringLiteral("XS404")));
    EXPECT_EQ(script.lastText(), "找不到销售单：XS404");
}

// The same window object is opened twice under different rights. Columns hidden at the first
// opening have to come back at the second, so the rights must be applied on each opening and not
// just when the window is built.
TEST_F(SalesDanLookTest, CostColumnsFollowTheOperatorOfEachShowing) {
    form1.CurUserRights[2] = u'0';
    ASSERT_TRUE(look->openDocument(QStringLiteral("XS1")));
    for (const char* field : {"jinjia", "lirunxiaoji", "junjiajinjia", "junjialirun"})
        EXPECT_FALSE(columnShown(field)) << field;
    EXPECT_EQ(line(0, "junjialirun"), "") << "no profit computed for this operator";
    look->close();

    form1.CurUserRights = QString(100, u'1');
    ASSERT_TRUE(look->openDocument(QStringLiteral("XS1")));
    for (const char* field : {"jinjia", "lirunxiaoji", "junjiajinjia", "junjialirun"})
        EXPECT_TRUE(columnShown(field)) << field;
    EXPECT_EQ(line(0, "lirunxiaoji"), "30");
}

TEST_F(SalesDanLookTest, EditingNeedsTheRightAndSortingKeepsUnsavedEdits) {
    form1.CurUserRights[22] = u'0';
    ASSERT_TRUE(look->openDocument(QStringLiteral("XS1")));
    // Both handlers check the right, each with its own wording. ToolButton5Click checks it before
    // the editing state: the window is not being edited here either, yet the message is about the
    // right. Once the right is given, the same click asks for [编辑] first.
    look->ToolButton8Click();
    look->ToolButton5Click();
    EXPECT_EQ(script.texts(), (QStringList{"您没有权限!", "您没有23权限!"}));
    EXPECT_FALSE(look->editing());

    form1.CurUserRights[22] = u'1';
    look->ToolButton5Click();
    EXPECT_EQ(script.lastText(), "请先点击[编辑]按钮。");
    look->ToolButton8Click();
    ASSERT_TRUE(look->editing());
    EXPECT_TRUE(look->FlatButton2->isEnabled());
    EXPECT_EQ(look->FlatComboBox3->count(), 2) << "the customers to choose from";

    // A price below the minimum discount is raised to it.
    setLine(1, "shijia", 5);
    // 12.5 at a discount of 0.5 means the rule measures against a price of 25, not against the 30
    // this line was sold at. The typed 5 would be a discount of 0.2, below MinDiscount.
    EXPECT_EQ(line(1, "shijia"), "12.5");
    EXPECT_EQ(line(1, "zhekou"), "0.5");
    setLine(0, "shuliang", 7);
    // Sorting has to reorder the rows in memory, since a reload would lose the edits. The line
    // with 7 moves to the end and the three lines with 1 keep their order. The total confirms it:
    // 12.5 + 50 + 25 + 7 × 25 = 262.5, less the discount of 5, is 257.5.
    look->sortLines(QStringLiteral("shuliang"));
    EXPECT_EQ(column("shuliang"), "1,1,1,7");
    EXPECT_EQ(column("shijia"), "12.5,50,25,25");
    EXPECT_TRUE(look->editing());
    EXPECT_EQ(look->DBNumberEditEh2->text(), "257.5");
}

// 添加 while editing opens the picker for this document, listing the
// warehouse its box shows as it stands.
TEST_F(SalesDanLookTest, ThePickerListsTheEditedDocumentsWarehouse) {
    // The picker is built before 添加 is clicked; the click makes it visible and ties it to this
    // window, which serves() confirms.
    TSales_SelectPro picker(form1);
    ASSERT_TRUE(look->openDocument(QStringLiteral("XS1")));
    look->ToolButton8Click();
    look->ToolButton5Click();
    ASSERT_TRUE(picker.isVisible());
    EXPECT_TRUE(picker.serves(look.get()));
    picker.FlatComboBox4->setEditText(QStringLiteral("690003"));
    picker.FlatButton7Click();
    ASSERT_EQ(picker.ADOQuery1.recordCount(), 1);
    EXPECT_EQ(picker.ADOQuery1.field(QStringLiteral("库存数")).asNumber(), 4);

    // The warehouse is changed in the document's box alone, with nothing saved and the picker left
    // open. The same search then finds no row instead of one, so the picker has to read the box at
    // each search.
    look->FlatComboBox2->setEditText(QStringLiteral("分仓"));
    picker.FlatButton7Click();
    EXPECT_EQ(picker.ADOQuery1.recordCount(), 0) << "分仓 holds nothing";
    EXPECT_TRUE(script.texts().isEmpty());
}

// A row picked while editing becomes a line of the document at the list
// price and the product's discount, or one more unit on its listed line.
TEST_F(SalesDanLookTest, APickedRowBecomesALineOfTheEditedDocument) {
    // Gives P2 a colour that XS1 does not list, so the pick must add a line. The opening figures,
    // 3 pieces at 30, are what the new line later shows as kcshuliang and jinjia.
    pf.exec(QStringLiteral("INSERT INTO 颜色尺码表 (商品编号,颜色,尺码,条码,批次,期初仓库,期初数量,期初进价) "
                           "VALUES ('P2','黑','31','690005','','总仓',3,30)"));
    TSales_SelectPro picker(form1);
    ASSERT_TRUE(look->openDocument(QStringLiteral("XS1")));
    look->ToolButton8Click();
    look->ToolButton5Click();
    picker.FlatComboBox4->setEditText(QStringLiteral("690005"));
    picker.FlatButton7Click();
    ASSERT_EQ(picker.ADOQuery1.recordCount(), 1);
    picker.SpeedButton1Click();
    ASSERT_EQ(look->MemTableEh1->recordCount(), 5);
    const std::pair<const char*, const char*> added[] = {
        {"商品编号", "P2"}, {"pinming", "裤子"}, {"yanse", "黑"},    {"chima", "31"},     {"tiaoma", "690005"},
        {"danjia", "50"},   {"yuanjia", "50"},   {"zhekou", "1"},    {"shijia", "50"},    {"shuliang", "1"},
        {"jinjia", "30"},   {"cangku", "总仓"},  {"SHday", "30"},    {"kcshuliang", "3"}, {"xiaoji", "50"}};
    for (const auto& [field, value] : added) EXPECT_EQ(line(4, field), QString::fromUtf8(value)) << field;

    // 690003 is already on the third line, so the pick raises that quantity from 1 to 2 and adds
    // no row. The total becomes 50 + 30 + 100 + 25 + 50 = 255, less 5, which is 250.
    picker.FlatComboBox4->setEditText(QStringLiteral("690003"));
    picker.FlatButton7Click();
    picker.SpeedButton1Click();
    EXPECT_EQ(column("shuliang"), "2,1,2,1,1") << "the listed 裤子 蓝 counts one more";
    EXPECT_EQ(look->DBNumberEditEh2->text(), "250");
    EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join(u'|').toStdString();
}

TEST_F(SalesDanLookTest, EditedSaveRewritesTheDocumentInPlaceKeepingWhatTheLinesHad) {
    ASSERT_TRUE(look->openDocument(QStringLiteral("XS1")));
    look->ToolButton8Click();
    // Setting the text does not look the customer up; the exit handler does, filling in the code
    // and the price type. The lines keep their prices although the type turns to 批发价, as the total
    // of 275 below shows.
    look->FlatComboBox3->setEditText(QStringLiteral("乙"));
    look->FlatComboBox3Exit();
    EXPECT_EQ(look->FlatComboBox1->text(), "C2");
    EXPECT_EQ(look->JiaLabel->text(), "批发价");
    setLine(0, "shuliang", 5);
    // Removal works on the current row, hence the move first. The line that was fourth is the
    // third from here on.
    look->MemTableEh1->moveTo(2);
    look->ToolButton9Click();  // 裤子 goes, and its reminder with it
    // A line as the picker adds it, with after-sales days.
    look->MemTableEh1->append();
    for (const auto& [field, value] : std::initializer_list<std::pair<const char*, QVariant>>{
             {"ID", 0}, {"商品编号", "P2"}, {"pinming", "裤子"}, {"yanse", "蓝"}, {"chima", "30"},
             {"tiaoma", "690003"}, {"danwei", "条"}, {"danjia", 50}, {"yuanjia", 50}, {"jinjia", 30},
             {"pifajia", 40}, {"huiyuanjia", 45}, {"zhekou", 1}, {"shijia", 50}, {"shuliang", 2},
             {"fzxishu", 0}, {"cangku", "总仓"}, {"SHday", 30}})
        look->MemTableEh1->setValue(QString::fromUtf8(field), value);
    look->MemTableEh1->post();

    // No answer is queued, and the scripted dialogs let the question pass. The total is 5 × 25 +
    // 30 + 25 + 2 × 50 = 280, less the discount of 5. The 100 already paid does not cover 275, so
    // 已清款 stays 0 in the header.
    look->FlatButton2Click();
    EXPECT_EQ(script.texts(), (QStringList{"本次总额为：275 ,确认修改吗？", "修改销售单成功，请稍候3-5秒再刷新查看"}));
    EXPECT_EQ(look->MemTableEh1->recordCount(), 0) << "the window closed";
    EXPECT_EQ(one(QStringLiteral("select 客户编号||'/'||客户名称||'/'||价格类型||'/'||修改人||'/'||已清款||'/'||备注 "
                                 "from 销售记录表 where 单号='XS1'")),
              "C2/乙/批发价/管理员/0/销售单");
    // Kept lines hold on to their own time and purchase number, even the one dated 2024-02-15,
    // while the new line takes the document's date. Its time of day can't be known beforehand, so
    // it is read back from the row: substr from position 12 skips the date and the space.
    EXPECT_EQ(one(QStringLiteral("select group_concat(颜色||'x'||数量||'@'||coalesce(时间,'-')||'#'||进货单号, ' | ') "
                                 "from (select * from 销售记录明细表 where 单号='XS1' order by 编号)")),
              QStringLiteral("黑x5.0@2024-04-01 12:00:00#JH1 | 白x1.0@2024-04-01 12:00:00# | "
                             "黑x1.0@2024-02-15 08:00:00# | 蓝x2.0@2024-04-01 %1#")
                  .arg(one(QStringLiteral("select substr(时间,12) from 销售记录明细表 where 单号='XS1' and 颜色='蓝'"))));
    EXPECT_EQ(one(QStringLiteral("select group_concat(distinct 客户编号||客户名) from 销售记录明细表 where 单号='XS1'")),
              "C2乙");
    // Payments and the settlement's share follow the customer; others stay.
    EXPECT_EQ(one(QStringLiteral("select group_concat(单号||':'||单位编号||单位名称) from (select * from 客户余额明细账 order by rowid)")),
              "XS1:C2乙,FK0001:C2乙,XS9:C1甲");
    // The answered reminder stays; the removed line's goes; the new line gets one.
    EXPECT_EQ(one(QStringLiteral("select group_concat(服务内容||':'||服务结果||':'||客户编号) from 售后记录表")),
              "售后服务:衬衫:已回访:C2,售后服务:裤子::C2");
    // The reminder is due SHday days, here 30, after the day of saving, not after the document's
    // date in 2024.
    EXPECT_EQ(one(QStringLiteral("select 服务日期 from 售后记录表 where 服务内容='售后服务:裤子'")),
              QDate::currentDate().addDays(30).toString(Qt::ISODate));
    // Stock follows the lines: 黑 5+1 sold, 白 1, 蓝 2.
    EXPECT_EQ(one(QStringLiteral("select group_concat(颜色||销售数) from (select * from 库存汇总表 order by 颜色)")),
              "白1.0,蓝2.0,黑6.0");
    EXPECT_EQ(one(QStringLiteral("select count(*) from 日志表 where 操作='修改销售单，单号：XS1'")), "1");
}

TEST_F(SalesDanLookTest, AFailedSaveLeavesTheDocumentAsItWasAndTheFormEditable) {
    // One string gathers what a save would touch: the lines, the customer on the ledger rows, the
    // header and the number of reminders. The customer and a quantity are changed as well as the
    // overlong remark, so a save that stopped halfway without rolling back would show up in the
    // comparison.
    const QString before = one(QStringLiteral(
        "select (select group_concat(编号||数量||时间) from 销售记录明细表)||(select group_concat(单位编号) from "
        "客户余额明细账)||(select 客户编号||已付金额 from 销售记录表)||(select count(*) from 售后记录表)"));
    ASSERT_TRUE(look->openDocument(QStringLiteral("XS1")));
    look->ToolButton8Click();
    look->FlatComboBox3->setEditText(QStringLiteral("乙"));
    look->FlatComboBox3Exit();
    setLine(0, "shuliang", 9);
    setLine(3, "beizhu", QString(300, u'x'));  // longer than the column holds
    look->FlatButton2Click();
    EXPECT_EQ(script.lastText(), "保存修改失败，销售单没有改变。");
    EXPECT_EQ(one(QStringLiteral(
                  "select (select group_concat(编号||数量||时间) from 销售记录明细表)||(select group_concat(单位编号) "
                  "from 客户余额明细账)||(select 客户编号||已付金额 from 销售记录表)||(select count(*) from 售后记录表)")),
              before);
    // The window stays in editing with the typed 9, so the operator can shorten the remark and
    // save again.
    EXPECT_TRUE(look->editing());
    EXPECT_EQ(line(0, "shuliang"), "9");
}

// Each click stops at the first failed check and shows one message, so five clicks leave five
// texts in the order of the checks. Every fault is put right before the next is made; otherwise
// the earlier message would come again.
TEST_F(SalesDanLookTest, SaveChecksTheLinesAndTheHeaderFirst) {
    ASSERT_TRUE(look->openDocument(QStringLiteral("XS1")));
    look->ToolButton8Click();
    setLine(1, "jinjia", QString());
    look->FlatButton2Click();
    look->MemTableEh1->moveTo(1);
    look->MemTableEh1->setValue(QStringLiteral("jinjia"), 10);
    look->MemTableEh1->post();
    look->FlatEdit1->clear();
    look->FlatButton2Click();
    look->FlatEdit1->setText(QStringLiteral("0"));
    look->RzNumericEdit4->setText(QStringLiteral("1,5"));
    look->FlatButton2Click();
    EXPECT_EQ(look->discountAmount(), 5) << "the discount stays 5";
    EXPECT_EQ(look->DBNumberEditEh2->text(), "150");
    look->RzNumericEdit4->setText(QStringLiteral("5"));
    look->RzEdit1->setText(QString(10000, u'址'));
    look->FlatButton2Click();
    look->RzEdit1->setText(QStringLiteral("东街"));
    // Cancel at the question ends the save. 修改人 is still null in the header, which shows that none
    // of the five clicks wrote it.
    script.answers.push_back(ui::Answer::Cancel);
    look->FlatButton2Click();
    EXPECT_EQ(script.texts(), (QStringList{"进价不能为空！", "运费不能为空，请输入为0", "优惠金额必须为数字。",
                                           "购货地址不能超过255个字符。", "本次总额为：150 ,确认修改吗？"}));
    EXPECT_EQ(one(QStringLiteral("select count(*) from 销售记录表 where 修改人 is not null")), "0");
}

// 保存修改 by its key, a quantity still being typed in its cell: the
// question and the save take the typed quantity.
TEST_F(SalesDanLookTest, SaveTakesTheQuantityStillBeingTyped) {
    ASSERT_TRUE(look->openDocument(QStringLiteral("XS1")));
    look->activateWindow();
    // Typing into a cell needs keyboard focus, so the window has to be active before the editor is
    // opened.
    ASSERT_TRUE(QTest::qWaitForWindowActive(look.get()));
    look->ToolButton8Click();
    ASSERT_TRUE(typeIntoOpenCell(look->DBGridEh1, 0, QStringLiteral("shuliang"), QStringLiteral("4")));
    script.answers.push_back(ui::Answer::Ok);
    // The cell editor is still open at this point, so the save must first take over its 4. The
    // total is then 4 × 25 + 30 + 50 + 25 = 205, less 5, and the saved quantities add up to 4 + 1
    // + 1 + 1 = 7.
    look->FlatButton2->click();
    EXPECT_EQ(script.texts().value(0), "本次总额为：200 ,确认修改吗？");
    EXPECT_EQ(one(QStringLiteral("select sum(数量) from 销售记录明细表 where 单号='XS1'")), "7");
}

// An amount nobody typed is never saved: a text in 运费, 优惠金额 or 已付金额
// of the document being edited that is no amount is refused at every
// 保存修改, naming the box; the box keeps it, the total stays and the
// document is not changed.
TEST_F(SalesDanLookTest, AHeaderAmountThatIsNoAmountIsRefusedAtEverySave) {
    ASSERT_TRUE(look->openDocument(QStringLiteral("XS1")));
    look->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(look.get()));
    look->ToolButton8Click();
    ASSERT_TRUE(look->editing());
    // The last text of each entry is the amount XS1 holds for that box: 0, 5 and 100. The final
    // query expects the same three in the header.
    const HeaderAmountBox boxes[] = {
        {look->FlatEdit1, QStringLiteral("运费"), QStringLiteral("运费不能为空，请输入为0"), QStringLiteral("0")},
        {look->RzNumericEdit4, QStringLiteral("优惠金额"), QStringLiteral("优惠金额必须为数字。"), QStringLiteral("5")},
        {look->RzNumericEdit3, QStringLiteral("已付金额"), QStringLiteral("已付金额不能为空，请输入为0"),
         QStringLiteral("100")}};
    for (const HeaderAmountBox& b : boxes)
        expectRefusedAtEverySave(script, b, [&] { look->FlatButton2Click(); },
                                 [&] { EXPECT_EQ(look->DBNumberEditEh2->text(), "150"); });
    EXPECT_EQ(one(QStringLiteral("select count(*) from 销售记录表 where 修改人 is not null")), "0");
    EXPECT_EQ(one(QStringLiteral("select 运费||'/'||优惠金额||'/'||已付金额 from 销售记录表")), "0.0/5.0/100.0");
}

// 已清款 of an edited document: the paid amount covers the total, so a
// return with nothing paid back is cleared. A total typed returns to the
// line sum less the discount.
TEST_F(SalesDanLookTest, EditedSaveClearsTheDocumentWhenThePaidAmountCoversTheTotal) {
    struct Case {
        double quantity;  // of every line
        const char* paid;
        const char* total;
        const char* header;  // 已清款/备注/已付金额
    } cases[] = {
        {-1, "0", "-135", "-1/销售单退货/0.0"},
        {-1, "-135", "-135", "-1/销售单退货/-135.0"},
        {1, "100", "125", "0/销售单/100.0"},
        {1, "125", "125", "-1/销售单/125.0"},
    };
    // The cases share one saved document, and each opens what the one before it saved. That works
    // because every quantity and the paid amount are set anew. With −1 on each line the sum is
    // −130 and the total −135, which a paid 0 covers; with 1 the total is 125, which 100 does not
    // cover and 125 does.
    for (const Case& k : cases) {
        script.shown.clear();
        ASSERT_TRUE(look->openDocument(QStringLiteral("XS1")));
        look->ToolButton8Click();
        for (int r = 0; r < look->MemTableEh1->recordCount(); ++r) setLine(r, "shuliang", k.quantity);
        look->RzNumericEdit3->setText(QString::fromUtf8(k.paid));
        // A key typed into the total must not stick: the box goes back to the computed figure, and
        // the question and the save use that one.
        QTest::keyClicks(look->DBNumberEditEh2, QStringLiteral("9"));
        EXPECT_EQ(look->DBNumberEditEh2->text(), QString::fromUtf8(k.total)) << k.paid;
        look->FlatButton2Click();
        EXPECT_EQ(script.texts(), (QStringList{QStringLiteral("本次总额为：%1 ,确认修改吗？").arg(QString::fromUtf8(k.total)),
                                               "修改销售单成功，请稍候3-5秒再刷新查看"}));
        EXPECT_EQ(one(QStringLiteral("select 已清款||'/'||备注||'/'||已付金额 from 销售记录表 where 单号='XS1'")),
                  QString::fromUtf8(k.header))
            << k.paid;
    }
}

// A rounded return is saved with a negative discount, its sum's fraction:
// the total is still the line sum less it.
TEST_F(SalesDanLookTest, ANegativeDiscountStillGivesTheTotal) {
    pf.exec(QStringLiteral("update 销售记录表 set 优惠金额=-0.5 where 单号='XS1'"));
    ASSERT_TRUE(look->openDocument(QStringLiteral("XS1")));
    // Subtracting a negative discount adds to the total: 155 − (−0.5) = 155.5.
    EXPECT_EQ(look->DBNumberEditEh2->text(), "155.5");
    EXPECT_EQ(look->RzNumericEdit4->text(), "-0.5");
}

// A till sale shown with subtotals at one decimal: 1.25 × 3 was sold for
// 3.8, which its discount amount of -0.05 holds; the total is what the
// books and the list read, not the subtotals less the discount.
TEST_F(SalesDanLookTest, ARoundedSaleShowsTheTotalItWasSoldFor) {
    pf.exec(QStringLiteral("INSERT INTO 销售记录表 (单号,日期,操作员,客户编号,客户名称,仓库,运费,优惠金额,已付金额,"
                           "客户支付,有效) VALUES ('XS2','2024-04-02','管理员','C1','甲','总仓',0,-0.05,3.8,5,-1)"));
    pf.exec(QStringLiteral("INSERT INTO 销售记录明细表 (单号,商品编号,品名,发货仓库,数量,单价,实价,进价,批发价,会员价,折扣,"
                           "客户编号,客户名,有效,短日期) VALUES ('XS2','P1','衬衫','总仓',3,1.25,1.25,1,1,1,1,'C1','甲',-1,"
                           "'2024-04-02')"));
    ASSERT_TRUE(look->openDocument(QStringLiteral("XS2")));
    EXPECT_EQ(column("xiaoji"), "3.8");
    EXPECT_EQ(look->RzNumericEdit4->text(), "-0.05");
    // The unrounded line sum less the discount: 3.75 − (−0.05) = 3.8. Taking the rounded subtotal
    // instead would give 3.85.
    EXPECT_EQ(look->DBNumberEditEh2->text(), "3.8");
}

// A quantity the line cannot hold is refused as it is typed, and the line
// keeps the quantity it had.
TEST_F(SalesDanLookTest, ALineQuantityStaysWithinItsRange) {
    ASSERT_TRUE(look->openDocument(QStringLiteral("XS1")));
    look->ToolButton8Click();
    // The value goes in through the grid's model, as a typed one does, and not through setLine,
    // which writes to the table.
    const QModelIndex quantity =
        look->DBGridEh1->model()->index(0, look->MemTableEh1->fieldIndex(QStringLiteral("shuliang")));
    const struct {
        double typed;
        const char* kept;
        bool refused;
    } cases[] = {{100000000, "2", true}, {99999999, "99999999", false}, {-100000, "99999999", true},
                 {-99999, "-99999", false}};
    // The cases build on each other: a refused value leaves what the case before it set. So
    // −100000 leaves 99999999, while both limits themselves, 99999999 and −99999, are accepted.
    for (const auto& k : cases) {
        script.shown.clear();
        look->DBGridEh1->model()->setData(quantity, k.typed);
        EXPECT_EQ(line(0, "shuliang"), QString::fromUtf8(k.kept)) << k.typed;
        EXPECT_EQ(script.texts(), k.refused ? QStringList{"数量必须在-99999到99999999之间。"} : QStringList())
            << k.typed;
    }
}

TEST_F(SalesDanLookTest, ABarcodeTypedIntoANumberCellIsRefused) {
    ASSERT_TRUE(look->openDocument(QStringLiteral("XS1")));
    look->show();
    look->ToolButton8Click();
    // The list names the number columns that were typed into, so another editable number column in
    // the grid would have to be added here.
    EXPECT_EQ(typeIntoEveryNumberCell(look->DBGridEh1, script), (QStringList{"数量", "销售实价"}));
    EXPECT_EQ(column("shuliang"), "2,1,1,1");
}

TEST_F(SalesDanLookTest, PaymentsAreAddedChangedAndDeletedWithTheirChecks) {
    ASSERT_TRUE(look->openDocument(QStringLiteral("XS1")));
    look->RzBitBtn1Click();
    ASSERT_EQ(look->ADOQuery1.recordCount(), 2) << "its own payment and the settlement's share";
    // Needs no condition on the number, since XS1 is the single sale header in this shop.
    const auto header = [&] { return one(QStringLiteral("select 已清款||'/'||已付金额 from 销售记录表")); };

    // Not a number: nothing written, whatever the text would do in a statement.
    script.inputs.push_back(QStringLiteral("0,单位编号='X'"));
    look->FlatButton4Click();
    EXPECT_EQ(script.lastText(), "请输入数字。");
    // Less than the outstanding 50 (150 − 100): the header stays.
    script.inputs.push_back(QStringLiteral("20"));
    look->FlatButton4Click();
    EXPECT_EQ(header(), "0/100.0");
    // Exactly the outstanding amount settles the document.
    look->RzNumericEdit3->setText(QStringLiteral("120"));
    // What is outstanding comes from the paid box, not from the payment rows: with 120 in the box
    // it is 150 − 120 = 30, although 20 was just added to the ledger. The added 30 matches it, so
    // the header is cleared and its paid amount becomes 120 + 30 = 150.
    script.inputs.push_back(QStringLiteral("30.00"));
    look->FlatButton4Click();
    EXPECT_EQ(header(), "-1/150.0");
    EXPECT_EQ(one(QStringLiteral("select group_concat(付款金额||备注||付款日期) from 客户余额明细账 where 备注 is not null")),
              QStringLiteral("20.0查看销售单付款%1,30.0查看销售单付款%1").arg(QDate::currentDate().toString(Qt::ISODate)));
    ASSERT_EQ(look->ADOQuery1.recordCount(), 4);

    // The settlement's share is not this window's to change.
    selectPayment(1);
    look->FlatButton7Click();
    EXPECT_EQ(script.lastText(), "这是批量结帐的付款记录（单号：FK0001），只能在批量结帐中修改。");
    // Rows 2 and 3 are the payments of 20 and 30 added above. The first is changed to −5, the
    // second deleted once the question is answered with Ok, so 100, 50 and −5 remain.
    selectPayment(2);
    script.inputs.push_back(QStringLiteral("-5"));
    look->FlatButton6Click();
    EXPECT_EQ(one(QStringLiteral("select count(*) from 客户余额明细账 where 付款金额=-5")), "1");
    selectPayment(3);
    script.answers.push_back(ui::Answer::Ok);
    look->FlatButton7Click();
    EXPECT_EQ(one(QStringLiteral("select group_concat(付款金额) from 客户余额明细账 where 销售单号='XS1'")),
              "100.0,50.0,-5.0");
    // Two additions, one change and one deletion make four log rows; the refused attempts leave
    // none.
    EXPECT_EQ(one(QStringLiteral("select count(*) from 日志表 where 操作 like '%付款记录,销售单号:XS1'")), "4");

    // The right is taken away while the window is open, so the handler has to check it at each
    // click and not just at opening.
    form1.CurUserRights[22] = u'0';
    look->FlatButton4Click();
    EXPECT_EQ(script.lastText(), "您没有权限!");
}

}  // namespace
