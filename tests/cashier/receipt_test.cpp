/*
 * Checks the receipts of the till on their ways out: raw bytes to a serial port, raw bytes to a
 * printer, and a page laid out from a template. A test fills a line table and a ReceiptSale or
 * commits real sales, prints, and then reads what a pseudo terminal or a capture object received.
 * A reprint takes its data from the database and not from the lines in memory, so it is compared
 * with the receipt printed at the sale. Amounts depend on rounding, and the expected strings
 * contain the worked sums.
 */
#include "cashier/held_sales.h"
#include "cashier/receipt.h"
#include "cashier/receipt_print.h"
#include "cashier/sale_list.h"
#include "cashier/sale_values.h"
#include "platform/db/query.h"
#include "platform/devices/raw_print.h"
#include "platform/os/locale_formats.h"
#include "platform/os/program_folder.h"
#include "platform/report/report.h"
#include "platform/text/gbk.h"
#include "tests/cashier/till_shop.h"
#include "tests/fixtures/pty_pair.h"
#include "tests/fixtures/scripted_dialogs.h"
#include "tests/fixtures/utf8.h"
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Whether thread `tid` of this process is asleep in the kernel, as a writer
// waiting for its port is.
bool sleeping(pid_t tid) {
    // Linux describes a thread in this file, and its state letter is S while it sleeps. A file
    // that cannot be opened, as when the thread has ended, counts as not asleep.
    QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(tid));
    if (!stat.open(QIODevice::ReadOnly)) return false;
    const QByteArray line = stat.readAll();
    // The thread's name stands in parentheses and may itself contain spaces or parentheses, so the
    // search runs from the end. In "12 (a) b) S 1" the last parenthesis is followed by a space and
    // then by the state.
    const qsizetype end = line.lastIndexOf(')');
    return end >= 0 && line.size() > end + 2 && line[end + 2] == 'S';
}

class ReceiptTest : public ::testing::Test {
protected:
    // The paid and change texts are given as the till would show them and are not calculated here.
    // They fit the first test: 2 × 25 + 45.5 = 95.5, and 100 less that is 4.5.
    ReceiptTest() {
        fillTillShop(pf);
        lines.setFields(sales::salesLineFields());
        setup.print.connStr = pf.connectionString();
        setup.print.operatorName = u("收银员");
        setup.print.receiptPort = u("COM1");
        setup.headText = u("欢迎光临");
        setup.footText = u("谢谢惠顾");
        sale.number = u("XS070001");
        sale.paidText = u("100");
        sale.changeText = u("4.5");
    }
    // Tells the program which device stands behind a port name. The temporary settings object is
    // destroyed at the end of the statement and writes the file then, so a print called afterwards
    // finds the entry.
    void mapPort(const QString& port, const QString& device) const {
        QSettings(pf.file(u("data/program.ini")), QSettings::IniFormat).setValue(u("Devices/") + port, device);
    }

    ProgramFolder pf;
    ScriptedDialogs script;
    ui::MemTable lines;
    cashier::ReceiptSetup setup;
    cashier::ReceiptSale sale;
};

TEST_F(ReceiptTest, RawReceiptBytesOfASmallSale) {
    addTillLine(lines, {"P1", "衬衫", 2, 25});
    addTillLine(lines, {"P2", "裤子", 1, 45.5});
    // The time is passed in, so the expected bytes can contain it without fixing the clock.
    const QDateTime at(QDate(2024, 3, 5), QTime(14, 30));
    // The comparison is made in GBK, where a Chinese character takes two bytes and two columns;
    // the padding of the item lines depends on that. Both sides are turned into hex so that a
    // failure can be read.
    const QByteArray expected =
        QByteArray("\x1B\x40\x1C\x26") +
        text::toGbk(u("欢迎光临\r\n"
                      "单号：XS070001\r\n"
                      "-------------------------------\r\n"
                      "品名      规格 单位 数量 单价 小计\r\n"
                      "衬衫\r\n"
                      "     XL       件  2  25    50\r\n"
                      "裤子\r\n"
                      "  加长款式 条  1  45.5  45.5\r\n"
                      "-------------------------------\r\n"
                      "客户支付：100 元\r\n"
                      "应找总额：4.5 元\r\n"
                      "打印时间：") +
                    os::formatDateTime(at) +
                    u("\r\n"
                      "谢谢惠顾\r\n"
                      "  \r\n  \r\n  \r\n  \r\n"));
    EXPECT_EQ(cashier::rawReceipt(sale, setup, lines, at).toHex(' '), expected.toHex(' '));
}

