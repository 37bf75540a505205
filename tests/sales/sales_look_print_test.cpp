/*
 * Checks what a saved sale prints: the values its template variables take, the raw receipt with
 * the cash drawer after it, and the templates for page and receipt. The fixture fills a shop with
 * one customer's history and builds the document by hand, as a table of lines plus a record of
 * header texts and amounts. The tests change settings on form1 and pass them on through
 * printSetupOf, then look at the captured jobs instead of paper.
 */
#include "platform/devices/raw_print.h"
#include "platform/report/report_output.h"
#include "platform/text/gbk.h"
#include "platform/ui/mem_table.h"
#include "sales/context_print_setup.h"
#include "sales/sales_line_rules.h"
#include "sales/sales_look_print.h"
#include "shell/main_window.h"
#include "shell/pos_devices.h"
#include "shell/settings.h"
#include "tests/fixtures/login_formats.h"
#include "tests/fixtures/program_folder.h"
#include "tests/fixtures/scripted_dialogs.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include "tests/fixtures/main_window_on_context.h"
#include "tests/fixtures/utf8.h"

namespace {

// A saved document of K'01 as its window shows it, on a shop where K'01 has
// two posted documents with discounts, a payment, manual points and opening
// figures.
class SalesLookPrintTest : public ::testing::Test {
protected:
    // Settings are loaded first, because the assignments after them must override what the loaders
    // put on form1. The quotes in K'01 and O'Neil make a query that does not escape them fail.
    void SetUp() override {
        form1.ConnStr = pf.connectionString();
        shell::loadLoginSettings(form1.ConnStr, form1);
        shell::loadMainSettings(form1.ConnStr, form1);
        form1.CurUserName = u("管理员");
        form1.CurUserRights = QString(100, QLatin1Char('1'));
        form1.CompanyName = u("东门小店");
        form1.PointsRate = 2;
        form1.PrintDialog = false;
        pf.installDefaultTemplates();
        pf.exec(u("INSERT INTO 客户表(客户编号,客户名称,客户类型,期初余额,期初积分) VALUES ('K''01','O''Neil','客户',20,5)"));
        pf.exec(u("INSERT INTO 销售记录表(单号,客户编号,优惠金额,运费) VALUES ('XS1','K''01',10,0),('XS2','K''01',10,0)"));
        // Rows differ by their flags: 特价 −1 keeps the line of 40 out of the points but not out of
        // the balance, and 有效 0 keeps XS3 with its 99 out of every figure.
        pf.exec(u("INSERT INTO 销售记录明细表(单号,客户名,客户编号,实价,数量,特价,有效) VALUES "
                  "('XS1','O''Neil','K''01',50,2,0,-1),('XS2','O''Neil','K''01',30,1,0,-1),"
                  "('XS2','O''Neil','K''01',40,1,-1,-1),('XS3','O''Neil','K''01',99,1,0,0)"));
        pf.exec(u("INSERT INTO 客户余额明细账(单位编号,单位名称,付款金额) VALUES ('K''01','O''Neil',60)"));
        pf.exec(u("INSERT INTO 积分明细账(客户编号,客户名称,操作积分) VALUES ('K''01','O''Neil',-3)"));
        lines.setFields(sales::salesLineFields());
        addLine("衬衫", "XL", 2, 20, 12.5);
        doc.header.number = u("XS0010009");
        doc.header.date = u("2025-03-20");
        doc.header.customerCode = u("K'01");
        doc.header.customerName = u("O'Neil");
        doc.header.totalText = u("￥25");
        doc.header.paidText = u("10");
        doc.header.discountAmountText = u("0");
        doc.header.total = 25;
        doc.header.paid = 10;
        doc.operatorName = u("小李");
        doc.customerPaid = 15;
    }
    // list and price are per unit. The one line gives xiaoji 2 × 12.5 = 25, matching the header's
    // total, and yuanxiaoji 2 × 20 = 40; 优惠 is the difference, 25 − 40 = −15.
    void addLine(const char* name, const char* guige, double qty, double list, double price) {
        lines.append();
        lines.setValue(u("商品编号"), u("A001"));
        lines.setValue(u("pinming"), u(name));
        lines.setValue(u("guige"), u(guige));
        lines.setValue(u("danwei"), u("件"));
        lines.setValue(u("shuliang"), qty);
        lines.setValue(u("shijia"), price);
        lines.setValue(u("xiaoji"), qty * price);
        lines.setValue(u("yuanxiaoji"), qty * list);
        lines.post();
    }
    // Reads the customer's figures and the setup anew at every call, so a test can change doc or
    // form1 and ask again at once.
    QVariant value(const QString& name) {
        const auto figures = sales::savedCustomerFigures(form1.ConnStr, doc.header.customerCode);
        return sales::savedDocumentValues(doc, lines, sales::printSetupOf(form1), figures)(name);
    }

