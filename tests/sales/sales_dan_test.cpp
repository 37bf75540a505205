/*
 * Drives the sales form TSales_Dan through its boxes, buttons and handlers, then checks the form,
 * the dialog texts caught by ScriptedDialogs and the rows written to the database. The fixture
 * fills a small shop, sets up a TForm1 with the user and the program's settings, and registers it
 * before the picker and the sales form are created. Showing the form reserves a document number,
 * so the tests call show() before they enter anything. A customer, barcodes and quantities follow,
 * and then a save, a close or an import.
 */
#include "platform/db/query.h"
#include "platform/os/locale_formats.h"
#include "platform/text/gbk.h"
#include "platform/ui/form_registry.h"
#include "products/sales_select_pro.h"
#include "sales/sales_dan.h"
#include "shell/balloon.h"
#include "shell/main_window.h"
#include "tests/fixtures/scripted_dialogs.h"
#include "tests/products/picker_shop.h"
#include <QFile>
#include <gtest/gtest.h>

namespace {

// The sales document on the picker's small shop, with the customer O'Neil
// (wholesale prices, opening balance 20 and points 5).
class SalesDanTest : public ::testing::Test {
protected:
    void SetUp() override {
        // As the login sets it.
        savedDateFormat = os::shortDateFormat();
        // The old format was read just before this, because TearDown has to put it back: the
        // setting is kept outside the fixture and would carry over into later tests.
        os::setShortDateFormat(QStringLiteral("yyyy-MM-dd"));
        fillPickerShop(pf);
        pf.exec(QStringLiteral("INSERT INTO 客户表(客户编号,客户名称,客户类型,价格类型,会员折扣,期初余额,期初积分,联系方式) "
                               "VALUES ('C1','O''Neil','客户','批发价',1,20,5,'13900001111'),"
                               "('C2','Other 50%','客户','单价',1,0,0,'')"));
        form1.ConnStr = pf.connectionString();
        form1.CurUserName = QStringLiteral("管理员");
        form1.CurUserEmpNo = QStringLiteral("01");
        form1.CurUserRights = QString(100, u'1');
        form1.DefaultWarehouse = QStringLiteral("总仓");
        // Four digits give the tail of the first number the tests expect, XS010001: XS, then the
        // employee number 01, then 0001.
        form1.DanhaoDigits = QStringLiteral("4");
        form1.CodeBase = QStringLiteral("0");
        form1.CustCodeDigits = QStringLiteral("4");
        form1.DanjiaCaption = QStringLiteral("单价");
        form1.PifajiaCaption = QStringLiteral("批发价");
        form1.HuiyuanjiaCaption = QStringLiteral("会员价");
        form1.MinDiscount = QStringLiteral("0");
        // The customer C1 opens with 5 points, and 5 × 2 is the 10 that Label1 is expected to show
        // once C1 is chosen.
        form1.PointsRate = 2;
        form1.ReceiptFile = QStringLiteral("小票.fr3");
        // The registry is given a plain pointer to the fixture's member, so the entry must be
        // removed before the fixture goes.
        ui::FormRegistry::add(QStringLiteral("TForm1"), &form1);
        picker = std::make_unique<TSales_SelectPro>();
        dan = std::make_unique<TSales_Dan>();
    }
    // Undoes SetUp in reverse: the sales form goes before the picker, and both go while TForm1 is
    // still registered.
    void TearDown() override {
        dan.reset();
        picker.reset();
        ui::FormRegistry::remove(QStringLiteral("TForm1"));
        os::setShortDateFormat(savedDateFormat);
    }