// A port takes only so many bytes before its reader fetches some. The test makes the receipt
// longer than that and leaves it unread until the writer has to wait, so a print that gave up on a
// full port would lose the end.
TEST_F(ReceiptTest, ALongReceiptReachesASlowPrinterWhole) {
    PtyPair printer;
    ASSERT_FALSE(printer.slave().isEmpty());
    mapPort(u("COM1"), printer.slave());
    for (int i = 0; i < 700; ++i) addTillLine(lines, {"P2", "裤子", 1, 50});
    const QByteArray receipt = cashier::rawReceipt(sale, setup, lines, QDateTime::currentDateTime());
    ASSERT_GT(receipt.size(), 16000) << "more than the line holds unread";
    std::atomic<pid_t> writerThread{0};
    std::atomic<bool> finished{false};
    bool printed = false;
    // Printing needs a thread of its own because it blocks until the other side reads. It
    // publishes its thread id first, so that the test can watch its state.
    std::thread writer([&] {
        writerThread = gettid();
        printed = cashier::printRawReceipt(lines, sale, setup);
        finished = true;
    });
    // The printer reads only once the till waits for it.
    while (!finished && (writerThread == 0 || !sleeping(writerThread))) std::this_thread::yield();
    // The reading must come before the join, because the writer cannot end while the port is full.
    // The join in turn must come before printed is looked at, since that is a plain bool written
    // by the other thread.
    const QByteArray arrived = printer.read(receipt.size());
    writer.join();
    EXPECT_TRUE(printed);
    ASSERT_EQ(arrived.size(), receipt.size());
    // The printing time may have turned to the next second meanwhile.
    const qsizetype timeAt = receipt.indexOf(text::toGbk(u("打印时间：")));
    // Only the part before the printing time and the closing lines are compared, and the size
    // covers what lies between.
    EXPECT_EQ(arrived.left(timeAt), receipt.left(timeAt));
    EXPECT_TRUE(arrived.endsWith(text::toGbk(u("谢谢惠顾\r\n  \r\n  \r\n  \r\n  \r\n"))));
}

TEST_F(ReceiptTest, APortThatIsNoDeviceOrCannotBeWrittenIsTold) {
    addTillLine(lines, {"P1", "衬衫", 1, 25});
    // Error 1 is the answer to a setting that is not a port, error 2 to a port whose mapped device
    // cannot be opened. Both prints return false, and the messages are checked together.
    setup.print.receiptPort = u("data/data.mdb");  // a setting never names a file
    EXPECT_FALSE(cashier::printRawReceipt(lines, sale, setup));
    mapPort(u("COM1"), pf.file(u("no-such-folder/ttyS0")));
    setup.print.receiptPort = u("COM1");
    EXPECT_FALSE(cashier::printRawReceipt(lines, sale, setup));
    EXPECT_EQ(script.texts(), QStringList({u("打印小票出错，错误号：1"), u("打印小票出错，错误号：2")}));
    // From here on raw jobs land in this object. With the port set to USB the receipt goes to the
    // default printer instead of a device file.
    devices::RawPrintCapture capture;
    capture.defaultPrinter = u("小票机");
    setup.print.receiptPort = u("USB");
    ASSERT_TRUE(cashier::printRawReceipt(lines, sale, setup));
    ASSERT_EQ(capture.jobs.size(), 1u);
    EXPECT_EQ(capture.jobs[0].printer, u("小票机"));
    EXPECT_TRUE(capture.jobs[0].bytes.startsWith("\x1B\x40\x1C\x26"));
}

