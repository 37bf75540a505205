/*
 * Commits till sales to a database and then reads the tables back, so the stored rows are checked
 * as well as the return value. A sale begins as a reservation, a header row with 运费 null and 有效 0.
 * The commit turns that row into a posted one with 有效 -1 and adds the lines, the payment if money
 * changed hands and a log row; when it refuses, the reservation stays. Refusals come back as a
 * CommitResult, while a failing statement on the sale's own rows throws DbError. Queries bind the
 * number of the one current sale, so a test draws a new sale after a success and may retry the
 * same one after a refusal.
 */
#include "cashier/held_sales.h"
#include "cashier/sale_commit.h"
#include "cashier/sale_list.h"
#include "cashier/sale_values.h"
#include "cashier/shift_end.h"
#include "partners/partner_balance.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "shell/stock.h"
#include "tests/cashier/till_shop.h"
#include "platform/text/money.h"
#include "tests/fixtures/printers.h"
#include "tests/fixtures/utf8.h"
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Holds one shop, one list of lines and one current sale. The tests change these in place, so
// lines left from an earlier sale stay in the list until emptyTable() is called.
class CommitTest : public ::testing::Test {
protected:
    CommitTest() {
        fillTillShop(pf);
        lines.setFields(sales::salesLineFields());
        settings.connStr = pf.connectionString();
        settings.operatorName = u("收银员");
        // Drawing the sale also reserves its number in 销售记录表, which is why later checks find a
        // header row for a sale that was never committed.
        sale = tillSale(n);
    }

    // Returns the first value of a statement as text. The number is bound only when the SQL
    // contains ":n", so the same helper serves counts over whole tables. It takes the number from
    // sale at the moment of the call: check a sale before replacing it with the next one.
    QString one(const char* sql) const {
        QVariantHash params;
        if (u(sql).contains(u":n")) params.insert(u("n"), sale.number);
        return db::Query::scalar(pf.connectionString(), u(sql), params).asString();
    }

    // Must stay declared before n, whose initializer already uses it; members are built in the
    // order of declaration.
    ProgramFolder pf;
    shell::Numbering n = tillNumbering(pf);
    ui::MemTable lines;
    cashier::CommitSettings settings;
    cashier::TillSale sale;
};

// Pins how cash and prepaid balance together settle a sale. Paid 30 of 100 with a balance of 70 is
// settled, as 30 + 70 covers it, and only the 30 goes into the ledger. With a balance of 50 the
// sum is 80, so the sale stays open and is credited 30. Paid 150 of 100 credits 100, so the change
// never reaches the books. The note follows the balance: with 500 it names the prepaid credit even
// when cash covers the whole amount.
TEST_F(CommitTest, SettlementOfTheHeaderAndThePaymentRow) {
    struct Case {
        double paid, due, balance;
        const char* settled;
        const char* credited;
        const char* note;     // 附加说明
        const char* payment;  // amount/备注 of the ledger row; "" = none
    } cases[] = {
        {100, 100, 0, "-1", "100", "Kessup录入", "100/销售单付款"},
        {150, 100, 0, "-1", "100", "Kessup录入", "100/销售单付款"},
        {0, 100, 300, "-1", "100", "Kessup，用预存付款", ""},
        {30, 100, 70, "-1", "100", "Kessup，用预存付款", "30/销售单付款"},
        {30, 100, 50, "0", "30", "Kessup录入", "30/销售单付款"},
        {100, 100, 500, "-1", "100", "Kessup，用预存付款", "100/销售单付款"},
        {-50, -50, 0, "-1", "-50", "Kessup录入", "-50/销售退货"},
        {-50, -50, -10, "-1", "-50", "Kessup录入", "-50/销售单付款"},
        {-30, -50, 0, "0", "-30", "Kessup录入", "-30/销售退货"},
    };
    // Gives each case a customer of its own, B1, B2 and so on, so that the ledger rows of one case
    // can't move the balance of the next.
    int customer = 0;
    for (const Case& k : cases) {
        // A customer whose balance is the one shown.
        const QString code = QStringLiteral("B%1").arg(++customer);
        // The stored balance has to equal the one put into the sale below, because the commit
        // reads it again and answers BalanceChanged when the credit has shrunk.
        pf.exec(u("insert into 客户表(客户编号,客户名称,客户类型,客户密码,期初余额) values(:c,:c,'会员','',:b)"),
                {{u("c"), code}, {u("b"), k.balance}});
        lines.emptyTable();
        // Makes the line add up to the amount due: 2 × 50 for 100, or -1 × 50 for a return of 50.
        addTillLine(lines, {"P2", "裤子", k.due < 0 ? -1.0 : 2.0, k.due < 0 ? 50.0 : k.due / 2});
        sale = tillSale(n);
        sale.customerCode = code;
        sale.customerName = code;
        sale.due = k.due;
        sale.paidText = QString::number(k.paid);
        sale.balance = k.balance;
        ASSERT_EQ(cashier::commitSale(settings, sale, lines), cashier::CommitResult::Committed);
        const QString what = QStringLiteral("paid %1 due %2 balance %3").arg(k.paid).arg(k.due).arg(k.balance);
        EXPECT_EQ(one("select 已清款||'/'||printf('%g',已付金额)||'/'||附加说明||'/'||printf('%g',客户支付) from 销售记录表 where 单号=:n"),
                  u(k.settled) + u'/' + u(k.credited) + u'/' + u(k.note) + u'/' + QString::number(k.paid))
            << what.toStdString();
        // With no ledger row group_concat yields null, which reads as empty text; this is how the
        // case paid wholly from credit shows that no payment was written.
        EXPECT_EQ(one("select group_concat(printf('%g',付款金额)||'/'||备注) from 客户余额明细账 where 销售单号=:n"), u(k.payment))
            << what.toStdString();
    }
}

