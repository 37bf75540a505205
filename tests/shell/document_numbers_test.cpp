/*
 * Checks how document numbers and the codes of partners and products are drawn from the database.
 * A drawn number is held by a reservation, a header row whose marker column is still null: a draw
 * releases the operator's own reservations, counts the rows left, starts one above that count,
 * walks up to a free number and inserts its row. A save claims that row inside its own
 * transaction; if the row is gone, the window gets a message and a new number. The tests draw
 * singly, from two windows, beside another program and from four processes at once.
 */
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "shell/number_draws.h"
#include "tests/fixtures/another_program.h"
#include "tests/fixtures/program_folder.h"
#include "tests/fixtures/scripted_dialogs.h"
#include "tests/fixtures/utf8.h"
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Written into a number as 240305: XS, employee 01, 240305 and 000001 make XS01240305000001.
const QDate kDay(2024, 3, 5);
const QString kTaken = QStringLiteral("此单号已被使用，点击[确认]将重新获取单号。");
const QString kGiveUp =
    QStringLiteral("生成唯一商品编号失败，建议修改【基础设置】里面的商品编号位数和商品编号基数");

// A numbered header table with the columns the protocol uses.
struct Doc {
    const char* table;
    const char* dateColumn;
    // Null in this column marks a reservation. A value, even 0, makes the row a saved document.
    const char* marker;
};
const Doc kSales{"销售记录表", "日期", "运费"};
const Doc kPurchase{"采购明细表", "日期", "运费"};
const Doc kCustomerLedger{"客户余额明细账", "付款日期", "付款金额"};
const Doc kSupplierLedger{"供应商余额明细账", "付款日期", "付款金额"};
const Doc kStocktake{"盘点记录表", "盘点日期", "盘盈总额"};
const Doc kAssembly{"拆装记录表", "日期", "拆装数量"};
const Doc kTransfer{"调拨表", "日期", "件数"};
const Doc kVoucher{"临时收支表", "日期", "收入总额"};
// clear() goes through this list, so a table used in the cases but left out here would carry its
// rows into the next case.
const Doc kAllDocs[] = {kSales,     kPurchase, kCustomerLedger, kSupplierLedger,
                        kStocktake, kAssembly, kTransfer,       kVoucher};

// A header row: a saved document when `filled`, else a reservation.
struct Row {
    Doc doc;
    const char* number;
    const char* date;
    const char* op;
    bool filled;
};

class DocumentNumbersTest : public ::testing::Test {
protected:
    // danhaoDigits is the width of the sequence in a document number. codeBase is the start of
    // partner and product codes, and codeDigits the width of product codes; partner codes get
    // their width as an argument.
    shell::Numbering numbering(const QString& empNo = QStringLiteral("01"),
                               const QString& digits = QStringLiteral("6"), bool withDate = false) {
        return {.connStr = pf.connectionString(),
                .operatorName = u("甲"),
                .employeeNo = empNo,
                .danhaoDigits = digits,
                .withDate = withDate,
                .codeBase = QStringLiteral("0"),
                .codeDigits = QStringLiteral("3")};
    }
    // Names of tables and columns cannot be bound, so they are put into the SQL text, while the
    // values are bound. An empty QVariant binds null, which makes the row a reservation.
    void add(const Row& r) {
        pf.exec(QStringLiteral("insert into %1(单号,%2,操作员,%3) values(:n,:d,:op,:m)")
                    .arg(u(r.doc.table), u(r.doc.dateColumn), u(r.doc.marker)),
                {{QStringLiteral("n"), u(r.number)},
                 {QStringLiteral("d"), u(r.date)},
                 {QStringLiteral("op"), u(r.op)},
                 {QStringLiteral("m"), r.filled ? QVariant(0) : QVariant()}});
    }
    // `count` saved documents of `date`, numbered "旧1", "旧2" ...
    void addSaved(const Doc& doc, int count, const char* date) {
        // The recursive query yields its first row without testing :k, so a count of 0 would still
        // add one document. The caller has to skip the call in that case.
        pf.exec(QStringLiteral("insert into %1(单号,%2,操作员,%3) "
                               "with recursive c(i) as (select 1 union all select i+1 from c where i<:k) "
                               "select '旧' || i, :d, '丙', 0 from c")
                    .arg(u(doc.table), u(doc.dateColumn), u(doc.marker)),
                {{QStringLiteral("k"), count}, {QStringLiteral("d"), u(date)}});
    }
    // `count` products of `category` coded prefix + 3 digits from 001.
    void addProducts(const char* prefix, int count, const char* category) {
        // Keeps the last three characters: 7 gives '007', 12 gives '0012' and then '012', 302
        // gives '00302' and then '302'.
        pf.exec(QStringLiteral("insert into 商品表(商品编号,商品类别) "
                               "with recursive c(i) as (select 1 union all select i+1 from c where i<:k) "
                               "select :p || substr('00' || i, length('00' || i) - 2), :c from c"),
                {{QStringLiteral("k"), count},
                 {QStringLiteral("p"), u(prefix)},
                 {QStringLiteral("c"), u(category)}});
    }
    // The cases of a test share one database, and rows left by one case would be counted in the
    // next one's number.
    void clear() {
        for (const Doc& d : kAllDocs) pf.exec(QStringLiteral("delete from %1").arg(u(d.table)));
        pf.exec(QStringLiteral("delete from 商品表"));
        pf.exec(QStringLiteral("delete from 客户表"));
    }
    // The unfilled reservations of a table, "单号|操作员|date" in table order.
    QStringList reservations(const Doc& doc) {
        db::Query q(pf.connectionString());
        q.setSql(QStringLiteral("select 单号 || '|' || 操作员 || '|' || %2 from %1 where %3 is null "
                                "order by 编号")
                     .arg(u(doc.table), u(doc.dateColumn), u(doc.marker)));
        q.open();
        QStringList out;
        for (; !q.eof(); q.next()) out << q.field(0).asString();
        return out;
    }
    // The marker goes before the date column, the reverse of their order in Doc. Both are strings,
    // so a swap would compile.
    QString draw(const shell::Numbering& n, const Doc& doc) {
        return shell::Makenewdanhao(n, u(doc.table), kDay, u(doc.marker), u(doc.dateColumn));
    }

