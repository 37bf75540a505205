/*
 * Drives finance::saveVoucher against a real database and reads the tables back to check what each
 * save left there. A number is first drawn with reserve(), which leaves an unfilled header row in
 * 临时收支表; a Reserved save then fills that row, an Edit rewrites a stored voucher if its state still
 * matches, and OwnNumber draws a number itself. The expected values are whole rows as text, so
 * header, lines and log are compared exactly. The tests share nothing but the fixture, and rely on
 * its fixed clock for the dates and stamps they expect.
 */
#include "finance/voucher_save.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/os/program_folder.h"
#include "shell/document_numbers.h"
#include "tests/fixtures/program_folder.h"
#include "tests/fixtures/scripted_dialogs.h"
#include <gtest/gtest.h>
#include <limits>

namespace {

using finance::Voucher;
using finance::VoucherLine;
using finance::VoucherSaveKind;
using finance::VoucherSaveStatus;

// A fresh database with the accounts 现金 and 银行, operator 管理员 with
// employee number 01, numbers of 4 digits without the date, and the clock at
// 2026-03-05 10:00:00.
class VoucherSaveTest : public ::testing::Test {
protected:
    // The clock is fixed before a test draws a number or saves, because dates and line stamps are
    // compared to the second. Only 银行 is inserted here; 现金 has to come with the database that
    // ProgramFolder sets up.
    void SetUp() override {
        os::setFixedNow(QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
        pf.exec(QStringLiteral("insert into 现金银行表(帐号名称,期初金额) values('银行',0)"));
        who = {.connStr = pf.connectionString(), .operatorName = QStringLiteral("管理员"), .employeeNo = QStringLiteral("01"),
               .danhaoDigits = QStringLiteral("4"), .withDate = false, .codeBase = QStringLiteral("0"),
               .codeDigits = QStringLiteral("4")};
    }
    // The fixed time is set through a free function and is not a member of the fixture, so it
    // would outlive the test. A null QDateTime replaces it.
    void TearDown() override { os::setFixedNow(QDateTime()); }

    // Each call draws the next number and stores a header row for it with empty totals. The number
    // is SZ, the employee number 01 and a four-digit count, so two calls give SZ010001 and
    // SZ010002.
    QString reserve() const {
        return shell::drawNumber(who, finance::kVoucherTable, QDate(2026, 3, 5), finance::kVoucherMarker,
                              finance::kVoucherDateColumn).number;
    }
    // Rent paid from 现金 and a refund into 银行, dated 2026-03-05.
    Voucher voucher(const QString& number) const {
        // posted is left at its default, which is saved as -1 in 有效. Tests that need an unposted
        // voucher set it to false themselves.
        Voucher v;
        v.number = number;
        v.date = QDate(2026, 3, 5);
        v.category = QStringLiteral("房租");
        v.unit = QStringLiteral("房东");
        v.user = QStringLiteral("张三");
        v.handler = QStringLiteral("李四");
        v.warehouse = QStringLiteral("总仓");
        v.note = QStringLiteral("三月");
        v.summary = QStringLiteral("月付");
        // The order is name, income, expense, note, account, stamp. The refund is a negative
        // income of -20, which is accepted, while a negative expense is refused. An empty stamp is
        // filled from the clock when the line is saved.
        v.lines = {{QStringLiteral("房租"), 0, 1500.5, QStringLiteral("店面"), QStringLiteral("现金"), {}},
                   {QStringLiteral("退款"), -20, 0, {}, QStringLiteral("银行"), {}}};
        return v;
    }
    // Turns each row into one string with its fields joined by |. A field without a value comes
    // out empty, so an unfilled reservation reads "SZ010001|" where a saved total of zero would
    // read "SZ010001|0".
    QStringList rows(const QString& sql) const {
        db::Query q(pf.connectionString());
        q.setSql(sql);
        q.open();
        QStringList all;
        for (; !q.eof(); q.next()) {
            QStringList fields;
            for (int i = 0; i < q.fieldCount(); ++i) fields << q.field(i).asString();
            all << fields.join(u'|');
        }
        return all;
    }
    // Unfilled reservations are header rows too and show up here, so a test that draws a number
    // without saving it must expect its row.
    QStringList headers() const {
        return rows(QStringLiteral("select 单号,日期,操作员,收支类别,操作账户,附加说明,摘要,收入总额,支出总额,有效,"
                                   "收支单位,使用人,经手人,仓库 from 临时收支表 order by 编号"));
    }
    QStringList lines() const {
        return rows(QStringLiteral("select 单号,费用名称,收入金额,支出金额,费用备注,有效,录入员,操作账户,短日期,时间 "
                                   "from 临时收支明细记录 order by 编号"));
    }
    QStringList log() const { return rows(QStringLiteral("select 操作员,操作 from 日志表 order by 编号")); }

    ProgramFolder pf;
    ScriptedDialogs script;
    shell::Numbering who;
};

TEST_F(VoucherSaveTest, NewVoucherFillsItsReservationStampsItsLinesAndLogs) {
    const QString number = reserve();
    ASSERT_EQ(number, QStringLiteral("SZ010001"));
    int refreshed = 0;
    finance::VoucherSaveOptions options;
    // Counts the calls of the hook, to show that one successful save runs it exactly once.
    options.afterCommit = [&refreshed] { ++refreshed; };
    const auto result = finance::saveVoucher(who, voucher(number), VoucherSaveKind::Reserved, options);
    EXPECT_EQ(result.status, VoucherSaveStatus::Saved);
    EXPECT_EQ(refreshed, 1);
    // The totals are summed from the lines: income 0 + -20 = -20, expense 1500.5 + 0 = 1500.5. The
    // header's own 操作账户 stays empty, since the account is kept on each line.
    EXPECT_EQ(headers(), QStringList{"SZ010001|2026-03-05|管理员|房租||三月|月付|-20|1500.5|-1|房东|张三|李四|总仓"});
    EXPECT_EQ(lines(), (QStringList{"SZ010001|房租|0|1500.5|店面|-1|管理员|现金|2026-03-05|2026-03-05 10:00:00",
                                    "SZ010001|退款|-20|0||-1|管理员|银行|2026-03-05|2026-03-05 10:00:00"}));
    EXPECT_EQ(log(), QStringList{"管理员|收支单，单号：SZ010001"});

    // Unposted: header and every line 0; both totals 0 rather than empty.
    Voucher unposted = voucher(reserve());
    unposted.posted = false;
    // A line with no name and both amounts 0 is still a valid line; only the account is filled in.
    // Without it the voucher would be refused for an empty list.
    unposted.lines = {{{}, 0, 0, {}, QStringLiteral("现金"), {}}};
    ASSERT_EQ(finance::saveVoucher(who, unposted, VoucherSaveKind::Reserved).status, VoucherSaveStatus::Saved);
    EXPECT_EQ(rows("select 收入总额,支出总额,有效 from 临时收支表 where 单号='SZ010002'"), QStringList{"0|0|0"});
    EXPECT_EQ(rows("select 有效 from 临时收支明细记录 where 单号='SZ010002'"), QStringList{"0"});
}

// Runs each faulty voucher through the three kinds of save and expects the same message, then
// checks that the one reservation is untouched. The cases can share a number because a refusal
// does not use it up.
TEST_F(VoucherSaveTest, ARefusedVoucherWritesNothing) {
    const QString number = reserve();
    const auto withLines = [&](std::vector<VoucherLine> l) {
        Voucher v = voucher(number);
        v.lines = std::move(l);
        return v;
    };
    // Takes a pointer to the text member to overfill, so one helper serves category, unit and
    // user. 256 characters is one more than the 255 the message names.
    const auto withText = [&](QString Voucher::*text) {
        Voucher v = voucher(number);
        v.*text = QString(256, u'长');
        return v;
    };
    // Infinity and NaN are not the only amounts refused: 1e308 and -1e308 are finite doubles and
    // get the same message, so a check for finiteness alone would not be enough.
    constexpr double kInf = std::numeric_limits<double>::infinity();
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    Voucher blankCategory = voucher(number), longNote = voucher(number), longSummary = voucher(number);
    blankCategory.category = QStringLiteral("  ");
    longNote.note = QString(101, QChar(0x4E2D));  // 202 GBK bytes
    // Plain letters take one byte each, so 201 of them pass the limit of 200 by one, where Chinese
    // text passes it at 101 characters.
    longSummary.summary = QString(201, u'a');
    const std::pair<Voucher, QString> cases[] = {
        {withLines({}), QStringLiteral("数据列表不能为空，请添加")},
        {blankCategory, QStringLiteral("收支类别不能为空!")},
        {longNote, QStringLiteral("附加说明不能超过200个字节。")},
        {longSummary, QStringLiteral("摘要不能超过200个字节。")},
        // A negative expense is refused even when another line balances it.
        {withLines({{"a", 0, -5, {}, "现金", {}}, {"b", 0, 10, {}, "现金", {}}}),
         QStringLiteral("支出金额不能为负数，填数字就是支出了")},
        {withLines({{"a", 0, 5, {}, " ", {}}}), QStringLiteral("操作账户不能为空!")},
        // No amount anyone types, wherever the voucher comes from.
        {withLines({{"a", kInf, 0, {}, "现金", {}}}), QStringLiteral("收入金额必须为数字。")},
        {withLines({{"a", -1e308, 0, {}, "现金", {}}}), QStringLiteral("收入金额必须为数字。")},
        {withLines({{"a", 0, kNaN, {}, "现金", {}}}), QStringLiteral("支出金额必须为数字。")},
        {withLines({{"a", 0, 1e308, {}, "现金", {}}}), QStringLiteral("支出金额必须为数字。")},
        // Its money would count in no balance.
        {withLines({{"a", 0, 5, {}, "现金", {}}, {"b", 0, 5, {}, "储蓄卡", {}}}),
         QStringLiteral("操作账户“储蓄卡”不存在!")},
        // Texts longer than their columns, named with their width.
        {withText(&Voucher::category), QStringLiteral("收支类别不能超过255个字符。")},
        {withText(&Voucher::unit), QStringLiteral("收支单位不能超过255个字符。")},
        {withText(&Voucher::user), QStringLiteral("使用人不能超过255个字符。")},
        {withLines({{QString(256, u'费'), 0, 5, {}, "现金", {}}}), QStringLiteral("费用名称不能超过255个字符。")},
        {withLines({{"a", 0, 5, QString(256, u'注'), "现金", {}}}), QStringLiteral("费用备注不能超过255个字符。")},
    };
    for (const auto& [v, message] : cases) {
        SCOPED_TRACE(message.toStdString());
        // The Edit runs carry no openedState and still come back as Refused, not Changed. The
        // content of a voucher is therefore judged before its state is compared with the database.
        for (const auto kind : {VoucherSaveKind::Reserved, VoucherSaveKind::Edit, VoucherSaveKind::OwnNumber}) {
            const auto result = finance::saveVoucher(who, v, kind);
            EXPECT_EQ(result.status, VoucherSaveStatus::Refused);
            EXPECT_EQ(result.problem, message);
        }
    }
    // The total is still empty and not 0, which shows that the header was not even partly filled.
    // The OwnNumber runs left no row of their own either.
    EXPECT_EQ(rows("select 单号,收入总额 from 临时收支表"), QStringList{"SZ010001|"});
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_TRUE(log().isEmpty());
    // 100 characters of Chinese are 200 bytes: accepted.
    Voucher widest = voucher(number);
    widest.note = QString(100, QChar(0x4E2D));
    // Uses the same number as the refused vouchers, so it also shows that the reservation can
    // still be filled after those refusals.
    EXPECT_EQ(finance::saveVoucher(who, widest, VoucherSaveKind::Reserved).status, VoucherSaveStatus::Saved);
}

// The lines go to the database as one bound list of rows: a text in them
// holding NUL is refused as any bound text is, on the file and on a server
// alike, and nothing of the voucher is written.
TEST_F(VoucherSaveTest, ALineTextHoldingNulIsRefusedInWordsAndWritesNothing) {
    const QString number = reserve();
    const QString withNul = QStringLiteral("甲") + QChar(u'\0') + QStringLiteral("乙");
    Voucher named = voucher(number), noted = voucher(number);
    // One voucher has the bad text in its first line and the other in its last. In the second case
    // a good line comes before the bad one, and that line must not stay behind.
    named.lines[0].name = withNul;
    noted.lines[1].note = withNul;
    for (const Voucher& v : {named, noted}) {
        try {
            finance::saveVoucher(who, v, VoucherSaveKind::Reserved);
            // Reached only if saveVoucher returns normally. This problem is reported by an
            // exception of kind Value and not by a Refused status, so a caller has to be ready for
            // both.
            ADD_FAILURE() << "the text was taken";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.kind(), db::DbError::Kind::Value);
            EXPECT_EQ(e.message(), db::nulInText().message());
        }
    }
    EXPECT_EQ(rows("select 单号,收入总额 from 临时收支表"), QStringList{"SZ010001|"});
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_TRUE(log().isEmpty());
}

// A failure while the lines are written leaves the reservation, the stored
// voucher and the log as they were.
TEST_F(VoucherSaveTest, AFailureInTheMiddleUndoesTheWholeSave) {
    const QString stored = reserve();
    ASSERT_EQ(finance::saveVoucher(who, voucher(stored), VoucherSaveKind::Reserved).status, VoucherSaveStatus::Saved);
    const QString reserved = reserve();
    // Taken after the second number is drawn, so the snapshot holds one saved header and one empty
    // reservation. Both must come through the three failing saves unchanged.
    const QStringList headersBefore = headers(), linesBefore = lines(), logBefore = log();
    // The trigger aborts only on a line named 坏. That line is appended after two good ones, so the
    // save fails at the lines and not at an earlier check of the voucher.
    pf.exec(QStringLiteral("CREATE TRIGGER stop BEFORE INSERT ON 临时收支明细记录 WHEN NEW.费用名称='坏' "
                           "BEGIN SELECT RAISE(ABORT,'stop'); END"));
    int refreshed = 0;
    finance::VoucherSaveOptions options;
    options.afterCommit = [&refreshed] { ++refreshed; };
    Voucher fresh = voucher(reserved), edited = voucher(stored), own = voucher({});
    for (Voucher* v : {&fresh, &edited, &own})
        v->lines.push_back({QStringLiteral("坏"), 1, 0, {}, QStringLiteral("现金"), {}});
    // The edit needs the state as it is stored now. With an outdated one it would end as Changed
    // and never reach the trigger.
    edited.openedState = finance::storedVoucherState(pf.connectionString(), stored);
    EXPECT_THROW(finance::saveVoucher(who, fresh, VoucherSaveKind::Reserved, options), db::DbError);
    EXPECT_THROW(finance::saveVoucher(who, edited, VoucherSaveKind::Edit, options), db::DbError);
    EXPECT_THROW(finance::saveVoucher(who, own, VoucherSaveKind::OwnNumber, options), db::DbError);
    // The hook belongs after the commit, and none of the three saves got that far.
    EXPECT_EQ(refreshed, 0);
    EXPECT_EQ(headers(), headersBefore);
    EXPECT_EQ(lines(), linesBefore);
    EXPECT_EQ(log(), logBefore);
    pf.exec(QStringLiteral("DROP TRIGGER stop"));
    // The reservation is still there to be saved.
    EXPECT_EQ(finance::saveVoucher(who, voucher(reserved), VoucherSaveKind::Reserved).status,
              VoucherSaveStatus::Saved);
}

TEST_F(VoucherSaveTest, AGoneReservationIsRefusedAsTaken) {
    const QString number = reserve();
    // Removes the operator's unfilled reservation, as the empty header list below confirms. The
    // save must then report NumberTaken and not insert a header of its own under the number.
    shell::ClearEmptyDan(pf.connectionString(), who.operatorName, finance::kVoucherTable, finance::kVoucherMarker);
    EXPECT_EQ(finance::saveVoucher(who, voucher(number), VoucherSaveKind::Reserved).status,
              VoucherSaveStatus::NumberTaken);
    EXPECT_TRUE(headers().isEmpty());
    EXPECT_TRUE(lines().isEmpty());
}

TEST_F(VoucherSaveTest, AnEditKeepsStampsOperatorAccountAndWarehouseAndRefusesAChangedVoucher) {
    const QString number = reserve();
    ASSERT_EQ(finance::saveVoucher(who, voucher(number), VoucherSaveKind::Reserved).status, VoucherSaveStatus::Saved);
    // The state is a text read from the stored voucher when it is opened. An edit hands it back in
    // openedState, and the save goes ahead only if the voucher has not changed since.
    const QString opened = finance::storedVoucherState(pf.connectionString(), number);
    ASSERT_FALSE(opened.isEmpty());

    os::setFixedNow(QDateTime(QDate(2026, 3, 6), QTime(9, 30)));
    // Only the operator's name differs, which makes it possible to tell which columns follow the
    // editor and which keep the first operator.
    shell::Numbering editor = who;
    editor.operatorName = QStringLiteral("王五");
    Voucher v = voucher(number);
    v.openedState = opened;
    v.date = QDate(2026, 3, 4);
    v.warehouse = QStringLiteral("分仓");
    v.posted = false;
    // A line that carries its stamp keeps it, while the new line added below has none and gets the
    // time of the edit, 2026-03-06 09:30:00.
    v.lines[0].stamp = QStringLiteral("2026-03-05 10:00:00");
    v.lines[0].expense = 1000;
    v.lines.erase(v.lines.begin() + 1);
    v.lines.push_back({QStringLiteral("杂费"), 0, 3, {}, QStringLiteral("现金"), {}});
    EXPECT_EQ(finance::saveVoucher(editor, v, VoucherSaveKind::Edit).status, VoucherSaveStatus::Saved);
    // The date, 有效 and the totals follow the edit (1000 + 3 = 1003), but the operator stays 管理员
    // and the warehouse stays 总仓 although the voucher asked for 分仓. The lines below do take 王五 as
    // 录入员.
    EXPECT_EQ(headers(), QStringList{"SZ010001|2026-03-04|管理员|房租||三月|月付|0|1003|0|房东|张三|李四|总仓"});
    EXPECT_EQ(lines(), (QStringList{"SZ010001|房租|0|1000|店面|0|王五|现金|2026-03-04|2026-03-05 10:00:00",
                                    "SZ010001|杂费|0|3||0|王五|现金|2026-03-04|2026-03-06 09:30:00"}));
    EXPECT_EQ(log().last(), QStringLiteral("王五|修改收支单，单号：SZ010001"));

    // A second edit from the state first opened finds the voucher changed;
    // a deleted voucher is refused the same way.
    const QStringList saved = lines();
    // v still carries the state from before the first edit, so saving the same content again is
    // refused and the lines stay as they were.
    EXPECT_EQ(finance::saveVoucher(editor, v, VoucherSaveKind::Edit).status, VoucherSaveStatus::Changed);
    EXPECT_EQ(lines(), saved);
    v.openedState = finance::storedVoucherState(pf.connectionString(), number);
    // Deletes only the headers, right after a fresh state was read. The refusal therefore comes
    // from the missing header, and the line rows are still there to compare.
    pf.exec(QStringLiteral("delete from 临时收支表"));
    EXPECT_EQ(finance::saveVoucher(editor, v, VoucherSaveKind::Edit).status, VoucherSaveStatus::Changed);
    EXPECT_EQ(lines(), saved);
}

// A voucher on a number of its own leaves the operator's reservation for
// his open voucher window.
TEST_F(VoucherSaveTest, OwnNumberDrawsANumberAndKeepsTheOperatorsReservation) {
    const QString reserved = reserve();
    Voucher v = voucher({});
    v.lines = {{QStringLiteral("调拨"), 50, 50, {}, QStringLiteral("现金"), {}}};
    finance::VoucherSaveOptions refusing;
    // A text returned by beforeWrite stops the save and becomes the problem shown to the user; an
    // empty string lets it continue.
    refusing.beforeWrite = [](Voucher&) { return QStringLiteral("不行"); };
    const auto refused = finance::saveVoucher(who, v, VoucherSaveKind::OwnNumber, refusing);
    EXPECT_EQ(refused.status, VoucherSaveStatus::Refused);
    EXPECT_EQ(refused.problem, QStringLiteral("不行"));
    // The refused save leaves no header behind, so the next one gets SZ010002 and the numbers have
    // no gap.
    EXPECT_EQ(rows("select 单号 from 临时收支表"), QStringList{reserved});

    finance::VoucherSaveOptions transfer;
    transfer.logPrefix = QStringLiteral("资金调拨，单号：");
    // The hook gets the voucher by reference and its changes are what is written. The line goes in
    // with 50 and is stored with 70, and so are the totals, which must be summed after the hook
    // has run.
    transfer.beforeWrite = [](Voucher& w) {
        w.lines[0].income = w.lines[0].expense = 70;
        return QString();
    };
    const auto result = finance::saveVoucher(who, v, VoucherSaveKind::OwnNumber, transfer);
    EXPECT_EQ(result.status, VoucherSaveStatus::Saved);
    EXPECT_EQ(result.number, QStringLiteral("SZ010002"));
    EXPECT_EQ(rows("select 单号,收入总额,支出总额,操作员 from 临时收支表 order by 编号"),
              (QStringList{reserved + "|||管理员", "SZ010002|70|70|管理员"}));
    EXPECT_EQ(rows("select 单号,收入金额,支出金额 from 临时收支明细记录"), QStringList{"SZ010002|70|70"});
    EXPECT_EQ(log(), QStringList{"管理员|资金调拨，单号：SZ010002"});
    EXPECT_EQ(finance::saveVoucher(who, voucher(reserved), VoucherSaveKind::Reserved).status,
              VoucherSaveStatus::Saved);
}

}  // namespace