// Follows one member's sale through every table it touches. The lines come to 2 × 25 + 1 × 45 =
// 95, and the discount amount of 2 leaves the 93 due; of the 100 handed over only 93 is booked.
TEST_F(CommitTest, CommitWritesTheSalesDocumentTheBackOfficeSees) {
    pf.exec(u("insert into 上班表(上班时间,操作员) values('2024-03-05 08:00:00','收银员')"));
    addTillLine(lines, {"P1", "衬衫", 2, 25});
    addTillLine(lines, {"P2", "裤子", 1, 45, true});
    sale.customerCode = u("C1");
    sale.customerName = u("甲");
    sale.due = 93;
    sale.paidText = u("100");
    ASSERT_EQ(cashier::commitSale(settings, sale, lines), cashier::CommitResult::Committed);

    EXPECT_EQ(one("select 有效||'/'||printf('%g/',运费)||备注||'/'||操作员||'/'||仓库||printf('/%g/%g/%g/',折扣,优惠金额,利润)||"
                  "摘要||'/'||价格类型 from 销售记录表 where 单号=:n"),
              u("-1/0/销售单/收银员/总仓/1/2/0/Kessup销售/单价"));
    // The inner select sorts by 编号 so that the lines are joined in the order they were entered. P2
    // was sold at 45 but keeps 50 as its 单价: the price charged and the price before it are stored
    // side by side.
    EXPECT_EQ(one("select group_concat(商品编号||printf('/%g/%g/%g/%g/',数量,实价,单价,进价)||有效||'/'||发货仓库||'/'||"
                  "时间||'/'||短日期||'/'||特价||'/'||付款说明||'/'||录入员||'/'||销售员||'/'||客户编号||'/'||客户名, ';') "
                  "from (select * from 销售记录明细表 where 单号=:n order by 编号)"),
              u("P1/2/25/25/10/-1/总仓/2024-03-05/2024-03-05/0/新建销售单录入/收银员/小王/C1/甲;"
                "P2/1/45/50/30/-1/总仓/2024-03-05/2024-03-05/-1/新建销售单录入/收银员/小王/C1/甲"))
        << "the stock leaves the sale's warehouse, the line's time is the date, a no-points line is 特价";
    // The payment row carries the sale's number twice, as its own 单号 and as the 销售单号 it pays for,
    // and both must match.
    EXPECT_EQ(one("select printf('%g/',付款金额)||付款日期||'/'||付款方式||'/'||操作员||'/'||单位编号||'/'||单位名称||'/'||仓库 "
                  "from 客户余额明细账 where 单号=:n and 销售单号=:n"),
              u("93/2024-03-05/现金/收银员/C1/甲/总仓"));
    EXPECT_EQ(one("select count(*) from 日志表 where 操作员='收银员' and 操作='Kessup销售 单号：'||:n"), u("1"));

    // The back office's figures count the sale at once.
    EXPECT_EQ(shell::loadkucun_number(pf.connectionString(), u("P1")), 8);
    // One P2 was sold, so 4 is what remains; the figure is worked out from the sale's lines,
    // without a separate stock step in this test.
    EXPECT_EQ(shell::loadkucun_number(pf.connectionString(), u("P2")), 4);
    EXPECT_EQ(partners::customerBalance(pf.connectionString(), u("C1"))->asNumber(), 0) << "paid 93 of 93";
    EXPECT_EQ(partners::customerPoints(pf.connectionString(), u("C1"))->asNumber(), 48)
        << "the no-points line earns nothing: 50 less the discount of 2";
}