    ProgramFolder pf;
    ScriptedDialogs dialogs;
};

// Each case empties the tables, adds its rows, draws one number and compares the number and the
// reservations left. The second comparison shows what was released: the operator's old reservation
// must be gone after a draw that worked and still be there after one that failed.
TEST_F(DocumentNumbersTest, DrawsReservesAndReleases) {
    struct Case {
        const char* name;
        QString empNo;
        QString digits;
        bool withDate;
        std::vector<Row> rows;
        int savedOtherDay;  // saved documents of the day before
        Doc doc;
        QString expected;
        QStringList reserved;  // the table's unfilled rows afterwards
    };
    // With FK before it and six digits after it, the number is 58 characters long, and its
    // reservation is refused.
    const QString longEmpNo(50, u'E');
    // Two of the traces: saved rows 1 and 3 make a count of 2, so 3 is tried, found taken and
    // raised to 4. With the operator's own row released and another's left, the count is 1 and the
    // number 2.
    const std::vector<Case> cases = {
        {"with the date the first of a day is 1 whatever other days hold", "01", "6", true, {}, 5,
         kSales, "XS01240305000001", {u("XS01240305000001|甲|2024-03-05")}},
        {"with the date only the day's rows count", "01", "6", true,
         {{kSales, "a", "2024-03-05", "丙", true}, {kSales, "b", "2024-03-05", "丙", true}}, 5,
         kSales, "XS01240305000003", {u("XS01240305000003|甲|2024-03-05")}},
        {"with the date a midnight written with its time is of the day", "01", "6", true,
         {{kSales, "a", "2024-03-05", "丙", true}, {kSales, "b", "2024-03-05 00:00:00", "丙", true}}, 0,
         kSales, "XS01240305000003", {u("XS01240305000003|甲|2024-03-05")}},
        {"without the date every row counts", "01", "6", false, {}, 5, kSales, "XS01000006",
         {u("XS01000006|甲|2024-03-05")}},
        {"a deleted document lowers the count: walk up to the first free number", "01", "6", false,
         {{kSales, "XS01000001", "2024-03-01", "甲", true}, {kSales, "XS01000003", "2024-03-02", "甲", true}},
         0, kSales, "XS01000004", {u("XS01000004|甲|2024-03-05")}},
        {"an empty employee number", "", "6", false, {}, 0, kSales, "XS000001",
         {u("XS000001|甲|2024-03-05")}},
        {"a sequence longer than the digits is written in full", "01", "2", false, {}, 120, kSales,
         "XS01121", {u("XS01121|甲|2024-03-05")}},
        {"the operator's own reservation is released, another's is counted and kept", "01", "6", false,
         {{kSales, "XS01000001", "2024-03-01", "甲", false}, {kSales, "XS02000001", "2024-03-01", "乙", false}},
         0, kSales, "XS01000002", {u("XS02000001|乙|2024-03-01"), u("XS01000002|甲|2024-03-05")}},
        {"the other ledger's FK number does not count as taken", "01", "6", false,
         {{kSupplierLedger, "FK01000001", "2024-03-01", "甲", true}}, 0, kCustomerLedger, "FK01000001",
         {u("FK01000001|甲|2024-03-05")}},
        {"purchase", "01", "6", true, {}, 0, kPurchase, "JH01240305000001", {u("JH01240305000001|甲|2024-03-05")}},
        {"supplier ledger", "01", "6", true, {}, 0, kSupplierLedger, "FK01240305000001",
         {u("FK01240305000001|甲|2024-03-05")}},
        {"stocktake", "01", "6", true, {}, 0, kStocktake, "PD01240305000001", {u("PD01240305000001|甲|2024-03-05")}},
        {"assembly", "01", "6", true, {}, 0, kAssembly, "CZ01240305000001", {u("CZ01240305000001|甲|2024-03-05")}},
        {"transfer", "01", "6", true, {}, 0, kTransfer, "DB01240305000001", {u("DB01240305000001|甲|2024-03-05")}},
        {"voucher", "01", "6", true, {}, 0, kVoucher, "SZ01240305000001", {u("SZ01240305000001|甲|2024-03-05")}},
        {"digits that are no number: nothing composed, nothing reserved", "01", u("六"), false,
         {{kSales, "XS01000001", "2024-03-01", "甲", false}}, 0, kSales, "",
         {u("XS01000001|甲|2024-03-01")}},
        {"a refused reservation rolls the release back", longEmpNo, "6", false,
         {{kCustomerLedger, "FK01000001", "2024-03-01", "甲", false}}, 0, kCustomerLedger,
         "FK" + longEmpNo + "000001", {u("FK01000001|甲|2024-03-01")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        for (const Row& r : c.rows) add(r);
        // These lie on the day before kDay. Five of them leave the sequence at 000001 when the
        // number holds the date and push it to 000006 when it does not.
        if (c.savedOtherDay) addSaved(c.doc, c.savedOtherDay, "2024-03-04");
        EXPECT_EQ(draw(numbering(c.empNo, c.digits, c.withDate), c.doc), c.expected);
        // Needed beside the number itself: a refused reservation still returns the number it
        // composed, so only the rows show whether it is held.
        EXPECT_EQ(reservations(c.doc), c.reserved);
    }
    // No case tells the operator anything, not even the two in which nothing gets reserved.
    EXPECT_TRUE(dialogs.shown.empty());
}

// A database written before a midnight had one form: the day's rows are
// those at its midnight in either form, not those later that day.
TEST_F(DocumentNumbersTest, WithTheDateMidnightCountsInEitherForm) {
    // Without this trigger the rows below keep their dates in the form in which they are written.
    pf.exec(QStringLiteral("drop trigger 销售记录表_date_ins"));
    for (const char* date : {"2024-03-05", "2024-03-05", "2024-03-05 00:00:00", "2024-03-05 00:00:01",
                             "2024-03-04 23:59:59", "2024-03-06"})
        add({kSales, "旧", date, "丙", true});
    // Three of the six rows count, the two plain dates and the one at 00:00:00, so the number is
    // 4. One second past midnight, the evening before and the next day do not count.
    EXPECT_EQ(draw(numbering(QStringLiteral("01"), QStringLiteral("6"), true), kSales), "XS01240305000004");
}

TEST_F(DocumentNumbersTest, BeforeTheFirstLoginNothingHappens) {
    add({kSales, "XS01000001", "2024-03-01", "甲", false});
    shell::Numbering none = numbering();
    // An empty connection string stands for the time before a login. The release must then do
    // nothing, and the draw must return an empty number.
    none.connStr.clear();
    shell::ClearEmptyDan({}, u("甲"), u("销售记录表"), u("运费"));
    EXPECT_EQ(draw(none, kSales), QString());
    EXPECT_EQ(reservations(kSales), QStringList{u("XS01000001|甲|2024-03-01")});
}

// A save as a document window makes it: claim the number inside the save's
// transaction, fill the header; a number found gone rolls back and redraws.
bool save(const shell::Numbering& n, QString& number) {
    bool claimed = false;
    {
        // If the claim fails, the block ends without a commit, which rolls the transaction back
        // before the redraw begins.
        db::Transaction t(n.connStr);
        claimed = shell::claimReservation(n.connStr, QStringLiteral("销售记录表"), number,
                                          QStringLiteral("运费"));
        if (claimed) {
            db::Query fill(n.connStr);
            fill.setSql(QStringLiteral("update 销售记录表 set 运费=5, 客户名称='客' where 单号=:n"));
            fill.bind(QStringLiteral("n"), number);
            fill.exec();
            t.commit();
        }
    }
    // Stands outside the block so that the message and the new draw do not run inside the save's
    // transaction. The fresh number replaces the caller's, but the result stays false: nothing was
    // saved, and the caller has to save again.
    if (!claimed)
        shell::redrawTakenNumber(n, QStringLiteral("销售记录表"), number, kDay, QStringLiteral("运费"),
                                 QStringLiteral("日期"));
    return claimed;
}

TEST_F(DocumentNumbersTest, SaveClaimsAHeldReservationAndRedrawsATakenOne) {
    const shell::Numbering n = numbering();
    QString window1 = draw(n, kSales);
    ASSERT_EQ(window1, QStringLiteral("XS01000001"));

    // A second window of the same operator releases the first one's
    // reservation and takes the same number; saving it fills the row.
    QString window2 = draw(n, kSales);
    ASSERT_EQ(window2, window1);
    ASSERT_TRUE(save(n, window2));
    EXPECT_TRUE(dialogs.shown.empty());

    // The first window's save finds its number taken: nothing of it is
    // saved, the operator is told and holds a fresh number.
    EXPECT_FALSE(save(n, window1));
    EXPECT_EQ(dialogs.texts(), QStringList{kTaken});
    EXPECT_EQ(window1, QStringLiteral("XS01000002"));
    EXPECT_EQ(reservations(kSales), QStringList{u("XS01000002|甲|2024-03-05")});
    // One row, the second window's document: the failed save has added no other under that number.
    EXPECT_EQ(db::Query::scalar(pf.connectionString(), QStringLiteral("select count(*) from 销售记录表 where 单号='XS01000001'")).asInteger(), 1);

    // The claim belongs inside the save's transaction.
    EXPECT_THROW(shell::claimReservation(n.connStr, u("销售记录表"), window1, u("运费")), db::DbError);
}

// Another program of the same operator draws while a save is under way: the
// draw waits for the save's commit and then neither releases the saved row
// nor hands out its number; a draw that came first makes the save redraw.
TEST_F(DocumentNumbersTest, ADrawInAnotherProgramNeverComesBetweenClaimAndSave) {
    const shell::Numbering n = numbering();
    QString number = draw(n, kSales);
    // The release step of a draw, written out so that the other program can run it alone: it
    // deletes the operator's rows whose marker is null.
    const QString release =
        QStringLiteral("delete from 销售记录表 where 运费 is null and 操作员='甲'");
    AnotherProgram other(pf);
    {
        db::Transaction t(n.connStr);
        ASSERT_TRUE(shell::claimReservation(n.connStr, u("销售记录表"), number, u("运费")));
        // Busy shows that the claim already holds the write lock, before the save has filled in
        // the header.
        EXPECT_EQ(other.exec(release), AnotherProgram::Outcome::Busy) << other.error().toStdString();
        t.commit();
    }
    // Raised only after the commit. Before it, a long wait would have been in vain, since this
    // test can commit only once exec has returned.
    other.setBusyLimit(std::chrono::seconds(5));
    ASSERT_EQ(other.exec(release), AnotherProgram::Outcome::Done) << other.error().toStdString();
    // The header was not filled in here, so 0 changes also shows that the claim itself gives the
    // marker a value; a row with a null marker would have been deleted.
    EXPECT_EQ(other.changes(), 0);
    EXPECT_EQ(draw(n, kSales), QStringLiteral("XS01000002"));

    // The other program's draw released this window's reservation first.
    number = draw(n, kSales);
    ASSERT_EQ(other.exec(release), AnotherProgram::Outcome::Done) << other.error().toStdString();
    EXPECT_FALSE(save(n, number));
    EXPECT_EQ(dialogs.texts(), QStringList{kTaken});
    // Only the first document is saved; the failed save left no filled row behind.
    EXPECT_EQ(db::Query::scalar(pf.connectionString(),
                                QStringLiteral("select group_concat(单号) from 销售记录表 where 运费 is not null"))
                  .asString(),
              QStringLiteral("XS01000001"));
    // The count was 1 again after the other program's release, so the redraw gives the same number
    // back, now with a row that holds it.
    EXPECT_EQ(reservations(kSales), QStringList{u("XS01000002|甲|2024-03-05")});
}

TEST_F(DocumentNumbersTest, ATypedNumberIsReservedUnlessARowHoldsIt) {
    const shell::Numbering n = numbering();
    add({kPurchase, "JH-SAVED", "2024-03-01", "丙", true});
    add({kPurchase, "JH-OTHER", "2024-03-01", "乙", false});
    const auto typed = [&](const char* number) {
        return shell::reserveTypedNumber(n, u("采购明细表"), u(number), kDay, u("运费"), u("日期"));
    };
    // Two rows of other operators are there, so the draw gives 3. This is the reservation that a
    // typed number has to replace.
    ASSERT_EQ(draw(n, kPurchase), QStringLiteral("JH01000003"));

    // The comparison ignores case, so jh-saved meets JH-SAVED, and the message repeats the number
    // as it was typed.
    EXPECT_EQ(typed("jh-saved"), u("单号“jh-saved”已存在，请输入其它单号。"));
    EXPECT_EQ(typed("JH-OTHER"), u("单号“JH-OTHER”已存在，请输入其它单号。"));
    // A refused number costs nothing: the reservation drawn before is still held.
    EXPECT_EQ(reservations(kPurchase),
              (QStringList{u("JH-OTHER|乙|2024-03-01"), u("JH01000003|甲|2024-03-05")}));

    EXPECT_EQ(typed("JH-MINE"), QString());
    EXPECT_EQ(typed("JH-MINE"), QString());  // typing one's own reserved number again
    // One row of this operator is left: JH01000003 went when JH-MINE was taken, and typing JH-MINE
    // twice added no second row.
    EXPECT_EQ(reservations(kPurchase),
              (QStringList{u("JH-OTHER|乙|2024-03-01"), u("JH-MINE|甲|2024-03-05")}));
}

TEST_F(DocumentNumbersTest, MasterCodes) {
    struct Case {
        const char* name;
        const char* base;
        const char* digits;
        int rows;  // partners coded "001" ... ; -1: none, but one coded "101"
        QString expected;
    };
    // The first try is the base plus the number of rows, padded to the width. Base 0 with 2 rows
    // gives 002, which is taken, so 003; base 100 with one row gives 101, also taken, so 102. A
    // bare 0 is replaced by 1, while 000 stands, and the space in front of 10 does no harm.
    const std::vector<Case> cases = {
        {"empty table, base 0, one digit: 1, not 0", "0", "1", 0, "1"},
        {"empty table, base 0, three digits: 000 stands", "0", "3", 0, "000"},
        {"the count's code is taken: raised to the first free", "0", "3", 2, "003"},
        {"the base is added to the count", "100", "3", -1, "102"},
        {"a code longer than the digits is written in full", " 10", "1", 0, "10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        // The recursive query would insert one row even for 0, so an empty table needs the insert
        // left out.
        if (c.rows > 0) {
            pf.exec(QStringLiteral("insert into 客户表(客户编号) with recursive c(i) as "
                                   "(select 1 union all select i+1 from c where i<:k) "
                                   "select substr('00' || i, -3) from c"),
                    {{QStringLiteral("k"), c.rows}});
        }
        if (c.rows < 0) pf.exec(QStringLiteral("insert into 客户表(客户编号) values('101')"));
        shell::Numbering n = numbering();
        n.codeBase = u(c.base);
        EXPECT_EQ(shell::GetNewBianhao(n, u("客户表"), u("ID"), u("客户编号"), u(c.digits)), c.expected);
    }

    shell::Numbering bad = numbering();
    bad.codeBase = QStringLiteral("1.5");
    // Caught by hand because EXPECT_THROW would not check the text, which must quote the faulty
    // base.
    try {
        shell::GetNewBianhao(bad, u("客户表"), u("ID"), u("客户编号"), u("3"));
        ADD_FAILURE() << "a base that is no whole number must raise";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.message(), u("商品编号基数“1.5”不是整数，请进入【基础设置】修改。"));
    }
}

TEST_F(DocumentNumbersTest, ProductCodes) {
    struct Product {
        const char* prefix;
        int count;
        const char* category;
    };
    struct Case {
        const char* name;
        const char* base;
        const char* digits;
        std::vector<Product> products;
        const char* prefix;
        const char* category;
        QString expected;
        QStringList messages;
    };
    // Without a prefix all 3 products count and give 003; with FZ only the one in 服装 counts and
    // gives FZ001. In the last two cases the products are of another category, so the count is 0
    // and base 1 makes the first try FZ001. 300 raises reach the free FZ301. With 302 products the
    // 301st raise ends at FZ302, which is taken and yet returned, together with the message.
    const std::vector<Case> cases = {
        {"without a category code every product counts", "0", "3",
         {{"p", 1, "服装"}, {"q", 2, "鞋"}}, "", "服装", "003", {}},
        {"with a category code only the category's products count", "0", "3",
         {{"p", 1, "服装"}, {"q", 2, "鞋"}}, "FZ", "服装", "FZ001", {}},
        {"prefix and 0 becomes prefix and 1", "0", "1", {}, "FZ", "服装", "FZ1", {}},
        {"a taken code is raised", "0", "3", {{"FZ", 1, "服装"}}, "FZ", "服装", "FZ002", {}},
        {"300 raises still find a free code", "1", "3", {{"FZ", 300, "旧"}}, "FZ", "服装", "FZ301", {}},
        {"the 301st raise gives up and returns its code unchecked", "1", "3", {{"FZ", 302, "旧"}}, "FZ",
         "服装", "FZ302", {kGiveUp}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        // The fixture collects messages over the whole test, and each case is compared with its
        // own only.
        dialogs.shown.clear();
        for (const Product& p : c.products) addProducts(p.prefix, p.count, p.category);
        shell::Numbering n = numbering();
        n.codeBase = u(c.base);
        n.codeDigits = u(c.digits);
        EXPECT_EQ(shell::GetNewProBianhao(n, u("商品表"), u(c.prefix), u("商品编号"), u(c.category)),
                  c.expected);
        EXPECT_EQ(dialogs.texts(), c.messages);
    }

    shell::Numbering bad = numbering();
    bad.codeBase = QStringLiteral("abc");
    // As with partner codes, a base that is no whole number raises an error and gives no code.
    EXPECT_THROW(shell::GetNewProBianhao(bad, u("商品表"), u("FZ"), u("商品编号"), u("服装")), db::DbError);
}

// Four programs draw on one file at once, with one employee number between
// them, and save each number they draw: no number may be handed out twice.
TEST_F(DocumentNumbersTest, ProgramsDrawingAtOnceNeverShareANumber) {
    // A separate executable, looked for in the folder of the test program, so it must be built
    // there.
    const QString worker = QDir(QCoreApplication::applicationDirPath())
                               .filePath(QStringLiteral("numbers_draw_worker"));
    const int draws = 100;
    std::vector<std::unique_ptr<QProcess>> procs;
    const QStringList operators = {u("甲"), u("乙"), u("丙"), u("丁")};
    // All workers start before the first is waited for, so that their draws can overlap. Each has
    // its own operator, because a draw releases its operator's reservations, and two workers under
    // one name would take them from each other.
    for (const QString& op : operators) {
        auto p = std::make_unique<QProcess>();
        // Sends a worker's error output to the test's own, where the cause of a failure can be
        // read.
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(worker, {pf.connectionString(), op, QString::number(draws)});
        ASSERT_TRUE(p->waitForStarted()) << worker.toStdString();
        procs.push_back(std::move(p));
    }
    for (auto& p : procs) {
        // Up to two minutes for each worker. If one takes longer, the test returns and the
        // QProcess destructors kill those still running.
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0);
    }
    const auto scalar = [&](const char* sql) {
        return db::Query::scalar(pf.connectionString(), u(sql)).asInteger();
    };
    // 4 × 100 filled rows: each number drawn ended in a saved document.
    EXPECT_EQ(scalar("select count(*) from 销售记录表 where 运费 is not null"), operators.size() * draws);
    // A number used twice counts once here, so among the 400 saved rows a shared number would
    // bring this below 400.
    EXPECT_EQ(scalar("select count(distinct 单号) from 销售记录表"), operators.size() * draws);
}

}  // namespace
