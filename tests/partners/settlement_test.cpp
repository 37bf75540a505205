/*
 * Tests settling several customer documents with one payment, from the bare calculation up to the
 * window. AllocationTest loads unpaid documents and spreads an amount over them without a form,
 * while CustomerSettlementTest opens the form on a customer and follows allocation, questions,
 * commit and refusal through to the stored tables. In both, money is counted in whole
 * ten-thousandths, and the last test checks that unit against the currency rounding. Opening the
 * window reserves a settlement number as a ledger row without an amount, which is why many checks
 * tell rows with a null amount from real payments.
 */
#include "partners/customer_settlement_form.h"
#include "partners/sales_document_entry.h"
#include "partners/settlement.h"
#include "platform/text/money.h"
#include "tests/partners/settlement_fixture.h"
#include "tests/fixtures/number_cells.h"
#include <cmath>
#include <random>

namespace {

using partners::Units;

// The engine alone: each case a customer of its own with documents of the
// given totals and paid amounts, allocated as the window allocates.
struct AllocationCase {
    // Printed by SCOPED_TRACE, so a failure names its case.
    const char* name;
    std::vector<std::pair<double, double>> documents;  // total, paid
    double amount;
    // The customer's balance is given apart from the documents, because the two can differ: in the
    // first case the documents come to 180, but with a prepayment only 150 is owed.
    double owed;
    const char* pays;
    const char* ticks;
};

class AllocationTest : public SettlementFixture {};

TEST_F(AllocationTest, SpreadsThePaymentExactlyAsTheRulesSay) {
    // The edge cases in numbers: 50.0005 paid with 50 is 5 units short and still cleared. A return
    // of -40 turns a payment of 60 into 100 for the next document. After 33.3333 of 50 is used,
    // 16.6667 is left for the second. A document of 100 paid with 50 stays open even though 50 is
    // all that is owed.
    const AllocationCase cases[] = {
        {"owed in full, a prepayment on record", {{100, 0}, {50, 0}, {30, 0}}, 150, 150, "100,50,0", "TTF"},
        {"the first not covered takes the rest", {{100, 0}, {50, 0}}, 120, 150, "100,20", "TF"},
        {"short by 0.0005 still clears", {{100, 0}, {50.0005, 0}}, 150, 200, "100,50", "TT"},
        {"a return adds to the remainder", {{-40, 0}, {100, 0}}, 60, 60, "-40,100", "TT"},
        {"thirds that do not split evenly", {{33.3333, 0}, {33.3333, 0}, {33.3334, 0}}, 50, 100,
         "33.3333,16.6667,0", "TFF"},
        {"more than owed: every document cleared", {{10, 0}, {20, 0}}, 50, 40, "10,20", "TT"},
        {"partly paid before", {{100, 30}, {80, 0}}, 90, 200, "70,20", "TF"},
        {"the amount owed, less than the first", {{100, 0}}, 50, 50, "50", "F"},
        {"binary fractions", {{0.1, 0}, {0.2, 0}}, 0.3, 0.3, "0.1,0.2", "TT"},
        {"a return alone, refunded in full", {{-40, 0}}, -40, -40, "-40", "T"},
        {"a return partly refunded before", {{-40, -10}}, -30, -30, "-30", "T"},
    };
    int n = 0;
    for (const AllocationCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new code for each case keeps the documents of earlier cases out of the list that is
        // loaded.
        const QString code = QStringLiteral("K%1").arg(++n);
        addPartner(code.toUtf8().constData(), "客", "客户", 0);
        Units outstanding = 0;
        int d = 0;
        for (auto [total, paid] : c.documents) {
            addSale(QStringLiteral("%1-%2").arg(code).arg(++d), code, total, paid);
            // What is open is the total less the part paid before, so 100 with 30 paid counts as
            // 70. For a return of -40 with -10 paid it is -30.
            outstanding += partners::toUnits(total - paid);
        }
        ui::MemTable copy;
        const auto& ledger = partners::customerLedger();
        partners::loadUnpaid(pf.connectionString(), ledger, code, QDate(2010, 1, 1), QDate(2025, 3, 20), copy);
        // The balance is handed over directly, since the partner was created with an opening
        // balance of 0 and could not supply it.
        partners::allocate(copy, ledger.payField, partners::toUnits(c.amount), partners::toUnits(c.owed));
        QStringList pays;
        QString ticks;
        for (int r = 0; r < copy.recordCount(); ++r) {
            pays << db::Field(copy.value(r, ledger.payField)).asString();
            ticks += copy.value(r, u8("已清款")).toBool() ? u'T' : u'F';
        }
        EXPECT_EQ(pays.join(u','), u8(c.pays));
        EXPECT_EQ(ticks, u8(c.ticks));
        // Never a ten-thousandth more or less than the payment covers.
        Units sum = 0;
        ASSERT_TRUE(partners::paySum(partners::settlementRows(copy, ledger.payField), sum));
        // The payment is used up unless the documents need less: 50 against documents of 10 and 20
        // allocates 30, and the other 20 stays unallocated.
        EXPECT_EQ(sum, std::min(partners::toUnits(c.amount), outstanding));
    }
}

class CustomerSettlementTest : public SettlementFixture {
protected:
    void SetUp() override {
        SettlementFixture::SetUp();
        addPartner("C1", "甲", "客户", 0);
        addSale(u8("XS1"), u8("C1"), 100);
        addSale(u8("XS2"), u8("C1"), 50);
        // Created after the base SetUp, so the form gets a main window with its settings and
        // operator already in place.
        form = new TKehuJZ_Form(form1);
    }
    void TearDown() override {
        // The test owns this form; it is deleted before the base TearDown clears the registry and
        // before form1 goes.
        delete form;
        SettlementFixture::TearDown();
    }
    // The settlement number is drawn at run time, so the third column does not print it but shows
    // 1 when a row shares the number of the first row. A missing document prints as null, which
    // tells it apart from an empty one.
    QString ledgerRows() const {
        return rows("select 付款金额,ifnull(销售单号,'null'),单号=(select 单号 from 客户余额明细账 where 编号="
                    "(select min(编号) from 客户余额明细账)),单位编号,付款方式,操作员,仓库,付款日期 "
                    "from 客户余额明细账 order by 编号");
    }
    QString headers() const { return rows("select 单号,已清款,已付金额,ifnull(付款单号,'') from 销售记录表 order by 单号"); }