// Proves that the commit is one transaction. In SQLite raise(abort) undoes only the statement that
// failed, so the rows written before it vanish only if the commit rolls back as a whole.
TEST_F(CommitTest, AFailureAnywhereLeavesNoneOfTheSale) {
    // Each trigger refuses one step: a line, the payment row.
    const char* refusals[] = {
        "create trigger refuse before insert on 销售记录明细表 when new.商品编号='P2' begin select raise(abort,'x'); end",
        "create trigger refuse before insert on 客户余额明细账 begin select raise(abort,'x'); end",
    };
    for (const char* refusal : refusals) {
        // The first trigger lets the line of P1 in and stops at P2, which leaves a half-written
        // sale to undo.
        pf.exec(u(refusal));
        lines.emptyTable();
        addTillLine(lines, {"P1", "衬衫", 2, 25});
        addTillLine(lines, {"P2", "裤子", 1, 50});
        sale.customerCode = u("C1");
        sale.due = 100;
        sale.paidText = u("100");
        // The same sale, under the same number, is tried for both triggers. That works only
        // because the first failure left its reservation in place.
        EXPECT_THROW(cashier::commitSale(settings, sale, lines), db::DbError) << refusal;
        EXPECT_EQ(one("select count(*) from 销售记录表 where 单号=:n and 运费 is null and 有效=0"), u("1"))
            << "the reservation stays for the next try: " << refusal;
        // Adds three counts that can't be negative, so a sum of 0 means that lines, payments and
        // log are each empty.
        EXPECT_EQ(one("select (select count(*) from 销售记录明细表)+(select count(*) from 客户余额明细账)+"
                      "(select count(*) from 日志表)"),
                  u("0"))
            << refusal;
        EXPECT_EQ(shell::loadkucun_number(pf.connectionString(), u("P1")), 10) << refusal;
        EXPECT_EQ(partners::customerBalance(pf.connectionString(), u("C1"))->asNumber(), 0) << refusal;
        // Both triggers bear the name refuse, so the first has to go before the second can be
        // created.
        pf.exec(u("drop trigger refuse"));
    }
}

// A log row never costs a sale: with the log refusing every row, the sale,
// a held sale and the shift's end are saved whole, without their log rows.
TEST_F(CommitTest, ALogRowThatFailsCostsNoSale) {
    pf.exec(u("create trigger refuse before insert on 日志表 begin select raise(abort,'x'); end"));
    // The open shift is the row that settleShift closes further down; 下班时间 is still null here.
    pf.exec(u("insert into 上班表(上班时间,操作员) values('2024-03-05 08:00:00','收银员')"));
    addTillLine(lines, {"P1", "衬衫", 2, 25});
    sale.due = 50;
    sale.paidText = u("50");
    ASSERT_EQ(cashier::commitSale(settings, sale, lines), cashier::CommitResult::Committed);
    // Reads the posted flag, the number of valid lines and the sum paid in one go: -1/1/50 is a
    // whole sale of one line, paid in full.
    EXPECT_EQ(one("select 有效||'/'||(select count(*) from 销售记录明细表 where 单号=:n and 有效<>0)||'/'||"
                  "(select printf('%g',sum(付款金额)) from 客户余额明细账 where 单号=:n) from 销售记录表 where 单号=:n"),
              u("-1/1/50"));

    // Takes a second number and holds the same lines under it, then deletes that held sale, so the
    // shift's end has only the committed 50 to count.
    const cashier::TillSale held = tillSale(n);
    EXPECT_EQ(cashier::holdSale(settings.connStr, settings.operatorName, held, lines), cashier::HoldResult::Held);
    EXPECT_TRUE(cashier::deleteHeldSale(settings.connStr, settings.operatorName, held.number));
    const cashier::ShiftFigures shift = cashier::countShift(settings.connStr, settings.operatorName);
    // Settles with the figures countShift has just returned, so the count has to come first.
    ASSERT_TRUE(cashier::settleShift(settings.connStr, settings.operatorName, shift.counted,
                                     QDateTime(QDate(2024, 3, 5), QTime(18, 0))));
    // The 总额 of 50 is the committed sale alone, and the 0 says that no shift is left open.
    EXPECT_EQ(one("select printf('%g',总额)||'/'||(select count(*) from 上班表 where 下班时间 is null) from 结算表"),
              u("50/0"));
    // Shows that the trigger really was in force: had a log row got through, the results above
    // would prove nothing about a failing log.
    EXPECT_EQ(one("select count(*) from 日志表"), u("0"));
}

