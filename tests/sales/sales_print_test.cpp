/*
 * Checks what a sale prints, on three paths: a raw receipt built as GBK bytes, a document page,
 * and a receipt page made from a template. Header, lines and a print set-up go into the sales
 * functions, and the results are caught by capture objects in place of real printers. Failures
 * come back as texts or notices and open no dialog, which the tests confirm through the scripted
 * dialogs. The set-up is taken from form1 at each call, so a test changes form1 first and prints
 * afterwards.
 */
#include "platform/devices/raw_print.h"
#include "platform/report/report_output.h"
#include "platform/text/gbk.h"
#include "platform/ui/mem_table.h"
#include "sales/context_print_setup.h"
#include "sales/sales_line_rules.h"
#include "sales/sales_look_print.h"
#include "sales/sales_print.h"
#include "sales/sales_receipt.h"
#include "shell/main_window.h"
#include "shell/pos_devices.h"
#include "shell/settings.h"
#include "tests/fixtures/program_folder.h"
#include "tests/fixtures/login_formats.h"
#include "tests/fixtures/scripted_dialogs.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include "tests/fixtures/main_window_on_context.h"
#include "tests/fixtures/utf8.h"

namespace {

class SalesPrintTest : public ::testing::Test {
protected:
    void SetUp() override {
        form1.ConnStr = pf.connectionString();
        // Settings are loaded from the database first, and the values below are then written over
        // them. In the other order the loaded ones would win.
        shell::loadLoginSettings(form1.ConnStr, form1);
        shell::loadMainSettings(form1.ConnStr, form1);
        form1.CurUserName = u("管理员");
        form1.CurUserRights = QString(100, QLatin1Char('1'));
        form1.CompanyName = u("东门小店");
        form1.PrintDialog = false;
        form1.ReprintPrinter.clear();
        pf.installDefaultTemplates();
        lines.setFields(sales::salesLineFields());
        header.number = u("XS0010001");
        header.date = u("2025-03-20");
        header.customerCode = u("K'01");
        header.customerName = u("O'Neil");
        header.warehouse = u("总仓");
        header.totalText = u("100");
        header.paidText = u("30");
        // Amounts are given twice, as the text shown in the window and as a number to calculate
        // with, so a test that changes one has to keep the other in step.
        header.total = 100;
        header.paid = 30;
        header.balanceText = u("-20");
        header.balance = -20;
        header.freightText = u("5");
        header.freight = 5;
        header.discountText = u("0.9");
    }
    // No line rules are attached to this table, so both subtotals are worked out here: xiaoji from
    // the price sold at, yuanxiaoji from the list price.
    void addLine(const char* name, const char* guige, const char* unit, double qty, double list, double price) {
        lines.append();
        lines.setValue(u("商品编号"), u("A001"));
        lines.setValue(u("pinming"), u(name));
        lines.setValue(u("guige"), u(guige));
        lines.setValue(u("danwei"), u(unit));
        lines.setValue(u("shuliang"), qty);
        lines.setValue(u("danjia"), list);
        lines.setValue(u("shijia"), price);
        lines.setValue(u("xiaoji"), qty * price);
        lines.setValue(u("yuanxiaoji"), qty * list);
        lines.post();
    }

    // The lookup is built anew for each name, so a change to the header or the lines made between
    // two calls shows in the next value.
    QVariant value(const char* name) {
        return sales::salesDocumentValues(header, lines, sales::printSetupOf(form1))(u(name));
    }