    // The first value of the query's result as text. Numbers are therefore compared in their
    // written form, such as "2" or "54".
    QString one(const QString& sql, const QVariantHash& params = {}) const {
        return db::Query::scalar(pf.connectionString(), sql, params).asString();
    }
    // A reservation is a row in 销售记录表 whose 运费 is still null. The answer is false both when the
    // number has no row and when its row has a 运费, as a saved document's does.
    bool reserved(const QString& number) const {
        return one(QStringLiteral("select count(*) from 销售记录表 where 单号=:n and 运费 is null"),
                   {{QStringLiteral("n"), number}}) == u"1";
    }
    // The same box takes barcodes and, with ScanQtyMode on, the quantity that follows each one, so
    // what a call means depends on the call before it.
    void enter(const QString& text) {
        dan->RzButtonEdit2->setText(text);
        dan->RzButtonEdit2ButtonClick();
    }
    // The double click takes the row on which the search leaves the grid, so the keyword should
    // match only the customer that is wanted.
    void chooseCustomer(const QString& keyword) {
        dan->RzButtonEdit1->setText(keyword);
        dan->RzButtonEdit1ButtonClick();
        dan->DBGridEh2DblClick();
    }
    QString line(int row, const char* field) const {
        return db::Field(dan->MemTableEh1->value(row, QString::fromUtf8(field))).asString();
    }