// Covers the ways a header can stop being the sale's own: taken by another window, already posted,
// or deleted. Each gives NumberTaken and adds no line.
TEST_F(CommitTest, ALostReservationOrHeldHeaderWritesNothing) {
    addTillLine(lines, {"P1", "衬衫", 1, 25});
    sale.due = 25;
    sale.paidText = u("25");
    // A 运费 that is no longer null ends the reservation, and the commit looks for just that.
    pf.exec(u("update 销售记录表 set 运费=0 where 单号=:n"), {{u("n"), sale.number}});  // another window took it
    EXPECT_EQ(cashier::commitSale(settings, sale, lines), cashier::CommitResult::NumberTaken);
    EXPECT_EQ(one("select count(*) from 销售记录明细表"), u("0"));

    // A held sale is posted under its own header, found by its number.
    sale = tillSale(n);
    sale.due = 25;
    sale.paidText = u("25");
    // Gives the header the shape of a held sale. Its 运费 is set, so without editingHeldSale the
    // commit would answer NumberTaken, as it did above.
    pf.exec(u("update 销售记录表 set 运费=0,有效=0,备注='Kessup挂单' where 单号=:n"), {{u("n"), sale.number}});
    sale.editingHeldSale = true;
    ASSERT_EQ(cashier::commitSale(settings, sale, lines), cashier::CommitResult::Committed);
    // The held header is reused: its 备注 turns from Kessup挂单 into 销售单, and the sale's line hangs on
    // the same number.
    EXPECT_EQ(one("select 有效||'/'||备注||'/'||(select count(*) from 销售记录明细表 where 单号=:n) from 销售记录表 "
                  "where 单号=:n"),
              u("-1/销售单/1"));
    // Committed once, it is no held sale any more; nor is one deleted from the list.
    EXPECT_EQ(cashier::commitSale(settings, sale, lines), cashier::CommitResult::NumberTaken);
    // Only the header goes. The line of the first commit stays behind, so the count of 1 below
    // means that the two refused tries added nothing.
    pf.exec(u("delete from 销售记录表 where 单号=:n"), {{u("n"), sale.number}});
    EXPECT_EQ(cashier::commitSale(settings, sale, lines), cashier::CommitResult::NumberTaken);
    EXPECT_EQ(one("select count(*) from 销售记录明细表 where 单号=:n"), u("1"));
}

// The commit checks the password even if no window asked for it. Paying 10 of 30 would draw 20
// from C2's credit, so an empty password is refused and 666 lets the sale through.
TEST_F(CommitTest, TheCustomersPasswordIsCheckedByTheCommitItself) {
    addTillLine(lines, {"P1", "衬衫", 1, 30});
    sale.customerCode = u("C2");
    sale.customerName = u("乙");
    sale.balance = 50;
    sale.due = 30;
    struct Case {
        const char* paid;
        const char* password;
        cashier::CommitResult result;
    } cases[] = {
        {"10", "", cashier::CommitResult::PasswordRequired},
        {"40", "66", cashier::CommitResult::PasswordRequired},
        {"10", "666", cashier::CommitResult::Committed},
        {"30", "", cashier::CommitResult::Committed},  // paid exactly: the credit pays nothing
    };
    for (const Case& k : cases) {
        sale.paidText = u(k.paid);
        sale.customerPassword = u(k.password);
        EXPECT_EQ(cashier::commitSale(settings, sale, lines), k.result) << k.paid << " " << k.password;
        // A sale refused for its password keeps its reservation and is tried again with the next
        // case; after a success the number is used up and a new sale is drawn.
        if (k.result == cashier::CommitResult::PasswordRequired)
            EXPECT_EQ(one("select count(*) from 销售记录表 where 单号=:n and 运费 is null"), u("1"));
        else
            sale = tillSale(n);
    }
    sale.customerCode = u("C1");  // no password: the credit needs none
    sale.paidText = u("0");
    sale.customerPassword.clear();
    EXPECT_EQ(cashier::commitSale(settings, sale, lines), cashier::CommitResult::Committed);
}