    LoginFormats formats;
    ProgramFolder pf;
    ScriptedDialogs script;
    MainWindowOnContext form1;
    ui::MemTable lines;
    sales::SalesPrintHeader header;
    QTemporaryDir jobs;
};

// The receipt of the three lines that addReceiptLines gives, printed at `printedAt`.
QByteArray expectedReceipt(const QString& number, const QString& printedAt) {
    // The text between the control bytes is turned into GBK, where a Chinese character takes two
    // bytes; the columns are lined up by that count. The closing bytes are given with their length
    // of 6, because the zero among them would otherwise end the string before the line break.
    return QByteArray("\x1B\x40\r\n\r\n") +
           text::toGbk(u("日期:2025-03-20  单号：") + number +
                       u("\r\n"
                         "-------------------------------\r\n"
                         "品名      规格 单位 数量 单价 小计\r\n"
                         "衬衫\r\n"
                         "     XL       件  2  12.5  25\r\n"
                         "长裤\r\n"
                         "  加长加宽 条  1  99    99\r\n"
                         "外套\r\n"
                         "     特大号X  件  1  80    80\r\n"
                         "-------------------------------\r\n"
                         "实收总额：204 元\r\n"
                         "打印时间：") +
                       printedAt +
                       u("\r\n"
                         "\r\n"
                         "  \r\n  \r\n  \r\n  \r\n")) +
           QByteArray("\x1D\x56\x42\x00\r\n", 6);
}

void addReceiptLine(ui::MemTable& lines, const char* name, const char* guige, const char* unit, double qty,
                    double price) {
    lines.append();
    lines.setValue(u("pinming"), u(name));
    lines.setValue(u("guige"), u(guige));
    lines.setValue(u("danwei"), u(unit));
    lines.setValue(u("shuliang"), qty);
    lines.setValue(u("shijia"), price);
    lines.setValue(u("xiaoji"), qty * price);
    lines.post();
}

// The subtotals are 2 × 12.5 = 25, 99 and 80, which add up to the 204 that the callers put in the
// header; the receipt takes its total from there.
void addReceiptLines(ui::MemTable& lines) {
    addReceiptLine(lines, "衬衫", "XL", "件", 2, 12.5);
    addReceiptLine(lines, "长裤", "加长加宽", "条", 1, 99);  // 8 bytes: the short prefix
    addReceiptLine(lines, "外套", "特大号X", "件", 1, 80);   // 7 bytes: the long prefix
}

}  // namespace

TEST_F(SalesPrintTest, RawReceiptPadsByBytesAndEndsWithTheCut) {
    addReceiptLines(lines);
    header.totalText = u("204");
    const QByteArray bytes =
        sales::rawReceiptBytes(header, lines, QDateTime(QDate(2025, 3, 20), QTime(9, 5, 0)));
    EXPECT_EQ(bytes.toHex(' '), expectedReceipt(header.number, u("2025-03-20 09:05:00")).toHex(' '));
}

// The line cases show columns of 8, 3, 2 and 5 bytes for specification, unit, quantity and price,
// each followed by a space, and then the subtotal. XL is filled up with six spaces and 件 with one.
// A specification of up to 7 bytes is indented by five spaces, a longer one by two. Numbers keep
// at most four decimals without trailing zeros, so 1.23456 prints as 1.2346 and 0.1 + 0.2 as 0.3.
TEST(ReceiptColumns, PaddedToGbkBytesAndNeverCut) {
    const struct {
        const char* text;
        int width;
        QByteArray expected;
    } padCases[] = {
        {"", 2, "  "},
        {"ab", 3, "ab "},
        {"abcd", 3, "abcd"},                                     // longer stays whole
        {"衬衫", 8, text::toGbk(u("衬衫")) + "    "},            // two bytes a character
        {"件", 3, text::toGbk(u("件")) + " "},
        {"长裤子", 5, text::toGbk(u("长裤子"))},                 // 6 bytes: whole, not cut
        {"加长加宽", 8, text::toGbk(u("加长加宽"))},
    };
    for (const auto& c : padCases)
        EXPECT_EQ(sales::gbkPadded(u(c.text), c.width).toHex(' '), c.expected.toHex(' ')) << c.text;

    const struct {
        const char* guige;
        const char* unit;
        double qty, price, subtotal;
        const char* expected;
    } lineCases[] = {
        {"XL", "件", 2, 12.5, 25, "     XL       件  2  12.5  25"},
        {"", "", 1, 0, 0, "                  1  0     0"},
        {"特大号X", "件", 1, 80, 80, "     特大号X  件  1  80    80"},        // 7 bytes: the long prefix
        {"加长加宽", "条", 1, 99, 99, "  加长加宽 条  1  99    99"},          // 8 bytes: the short prefix
        {"ABCDEFGHIJ", "双件", 12.25, 1234.5, 15122.625,
         "  ABCDEFGHIJ 双件 12.25 1234.5 15122.625"},                        // long values stay whole
        {"M", "件", -1, 0.1 + 0.2, -(0.1 + 0.2), "     M        件  -1 0.3   -0.3"},
        {"S", "件", 3, 1.23456, 3.70368, "     S        件  3  1.2346 3.7037"},
    };
    for (const auto& c : lineCases) {
        ui::MemTable lines;
        lines.setFields(sales::salesLineFields());
        lines.append();
        lines.setValue(u("guige"), u(c.guige));
        lines.setValue(u("danwei"), u(c.unit));
        lines.setValue(u("shuliang"), c.qty);
        lines.setValue(u("shijia"), c.price);
        lines.setValue(u("xiaoji"), c.subtotal);
        // The line is posted before it is read, since receiptDetailLine takes a row number and not
        // the line being edited.
        lines.post();
        EXPECT_EQ(sales::receiptDetailLine(lines, 0).toHex(' '), text::toGbk(u(c.expected)).toHex(' ')) << c.expected;
    }
}