    TKehuJZ_Form* form = nullptr;
};

TEST_F(CustomerSettlementTest, OpensOnTheCustomerWithTheAmountOwedAllocated) {
    open(form, "C1", "甲");
    // The balance is negative when the customer owes, and the payment box proposes the same amount
    // as a positive number.
    EXPECT_EQ(form->Label7->text(), u8("-150"));
    EXPECT_EQ(form->RzNumericEdit2->text(), u8("150"));
    EXPECT_EQ(column(form, u8("单号")), u8("XS1,XS2"));
    // Whatever its name suggests, the field 利润 carries the amount paid now on each document.
    EXPECT_EQ(column(form, u8("利润")), u8("100,50"));
    EXPECT_EQ(ticks(form), u8("TT"));
    EXPECT_TRUE(form->RzEdit1->text().startsWith(u8("FK")));
    EXPECT_EQ(scalar("select count(*) from 客户余额明细账 where 付款金额 is null"), u8("1"));
}

TEST_F(CustomerSettlementTest, ABarcodeTypedIntoANumberCellIsRefused) {
    open(form, "C1", "甲");
    // The result names the two number columns, total and payment. Payments of 100 and 50 and the
    // sum of 150 afterwards show that the refused text left nothing behind.
    EXPECT_EQ(typeIntoEveryNumberCell(form->DBGridEh5, script), (QStringList{u8("本次总额"), u8("本次支付")}));
    EXPECT_EQ(column(form, u8("利润")), u8("100,50"));
    EXPECT_EQ(form->RzNumericEdit2->text(), u8("150"));
}

TEST_F(CustomerSettlementTest, EnterCommitsWithTheSurplusAsAPrepaymentInOneNumber) {
    open(form, "C1", "甲");
    form->FlatComboBox6->setEditText(u8("现金"));
    // Read before the commit, while the box still shows the number that the stored rows are
    // compared with.
    const QString number = form->RzEdit1->text();
    form->RzNumericEdit2->setText(u8("200"));
    // Pressing Enter in the total box runs the whole way from allocation to commit. Of the 200,
    // the documents take 150 and the other 50 is announced as a prepayment.
    form->totalReturnPressed();
    EXPECT_EQ(script.texts(), (QStringList{u8("提示：付款总额过多，将会预存到客户往来余额里面。"),
                                           u8("本次付款金额为：200，选中的单据将会被改为已清款，确认无误吗?"),
                                           u8("结帐操作完毕！")}));
    EXPECT_EQ(headers(), u8("XS1|-1|100|") + number + u8(",XS2|-1|50|") + number);
    // The third row is the surplus: 50 with an empty document number, under the same settlement
    // number as the two payments.
    EXPECT_EQ(ledgerRows(), u8("100|XS1|1|C1|现金|管理员|总仓|2025-03-20,50|XS2|1|C1|现金|管理员|总仓|2025-03-20,"
                               "50||1|C1|现金|管理员|总仓|2025-03-20"));
    EXPECT_EQ(scalar("select count(distinct 单号) from 客户余额明细账"), u8("1"));
    // The filter drops entries that consist of that text alone; the longer one that names the
    // customer remains.
    EXPECT_EQ(scalar("select group_concat(操作,';') from 日志表 where 操作<>'客户批量结帐'"),
              u8("销售单改为已清款状态，单号：XS1;销售单改为已清款状态，单号：XS2;客户批量结帐,客户名:甲"));
    EXPECT_FALSE(form->isVisible());
}

TEST_F(CustomerSettlementTest, APartPaymentRaisesThePaidAmountOnly) {
    open(form, "C1", "甲");
    form->RzNumericEdit2->setText(u8("120"));
    // Allocating gives XS1 its full 100 and XS2 the remaining 20. XS2 is then not ticked, so the
    // commit raises its paid amount to 20 and leaves it open.
    form->allocateClick();
    form->commitClick();
    EXPECT_EQ(script.lastText(), u8("结帐操作完毕！"));
    EXPECT_EQ(rows("select 单号,已清款,已付金额 from 销售记录表 order by 单号"), u8("XS1|-1|100,XS2|0|20"));
    EXPECT_EQ(rows("select 付款金额,销售单号 from 客户余额明细账 order by 编号"), u8("100|XS1,20|XS2"));
}

// A re-sum still pending when the commit starts, or falling due while its
// questions are up, must not change the amount the questions name.
TEST_F(CustomerSettlementTest, ThePaymentTotalStaysWhatTheCommitFound) {
    open(form, "C1", "甲");
    form->RzNumericEdit2->setText(u8("200"));
    // Ok accepts the notice about the prepayment, No declines the final question, so the commit
    // stops before it writes anything.
    script.answers = {ui::Answer::Ok, ui::Answer::No};
    form->totalReturnPressed();
    EXPECT_FALSE(form->findChild<QTimer*>(u8("Timer1"))->isActive());
    settle(form);
    // A late re-sum would have replaced the 200 with 150, the sum of the two rows.
    EXPECT_EQ(form->RzNumericEdit2->text(), u8("200"));
    EXPECT_EQ(scalar("select count(*) from 客户余额明细账 where 付款金额 is not null"), u8("0"));
}

TEST_F(CustomerSettlementTest, AFailureOnTheWayLeavesNothingWritten) {
    // The trigger lets the payment on XS1 in and stops the one on XS2, so the failure comes with
    // part of the settlement written. Abort undoes only its own statement; the rest has to be
    // rolled back by the commit.
    exec("create trigger refuse after insert on 客户余额明细账 when new.销售单号='XS2' "
         "begin select raise(abort, 'refused'); end");
    open(form, "C1", "甲");
    const QString number = form->RzEdit1->text();
    form->commitClick();
    EXPECT_EQ(script.lastText(), u8("结帐失败，没有保存任何记录。"));
    EXPECT_EQ(headers(), u8("XS1|0|0|,XS2|0|0|"));
    // The reservation, written when the window opened, is outside the failed transaction and
    // survives it, so the same number can be used for another try.
    EXPECT_EQ(rows("select 单号,coalesce(cast(付款金额 as text),'null') from 客户余额明细账"), number + u8("|null"));
    EXPECT_EQ(scalar("select count(*) from 日志表 where 操作 like '%清款%'"), u8("0"));
    EXPECT_TRUE(form->isVisible());
}

TEST_F(CustomerSettlementTest, ANumberTakenMeanwhileIsDrawnAgainAndNothingWritten) {
    open(form, "C1", "甲");
    // Deleting the reservation makes the number look lost to this window. The commit must notice
    // that before it writes, then reserve a new number, which is the one row with a null amount
    // counted at the end.
    exec("delete from 客户余额明细账");
    form->commitClick();
    EXPECT_EQ(script.lastText(), u8("此单号已被使用，点击[确认]将重新获取单号。"));
    EXPECT_EQ(headers(), u8("XS1|0|0|,XS2|0|0|"));
    EXPECT_EQ(scalar("select count(*) from 客户余额明细账 where 付款金额 is not null"), u8("0"));
    EXPECT_EQ(scalar("select count(*) from 客户余额明细账 where 付款金额 is null"), u8("1"));
}

// Two programs settling one customer: the second commit finds a document paid
// since its list was read. It writes nothing, says so and reads the list
// again, so that no document is paid beyond what its payment rows hold.
TEST_F(CustomerSettlementTest, ADocumentPaidMeanwhileRefusesTheCommitAndTheListIsReadAgain) {
    open(form, "C1", "甲");
    EXPECT_EQ(column(form, u8("利润")), u8("100,50"));
    // The window still proposes 100 for XS1 while 30 of it has just been paid, so going ahead
    // would bring its paid amount to 130.
    settleElsewhere(partners::customerLedger(), "C1", "甲", "XS1", 30, "FK8");
    form->commitClick();
    EXPECT_EQ(script.lastText(),
              u8("单据XS1的已付金额已被其他操作改变，结帐没有保存。未清款单据将重新读取，请核对后再结帐。"));
    EXPECT_EQ(headers(), u8("XS1|0|30|FK8,XS2|0|0|"));
    EXPECT_EQ(paidAgainstLedger(partners::customerLedger()), u8("XS1|30|30,XS2|0|0"));
    EXPECT_EQ(column(form, u8("已付金额")), u8("30,0"));
    EXPECT_EQ(column(form, u8("利润")), u8("70,50"));
    // After the reload XS1 needs 70 and XS2 still 50, and the payment box follows with 120.
    EXPECT_EQ(form->RzNumericEdit2->text(), u8("120"));
    EXPECT_TRUE(form->isVisible());

    form->commitClick();
    EXPECT_EQ(script.lastText(), u8("结帐操作完毕！"));
    // XS1 reaches 100 through two settlements, 30 and then 70, and the header agrees with the sum
    // of its ledger rows.
    EXPECT_EQ(paidAgainstLedger(partners::customerLedger()), u8("XS1|100|100,XS2|50|50"));
}

TEST_F(CustomerSettlementTest, RefusesWhatCannotBeSettled) {
    addPartner("C2", "乙", "客户", 150);  // its documents are covered by the opening balance
    addSale(u8("XS3"), u8("C2"), 150);
    open(form, "C2", "乙");
    // The opening credit of 150 cancels the sale of 150, so the balance is 0 although XS3 itself
    // is unpaid. The message differs from the one for C0, which has no documents at all.
    form->commitClick();
    EXPECT_EQ(script.lastText(),
              u8("客户当前往来余额为0，不能批量结帐，要把销售单改为已清款，可直接在【销售明细】按右键使用【所选已清款】选项"));
    // The same form serves several customers, so it is closed before it is opened on the next one.
    form->close();

    addPartner("C0", "零", "客户", 0);
    open(form, "C0", "零");
    form->commitClick();
    EXPECT_EQ(script.lastText(), u8("客户当前没有欠款，如果需要预存可以在【会员管理】里面充值。"));
    form->close();

    // A customer deleted meanwhile: the balance shows "00" and nothing is paid to nobody.
    open(form, "GONE", "无此人");
    EXPECT_EQ(form->Label7->text(), u8("00"));
    form->RzNumericEdit2->setText(u8("10"));
    form->commitClick();
    EXPECT_EQ(script.lastText(), u8("注意：客户资料不存在，可能被删除了，请到往来单位里面新增这个客户。"));

    // A payment total that is no amount is refused, the box keeping it to be
    // corrected, and nothing is paid.
    for (const char* typed : {"12a", "inf", "nan", "1e3", "1,5", "6900000000011"}) {
        form->RzNumericEdit2->setText(u8(typed));
        form->allocateClick();
        EXPECT_EQ(script.lastText(), std::string_view(typed) == "6900000000011"
                                         ? u8("付款金额超出范围，只能在-1,000,000,000,000到1,000,000,000,000之间。")
                                         : u8("付款金额必须为数字。"))
            << typed;
        EXPECT_EQ(form->RzNumericEdit2->text(), u8(typed));
        // Cleared in each round so that the blank total after the loop can be checked for raising
        // no message.
        script.shown.clear();
    }
    form->RzNumericEdit2->clear();
    form->allocateClick();
    EXPECT_TRUE(script.shown.empty()) << "a blank payment total is 0";
    EXPECT_EQ(form->RzNumericEdit2->text(), u8("0"));
    EXPECT_EQ(scalar("select count(*) from 客户余额明细账 where 付款金额 is not null"), u8("0"));
}

TEST_F(CustomerSettlementTest, WithNoDocumentTheWholePaymentIsAPrepayment) {
    addPartner("C3", "丙", "客户", -80);
    open(form, "C3", "丙");
    EXPECT_EQ(form->RzNumericEdit2->text(), u8("80"));
    form->commitClick();
    EXPECT_EQ(script.lastText(), u8("结帐操作完毕！"));
    // A single row comes back, so the reserved row does not remain beside the payment. Its
    // document number is blank because there was nothing to pay on.
    EXPECT_EQ(rows("select 付款金额,销售单号,单位编号 from 客户余额明细账"), u8("80||C3"));
    EXPECT_EQ(scalar("select count(*) from 日志表 where 操作='批量结帐,客户名:丙'"), u8("1"));
}

TEST_F(CustomerSettlementTest, ATickedRowPaidShortOfItsDebtIsQuestioned) {
    open(form, "C1", "甲");
    form->MemTable1->moveTo(1);
    form->MemTable1->edit();
    // XS2 keeps its tick while its payment drops from 50 to 20. The total is set to 120 to match
    // 100 + 20, so the question about XS2 is what stops the commit.
    form->MemTable1->setValue(u8("利润"), 20);
    form->MemTable1->post();
    form->RzNumericEdit2->setText(u8("120"));
    script.answers = {ui::Answer::No};
    form->commitClick();
    EXPECT_EQ(script.lastText(), u8("注意：单号 XS2 的本次支付不等于欠款余额，确定后仍会改为已清款，确认无误吗?"));
    EXPECT_EQ(headers(), u8("XS1|0|0|,XS2|0|0|"));
}

TEST_F(CustomerSettlementTest, TicksDoubleClicksAndTheReSumMoveThePaymentTotal) {
    open(form, "C1", "甲");
    form->MemTable1->moveTo(0);
    // A double click on a ticked row takes its payment and its tick away together, and leaves the
    // other row alone.
    form->rowDoubleClicked();
    EXPECT_EQ(column(form, u8("利润")), u8("0,50"));
    EXPECT_EQ(ticks(form), u8("FT"));
    // The total is summed again by a timer after a row changes, so the box has to be read after
    // settle.
    settle(form);
    EXPECT_EQ(form->RzNumericEdit2->text(), u8("50"));
    form->PayAllClick();
    settle(form);
    EXPECT_EQ(column(form, u8("利润")), u8("100,50"));
    // PayAllClick restored the payment of 100 on the current row but did not tick it: payment and
    // tick are separate, and the total counts the payment either way.
    EXPECT_EQ(ticks(form), u8("FT"));
    EXPECT_EQ(form->RzNumericEdit2->text(), u8("150"));
    // The check box: unticked pays nothing.
    auto* model = form->DBGridEh5->model();
    // Goes through the grid's model as a mouse click on the check box would. The model's columns
    // follow the table's field order, so fieldIndex gives the column.
    model->setData(model->index(1, form->MemTable1->fieldIndex(u8("已清款"))), Qt::Unchecked, Qt::CheckStateRole);
    EXPECT_EQ(column(form, u8("利润")), u8("100,0"));
    settle(form);
    EXPECT_EQ(form->RzNumericEdit2->text(), u8("100"));
}

TEST_F(CustomerSettlementTest, ADiscountIsTakenAsANumberOnly) {
    open(form, "C1", "甲");
    form->MemTable1->moveTo(1);
    // The answers are used in order, one for each DiscountClick. The first would read as a further
    // assignment if it were pasted into an update statement, so 已清款 is checked along with the
    // discount.
    script.inputs = {u8("0,已清款=-1"), u8(" 5 ")};
    form->DiscountClick();
    EXPECT_EQ(script.lastText(), u8("请输入数字。"));
    EXPECT_EQ(rows("select 优惠金额,已清款 from 销售记录表 where 单号='XS2'"), u8("0|0"));
    form->MemTable1->moveTo(1);
    form->DiscountClick();
    EXPECT_EQ(rows("select 优惠金额,已清款 from 销售记录表 where 单号='XS2'"), u8("5|0"));
    // The discount of 5 lowers XS2 from 50 to 45 in the open list as well as in the table.
    EXPECT_EQ(column(form, u8("本次总额")), u8("100,45"));
    EXPECT_EQ(scalar("select count(*) from 日志表 where 操作='修改优惠金额,销售单号:XS2'"), u8("1"));
}

TEST_F(CustomerSettlementTest, ClosingReleasesOnlyThisLedgersReservation) {
    open(form, "C1", "甲");
    // A reservation by the same operator in the supplier ledger; closing must delete by ledger and
    // not merely by operator.
    exec("insert into 供应商余额明细账(单号,操作员) values ('FK9','管理员')");
    form->close();
    EXPECT_EQ(scalar("select count(*) from 客户余额明细账"), u8("0"));
    EXPECT_EQ(scalar("select count(*) from 供应商余额明细账"), u8("1"));
    EXPECT_TRUE(form->Label12->text().isEmpty());
}

// The saved sales document opens by its exact number, alone in its list, and
// only for an operator with the right.
TEST_F(CustomerSettlementTest, TheSelectedDocumentOpensAloneThroughTheSalesEntry) {
    QStringList opened, listed;
    // The handler refers to local variables and the entry outlives the test, so it has to be
    // withdrawn before the test ends. The checks in between are EXPECTs, which let control reach
    // that line even when they fail.
    partners::openSalesDocument.offer([&](const QString& number, const QStringList& numbers) {
        opened << number;
        listed = numbers;
    });
    open(form, "C1", "甲");
    form->MemTable1->moveTo(1);
    form1.CurUserRights[9] = u'0';
    form->ViewDocumentAction->trigger();
    EXPECT_EQ(script.lastText(), u8("您没有权限!"));
    EXPECT_TRUE(opened.isEmpty());
    form1.CurUserRights[9] = u'1';
    form->ViewDocumentAction->trigger();
    EXPECT_EQ(opened, QStringList{u8("XS2")});
    // The list handed over holds just the selected number, although the window shows two
    // documents.
    EXPECT_EQ(listed, QStringList{u8("XS2")});
    partners::openSalesDocument.withdraw();
}

// The settlement's whole ten-thousandths are the amount at currency scale,
// exactly: scaling a stray fifth decimal directly would round 0.00145
// (0.001449999… in binary) down where the amount rounds up.
TEST(SettlementUnits, AreTheAmountAtCurrencyScale) {
    // One unit is 0.0001, so 2.675 is 26750 units. Ties go away from zero on both sides, 0.00145
    // to 15 and -0.00145 to -15, while -0.00004 is less than half a unit and gives 0.
    const std::pair<double, Units> cases[] = {
        {0.00015, 2},    {0.00145, 15},          {-0.00145, -15},   {2.675, 26750}, {0.1 + 0.2, 3000},
        {1.00005, 10001}, {-0.00004, 0},         {364.25, 3642500}, {123456789.12345, 1234567891235},
    };
    for (auto [amount, units] : cases) EXPECT_EQ(partners::toUnits(amount), units) << amount;

    // A fixed seed repeats the same amounts on each run, so a failure can be reproduced.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> amount(-1e7, 1e7);
    for (int i = 0; i < 200'000; ++i) {
        // Half of them on a tie of the fifth decimal.
        double v = amount(random);
        // Moves the amount to the middle between two units: 12.34567 becomes 123456.5 / 10000 =
        // 12.34565, the spot where binary error can tip the rounding.
        if (i % 2) v = (std::floor(v * 1e4) + 0.5) / 1e4;
        const double atScale = money::currency(v);
        ASSERT_EQ(partners::fromUnits(partners::toUnits(v)), atScale) << v;
        // The rounded amount times the scale may miss a whole number by a tiny binary error;
        // nearbyint removes that before the exact comparison.
        ASSERT_EQ(double(partners::toUnits(v)), std::nearbyint(atScale * money::kScale)) << v;
    }
}

}  // namespace