// Keeps two kinds of answer apart: warnings leave the refusal empty and the sale possible, while a
// refusal names the one thing that stops it.
TEST_F(CommitTest, ChecksRefuseOrWarnBeforeAnythingIsWritten) {
    settings.stockWarningOn = true;
    // Built to earn both warnings at once: 12 pieces against a stock of 10, at 8 each against a
    // purchase price of 10.
    addTillLine(lines, {"P1", "衬衫", 12, 8});
    sale.paidText = u("96");
    cashier::SaleCheck check = cashier::checkSale(sale, lines, settings);
    EXPECT_EQ(check.warnings, QStringList({u("提醒：P1 是亏本销售。"),
                                           u("注意：衬衫 的库存数量不足，将要销售：12，所选商品的库存为：10")}));
    EXPECT_EQ(check.refusal, u(""));
    EXPECT_EQ(check.quantity, 12);
    // Turns off the loss warning alone, so the one left is the shortage of stock.
    settings.lossWarningOff = true;
    EXPECT_EQ(cashier::checkSale(sale, lines, settings).warnings.size(), 1);

    // Each case spoils one value of an otherwise good sale. The quantities sit on both sides of
    // their limits: 88888888 passes and 88888888.5 doesn't, -99999 passes and -99999.5 doesn't.
    struct Case {
        const char* field;  // a sale value, or a line field
        const char* value;
        const char* refusal;
    } cases[] = {
        {"number", " ", "单号不能为空!"},
        {"discount", "", "统一折扣不能为空!"},
        {"paid", "", "客户支付不能为空!"},
        {"customer", "", "卡号不能为空，如果没有，请填写为0。"},
        {"discount", "1a", "统一折扣只能为数字!"},
        {"paid", "abc1", "客户支付只能为数字!"},
        {"paid", "1e13", "客户支付超出范围，只能在-1,000,000,000,000到1,000,000,000,000之间。"},
        {"商品编号", " ", "商品编号不能为空，请选择商品。"},
        {"yuanjia", "", "销售原价不能为空！"},
        {"huiyuanjia", "", "会员价不能为空！"},
        {"shuliang", "88888888.5", "数量不能大于88888888"},
        {"shuliang", "88888888", ""},
        // What no line may hold, whatever the total.
        {"shuliang", "-1000000000", "数量必须在-99999到99999999之间。"},
        {"shuliang", "-99999", ""},
        {"shuliang", "-99999.5", "数量必须在-99999到99999999之间。"},
    };
    for (const Case& k : cases) {
        // Works on a copy of the sale and on a fresh list, so no spoiled value carries over into
        // the next case.
        cashier::TillSale s = sale;
        ui::MemTable l;
        l.setFields(sales::salesLineFields());
        addTillLine(l, {"P1", "衬衫", 1, 25});
        const QString field = u(k.field);
        if (field == u"number") s.number = u(k.value);
        else if (field == u"discount") s.discountText = u(k.value);
        else if (field == u"paid") s.paidText = u(k.value);
        else if (field == u"customer") s.customerCode = u(k.value);
        else {
            l.first();
            // An empty text stands for a null field, which differs from the blank " " given for
            // 商品编号.
            l.setValue(field, k.value[0] ? QVariant(u(k.value)) : QVariant());
            l.post();
        }
        EXPECT_EQ(cashier::checkSale(s, l, settings).refusal, u(k.refusal)) << k.field << "=" << k.value;
    }
    lines.emptyTable();
    EXPECT_EQ(cashier::checkSale(sale, lines, settings).refusal, u("商品列表不能为空，请添加商品"));
}

// The commit refuses what the checks refuse, whoever hands it the sale.
TEST_F(CommitTest, TheCommitItselfRefusesALineNoSaleMayHold) {
    // The amount due matches the line, -1,000,000,000 × 25 = -25,000,000,000, so the quantity
    // below -99999 is what the commit has to object to.
    addTillLine(lines, {"P1", "衬衫", -1e9, 25});
    sale.due = -25e9;
    sale.paidText = u("0");
    EXPECT_EQ(cashier::commitSale(settings, sale, lines), cashier::CommitResult::Refused);
    EXPECT_EQ(one("select (select count(*) from 销售记录明细表)||'/'||(select count(*) from 客户余额明细账)||'/'||"
                  "(select count(*) from 销售记录表 where 单号=:n and 运费 is null)"),
              u("0/0/1"))
        << "nothing written, the reservation kept";
    EXPECT_EQ(shell::loadkucun_number(pf.connectionString(), u("P1")), 10);
}

