/*
 * Drives the sales document window through its buttons and checks what reaches the printer, the
 * dialogs and the document's own labels. The fixture builds a shop database, fills a main-window
 * context with the settings the forms read, and opens the product picker, the new-partner dialog
 * and the document on it. The tests start from the sale that fillSale enters, then print under a
 * PrintCapture, which keeps the jobs so that their page texts can be compared. Expected amounts
 * follow from one shirt at 18 plus the freight, payment or balance a test sets.
 */
#include "partners/partner_add_form.h"
#include "partners/partner_entries.h"
#include "platform/db/query.h"
#include "platform/report/report_output.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/mem_table.h"
#include "products/stock_picker_form.h"
#include "sales/sales_document_form.h"
#include "sales/sales_forms.h"
#include "shell/main_window.h"
#include "tests/fixtures/login_formats.h"
#include "tests/fixtures/scripted_dialogs.h"
#include "tests/fixtures/utf8.h"
#include "tests/products/picker_shop.h"
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include "tests/fixtures/main_window_on_context.h"

namespace {

// The sales document on the picker's small shop, with its printing and the
// new-partner dialog beside it.
class SalesDanPrintTest : public ::testing::Test {
protected:
    void SetUp() override {
        fillPickerShop(pf);
        pf.installDefaultTemplates();
        // The customer name holds an apostrophe, doubled here for SQL, so every test that calls
        // fillSale also passes a quote through the customer search. The opening balance 0 keeps it
        // out of the printed sums unless a test changes it.
        pf.exec(u("INSERT INTO 客户表(客户编号,客户名称,客户类型,价格类型,会员折扣,期初余额,期初积分) "
                  "VALUES ('C1','O''Neil','客户','单价',1,0,0)"));
        form1.ConnStr = pf.connectionString();
        form1.CurUserName = u("管理员");
        form1.CurUserEmpNo = u("01");
        // One character per right, all granted; right n sits at index n-1, so a test takes a
        // single right away by writing '0' there.
        form1.CurUserRights = QString(100, u'1');
        form1.DefaultWarehouse = u("总仓");
        form1.DanhaoDigits = u("4");
        form1.CodeBase = u("0");
        form1.CustCodeDigits = u("4");
        form1.DanjiaCaption = u("单价");
        form1.PifajiaCaption = u("批发价");
        form1.HuiyuanjiaCaption = u("会员价");
        form1.MinDiscount = u("0");
        form1.MemberDiscount = u("0.8");
        form1.SalesDocFile = u("销售单-简单.fr3");
        form1.CompanyName = u("东门小店");
        ui::FormRegistry::add(u("TForm1"), &form1);
        picker = std::make_unique<TSales_SelectPro>(form1);
        partnerDialog = std::make_unique<TKehu_ADD>(form1);
        sales::offerPartnerEntries();  // the new-partner dialog hands its customer to the open document
        dan = std::make_unique<TSales_Dan>(form1);
    }
    void TearDown() override {
        // The partner entries are withdrawn while the windows still exist, then the windows go
        // before the registry name and form1, which they were built on.
        partners::takeNewCustomer.withdraw();
        partners::openCustomerSalesReport.withdraw();
        dan.reset();
        partnerDialog.reset();
        picker.reset();
        ui::FormRegistry::remove(u("TForm1"));
    }

    // A sale of one shirt (retail 20 at the product's discount 0.9) to O'Neil.
    void fillSale() {
        dan->show();
        // The order matters: the customer is searched by name and taken from the result grid by
        // double click, then the product is added by its code.
        dan->RzButtonEdit1->setText(u("O'Neil"));
        dan->RzButtonEdit1ButtonClick();
        dan->DBGridEh2DblClick();
        dan->RzButtonEdit2->setText(u("690001"));
        dan->RzButtonEdit2ButtonClick();
    }
    // Reads the first document line only, as text; fillSale leaves exactly one.
    QString line(const char* field) const {
        return db::Field(dan->MemTableEh1->value(0, u(field))).asString();
    }