// A program without the back office's main window prints the same receipt
// from a set-up of its own.
TEST(ReceiptFromPrintSetup, NoMainWindowSameBytesThenTheDrawer) {
    LoginFormats formats;
    ProgramFolder pf;
    ScriptedDialogs script;
    // The fixture above would create a main window, so this is a plain test with its own helpers.
    // The check makes sure that no window left from elsewhere supplies the settings.
    ASSERT_EQ(Form1(), nullptr);
    devices::RawPrintCapture capture;
    capture.defaultPrinter = u("Receipt80");
    sales::PrintSetup setup;
    setup.receiptPort = u("USB");
    setup.drawerAfterReceipt = true;
    // Taken from the program's own list, so the bytes expected for the second job can be looked up
    // by the same name.
    setup.drawerCommand = shell::drawerCommandNames().value(1);
    ui::MemTable lines;
    lines.setFields(sales::salesLineFields());
    addReceiptLines(lines);
    sales::SavedDocumentPrint doc;
    doc.header.number = u("XS0010001");
    doc.header.date = u("2025-03-20");
    doc.header.totalText = u("204");

    ASSERT_TRUE(sales::printSavedReceipt(lines, doc, setup).printed);
    ASSERT_EQ(sales::openDrawerAfterReceipt(setup), QString());
    // The order matters as well as the count: the receipt is the first job and the drawer command
    // the second.
    ASSERT_EQ(capture.jobs.size(), 2u);
    EXPECT_EQ(capture.jobs[0].printer, u("Receipt80"));
    // The printing time is the clock's: the receipt is compared with it cut out.
    const QByteArray timeLabel = text::toGbk(u("打印时间："));
    const QByteArray printed = capture.jobs[0].bytes;
    const qsizetype at = printed.indexOf(timeLabel) + timeLabel.size();
    // When the label is missing, indexOf gives -1 and the position falls one short of the label's
    // length, so the test stops here before it reads a time from the wrong place.
    ASSERT_GE(at, timeLabel.size());
    // A time written as yyyy-MM-dd HH:mm:ss has 19 characters, all of one byte, so the cut is the
    // same in bytes and in characters.
    const QString printedAt = QString::fromLatin1(printed.mid(at, 19));
    EXPECT_TRUE(QDateTime::fromString(printedAt, u("yyyy-MM-dd HH:mm:ss")).isValid()) << printedAt.toStdString();
    EXPECT_EQ(printed.toHex(' '), expectedReceipt(doc.header.number, printedAt).toHex(' '));
    EXPECT_EQ(capture.jobs[1].bytes, shell::drawerCommandBytes(setup.drawerCommand));
    EXPECT_TRUE(script.shown.empty());
}

TEST_F(SalesPrintTest, RawReceiptGoesToTheDeviceOrSaysItCannot) {
    const QByteArray bytes("\x1B\x40\r\n", 4);
    const QString device = jobs.filePath(u("lp0"));
    QFile node(device);  // the device node exists; the write never makes one
    ASSERT_TRUE(node.open(QIODevice::WriteOnly));
    node.close();
    ASSERT_EQ(sales::writeReceiptTo(device, bytes), QString());
    QFile written(device);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), bytes);
    EXPECT_TRUE(script.shown.empty());

    EXPECT_EQ(sales::writeReceiptTo(jobs.path(), bytes), u("打印出错，无法打印小票!"));  // a folder cannot take it
    EXPECT_EQ(sales::sendRawReceipt(bytes, u("COM9")), u("打印出错，无法打印小票!"));  // no such port in the settings
    EXPECT_TRUE(script.shown.empty()) << "the window says it";
}