// The till rounds what it charges (subtotals at one decimal without
// position 41, the total in whole units with position 35); whatever it
// charged is what the books hold: the header's lines less its discount
// amount, the payment row, the balance, the points and the kept list
// totals, for a walk-in customer paying cash and a member paying from
// prepaid credit alike.
TEST_F(CommitTest, TheBooksHoldWhatTheTillChargedInEveryRounding) {
    // The lines are 3 × 1.25 = 3.75 and 2 × 6.3 × 0.9 = 11.34, together 15.09. At one decimal they
    // are charged as 3.8 + 11.3 = 15.1, and the header keeps 15.09 - 15.1 = -0.01 as its 优惠金额. A
    // negative amount thus means that the till charged more than the stored lines add up to. In
    // whole units the stored lines come to 13.75 and the charge is 14, hence -0.25.
    struct Case {
        bool twoDecimals, wholeUnits;  // positions 41 and 35
        double total;                  // charged: 1.25 × 3 and 6.3 × 2 at 0.9
        double kept;                   // the header's 优惠金额
    } cases[] = {{false, false, 15.1, -0.01}, {true, false, 15.09, 0}, {false, true, 14, -0.25}, {true, true, 14, -0.25}};
    // Enough credit for all four of the member's sales, which come to 58.19, so each of them is
    // settled without cash.
    pf.exec(u("update 客户表 set 期初余额=500 where 客户编号='C2'"));
    double charged = 0;
    for (const Case& k : cases) {
        for (const char* customer : {"0", "C2"}) {
            const QString what = QStringLiteral("41 %1, 35 %2, customer %3").arg(k.twoDecimals).arg(k.wholeUnits).arg(u(customer));
            // Balance and points are read anew for every sale because they carry on from one
            // rounding to the next; the checks below compare only the change.
            const double balanceBefore = partners::customerBalance(pf.connectionString(), u(customer))->asNumber();
            const double pointsBefore = partners::customerPoints(pf.connectionString(), u(customer))->asNumber();
            sales::PricingSettings pricing;
            pricing.minDiscount = u("0");
            pricing.decimals4 = k.twoDecimals;
            pricing.roundTotal = k.wholeUnits;
            cashier::SaleList list(pf.connectionString(), pricing);
            cashier::SaleCustomer c;
            c.code = u(customer);
            c.name = u(customer[0] == '0' ? "散客" : "乙");
            c.balance = balanceBefore;
            c.passwordDigest = db::Query::scalar(pf.connectionString(), u("select 客户密码 from 客户表 where 客户编号=:c"),
                                                 {{u("c"), c.code}}).asString();
            list.chooseCustomer(c);
            addTillLine(list.lines(), {"P1", "衬衫", 3, 1.25});
            addTillLine(list.lines(), {"P2", "裤子", 2, 6.3});
            // Edits the line added last, P2, which is still the current one. At 0.9 its 6.3
            // becomes 5.67 apiece.
            list.lines().edit();
            list.lines().setValue(u("yuanjia"), 6.3);
            list.lines().setValue(u("zhekou"), 0.9);  // the discount prices the line
            list.lines().post();
            // The walk-in hands over 20, more than any of the totals, so change is due each time;
            // the member pays nothing and leaves the whole sum to the credit.
            list.setPaid(customer[0] == '0' ? 20 : 0);
            ASSERT_DOUBLE_EQ(list.totals().total, k.total) << what.toStdString();
            cashier::SaleBoxes boxes{tillSale(n).number, u("2024-03-05"), u("小王"), u("总仓"), u("现金"), u(""), u(""), false};
            cashier::CustomerPassword password{c.code, cashier::PasswordState::Correct, u("666")};
            // Goes from list to sale by the program's own conversion instead of filling the fields
            // by hand, so the rounded total and the discount amount that reach the commit are the
            // list's own.
            sale = cashier::tillSaleOf(list, boxes, password);
            ASSERT_EQ(cashier::commitSale(settings, sale, list.lines()), cashier::CommitResult::Committed) << what.toStdString();
            charged += k.total;

            const auto figure = [&](const char* sql) { return db::Query::scalar(pf.connectionString(), u(sql), {{u("n"), sale.number}}).asNumber(); };
            EXPECT_DOUBLE_EQ(figure("select 优惠金额 from 销售记录表 where 单号=:n"), k.kept) << what.toStdString();
            EXPECT_DOUBLE_EQ(figure("select ccur(sum(实价*数量)-(select 优惠金额 from 销售记录表 where 单号=:n)) "
                                    "from 销售记录明细表 where 单号=:n"),
                             k.total)
                << what.toStdString();
            EXPECT_DOUBLE_EQ(figure("select 已付金额 from 销售记录表 where 单号=:n"), k.total) << what.toStdString();
            // The walk-in's row must show the charge and not the 20 handed over. A member's sale
            // has no payment row, and coalesce turns the null sum into 0.
            EXPECT_DOUBLE_EQ(figure("select coalesce(sum(付款金额),0) from 客户余额明细账 where 单号=:n"),
                             customer[0] == '0' ? k.total : 0)
                << what.toStdString();
            // For the walk-in the sale and its payment cancel out; for the member the balance
            // falls by exactly what was charged.
            EXPECT_DOUBLE_EQ(partners::customerBalance(pf.connectionString(), u(customer))->asNumber(),
                             money::currency(balanceBefore - (customer[0] == '0' ? 0 : k.total)))
                << "the walk-in owes nothing, the member's credit moves by the charge: " << what.toStdString();
            EXPECT_DOUBLE_EQ(partners::customerPoints(pf.connectionString(), u(customer))->asNumber(),
                             money::currency(pointsBefore + k.total))
                << what.toStdString();
        }
    }
    // 单据汇总表 keeps running totals for the list, and amount less discount has to equal all eight
    // charges added up, 116.38.
    EXPECT_DOUBLE_EQ(db::Query::scalar(pf.connectionString(),
                                       u("select ccur(金额-优惠) from 单据汇总表 where 单据='销售记录表'")).asNumber(),
                     money::currency(charged))
        << "the kept totals of the sales list";
}