    LoginFormats formats;
    ProgramFolder pf;
    ScriptedDialogs script;
    // Declared before the window pointers, so form1 outlives them even if TearDown has not reset
    // them.
    MainWindowOnContext form1;
    QTemporaryDir jobs;
    std::unique_ptr<TSales_SelectPro> picker;
    std::unique_ptr<TKehu_ADD> partnerDialog;
    std::unique_ptr<TSales_Dan> dan;
};

}  // namespace

TEST_F(SalesDanPrintTest, ThePrintButtonPrintsTheShownDocumentThroughTheChosenTemplate) {
    fillSale();
    EXPECT_EQ(dan->ComboBox1->currentText(), u("销售单-简单.fr3"));
    EXPECT_GE(dan->ComboBox1->findText(u("收银小票-小.fr3")), 0);
    report::PrintCapture capture(jobs.path());
    dan->ToolButton3->click();
    ASSERT_EQ(capture.jobs.size(), 1u);
    const QString page = capture.jobs[0].pageTexts.join(u("\n"));
    // 18.00 is the retail price 20 times the product's discount 0.9.
    for (const QString& shown : {u("东门小店"), u("O'Neil"), dan->RzEdit1->text(), u("衬衫"), u("18.00")})
        EXPECT_TRUE(page.contains(shown)) << shown.toStdString();

    // Followed from the template folder, this path leads back to an installed template. It is
    // still answered as nonexistent, and the job count stays at 1.
    dan->ComboBox1->setEditText(u("../销售单格式/销售单-简单.fr3"));
    dan->ToolButton3->click();
    EXPECT_EQ(capture.jobs.size(), 1u);
    EXPECT_EQ(script.lastText(), u("打印格式文件不存在：../销售单格式/销售单-简单.fr3，请重新选择打印格式。"));
}

TEST_F(SalesDanPrintTest, PrintingOnSaveNeedsThePrintingRight) {
    form1.AutoPrintOnSave = true;
    report::PrintCapture capture(jobs.path());
    // Index 25 is right 26. Both rounds must save, but the two saves together may yield just one
    // job: the right governs the printing, not the saving.
    for (const QChar right26 : {u'0', u'1'}) {
        form1.CurUserRights[25] = right26;
        // Each round enters the sale afresh, because the previous round has already saved its
        // document.
        fillSale();
        dan->text2->setText(u("0"));
        dan->SpeedButton1Click();
        EXPECT_EQ(script.lastText(), u("保存完毕!"));
    }
    EXPECT_EQ(capture.jobs.size(), 1u);
}

TEST_F(SalesDanPrintTest, ANewCustomerGoesIntoTheOpenDocumentWithItsDiscount) {
    fillSale();
    dan->FlatButton6Click();  // "新增客户"
    ASSERT_TRUE(partnerDialog->isVisible());
    EXPECT_EQ(partnerDialog->FlatComboBox8->currentText(), u("客户"));
    // The dialog proposes the customer code itself, so it is read before saving to compare with
    // the document's label afterwards.
    const QString code = partnerDialog->FlatEdit3->text();
    partnerDialog->FlatEdit6->setText(u("新客户"));
    partnerDialog->FlatButton6Click();

    EXPECT_FALSE(partnerDialog->isVisible());
    EXPECT_EQ(dan->RzButtonEdit1->text(), u("新客户"));
    EXPECT_EQ(dan->Label9->text(), code);
    EXPECT_EQ(dan->JiaLabel->text(), u("单价"));
    // 0.8 is form1.MemberDiscount, taken over by the new customer. The document already held a
    // line for O'Neil at the product's 0.9, and that line must change too.
    EXPECT_EQ(dan->FlatEdit4->text(), u("0.8"));
    EXPECT_EQ(dan->Label6->text(), u("0"));
    EXPECT_EQ(line("zhekou"), u("0.8"));  // the document discount reached the line
    // Putting the name into the customer box from the dialog must not leave the search list open.
    EXPECT_FALSE(dan->SearchKehu->isVisible());
}

