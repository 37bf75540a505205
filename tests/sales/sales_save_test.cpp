/*
 * Checks how a sales document reaches the database and which inputs are refused before it does.
 * The fixture reserves a document number and fills a header, tests add lines to an in-memory
 * table, and saveSalesDocument turns the reservation into a posted header with its lines, payment
 * and reminders; the results are then read back by SQL under the same number. Order matters: a
 * number must be drawn before a save, and it can be saved once. The tests without the fixture
 * cover rules that need no database: the settled flag, the header and line checks and the loss
 * warning.
 */
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/os/locale_formats.h"
#include "sales/sales_line_rules.h"
#include "sales/sales_save.h"
#include "shell/document_money.h"
#include "shell/document_numbers.h"
#include "tests/fixtures/program_folder.h"
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh fixture, so it starts with one customer, K1, and one reserved number that
// no document uses yet.
class SaveTest : public ::testing::Test {
protected:
    // The numbering settings have to be complete before drawNumber is called, because the number
    // is built from them. Drawing also leaves a reserved row in 销售记录表, whose 运费 is still NULL;
    // saving fills that row instead of adding another.
    SaveTest() {
        lines.setFields(sales::salesLineFields());
        n.connStr = pf.connectionString();
        n.operatorName = QStringLiteral("管理员");
        n.employeeNo = QStringLiteral("01");
        n.danhaoDigits = QStringLiteral("4");
        n.codeBase = QStringLiteral("0");
        pf.exec(QStringLiteral("INSERT INTO 客户表(客户编号,客户名称,客户类型) VALUES ('K1','甲','客户')"));
        header.number = shell::drawNumber(n, QStringLiteral("销售记录表"), QDate(2024, 3, 5),
                                          QStringLiteral("运费"), QStringLiteral("日期")).number;
        header.date = QStringLiteral("2024-03-05");
        header.customerName = QStringLiteral("甲");
        header.customerCode = QStringLiteral("K1");
        header.warehouse = QStringLiteral("总仓");
    }

    // Appends one posted line in which all the price fields hold the same price, so a test can
    // tell the amounts by price × quantity alone. A return is a line with a negative quantity.
    // Days above 0 ask for an after-sales reminder, and note2 ends up in 备注行二.
    void addLine(double price, double quantity, int afterSalesDays = 0, const QString& note2 = {}) {
        lines.append();
        const std::pair<const char*, QVariant> values[] = {
            {"商品编号", "P1"}, {"pinming", "衬衫"}, {"shuliang", quantity}, {"shijia", price},
            {"yuanjia", price}, {"danjia", price},   {"jinjia", 1},         {"zhekou", 1},
            {"pifajia", price}, {"huiyuanjia", price}, {"cangku", "总仓"},  {"SHday", afterSalesDays},
            {"Beizhu2", note2}, {"fandian", 0}};
        for (const auto& [field, value] : values) lines.setValue(QString::fromUtf8(field), value);
        lines.post();
    }

    // Binds the number only when the statement names :n, so counts over a whole table can use the
    // same helper. The number is read from the header at the time of the call, hence a test that
    // draws a new one queries the new document. No row reads as an empty string.
    QString one(const QString& sql) const {
        QVariantHash params;
        if (sql.contains(u":n")) params.insert(QStringLiteral("n"), header.number);
        return db::Query::scalar(pf.connectionString(), sql, params).asString();
    }

    ProgramFolder pf;
    shell::Numbering n;
    // The save takes this header and may change it: a new customer's code replaces customerCode,
    // and a failed save leaves it as it was.
    sales::SalesHeader header;
    ui::MemTable lines;
};