// Two tills sell 200 each to a customer with 300 of prepaid credit, both
// showing that balance. The commit that comes second reads the balance
// inside its transaction, finds 100 and saves nothing: its cashier is told
// and, confirming again, saves the sale on account, a debt the customer's
// settlement lists.
TEST_F(CommitTest, TwoTillsNeverSpendOneCreditTwice) {
    // The rounds sell 20 × 2 × 8 = 320 pieces of P1, far more than the 10 the shop starts with.
    pf.exec(u("update 颜色尺码表 set 期初数量=100000"));
    const QString worker = QDir(QCoreApplication::applicationDirPath()).filePath(u("till_commit_worker"));
    // Counts a customer's posted sales that meet one more condition. The condition is pasted into
    // the SQL as it stands, so pass only fixed text; the customer's code is bound.
    const auto count = [&](const QString& code, const char* where) {
        return db::Query::scalar(pf.connectionString(),
                                 u("select count(*) from 销售记录表 where 有效=-1 and 客户编号=:c and ") + u(where),
                                 {{u("c"), code}})
            .asInteger();
    };
    // Which till wins depends on timing, so the race is run twenty times, each with a new customer
    // who has the full 300.
    for (int round = 0; round < 20; ++round) {
        const QString code = QStringLiteral("R%1").arg(round);
        pf.exec(u("insert into 客户表(客户编号,客户名称,客户类型,客户密码,期初余额) values(:c,:c,'会员','',300)"),
                {{u("c"), code}});
        QProcess other;
        other.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        other.start(worker, {pf.connectionString(), u("乙"), u("credit"), code, u("300")});
        // Waits only until the worker has started, not until it is done, so that both commits can
        // overlap.
        ASSERT_TRUE(other.waitForStarted()) << worker.toStdString();
        lines.emptyTable();
        addTillLine(lines, {"P1", "衬衫", 8, 25});
        sale = tillSale(n);
        sale.customerCode = code;
        sale.customerName = code;
        sale.balance = 300;
        sale.due = 200;
        sale.paidText = u("0");
        double balanceNow = 0;
        // The last argument receives the balance the commit found, which is needed for the second
        // try when the answer is BalanceChanged.
        const cashier::CommitResult mine = cashier::commitSale(settings, sale, lines, &balanceNow);
        ASSERT_TRUE(other.waitForFinished(60000));
        const int theirs = other.exitCode();
        // The worker's exit code 0 goes with a saved sale and 3 with one turned away. Two
        // successes would mean that the 300 was spent twice, two refusals that nobody got it.
        ASSERT_TRUE((mine == cashier::CommitResult::Committed && theirs == 3) ||
                    (mine == cashier::CommitResult::BalanceChanged && theirs == 0))
            << "round " << round << ": exactly one sale is paid from the credit (" << int(mine) << "/" << theirs << ")";
        if (mine == cashier::CommitResult::BalanceChanged) {
            EXPECT_EQ(balanceNow, 100);
            // Confirming again means accepting the new balance. With 100 against 200 due the
            // credit no longer covers the sale, so it is saved unpaid under the number it already
            // had.
            sale.balance = balanceNow;
            EXPECT_EQ(cashier::commitSale(settings, sale, lines), cashier::CommitResult::Committed);
        } else {
            // Here the other till lost, so the worker is run again, now showing the 100 that is
            // left.
            other.start(worker, {pf.connectionString(), u("乙"), u("credit"), code, u("100")});
            ASSERT_TRUE(other.waitForFinished(60000));
            EXPECT_EQ(other.exitCode(), 0);
        }
        EXPECT_EQ(count(code, "附加说明='Kessup，用预存付款' and 已清款=-1"), 1) << "round " << round;
        EXPECT_EQ(count(code, "附加说明='Kessup录入' and 已清款=0 and 已付金额=0"), 1) << "round " << round;
        // 300 less two sales of 200 is -100, whichever till came first.
        EXPECT_EQ(partners::customerBalance(pf.connectionString(), code)->asNumber(), -100) << "round " << round;
    }
}