// A return prints what it owes from the amounts the document holds, the
// negative total included.
TEST_F(SalesDanPrintTest, AReturnPrintsItsNegativeAmounts) {
    QFile page(pf.file(u("data/销售单格式/退货.fr3")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write(u("<html><head><meta charset=\"utf-8\"><meta name=\"page\" content=\"width:80mm; height:auto; "
                 "margins:2mm\"></head><body><p>总额[本次总额] 已付[已付金额] 未付[未付金额] 含运费[总额运费] "
                 "欠款[欠款余额]</p></body></html>")
                   .toUtf8());
    // Closing flushes the template to disk before the print reads it.
    page.close();
    fillSale();
    dan->ToolButton8Click();  // 退货换货: the shirt comes back
    dan->DBNumberEditEh2->setText(u("5"));
    dan->ComboBox1->setEditText(u("退货.fr3"));
    report::PrintCapture capture(jobs.path());
    dan->ToolButton3->click();
    // text2 is the amount paid; on a return it is negative, money handed back.
    dan->text2->setText(u("-10"));
    dan->ToolButton3->click();
    ASSERT_EQ(capture.jobs.size(), 2u);
    // Where the line wraps depends on the font: the texts are compared without blanks.
    const auto printed = [&](int job) {
        return capture.jobs[job].pageTexts.join(QString()).remove(QRegularExpression(u("\\s")));
    };
    // The total is -18 and the freight 5, so the sum with freight is -18 + 5 = -13. Unpaid and
    // owed leave the freight out: -18 - 0 = -18.
    EXPECT_EQ(printed(0), u("总额-￥18已付0未付-18.000含运费-13欠款-18"));
    // With -10 paid, unpaid and owed become -18 - (-10) = -8, while the sum with freight stays at
    // -13.
    EXPECT_EQ(printed(1), u("总额-￥18已付-10未付-8.000含运费-13欠款-8"));
}

// The customer's balance as read when the customer was chosen and the
// freight as typed are the figures the print computes from; the boxes only
// show them, and a freight that is no amount is refused, printing nothing.
TEST_F(SalesDanPrintTest, TheBalanceAndTheFreightPrintAsTheDocumentKeepsThem) {
    // The balance is changed before fillSale, since the document reads it when the customer is
    // chosen.
    pf.exec(u("UPDATE 客户表 SET 期初余额=-30.5 WHERE 客户编号='C1'"));
    QFile page(pf.file(u("data/销售单格式/余额.fr3")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write(u("<html><head><meta charset=\"utf-8\"><meta name=\"page\" content=\"width:80mm; height:auto; "
                 "margins:2mm\"></head><body><p>余额[往来余额] 欠总[欠款总额] 含运费[总额运费] 运费[运费]</p></body></html>")
                   .toUtf8());
    page.close();
    fillSale();
    EXPECT_EQ(dan->Label6->text(), u("-30.5"));
    dan->DBNumberEditEh2->setText(u("5"));
    dan->ComboBox1->setEditText(u("余额.fr3"));
    report::PrintCapture capture(jobs.path());
    dan->ToolButton3->click();
    dan->DBNumberEditEh2->setText(u("五元"));
    // Earlier messages are dropped so that the refusal can be checked as the only one shown.
    script.shown.clear();
    dan->ToolButton3->click();
    EXPECT_EQ(script.texts(), QStringList{u("运费必须为数字。")});
    dan->ToolButton2Click();  // 清空: no customer, no balance
    dan->ComboBox1->setEditText(u("余额.fr3"));
    dan->ToolButton3->click();
    // Three print clicks, two jobs: the one with the freight in words adds none, so job 1 is the
    // cleared document.
    ASSERT_EQ(capture.jobs.size(), 2u);
    const auto printed = [&](int job) {
        return capture.jobs[job].pageTexts.join(QString()).remove(QRegularExpression(u("\\s")));
    };
    // The balance is subtracted, so a negative one raises the debt: 18 - (-30.5) = 48.5. The
    // freight counts only in 18 + 5 = 23.
    EXPECT_EQ(printed(0), u("余额-30.5欠总48.5含运费23运费5"));
    EXPECT_EQ(printed(1), u("余额0欠总0含运费0运费0"));
}