TEST_F(SalesPrintTest, RawReceiptOnUsbIsOneRawJobToTheDefaultPrinter) {
    const QByteArray bytes("\x1B\x40\r\n", 4);
    // The capture starts without a default printer, which gives the error case first; naming one
    // afterwards lets the same call succeed. An empty text means that the job was sent.
    devices::RawPrintCapture capture;
    // no default printer
    EXPECT_EQ(sales::sendRawReceipt(bytes, u("USB")), u("错误： %1").arg(devices::printerNotFoundError()));

    capture.defaultPrinter = u("Receipt80");
    ASSERT_EQ(sales::sendRawReceipt(bytes, u("USB")), QString());
    ASSERT_EQ(capture.jobs.size(), 1u);
    EXPECT_EQ(capture.jobs[0].printer, u("Receipt80"));
    EXPECT_EQ(capture.jobs[0].bytes, bytes);
}

TEST_F(SalesPrintTest, VariablesComputeFromTheShownAmounts) {
    // The lines give 2 × 12.5 + 90 = 115 at the prices sold and 2 × 13 + 99 = 125 at list prices,
    // hence the -10. The debts come from the header instead: 100 - 30 = 70 is unpaid, and taking
    // off the balance of -20 makes 90 in all. Freight adds 5 to the total for 105.
    addLine("衬衫", "XL", "件", 2, 13, 12.5);
    addLine("长裤", "", "条", 1, 99, 90);
    const struct {
        const char* name;
        QVariant expected;
    } cases[] = {
        {"未付金额", u("70.000")},    {"本单欠款", u("70.000")},   {"欠款余额", 70.0},
        {"欠款总额", 90.0},           {"总额运费", 105.0},         {"大写金额", u("壹佰元整")},
        {"数量", 3.0},                {"单价小计", 115.0},         {"原价小计", 125.0},
        {"优惠", -10.0},              {"本次积分", 30.0},          {"客户编号", u("K'01")},
        {"卡号", u("K'01")},          {"购买单位", u("O'Neil")},   {"总折", u("0.9")},
        {"应找金额", u("0")},         {"付款日期", QString()},      {"公司名称", u("东门小店")},
        {"公司备注", u("无")},        {"往来余额", u("-20")},      {"操作员", u("管理员")},
    };
    for (const auto& c : cases) EXPECT_EQ(value(c.name), c.expected) << c.name;
    // An unknown name gives an invalid value, which a caller can tell apart from a known variable
    // whose text is empty.
    EXPECT_FALSE(value("不认识的变量").isValid());
}

TEST_F(SalesPrintTest, CumulativeSalesCountPostedLinesLessEachDiscountOncePlusThisTotal) {
    // XS1 has two lines but one discount of 10. Taking it off once per line would give 180 in
    // place of 190.
    pf.exec(u("insert into 销售记录表(单号,日期,操作员,优惠金额,运费) values"
              "('XS1','2025-03-01','管理员',10,0),('XS2','2025-03-02','管理员',0,0),('XS3','2025-03-03','管理员',0,0)"));
    // XS2 is not posted, so its 1000 must not count, and XS3 belongs to another customer. The
    // quote in K'01 also has to survive the query.
    pf.exec(u("insert into 销售记录明细表(单号,客户编号,客户名,实价,数量,有效) values"
              "('XS1','K''01','O''Neil',50,1,-1),('XS1','K''01','O''Neil',25,2,-1),"
              "('XS2','K''01','O''Neil',1000,1,0),('XS3','K02','别人',300,1,-1)"));
    EXPECT_EQ(value("累计消费"), 190.0);  // 50 + 50 - 10, then this document's 100
    // A customer without earlier sales gets this document's total alone, not an empty value.
    header.customerCode = u("K03");
    EXPECT_EQ(value("累计消费"), 100.0);
}