TEST_F(ReceiptTest, ReprintPrintsTheLastPostedSaleAsSold) {
    devices::RawPrintCapture capture;
    capture.defaultPrinter = u("小票机");
    setup.print.receiptPort = u("USB");
    // With no sale posted yet the reprint is refused with a message. It leaves no entry in the log
    // either, as the count of 1 at the end shows.
    EXPECT_FALSE(cashier::reprintLastSale(setup, {}));
    EXPECT_EQ(script.lastText(), u("没有上一单数据。"));

    const shell::Numbering n = tillNumbering(pf);
    cashier::CommitSettings settings{pf.connectionString(), u("收银员")};
    // Two sales are posted so that the last can be told from the first. The second is 25 + 2 ×
    // 18.8 - 0.6 = 62, which leaves 38 of the 100 paid.
    for (double price : {20.0, 18.8}) {
        ui::MemTable sold;
        sold.setFields(sales::salesLineFields());
        addTillLine(sold, {"P1", "衬衫", 1, 25});
        addTillLine(sold, {"P2", "裤子", 2, price});
        cashier::TillSale s = tillSale(n);
        s.due = 25 + 2 * price - 0.6;
        s.paidText = u("100");
        ASSERT_EQ(cashier::commitSale(settings, s, sold), cashier::CommitResult::Committed);
    }
    // A sale in progress, which the reprint leaves alone.
    addTillLine(lines, {"P1", "衬衫", 3, 25});
    ASSERT_TRUE(cashier::reprintLastSale(setup, {}));
    EXPECT_EQ(lines.recordCount(), 1);
    ASSERT_EQ(capture.jobs.size(), 1u);
    const QString printed = text::fromGbk(capture.jobs[0].bytes);
    EXPECT_TRUE(printed.contains(u("单号：XS070002\r\n"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(u("衬衫\r\n     XL       件  1  25    25\r\n裤子\r\n  加长款式 条  2  18.8  37.6\r\n")))
        << "the lines as sold, at the price sold: " << printed.toStdString();
    EXPECT_TRUE(printed.contains(u("客户支付：100 元\r\n应找总额：38 元\r\n"))) << printed.toStdString();
    EXPECT_EQ(db::Query::scalar(pf.connectionString(), u("select count(*) from 日志表 where 操作='Kessup,打印上单'"))
                  .asInteger(),
              1);
}

// A reprint is the receipt printed at the sale, byte for byte: for a sale
// whose subtotals are rounded to one decimal, with a scale label paid as
// it reads, and for a held sale taken back and committed after a newer
// one, the last sale although its number is older.
TEST_F(ReceiptTest, AReprintIsTheReceiptOfTheSale) {
    devices::RawPrintCapture capture;
    capture.defaultPrinter = u("小票机");
    setup.print.receiptPort = u("USB");
    const shell::Numbering n = tillNumbering(pf);
    const cashier::CommitSettings settings{pf.connectionString(), u("收银员")};
    sales::PricingSettings pricing;
    pricing.minDiscount = u("0");
    cashier::SaleCustomer walkIn;
    walkIn.code = u("0");
    walkIn.name = u("散客");
    // Stands for the boxes of the till window. Number and held flag change from sale to sale, the
    // rest stays the same so that it cannot cause a difference between two receipts.
    const auto boxes = [](const QString& number, bool held) {
        return cashier::SaleBoxes{number, u("2024-03-05"), u("小王"), u("总仓"), u("现金"), u(""), u(""), held};
    };
    // A sale of P1 at 1.25 three times (3.75, shown 3.8) and a label of P2.
    const auto fill = [&](cashier::SaleList& list, double label) {
        list.setDefaultCustomer(walkIn);
        addTillLine(list.lines(), {"P1", "衬衫", 3, 1.25});
        list.addLabelLine([&] { addTillLine(list.lines(), {"P2", "裤子", 1, 50}); return list.lines().recNo(); }, label);
    };
    // Commits the sale, prints it and returns the bytes of the newest job. The checks are EXPECT
    // because the ASSERT macros return without a value and cannot be used in a lambda that returns
    // one.
    const auto sell = [&](cashier::SaleList& list, double paid, const QString& number, bool held, const QDateTime& at) {
        // The clock stands still from here until the next call, so a sale and its reprint carry
        // the same time and can be compared byte for byte.
        os::setFixedNow(at);
        list.setPaid(paid);
        const cashier::TillSale s = cashier::tillSaleOf(list, boxes(number, held), {});
        EXPECT_EQ(cashier::commitSale(settings, s, list.lines()), cashier::CommitResult::Committed);
        EXPECT_TRUE(cashier::printReceipt(list.lines(), cashier::receiptSaleOf(list, boxes(number, held)), setup));
        return capture.jobs.back().bytes;
    };
    const QDateTime nine(QDate(2024, 3, 5), QTime(9, 0));

    cashier::SaleList first(pf.connectionString(), pricing);
    fill(first, 12.34);
    const QByteArray printed = sell(first, 20, tillSale(n).number, false, nine);
    // The line shows 12.3, but the label counts with 12.34: 3.8 + 12.34 = 16.14, and 20 less that
    // is 3.86. Adding up the printed subtotals would give a change of 3.9.
    EXPECT_TRUE(printed.contains(text::toGbk(u("  加长款式 条  1  12.34 12.3\r\n-------------------------------\r\n"
                                               "客户支付：20 元\r\n应找总额：3.86 元\r\n"))))
        << "paid as the label reads: 3.8 + 12.34";
    ASSERT_TRUE(cashier::reprintLastSale(setup, pricing));
    EXPECT_EQ(capture.jobs.back().bytes.toHex(' '), printed.toHex(' '));

    cashier::SaleList held(pf.connectionString(), pricing);
    fill(held, 7.55);
    // The number is taken before that of the newer sale, while the commit comes after it. A
    // reprint that looked for the highest number would then print the wrong sale.
    const QString heldNumber = tillSale(n).number;
    os::setFixedNow(nine.addSecs(60));
    ASSERT_EQ(cashier::holdSale(pf.connectionString(), u("收银员"), cashier::tillSaleOf(held, boxes(heldNumber, false), {}),
                                held.lines()),
              cashier::HoldResult::Held);
    cashier::SaleList newer(pf.connectionString(), pricing);
    fill(newer, 1);
    sell(newer, 10, tillSale(n).number, false, nine.addSecs(120));
    // An empty list takes the held sale back from the database, so the label amount has to come
    // from what the hold stored. The sum is 3.8 + 7.55 = 11.35, and 60 less that is 48.65.
    cashier::SaleList back(pf.connectionString(), pricing);
    back.setDefaultCustomer(walkIn);
    const std::optional<cashier::HeldSale> stored = cashier::readHeldSale(pf.connectionString(), u("收银员"), heldNumber);
    ASSERT_TRUE(stored);
    cashier::restoreHeldSale(back, *stored, walkIn);
    // The flag tells the commit that the number belongs to a held sale, which it turns into a
    // posted one.
    const QByteArray heldPrinted = sell(back, 60, heldNumber, true, nine.addSecs(180));
    EXPECT_TRUE(heldPrinted.contains(text::toGbk(u("单号：") + heldNumber)));
    EXPECT_TRUE(heldPrinted.contains(text::toGbk(u("客户支付：60 元\r\n应找总额：48.65 元\r\n"))))
        << "the label taken back is still paid as it reads: 3.8 + 7.55";
    ASSERT_TRUE(cashier::reprintLastSale(setup, pricing));
    EXPECT_EQ(capture.jobs.back().bytes.toHex(' '), heldPrinted.toHex(' '));
    // This fixture has no TearDown to release the clock, so the test does it itself.
    os::setFixedNow({});
}

TEST_F(ReceiptTest, TemplateReceiptPrintsTheTillsVariablesOnBothPrinters) {
    // The templates have to be in the program folder before a receipt is printed through one of
    // them.
    pf.installDefaultTemplates();
    QTemporaryDir jobs;
    report::PrintCapture capture(jobs.path());
    addTillLine(lines, {"P1", "衬衫", 2, 25});
    sale.customerName = u("甲");
    sale.customerCode = u("C1");
    sale.due = 48;
    sale.discountAmount = 2;
    sale.paid = 50;
    sale.change = 2;
    setup.print.companyName = u("东街小店");
    setup.print.receiptThroughTemplate = true;
    setup.print.receiptTemplate = u("收银小票-58MM.fr3");
    // The print dialog is switched on and a second printer named as well; the second printer wins,
    // and both jobs go out without a question.
    setup.print.printDialog = true;
    setup.print.secondPrinter = u("厨房打印机");
    ASSERT_TRUE(cashier::printReceipt(lines, sale, setup));
    ASSERT_EQ(capture.jobs.size(), 2u);
    EXPECT_EQ(capture.jobs[0].printerName, u(""));
    EXPECT_EQ(capture.jobs[1].printerName, u("厨房打印机"));
    EXPECT_TRUE(script.printerDialogs.isEmpty()) << "a second printer prints without asking";
    const QString page = capture.jobs[0].pageTexts.join(u'\n');
    // The variables are looked for one by one in the text of the page, so the layout of the
    // template may change without breaking the test.
    for (const char* shown : {"东街小店", "欢迎光临", "单号：XS070001", "收银员：收银员", "会员：甲 C1", "件数：2",
                              "应收：48.00", "优惠：2", "实收：50", "找零：2", "谢谢惠顾"})
        EXPECT_TRUE(page.contains(u(shown))) << shown << " in " << page.toStdString();

    // A raw receipt has no page to preview, and the till says so instead of opening an empty one.
    setup.print.receiptThroughTemplate = false;
    cashier::previewReceipt(lines, sale, setup);
    EXPECT_EQ(script.lastText(), u("此打印方式无法打印预览，只能直接打印。"));
    setup.print.receiptThroughTemplate = true;
    // The count of two jobs stays as it was: when the template is missing, nothing goes to the
    // second printer either.
    setup.print.receiptTemplate = u("没有这个.fr3");
    EXPECT_FALSE(cashier::printReceipt(lines, sale, setup));
    EXPECT_EQ(capture.jobs.size(), 2u);
    EXPECT_FALSE(script.lastText().isEmpty()) << "a missing template is reported";
}

TEST_F(ReceiptTest, VariablesOfACustomerWithPrepaidCredit) {
    // The shift began an hour ago, so the count of its sales is a real 0. Without this row the
    // same variable has no value, as the end of the test shows.
    pf.exec(u("insert into 上班表(上班时间,操作员) values(datetime('now','localtime','-1 hours'),'收银员')"));
    addTillLine(lines, {"P1", "衬衫", 2, 25});
    sale.address = u("东街1号");
    sale.points = 100;
    sale.discountText = u("0.9");
    sale.due = 48;
    sale.paid = 30;
    sale.change = 0;
    // The points follow from the amount due and this rate: 48 × 2 = 96 for this sale, and with the
    // 100 from before 196.
    setup.print.pointsRate = 2;
    // Without credit 18 of the 48 is still owed after paying 30. With a credit of 80 the total
    // owed becomes 18 - 80 = -62, and the variables for paid and owed show a note in place of a
    // figure.
    struct Case {
        double balance;
        const char* name;
        QVariant value;
    } cases[] = {
        {80, "已付金额", u("有预存")},   {80, "往来余额", u("有预存")}, {80, "欠款余额", u("有预存")},
        {80, "应找金额", QString()},     {80, "余额", u("80")},        {80, "剩余余额", 50.0},
        {80, "欠款总额", -62.0},         {0, "已付金额", 30.0},        {0, "欠款余额", 18.0},
        {0, "剩余余额", u("0")},         {0, "应找金额", 0.0},         {0, "客户类型", u("东街1号")},
        {0, "总折", u("0.9")},           {0, "本次积分", 96.0},        {0, "累计积分", 196.0},
        {0, "件数", u("2")},             {0, "单价小计", u("50")},     {0, "大写金额", u("肆拾捌元整")},
        {0, "发运方式", u(" ")},         {0, "库存数", u("15.00")},    {0, "当班单数", 0},
        {0, "不认识", QVariant()},
    };
    for (const Case& k : cases) {
        sale.balance = k.balance;
        // The values are asked for again in each case, because the balance in the sale has just
        // changed.
        const QVariant value = cashier::receiptValues(sale, lines, setup)(u(k.name));
        EXPECT_EQ(value.toString(), k.value.toString()) << k.name << " balance " << k.balance;
        // An empty text and no value at all look the same as strings. This second check tells them
        // apart: the change due is an empty text when there is credit, while an unknown name
        // yields no value.
        EXPECT_EQ(value.isValid(), k.value.isValid()) << k.name;
    }
    // None of the variables above may bring up a message, not even the unknown one. Only the
    // missing shift below does.
    EXPECT_TRUE(script.texts().isEmpty());
    pf.exec(u("delete from 上班表"));
    EXPECT_FALSE(cashier::receiptValues(sale, lines, setup)(u("当班单数")).isValid());
    EXPECT_EQ(script.lastText(), u("您还没有进行上班登记，无法执行下班操作。"));
}

}  // namespace