    QString savedDateFormat;
    ProgramFolder pf;
    ScriptedDialogs script;
    TForm1 form1;
    std::unique_ptr<TSales_SelectPro> picker;
    std::unique_ptr<TSales_Dan> dan;
};

// With ScanQtyMode on, each barcode is followed by a quantity that replaces the line's own. The
// first line goes to 5, is touched again by the second scan of 690001 and ends at 3, not 8.
TEST_F(SalesDanTest, ASaleFromCustomerSearchAndScansToTheSavedRows) {
    form1.ScanQtyMode = true;
    dan->show();
    const QString number = dan->RzEdit1->text();
    EXPECT_EQ(number, "XS010001");
    EXPECT_TRUE(reserved(number));

    chooseCustomer(QStringLiteral("O'Ne"));
    EXPECT_EQ(dan->RzButtonEdit1->text(), "O'Neil");
    EXPECT_EQ(dan->Label9->text(), "C1");
    EXPECT_EQ(dan->JiaLabel->text(), "批发价");
    EXPECT_EQ(dan->Label6->text(), "20");
    EXPECT_EQ(dan->Label1->text(), "10");
    EXPECT_FALSE(dan->SearchKehu->isVisible());

    enter(QStringLiteral("690001"));
    ASSERT_EQ(dan->MemTableEh1->recordCount(), 1);
    EXPECT_EQ(line(0, "shijia"), "13.5") << "wholesale 15 at the product's discount 0.9";
    EXPECT_EQ(dan->RzButtonEdit2->text(), "1") << "the next entry is the quantity";
    enter(QStringLiteral("5"));
    enter(QStringLiteral("690002"));
    enter(QStringLiteral("1"));
    enter(QStringLiteral("690001"));  // listed above: one more on its own line
    enter(QStringLiteral("3"));
    ASSERT_EQ(dan->MemTableEh1->recordCount(), 2);
    EXPECT_EQ(line(0, "shuliang"), "3") << "the quantity goes to the line the scan touched";
    EXPECT_EQ(line(1, "shuliang"), "1");
    // 3 × 13.5 = 40.5 for the first line and 13.5 for the second.
    EXPECT_EQ(dan->RzNumericEdit1->text(), "54");

    // The amount paid equals the total, and the saved document is then expected to have -1 in 已清款.
    dan->text2->setText(QStringLiteral("54"));
    dan->SpeedButton1Click();
    EXPECT_EQ(script.texts(), (QStringList{"购货单位：O'Neil，已付金额：54，本次总额：54，请确认，单据将保存在[销售明细]。",
                                           "保存完毕!"}));
    const QVariantHash n{{QStringLiteral("n"), number}};
    EXPECT_EQ(one(QStringLiteral("select 客户编号||'/'||已清款||'/'||价格类型 from 销售记录表 where 单号=:n"), n),
              "C1/-1/批发价");
    // The quantities read 3.0 and 1.0 here because the database joins them to the text as real
    // numbers, while the form shows 3 and 1.
    EXPECT_EQ(one(QStringLiteral("select group_concat(颜色||'x'||数量) from 销售记录明细表 where 单号=:n"), n),
              "黑x3.0,白x1.0");
    EXPECT_EQ(one(QStringLiteral("select count(*) from 售后记录表 where 单号=:n"), n), "2");
    EXPECT_EQ(one(QStringLiteral("select 付款金额 from 客户余额明细账 where 销售单号=:n"), n), "54");
    EXPECT_EQ(one(QStringLiteral("select count(*) from 日志表 where 操作=:t"),
                  {{QStringLiteral("t"), QStringLiteral("新建销售单，单号：") + number}}),
              "1");
    // Cleared for the next document under a fresh reservation.
    EXPECT_EQ(dan->MemTableEh1->recordCount(), 0);
    EXPECT_EQ(dan->RzButtonEdit1->text(), "");
    EXPECT_EQ(dan->Label9->text(), "");
    EXPECT_NE(dan->RzEdit1->text(), number);
    EXPECT_TRUE(reserved(dan->RzEdit1->text()));
}

// In an SQL LIKE pattern a bare % matches any text, so an unescaped keyword would find both of the
// fixture's customers. Finding one shows that the sign is matched as a character.
TEST_F(SalesDanTest, ASearchKeywordIsTakenLiterally) {
    dan->show();
    dan->RzButtonEdit1->setText(QStringLiteral("50%"));
    dan->RzButtonEdit1ButtonClick();
    ASSERT_EQ(dan->ADOQuery1.recordCount(), 1);
    EXPECT_EQ(dan->ADOQuery1.field(QStringLiteral("客户编号")).asString(), "C2");
    dan->RzButtonEdit1->setText(QStringLiteral("%"));
    dan->RzButtonEdit1ButtonClick();
    EXPECT_EQ(dan->ADOQuery1.recordCount(), 1);
}

// The name is typed but never searched for, so the save itself has to deal with it: it asks first,
// creates the customer, and puts the new code on the document's lines as well. ScanQtyMode is not
// switched on here, so one barcode is a whole entry.
TEST_F(SalesDanTest, AnUnknownCustomerIsCreatedWithTheDocument) {
    dan->show();
    dan->RzButtonEdit1->setText(QStringLiteral("新客"));
    enter(QStringLiteral("690004"));
    dan->SpeedButton1Click();
    // An assertion, because the next lines index into the list: the question about the new
    // customer comes first and the message that all is saved comes last.
    ASSERT_GE(script.texts().size(), 3);
    EXPECT_EQ(script.texts()[0], "新客户，是否创建并保存此客户资料？");
    EXPECT_EQ(script.texts().last(), "保存完毕!");
    EXPECT_EQ(one(QStringLiteral("select 客户编号||'/'||价格类型||'/'||助记码 from 客户表 where 客户名称='新客'")),
              "0002/单价/xk");
    EXPECT_EQ(one(QStringLiteral("select 客户编号 from 销售记录明细表 where 商品编号='P3'")), "0002");
}

// Both refusals must leave the form ready for another try: the number stays reserved and the save
// button stays enabled.
TEST_F(SalesDanTest, SavingWithoutACustomerOrWithAnEmptyLineStops) {
    dan->show();
    const QString number = dan->RzEdit1->text();
    dan->SpeedButton1Click();
    EXPECT_EQ(script.lastText(), "销售单需要选择一个客户，客户名称不能为空!");
    chooseCustomer(QStringLiteral("O'Neil"));
    enter(QStringLiteral("690004"));
    dan->MemTableEh1->edit();
    // A null value, not 0 or 1: the line is complete when it is scanned, and its discount is
    // emptied afterwards.
    dan->MemTableEh1->setValue(QStringLiteral("zhekou"), QVariant());
    dan->MemTableEh1->post();
    dan->SpeedButton1Click();
    EXPECT_EQ(script.lastText(), "折扣不能为空！");
    EXPECT_TRUE(reserved(number));
    EXPECT_TRUE(dan->SpeedButton1->isEnabled());
}

// Closing gives up the number but not the work: the customer and the lines are there at the next
// show(), which makes a reservation again. The test does not require the number to be the same as
// before.
TEST_F(SalesDanTest, ClosingReleasesTheNumberAndKeepsTheLines) {
    dan->show();
    chooseCustomer(QStringLiteral("O'Neil"));
    enter(QStringLiteral("690004"));
    const QString number = dan->RzEdit1->text();
    dan->close();
    EXPECT_FALSE(reserved(number));
    EXPECT_EQ(dan->MemTableEh1->recordCount(), 1);
    dan->show();
    EXPECT_TRUE(reserved(dan->RzEdit1->text()));
    EXPECT_EQ(dan->RzButtonEdit1->text(), "O'Neil");
    EXPECT_EQ(dan->MemTableEh1->recordCount(), 1);
}

// While the customer box is empty the balloon points at it, unless the
// hover help is off; coming to the front again or closing takes it away.
TEST_F(SalesDanTest, AnEmptyCustomerBoxShowsTheHintBalloon) {
    dan->show();
    ASSERT_TRUE(dan->Timer2->isActive());
    // The handler is called directly, so the test does not wait for the timer's interval.
    dan->Timer2Timer();
    TBalloon* balloon = shell::Balloon();
    ASSERT_NE(balloon, nullptr);
    EXPECT_TRUE(balloon->isVisible());
    EXPECT_EQ(balloon->Label1->text(),
              QStringLiteral("提示：点击这里可选择一个客户。\n还可在这里输入客户姓名\n或手机号后按回车键自动查询。"));
    EXPECT_EQ(balloon->pos(), dan->frameGeometry().topLeft() + QPoint(190, 130));
    dan->close();
    EXPECT_FALSE(balloon->isVisible());

    // Visibility is read before close(), which hides the balloon and would make each case pass.
    // NoHoverHelp is switched off again so that the second case depends on the filled customer box
    // alone.
    const auto shownAfter = [&](auto prepare) {
        prepare();
        dan->show();
        dan->Timer2Timer();
        const bool shown = balloon->isVisible();
        dan->close();
        form1.NoHoverHelp = false;
        return shown;
    };
    EXPECT_FALSE(shownAfter([&] { form1.NoHoverHelp = true; }));
    EXPECT_FALSE(shownAfter([&] { dan->RzButtonEdit1->setText(QStringLiteral("O'Neil")); }));
}

// The 运费 of 0, not null, makes this row a saved document rather than a reservation. Refusing its
// number must not cost the form the number it had reserved itself.
TEST_F(SalesDanTest, ATypedNumberOfASavedDocumentIsRefused) {
    pf.exec(QStringLiteral("INSERT INTO 销售记录表(单号,运费,操作员) VALUES ('XS-OLD',0,'别人')"));
    dan->show();
    const QString number = dan->RzEdit1->text();
    dan->RzEdit1->setText(QStringLiteral("XS-OLD"));
    dan->RzEdit1Exit();
    EXPECT_EQ(script.lastText(), "单号“XS-OLD”已存在，请输入其它单号。");
    EXPECT_TRUE(reserved(number));
}

// The two rows for 690001 add up on one line, 2 + 3 = 5. The quantity x brings up a message but
// leaves 690004 listed with 1, the blank row is passed over without a message, and 999999 is
// reported after the rest.
TEST_F(SalesDanTest, ImportPutsEachQuantityOnItsOwnLineAndReportsUnknownBarcodes) {
    const QString file = pf.file(QStringLiteral("data/终端.txt"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text::toGbk(u"690001\t2\r\n999999\t1\r\n690001\t3\r\n690004\tx\r\n\r\n"));
    // Closing writes out what QFile still buffers, so that the import reads the complete file.
    out.close();
    dan->show();
    chooseCustomer(QStringLiteral("O'Neil"));
    // The path is queued before the click, because the file dialog is answered from the script
    // while N18Click runs.
    script.files.push_back(file);
    dan->N18Click();
    EXPECT_EQ(script.fileDialogs.value(0).section(u'|', 0, 0), "请选择文本文件，格式为：条码+TAB键+数量");
    ASSERT_EQ(dan->MemTableEh1->recordCount(), 2);
    EXPECT_EQ(line(0, "商品编号") + "x" + line(0, "shuliang"), "P1x5");
    EXPECT_EQ(line(1, "商品编号") + "x" + line(1, "shuliang"), "P3x1");
    // The wholesale customer chosen above would have given 13.5, so 18 shows that the lines were
    // priced after the customer was cleared.
    EXPECT_EQ(line(0, "shijia"), "18") << "the import clears the customer: retail price";
    EXPECT_EQ(dan->RzButtonEdit1->text(), "");
    EXPECT_EQ(script.texts(), (QStringList{"第二次输入的数量必须为数字。",
                                           "以下条码没有找到对应的商品，未导入：\n999999"}));
}

}  // namespace