// The limits count characters, not bytes: 50 of 长 pass as a customer name and 51 don't. Sale and
// hold are put through the same cases, so neither way in may accept a text the other refuses.
TEST_F(CommitTest, ATextTooLongForItsColumnIsNamedBeforeAnythingIsWritten) {
    addTillLine(lines, {"P1", "衬衫", 1, 25});
    sale.due = 25;
    sale.paidText = u("25");
    struct Case {
        QString cashier::TillSale::*text;
        int length;
        const char* refusal;
    } cases[] = {
        {&cashier::TillSale::customerName, 50, ""},
        {&cashier::TillSale::customerName, 51, "客户名称不能超过50个字符。"},
        {&cashier::TillSale::address, 256, "客户地址不能超过255个字符。"},
        {&cashier::TillSale::summary, 256, "摘要不能超过255个字符。"},
        {&cashier::TillSale::salesperson, 21, "业务员不能超过20个字符。"},
    };
    for (const Case& k : cases) {
        cashier::TillSale s = sale;
        // Each case names its field by a pointer to member, so one loop can lengthen a different
        // text of the copied sale every time.
        s.*k.text = QString(k.length, u'长');
        EXPECT_EQ(cashier::checkSale(s, lines, settings).refusal, u(k.refusal)) << k.refusal;
        EXPECT_EQ(cashier::checkHold(s, lines).refusal, u(k.refusal)) << "held: " << k.refusal;
    }
    sale.customerName = QString(50, u'长');
    EXPECT_EQ(cashier::commitSale(settings, sale, lines), cashier::CommitResult::Committed)
        << "a name of 50 fits every row it goes into";
}

// Two tills of two operators commit at once on one database file, each
// under the numbers it reserves.
TEST_F(CommitTest, TwoTillsCommittingAtOnceDrawNoNumberTwice) {
    pf.exec(u("update 颜色尺码表 set 期初数量=1000"));
    const QString worker = QDir(QCoreApplication::applicationDirPath()).filePath(u("till_commit_worker"));
    const int sales = 40;
    // The processes are held by pointer because a QProcess can be neither copied nor moved into a
    // vector.
    std::vector<std::unique_ptr<QProcess>> tills;
    // Both workers are started before either is waited for; waiting inside this loop would run
    // them one after the other and test nothing.
    for (const char* name : {"甲", "乙"}) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(worker, {pf.connectionString(), u(name), QString::number(sales)});
        ASSERT_TRUE(p->waitForStarted()) << worker.toStdString();
        tills.push_back(std::move(p));
    }
    for (auto& p : tills) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0);
    }
    // Two tills with 40 sales each make 80. Equal counts of distinct numbers and of rows show that
    // no number was drawn twice, and the full 80 that no sale was lost.
    EXPECT_EQ(one("select count(distinct 单号)||'/'||count(*) from 销售记录表 where 有效=-1"), u("80/80"));
    EXPECT_EQ(one("select count(distinct 单号)||'/'||count(*) from 销售记录明细表"), u("80/80"));
    EXPECT_EQ(one("select count(*) from 客户余额明细账"), u("80"));
    // Every sale takes one P1, so the stock also confirms that each of the 80 was counted once.
    EXPECT_EQ(shell::loadkucun_number(pf.connectionString(), u("P1")), 1000 - 80);
}

}  // namespace