TEST_F(SalesPrintTest, DocumentPrintsThroughTheChosenTemplateWithASecondCopyWhereSet) {
    addLine("衬衫", "XL", "件", 2, 13, 12.5);
    const QString name = u("销售单-简单.fr3");
    {
        // Each block has a capture of its own, so the job count starts from zero, while the count
        // of printer dialogs runs on through both blocks.
        report::PrintCapture capture(jobs.path());
        form1.PrintDialog = true;
        ASSERT_TRUE(sales::printSalesDocument(lines, header, name, false, sales::printSetupOf(form1)).printed);
        ASSERT_EQ(capture.jobs.size(), 1u);
        EXPECT_EQ(capture.jobs[0].printerName, QString());
        EXPECT_EQ(script.printerDialogs.size(), 1);
        const QString page = capture.jobs[0].pageTexts.join(u("\n"));
        for (const char* shown : {"东门小店", "O'Neil", "XS0010001", "衬衫", "70.000", "壹佰元整"})
            EXPECT_TRUE(page.contains(u(shown))) << shown;
    }
    {
        report::PrintCapture capture(jobs.path());
        // PrintDialog is still on from the first block. The dialog count that stays at 1 therefore
        // shows that the second printer is what keeps the dialog away. The first copy still goes
        // to the default printer, shown as an empty name.
        form1.ReprintPrinter = u("后台打印机");
        ASSERT_TRUE(sales::printSalesDocument(lines, header, name, false, sales::printSetupOf(form1)).printed);
        ASSERT_EQ(capture.jobs.size(), 2u);
        EXPECT_EQ(capture.jobs[0].printerName, QString());
        EXPECT_EQ(capture.jobs[1].printerName, u("后台打印机"));
        EXPECT_EQ(script.printerDialogs.size(), 1);  // no dialog with a second printer set
    }
    EXPECT_TRUE(script.shown.empty());
}

TEST_F(SalesPrintTest, OnlyATemplateTheFolderListsIsLoaded) {
    addLine("衬衫", "XL", "件", 1, 13, 13);
    EXPECT_TRUE(sales::salesTemplateNames().contains(u("销售单-简单.fr3")));
    // The full path of a template that does exist. It is refused below all the same, because a
    // name has to match an entry of the folder's list exactly.
    const QString real = pf.file(u("data/销售单格式/销售单-简单.fr3"));
    report::PrintCapture capture(jobs.path());
    const documents::PrintOutcome unnamed =
        sales::printSalesDocument(lines, header, QString(), false, sales::printSetupOf(form1));
    EXPECT_FALSE(unnamed.printed);
    EXPECT_EQ(unnamed.notices, QStringList(u("请先选择打印格式。")));
    // Four ways to miss the list: a file that is not there, a relative path leading back to a real
    // template, its absolute path, and its name without the ending. Each gets the same notice with
    // the name as it was given.
    for (const QString& name : {u("无此格式.fr3"), u("../销售单格式/销售单-简单.fr3"), real,
                                u("销售单-简单")}) {
        const documents::PrintOutcome outside =
            sales::printSalesDocument(lines, header, name, false, sales::printSetupOf(form1));
        EXPECT_FALSE(outside.printed) << name.toStdString();
        EXPECT_EQ(outside.notices, QStringList(u("打印格式文件不存在：") + name + u("，请重新选择打印格式。")));
    }
    // Checked after all the names, so a single page printed for any of them would show here.
    EXPECT_TRUE(capture.jobs.empty());
    EXPECT_TRUE(script.shown.empty()) << "the window says it";
}

TEST_F(SalesPrintTest, TemplateReceiptUsesTheReceiptTemplate) {
    addLine("衬衫", "XL", "件", 2, 13, 12.5);
    lines.edit();  // a line still being edited is posted first
    lines.setValue(u("shuliang"), 3);
    report::PrintCapture capture(jobs.path());
    // The template name comes from the main form's settings here, unlike the sales document, which
    // is given its name in the call.
    form1.ReceiptFile = u("收银小票-小.fr3");
    ASSERT_TRUE(sales::printTemplateReceipt(lines, header, sales::printSetupOf(form1)).printed);
    ASSERT_EQ(capture.jobs.size(), 1u);
    const QString page = capture.jobs[0].pageTexts.join(u("\n"));
    // The count of 3 proves that the quantity still being edited was used, and not the 2 posted
    // before it.
    for (const char* shown : {"东门小店", "XS0010001", "衬衫", "件数：3"}) EXPECT_TRUE(page.contains(u(shown))) << shown;
}