    LoginFormats formats;
    ProgramFolder pf;
    ScriptedDialogs script;
    MainWindowOnContext form1;
    ui::MemTable lines;
    sales::SavedDocumentPrint doc;
    QTemporaryDir jobs;
};

TEST_F(SalesLookPrintTest, VariablesTakeTheSavedDocumentsFigures) {
    // Worked through: points are (100 − 10) + (30 − 10) − 3 + 5 = 112. The balance is the payment
    // of 60 plus the opening 20, less lines of 170, so −90. 累计消费 takes both discounts off: 170 −
    // 20 = 150. 本次积分 does apply PointsRate: 25 × 2 = 50. A name without a value gives an invalid
    // QVariant.
    const std::pair<const char*, QVariant> cases[] = {
        // Points: 100 − 10 and 30 − 10 (the no-points line left out), −3 manual, 5 opening; unscaled.
        {"积分", u("112")},
        // Balance: the lines at their price (no discount back), the payment, the opening balance.
        {"往来余额", u("-90")},
        {"欠款总额", u("-90")},
        {"累计消费", 150.0},
        {"本次积分", 50.0},
        {"欠款余额", 15.0},
        {"未付金额", 10.0},
        {"本次总额", u("￥25")},
        {"应收金额", u("￥25")},
        {"客户支付", u("0")},
        {"应付总额", u("0")},
        {"余额", u("")},
        {"折扣", u("")},
        {"会员卡", u("K'01")},
        {"操作员", u("小李")},
        {"优惠", -15.0},
        {"件数", 2.0},
        {"价格类型", QVariant()},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(value(u(name)), expected) << name;

    // A customer without any records gets zeros, in the same types as before: text for points and
    // balance, a number for 累计消费.
    doc.header.customerCode = u("无人");
    EXPECT_EQ(value(u("积分")), u("0"));
    EXPECT_EQ(value(u("往来余额")), u("0"));
    EXPECT_EQ(value(u("累计消费")), 0.0);
}

TEST_F(SalesLookPrintTest, RawReceiptThenTheDrawer) {
    devices::RawPrintCapture capture;
    capture.defaultPrinter = u("Receipt80");
    // With this port and UseDefaultPrinter off the receipt goes out as raw bytes; the template
    // test below switches the flag on and gets a laid-out receipt instead.
    form1.PrinterPort = u("USB");
    form1.UseDefaultPrinter = false;
    form1.DrawerAfterReceipt = true;
    form1.DrawerCmd = shell::drawerCommandNames().value(0);
    lines.edit();  // an edit still open prints as shown
    lines.setValue(u("pinming"), u("新衬衫"));

    ASSERT_TRUE(sales::printSavedReceipt(lines, doc, sales::printSetupOf(form1)).printed);
    ASSERT_EQ(sales::openDrawerAfterReceipt(sales::printSetupOf(form1)), QString());
    ASSERT_EQ(capture.jobs.size(), 2u);
    const QByteArray receipt = capture.jobs[0].bytes;
    EXPECT_TRUE(receipt.startsWith(QByteArray("\x1B\x40\r\n\r\n") +
                                   text::toGbk(u("日期:2025-03-20  单号：XS0010009\r\n"))));
    EXPECT_TRUE(receipt.contains(text::toGbk(u("新衬衫\r\n     XL       件  2  12.5  25\r\n"))));
    EXPECT_TRUE(receipt.contains(text::toGbk(u("实收总额：￥25 元\r\n"))));
    // The length is passed because the sequence holds a zero byte, at which a plain C string would
    // end.
    EXPECT_TRUE(receipt.endsWith(QByteArray("\x1D\x56\x42\x00\r\n", 6)));
    EXPECT_EQ(capture.jobs[1].bytes, shell::drawerCommandBytes(form1.DrawerCmd));

    // The receipt still prints and the drawer call returns no error, but it sends nothing: 2 jobs
    // plus 1 make 3.
    form1.DrawerAfterReceipt = false;
    ASSERT_TRUE(sales::printSavedReceipt(lines, doc, sales::printSetupOf(form1)).printed);
    ASSERT_EQ(sales::openDrawerAfterReceipt(sales::printSetupOf(form1)), QString());
    EXPECT_EQ(capture.jobs.size(), 3u) << "no drawer without the setting";
}

TEST_F(SalesLookPrintTest, TemplatesPrintTheSavedFigures) {
    // The test writes its own template into the program folder, so the expected texts don't depend
    // on the installed ones. Names in brackets are replaced by values, and the data-band row
    // prints the lines. The file is closed before printing so that its content is on disk.
    QFile page(pf.file(u("data/销售单格式/往来.fr3")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write(u("<html><head><meta charset=\"utf-8\"><meta name=\"page\" content=\"width:80mm; height:auto; "
                 "margins:2mm\"></head><body><p>单号[单号] 余额[往来余额] 积分[积分] 经手[操作员]</p>"
                 "<table><tr data-band=\"SalesMainDB\"><td>[SalesMainDB.pinming]</td></tr></table></body></html>")
                   .toUtf8());
    page.close();
    report::PrintCapture capture(jobs.path());
    ASSERT_TRUE(sales::printSavedDocument(lines, doc, u("往来.fr3"), false, sales::printSetupOf(form1)).printed);
    form1.UseDefaultPrinter = true;
    form1.ReceiptFile = u("收银小票-小.fr3");
    ASSERT_TRUE(sales::printSavedReceipt(lines, doc, sales::printSetupOf(form1)).printed);
    ASSERT_EQ(capture.jobs.size(), 2u);
    const QString text = capture.jobs[0].pageTexts.join(u("\n"));
    for (const char* shown : {"单号XS0010009", "余额-90", "积分112", "经手小李", "衬衫"})
        EXPECT_TRUE(text.contains(u(shown))) << shown << "\n" << text.toStdString();
    const QString receipt = capture.jobs[1].pageTexts.join(u("\n"));
    for (const char* shown : {"东门小店", "收银员：小李", "件数：2"})
        EXPECT_TRUE(receipt.contains(u(shown))) << shown << "\n" << receipt.toStdString();
}

// Index 38 of the rights string is right 39. Both refusals come back as notices in the outcome;
// the print code opens no dialog and sends no job, leaving it to the caller to show the text.
TEST_F(SalesLookPrintTest, PagePrintNeedsRight39AndAnExistingTemplate) {
    report::PrintCapture capture(jobs.path());
    form1.CurUserRights[38] = u'0';
    const documents::PrintOutcome refused =
        sales::printSavedDocument(lines, doc, u("销售单-简单.fr3"), false, sales::printSetupOf(form1));
    EXPECT_FALSE(refused.printed);
    EXPECT_EQ(refused.notices, QStringList(u("您没有权限!")));
    form1.CurUserRights[38] = u'1';
    const documents::PrintOutcome missing =
        sales::printSavedDocument(lines, doc, u("无此格式.fr3"), false, sales::printSetupOf(form1));
    EXPECT_FALSE(missing.printed);
    EXPECT_EQ(missing.notices, QStringList(u("打印格式文件不存在：无此格式.fr3，请重新选择打印格式。")));
    EXPECT_TRUE(capture.jobs.empty());
    EXPECT_TRUE(script.shown.empty()) << "the window says it";
}

}  // namespace