TEST(SettledRule, PaidInFullRefundedOrCoveredByCredit) {
    // What is still owed after the payment may be covered by the customer's credit: 150 − 100
    // leaves 50, which a balance of 50 covers, while 150 − 90 leaves 60, which it does not. A
    // refund not yet paid out (−100, 0) stays open. As doubles 0.1 + 0.2 is slightly more than
    // 0.3, so the comparison has to tolerate that difference.
    struct Case {
        double total, paid, balance;
        bool settled;
    } cases[] = {
        {100, 0, 0, false},   {100, 100, 0, true},   {100, 60, 0, false},  {-100, -100, 0, true},
        {-100, 0, 0, false},  {300, 0, 500, true},   {150, 100, 50, true}, {150, 90, 50, false},
        {0.1 + 0.2, 0.3, 0, true}, {100, 0, -20, false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(shell::isSettled(k.total, k.paid, k.balance), k.settled)
            << k.total << " paid " << k.paid << " balance " << k.balance;
}

TEST_F(SaveTest, PaymentRowAndSettledFlagFollowTheAmounts) {
    // Settled and paid are separate facts: 300 covered by a credit of 500 is settled without a
    // ledger row, since no money moved. A refund of −100 writes a negative row.
    struct Case {
        double total, paid, balance;
        const char* settled;
        const char* payment;  // the ledger row's amount; "" = no row
        const char* kind;     // 备注 of the header and 付款说明 of the line
    } cases[] = {
        {100, 0, 0, "0", "", "销售单"},
        {100, 100, 0, "-1", "100", "销售单"},
        {-100, -100, 0, "-1", "-100", "销售退货"},
        {-100, 0, 0, "0", "", "销售退货"},
        {300, 0, 500, "-1", "", "销售单"},
        {150, 100, 50, "-1", "100", "销售单"},
    };
    for (const Case& k : cases) {
        // The fixture's table and header are shared by the passes, so the old line has to go and a
        // new number be drawn; a number already saved would give NumberTaken.
        lines.emptyTable();
        // The sign goes into the quantity and the price stays positive: −100 becomes 100 × −1,
        // which marks the line as a return.
        addLine(std::abs(k.total), k.total < 0 ? -1 : 1);
        header.number = shell::drawNumber(n, QStringLiteral("销售记录表"), QDate(2024, 3, 5),
                                          QStringLiteral("运费"), QStringLiteral("日期")).number;
        header.total = k.total;
        header.paid = k.paid;
        header.balance = k.balance;
        ASSERT_EQ(sales::saveSalesDocument(n, header, lines, std::nullopt), sales::SaveResult::Saved);
        EXPECT_EQ(one(QStringLiteral("select 已清款 from 销售记录表 where 单号=:n")), k.settled) << k.total << k.paid;
        EXPECT_EQ(one(QStringLiteral("select 付款金额 from 客户余额明细账 where 销售单号=:n")), k.payment)
            << k.total << k.paid;
        EXPECT_EQ(one(QStringLiteral("select 备注 from 销售记录表 where 单号=:n")), k.kind);
        EXPECT_EQ(one(QStringLiteral("select 付款说明 from 销售记录明细表 where 单号=:n")), k.kind);
    }
}

TEST_F(SaveTest, SavePostsHeaderLinesRemindersAndPaymentUnderTheNumber) {
    addLine(30, 2, 10);
    addLine(5, 1);
    // 30 × 2 + 5 × 1 = 65; the freight of 3 is kept in its own column and is not part of this
    // total.
    header.total = header.paid = 65;
    header.freight = 3;
    // Passing a NewCustomer creates a customer even though 甲 already exists as K1, which is why
    // two rows of that name are expected below. The new code has the four digits asked for, 0001,
    // and the header and lines must carry it instead of K1.
    ASSERT_EQ(sales::saveSalesDocument(n, header, lines, sales::NewCustomer{QStringLiteral("4"), QStringLiteral("单价")}),
              sales::SaveResult::Saved);
    EXPECT_EQ(header.customerCode, "0001") << "the new customer's code";
    EXPECT_EQ(one(QStringLiteral("select count(*) from 客户表 where 客户名称='甲'")), "2");
    // The %g format prints a real 3.0 as 3, so the expected text does not depend on how the column
    // stores the number.
    EXPECT_EQ(one(QStringLiteral("select printf('%g',运费)||'/'||客户编号||'/'||日期 from 销售记录表 where 单号=:n")),
              "3/0001/2024-03-05");
    EXPECT_EQ(one(QStringLiteral("select group_concat(printf('%g',实价*数量)||'/'||客户编号||'/'||有效||'/'||短日期) from "
                                 "销售记录明细表 where 单号=:n")),
              "60/0001/-1/2024-03-05,5/0001/-1/2024-03-05");
    // The reminder is due ten days from today, not from the document's date in 2024. The second
    // line has 0 days and asks for none.
    EXPECT_EQ(one(QStringLiteral("select 服务内容||'/'||服务日期 from 售后记录表 where 单号=:n")),
              QStringLiteral("售后服务:衬衫/") + QDate::currentDate().addDays(10).toString(Qt::ISODate));
    // The test looks for more than 23 hours instead of exactly 24, which leaves room for the time
    // that passes between the save and this query.
    EXPECT_EQ(one(QStringLiteral("select 时间 > datetime('now','localtime','+23 hours') from 客户余额明细账 "
                                 "where 销售单号=:n")),
              "1") << "the payment's time lies one day after the save";
    // Still one header under the number: the reserved row was filled, not joined by a second one.
    EXPECT_EQ(one(QStringLiteral("select count(*) from 销售记录表 where 单号=:n")), "1");
}

// A long document is written many lines to a statement: every line arrives
// in its order, and the kept totals count each line once.
TEST_F(SaveTest, EveryLineOfALongDocumentInItsOrder) {
    // Quantities 1 to 120 add up to 120 × 121 / 2 = 7260, and at a price of 2 to 14520. As each
    // quantity is larger than the one before, the quantity itself shows a line's place.
    for (int quantity = 1; quantity <= 120; ++quantity) addLine(2, quantity);
    header.total = header.paid = 14520;
    ASSERT_EQ(sales::saveSalesDocument(n, header, lines, std::nullopt), sales::SaveResult::Saved);
    EXPECT_EQ(one(QStringLiteral("select count(*)||'/'||printf('%g',sum(数量)) from 销售记录明细表 where 单号=:n")),
              "120/7260");
    // Counts the pairs in which a line with a higher 编号 has a smaller quantity; one swapped pair
    // is enough to make it differ from 0.
    EXPECT_EQ(one(QStringLiteral("select count(*) from 销售记录明细表 a join 销售记录明细表 b on b.单号=a.单号 "
                                 "and b.编号>a.编号 and b.数量<a.数量 where a.单号=:n")),
              "0") << "a later line has a larger quantity";
    // These totals are kept in tables of their own, so a batch counted twice or left out would
    // show here even when the lines are right.
    EXPECT_EQ(one(QStringLiteral("select printf('%g',销售数)||'/'||行数 from 库存汇总表 where 商品编号='P1'")), "7260/120");
    EXPECT_EQ(one(QStringLiteral("select printf('%g',金额) from 单据汇总表 where 单据='销售记录表'")), "14520");
    EXPECT_EQ(one(QStringLiteral("select printf('%g',积分) from 客户积分汇总 where 客户编号='K1'")), "14520");
}

// Every column of the rows of the document in `table`, row after row, as
// "column=value" except the row's key and the time stamps, which the clock
// sets.
QString rowsOf(const QString& connStr, const QString& table, const QString& numberColumn, const QString& number) {
    db::Query q(connStr);
    // Table and column names cannot be bound as parameters, so they are put into the text; the
    // number is bound. Ordering by rowid returns the rows as they were inserted.
    q.setSql(QStringLiteral("select * from %1 where %2=:n order by rowid").arg(table, numberColumn));
    q.bind(QStringLiteral("n"), number);
    q.open();
    QStringList rows;
    for (; !q.eof(); q.next()) {
        QStringList fields;
        // A column without a value still appears as "name=", so a column that begins to be filled,
        // or is added to the table, changes the expected text.
        for (const QString& name : q.fieldNames())
            if (name != u"编号" && name != u"ID" && name != u"时间" && name != u"服务日期")
                fields << name + u'=' + q.field(name).asString();
        rows << fields.join(u';');
    }
    return rows.join(u'\n');
}

TEST_F(SaveTest, EveryColumnOfTheSavedRows) {
    // The second line has a negative price and a negative quantity, so it adds 5 to the document
    // and is nevertheless marked 销售退货: the line's kind follows its quantity, not its amount. The
    // header, with a total of 55, remains 销售单.
    addLine(30, 2, 10);
    addLine(-5, -1, 0, QStringLiteral("退回"));
    // 65 from the lines less the discount of 10 is 55. Paid 50 with a balance of 5 covers it
    // exactly, so 已清款 is expected to be −1.
    header.total = 55;
    header.paid = 50;
    header.balance = 5;
    header.freight = 3;
    header.discountAmount = 10;  // the lines come to 65
    header.address = QStringLiteral("北街1号");
    header.phone = QStringLiteral("5550100");
    header.contact = QStringLiteral("乙");
    header.priceType = QStringLiteral("单价");
    header.salesperson = QStringLiteral("丙");
    header.account = QStringLiteral("现金");
    header.note = QStringLiteral("说明");
    header.summary = QStringLiteral("摘要");
    header.shipping = QStringLiteral("快递");
    ASSERT_EQ(sales::saveSalesDocument(n, header, lines, std::nullopt), sales::SaveResult::Saved);
    const QString number = header.number;
    // The exact texts below contain the number, so it is pinned first: XS, the employee number 01
    // and a four-digit 0001.
    ASSERT_EQ(number, "XS010001");
    EXPECT_EQ(rowsOf(n.connStr, QStringLiteral("销售记录表"), QStringLiteral("单号"), number),
              "单号=XS010001;日期=2024-03-05;操作员=管理员;客户编号=K1;客户名称=甲;客户地址=北街1号;"
              "联系方式=5550100;客户联系人=乙;业务员=丙;部门=;仓库=总仓;收款账户=现金;价格类型=单价;附加说明=说明;"
              "摘要=摘要;备注=销售单;发运方式=快递;快递名称=;快递单号=;运费=3;折扣=1;优惠金额=10;客户支付=50;"
              "已付金额=50;已清款=-1;付款单号=;付款日期=;利润=0;提成率=;修改人=;修改时间=;已对账=0;已结算=0;"
              "已离开=0;有效=-1;上传=0");
    EXPECT_EQ(rowsOf(n.connStr, QStringLiteral("销售记录明细表"), QStringLiteral("单号"), number),
              "单号=XS010001;商品编号=P1;商品类别=;助记码=;品牌=;备注=;品名=衬衫;规格=;单位=;颜色=;尺码=;"
              "批次=;条码=;辅助单位=;单位系数=;数量=2;单价=30;实价=30;进价=1;批发价=30;会员价=30;折扣=1;"
              "特价=0;发货仓库=总仓;客户编号=K1;客户名=甲;销售员=丙;录入员=管理员;短日期=2024-03-05;"
              "付款方式=现金;付款说明=销售单;商品备注=;备注行二=;返点=0;进货单号=;提成率=;商品ID=;利润=;产地=;"
              "售后提醒=;统计=0;有效=-1;上传=0"
              "\n"
              "单号=XS010001;商品编号=P1;商品类别=;助记码=;品牌=;备注=;品名=衬衫;规格=;单位=;颜色=;尺码=;"
              "批次=;条码=;辅助单位=;单位系数=;数量=-1;单价=-5;实价=-5;进价=1;批发价=-5;会员价=-5;"
              "折扣=1;特价=0;发货仓库=总仓;客户编号=K1;客户名=甲;销售员=丙;录入员=管理员;短日期=2024-03-05;"
              "付款方式=现金;付款说明=销售退货;商品备注=;备注行二=退回;返点=0;进货单号=;提成率=;商品ID=;利润=;"
              "产地=;售后提醒=;统计=0;有效=-1;上传=0");
    EXPECT_EQ(rowsOf(n.connStr, QStringLiteral("客户余额明细账"), QStringLiteral("销售单号"), number),
              "单号=XS010001;销售单号=XS010001;仓库=总仓;付款金额=50;付款日期=2024-03-05;"
              "付款方式=现金;操作员=管理员;单位编号=K1;单位名称=甲;备注=;手动=0;上传=0");
    // Two lines but one reminder row, because only the first has after-sales days.
    EXPECT_EQ(rowsOf(n.connStr, QStringLiteral("售后记录表"), QStringLiteral("单号"), number),
              "服务内容=售后服务:衬衫;服务结果=;单号=XS010001;客户名称=甲;客户编号=K1;业务员=;提前提醒=3;"
              "操作员=管理员");
}

// The steps write the columns and values they are given, nothing of the
// back office's own: a held sale is a header left unposted, with lines and
// no payment.
// Subtotals shown at one decimal: 1.25 × 3 is sold for 3.8. The header
// keeps what takes the lines down to it, so the customer's balance and the
// list read the 3.8 paid.
TEST_F(SaveTest, TheBooksHoldTheTotalOfRoundedSubtotals) {
    // 3.75 − 3.8 = −0.05: the header's discount turns negative to raise the lines to the total,
    // although the test sets no discount itself.
    addLine(1.25, 3);
    header.total = header.paid = 3.8;
    ASSERT_EQ(sales::saveSalesDocument(n, header, lines, std::nullopt), sales::SaveResult::Saved);
    EXPECT_EQ(one(QStringLiteral("select 优惠金额||'/'||((select ccur(sum(实价*数量)) from 销售记录明细表 where 单号=:n)-优惠金额) "
                                 "from 销售记录表 where 单号=:n")),
              QStringLiteral("-0.05/3.8"));
    // With 3.8 sold and 3.8 paid nothing stays open; without the −0.05 the balance would be off by
    // that amount.
    EXPECT_EQ(one(QStringLiteral("select 余额 from 客户余额汇总 where 客户编号='K1'")), QStringLiteral("0"));
}

TEST_F(SaveTest, StepsWriteWhatTheyAreGivenUnderAClaimTakenOnce) {
    {
        // Claim, header and lines belong to one transaction, and the block ends before the checks
        // read the result.
        db::Transaction t(n.connStr);
        // The claim returns the row's key, which updateHeader needs; an empty result means the
        // number is no longer reserved.
        const std::optional<qint64> row = sales::claimReservedHeader(n.connStr, header.number);
        ASSERT_TRUE(row);
        EXPECT_FALSE(sales::claimReservedHeader(n.connStr, header.number)) << "the claimed row is reserved no more";
        sales::updateHeader(n.connStr, *row,
                            {{QStringLiteral("客户名称"), QStringLiteral("乙")},
                             {QStringLiteral("有效"), 0},
                             {QStringLiteral("附加说明"), QStringLiteral("Kessup挂单")}});
        // The columns are named once here, and each add below gives its values in the same order.
        sales::SalesLineWriter lineWriter(n.connStr, {QStringLiteral("单号"), QStringLiteral("商品编号"),
                                                      QStringLiteral("数量"), QStringLiteral("实价")});
        for (const double quantity : {1.0, 2.5})
            lineWriter.add({header.number, QStringLiteral("P1"), quantity, 9.5});
        // Has to run before the commit, so that the added lines are part of the transaction.
        lineWriter.write();
        t.commit();
    }
    // Joining NULL with || makes the whole text NULL, hence the ifnull around 备注, which no step
    // has filled. 运费 was not given either; %g prints 0 for it whether it is NULL or zero.
    EXPECT_EQ(one(QStringLiteral("select 客户名称||'/'||有效||'/'||附加说明||'/'||printf('%g',运费)||'/'||ifnull(备注,'') "
                                 "from 销售记录表 where 单号=:n")),
              "乙/0/Kessup挂单/0/");
    EXPECT_EQ(one(QStringLiteral("select group_concat(商品编号||' '||printf('%g',数量)||'x'||printf('%g',实价)) "
                                 "from 销售记录明细表 where 单号=:n")),
              "P1 1x9.5,P1 2.5x9.5");
    EXPECT_EQ(one(QStringLiteral("select count(*) from 客户余额明细账")), "0");
    EXPECT_EQ(sales::saveSalesDocument(n, header, lines, std::nullopt), sales::SaveResult::NumberTaken)
        << "a claimed number is saved once";
}

TEST_F(SaveTest, AFailureInTheMiddleLeavesNoRowOfTheDocument) {
    // This line is valid and asks for a reminder, and a new customer is requested too, so the
    // failure of the next line has other rows to undo.
    addLine(30, 2, 10);
    addLine(5, 1, 0, QString(60, u'长'));  // wider than 备注行二 holds
    header.total = header.paid = 65;
    EXPECT_THROW(sales::saveSalesDocument(n, header, lines, sales::NewCustomer{QStringLiteral("4"), QStringLiteral("单价")}),
                 db::DbError);
    // The caller's header must not keep the code of a customer whose row was rolled back.
    EXPECT_EQ(header.customerCode, "K1");
    // The one customer left is the fixture's K1. The reserved header is still there, so headers
    // are counted by a 运费 that is set, which tells a saved one from a reservation.
    for (const char* sql : {"select count(*) from 客户表", "select count(*) from 销售记录明细表",
                            "select count(*) from 售后记录表", "select count(*) from 客户余额明细账",
                            "select count(*) from 销售记录表 where 运费 is not null"})
        EXPECT_EQ(one(QString::fromUtf8(sql)), QString::fromUtf8(sql).contains(u"客户表") ? "1" : "0") << sql;
    lines.emptyTable();
    addLine(30, 2);
    EXPECT_EQ(sales::saveSalesDocument(n, header, lines, std::nullopt), sales::SaveResult::Saved)
        << "the reservation survives the failed save";
}

TEST_F(SaveTest, ALostReservationWritesNothing) {
    addLine(30, 1);
    // Removes the operator's unused reservations, as if the number had been given up before the
    // save. The save must then report NumberTaken and not insert a header of its own.
    shell::ClearEmptyDan(n.connStr, n.operatorName, QStringLiteral("销售记录表"), QStringLiteral("运费"));
    EXPECT_EQ(sales::saveSalesDocument(n, header, lines, std::nullopt), sales::SaveResult::NumberTaken);
    EXPECT_EQ(one(QStringLiteral("select count(*) from 销售记录明细表")), "0");
}

TEST(SaveChecks, HeaderAndLineProblemsInTheirOrder) {
    // The format is shared by the whole process and decides how the date texts are read, so it is
    // put back at the end for the tests that follow.
    const QString savedFormat = os::shortDateFormat();
    os::setShortDateFormat(QStringLiteral("yyyy-MM-dd"));  // as the login sets it
    sales::HeaderTexts ok{"甲", "2024-03-05", "1", "", "", "0"};
    EXPECT_EQ(sales::headerProblem(ok), "");
    // Each case spoils one field of a valid header. A blank counts as empty. 2024-02-30 has the
    // right form but is no day, while 1899-12-31 is a real day that is refused with a message of
    // its own. Lengths count bytes, two for a Chinese character: 101 of them make 202, over the
    // 200 allowed.
    struct Case {
        QString sales::HeaderTexts::*field;
        QString value;
        const char* message;
    } cases[] = {
        {&sales::HeaderTexts::customerName, " ", "销售单需要选择一个客户，客户名称不能为空!"},
        {&sales::HeaderTexts::date, "2024-02-30", "下单日期时间格式不正确!"},
        {&sales::HeaderTexts::discount, " ", "折扣不能为空，填写为1即不折扣"},
        {&sales::HeaderTexts::note, QString(101, u'说'), "附加说明不能超过200个字节。"},
        {&sales::HeaderTexts::summary, QString(201, u'a'), "摘要不能超过200个字节。"},
        {&sales::HeaderTexts::date, "1899-12-31", "日期错误，请重新选择！"},
        {&sales::HeaderTexts::balance, "", "请重新选择客户，往来余额不能为空"},
    };
    for (const Case& k : cases) {
        // Starts from the valid header again, so the fault of one case cannot hide that of the
        // next.
        sales::HeaderTexts h = ok;
        h.*k.field = k.value;
        EXPECT_EQ(sales::headerProblem(h), QString::fromUtf8(k.message)) << k.message;
    }
    sales::HeaderTexts note = ok;
    note.note = QString(100, u'说');
    EXPECT_EQ(sales::headerProblem(note), "") << "200 bytes are allowed";

    ui::MemTable lines;
    lines.setFields(sales::salesLineFields());
    // Only the product and quantity are set; with 折扣 left empty the line is refused, which is why
    // addLine sets it to 1.
    lines.append();
    lines.setValue(QStringLiteral("商品编号"), QStringLiteral("P1"));
    lines.setValue(QStringLiteral("shuliang"), 1);
    lines.post();
    EXPECT_EQ(sales::lineProblem(lines), "折扣不能为空！");
    os::setShortDateFormat(savedFormat);
}

// Price and cost compare at currency scale: what lies below its fourth
// decimal is no loss.
TEST(SaveChecks, ALineBelowItsCostIsALossSale) {
    ui::MemTable lines;
    lines.setFields(sales::salesLineFields());
    // At four decimals 9.99999 becomes 10.0000 and equals the cost, while 9.9999 stays below it
    // and warns.
    const struct {
        QVariant price, cost;
        const char* warning;
    } cases[] = {
        {9.99, 10, "提醒：P1 是亏本销售。"},
        {10, 10, ""},
        {9.99999, 10, ""},
        {9.9999, 10, "提醒：P1 是亏本销售。"},
        {5, QVariant(), ""},  // no cost known
    };
    for (const auto& c : cases) {
        lines.append();
        lines.setValue(QStringLiteral("商品编号"), QStringLiteral("P1"));
        lines.setValue(QStringLiteral("shijia"), c.price);
        lines.setValue(QStringLiteral("jinjia"), c.cost);
        lines.post();
        // Lines pile up in the table from case to case, so the index of the last record picks the
        // one just added.
        EXPECT_EQ(sales::lossSaleWarning(lines, lines.recordCount() - 1), QString::fromUtf8(c.warning))
            << c.price.toString().toStdString() << " for " << c.cost.toString().toStdString();
    }
}

}  // namespace
