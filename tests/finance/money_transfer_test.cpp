/*
 * Checks moving money between two accounts and correcting an account's balance, both of which are
 * booked as vouchers with a header and lines. The window passes its current account to the
 * transfer or correction form, the form's button writes the voucher, and the tests then compare
 * the form, the window, the balance functions and the stored rows. Refusals are tested twice,
 * through the form and by calling the functions directly, and must leave no voucher behind.
 * Another window's reserved voucher number lies in the database throughout and has to survive.
 */
#include "finance/account_balances.h"
#include "finance/account_transfers.h"
#include "finance/money_change_form.h"
#include "finance/money_transfer_form.h"
#include "shell/document_numbers.h"
#include "tests/finance/money_accounts_fixture.h"
#include <QComboBox>
#include <QLineEdit>
#include <limits>

namespace {

class TransferTest : public MoneyWindowTest {
protected:
    // The base SetUp comes first: it fills the database and sets the connection that the account
    // list and the two inserts rely on.
    void SetUp() override {
        MoneyWindowTest::SetUp();
        form1.LoadList_zhanghao();
        // An open voucher window holds a reservation the two forms leave alone.
        pf.exec("insert into 临时收支表(日期,单号,操作员) values('2024-03-01','SZ010001','管理员')");
        // Choices for the transfer's summary. No test picks one, and the booked transfer carries
        // 转存, the first.
        pf.exec("insert into 属性设置表(类别,下拉值) values('资金调拨摘要','转存'),('资金调拨摘要','取现')");
    }
    QStringList voucherRows() const {
        db::Query q(conn());
        // Yields one row per voucher line with its header repeated, in line order, so a transfer
        // gives two rows. The last field is 1 when the line has a time. The reservation has
        // neither of the two categories and stays out.
        q.setSql("select h.收支类别,h.操作账户,h.收入总额,h.支出总额,h.有效,h.经手人,h.摘要,"
                 "l.费用名称,l.收入金额,l.支出金额,l.操作账户,l.有效,l.时间 is not null "
                 "from 临时收支表 h join 临时收支明细记录 l on l.单号=h.单号 "
                 "where h.收支类别 in ('资金调拨','资金修改') order by l.编号");
        q.open();
        QStringList rows;
        for (; !q.eof(); q.next()) {
            QStringList fields;
            for (int i = 0; i < q.fieldCount(); ++i) fields << q.field(i).asString();
            rows << fields.join(u'|');
        }
        return rows;
    }
    bool reservationKept() const {
        // A form that took over the reserved number would fill in its income total, so the null
        // must still be there.
        return scalar("select count(*) from 临时收支表 where 单号='SZ010001' and 收入总额 is null").asInteger() == 1;
    }
    // Members are built before SetUp runs, so both forms exist before the connection is set, and
    // they are destroyed after TearDown.
    TMoneyDiaobo transfer{form1};
    TMoney_Change_Form change{form1};
};

TEST_F(TransferTest, TransferMovesTheAmountAndEveryFigureAgrees) {
    window->FormShow();
    select("现金");
    window->FlatButton7Click();
    EXPECT_EQ(transfer.FlatComboBox2->currentText(), "现金");
    EXPECT_EQ(transfer.RzNumericEdit1->text(), "1235");
    transfer.FlatComboBox1->setCurrentText("银行");
    transfer.DBNumberEditEh1->setText("100");
    // Shows what the source will hold afterwards, before anything is booked: 1235 - 100 = 1135.
    EXPECT_EQ(transfer.DBNumberEditEh2->text(), "1135");
    transfer.FlatButton1Click();
    EXPECT_EQ(script.texts(), (QStringList{"确认把[现金]帐号的[100]元调拨到[银行]帐号上吗？", "操作完毕!"}));
    // The header names the target and has 100 on both sides. The first line takes 100 out of 现金,
    // the second puts 100 into 银行, so the voucher's net effect is nil.
    EXPECT_EQ(voucherRows(), (QStringList{"资金调拨|银行|100|100|-1|管理员|转存|资金调拨|0|100|现金|-1|1",
                                          "资金调拨|银行|100|100|-1|管理员|转存|资金调拨|100|0|银行|-1|1"}));
    EXPECT_TRUE(reservationKept());
    EXPECT_EQ(transfer.RzNumericEdit1->text(), "1135");
    EXPECT_TRUE(logged().last().startsWith("资金调拨，单号：SZ"));

    // The window, the balance rule and the fund total agree after it.
    EXPECT_EQ(shownBalance("现金"), AccountScenario::kCashNow - 100);  // the window refreshed
    EXPECT_EQ(finance::accountBalance(conn(), "现金"), AccountScenario::kCashNow - 100);
    EXPECT_EQ(finance::accountBalance(conn(), "银行"), AccountScenario::kBankNow + 100);
    // A transfer shifts money between accounts, so the total stays the same; a voucher with one
    // line missing would change it by 100.
    EXPECT_EQ(finance::fundTotal(conn()), AccountScenario::kCashNow + AccountScenario::kBankNow);
}

TEST_F(TransferTest, TransferRefusals) {
    window->FormShow();
    select("银行");
    window->FlatButton7Click();
    struct Case {
        const char* target;
        const char* amount;
        QStringList said;
    } cases[] = {
        {"银行", "0", {}},  // nothing to move: nothing said
        {"", "5", {"目标帐号不能为空。"}},
        {"银行", "5", {"来源帐号和目标帐号不能相同。"}},
        {"现金", "-5", {"调拨金额不能为负数。"}},
    };
    // The first case also names the source as its own target, yet nothing is said: a zero amount
    // ends the attempt before the accounts are compared.
    for (const Case& c : cases) {
        script.shown.clear();
        transfer.FlatComboBox1->setCurrentText(c.target);
        // On a combo box that is not editable, setCurrentText with a text not in the list changes
        // nothing, so the previous target would stay chosen.
        if (!*c.target) transfer.FlatComboBox1->setCurrentIndex(-1);
        transfer.DBNumberEditEh1->setText(c.amount);
        transfer.FlatButton1Click();
        EXPECT_EQ(script.texts(), c.said) << c.target << c.amount;
    }
    EXPECT_TRUE(voucherRows().isEmpty());
}

// The transfer and the correction refuse, in the functions themselves,
// what no box lets through: an amount that is no number, and an account
// that does not exist. Nothing is written and no balance moves.
TEST_F(TransferTest, TransferAndCorrectionRefuseWhatIsNoAmountOrNoAccount) {
    const shell::Numbering who =
        shell::numberingFor(conn(), form1, form1.CurUserName, form1.CurUserEmpNo);
    const QDate day(2024, 3, 20);
    constexpr double kInf = std::numeric_limits<double>::infinity();
    // 1e308 is a finite double and is still refused as no number, so a check for infinity and NaN
    // alone would not pass this table.
    const struct Case {
        const char* source;
        const char* target;
        double amount;
        const char* transferRefusal;    // the correction of `source` to `amount`
        const char* correctionRefusal;  // is refused with the second text
    } cases[] = {
        {"现金", "银行", kInf, "调拨金额必须为数字。", "新的金额必须为数字。"},
        {"现金", "银行", -kInf, "调拨金额必须为数字。", "新的金额必须为数字。"},
        {"现金", "银行", std::numeric_limits<double>::quiet_NaN(), "调拨金额必须为数字。", "新的金额必须为数字。"},
        {"现金", "银行", 1e308, "调拨金额必须为数字。", "新的金额必须为数字。"},
        {"现金", "储蓄卡", 10, "操作账户“储蓄卡”不存在!", nullptr},
        {"储蓄卡", "现金", 10, "操作账户“储蓄卡”不存在!", "操作账户“储蓄卡”不存在!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " " + c.target + " " + std::to_string(c.amount));
        const auto moved = finance::transferMoney(who, c.source, c.target, c.amount, {}, day);
        EXPECT_EQ(moved.save.status, finance::VoucherSaveStatus::Refused);
        EXPECT_EQ(moved.save.problem, QString::fromUtf8(c.transferRefusal));
        // A correction concerns one account, the source. Where just the target is missing there is
        // nothing to refuse, and running it would really set 现金 to 10 and spoil the checks after
        // the loop.
        if (!c.correctionRefusal) continue;
        const auto corrected = finance::correctBalance(who, c.source, c.amount, day);
        EXPECT_EQ(corrected.save.status, finance::VoucherSaveStatus::Refused);
        EXPECT_EQ(corrected.save.problem, QString::fromUtf8(c.correctionRefusal));
    }
    // Checked after all cases, so a voucher written by any one of them fails here.
    EXPECT_TRUE(voucherRows().isEmpty());
    EXPECT_TRUE(reservationKept());
    EXPECT_EQ(finance::accountBalance(conn(), "现金"), AccountScenario::kCashNow);
    EXPECT_EQ(finance::accountBalance(conn(), "银行"), AccountScenario::kBankNow);
}

TEST_F(TransferTest, CorrectionPressedTwiceLeavesTheTypedBalance) {
    takeRight(78);
    window->FormShow();
    select("现金");
    window->FlatButton6Click();
    EXPECT_EQ(script.texts(), QStringList{"您没有权限!"});
    form1.CurUserRights = QString(100, u'1');
    script.shown.clear();

    // A period that starts later shows another figure; the correction works
    // on the balance now.
    window->RzDateTimeEdit1->setDate(QDate(2024, 3, 10));
    // Counting again with the later start changes the grid's figures, yet the form must open with
    // 1235, the balance now.
    window->FlatButton8Click();
    select("现金");
    window->FlatButton6Click();
    EXPECT_EQ(change.RzNumericEdit1->text(), "1235");
    change.DBNumberEditEh1->setText("1000");
    EXPECT_EQ(change.DBNumberEditEh2->text(), "235");
    change.FlatButton1Click();
    // The difference is taken from the balance at the time of the press: first 1235 - 1000 = 235
    // paid out, then 1000 - 1000 = 0, booked as a voucher of zero. Booking 235 again would leave
    // 765.
    change.FlatButton1Click();
    EXPECT_EQ(script.texts(), (QStringList{"操作完毕", "操作完毕"}));
    EXPECT_EQ(finance::accountBalance(conn(), "现金"), 1000);
    EXPECT_EQ(change.RzNumericEdit1->text(), "1000");
    EXPECT_EQ(voucherRows(), (QStringList{"资金修改|现金|0|235|-1|管理员|修改资金银行|资金修改|0|235|现金|-1|1",
                                          "资金修改|现金|0|0|-1|管理员|修改资金银行|资金修改|0|0|现金|-1|1"}));
    EXPECT_TRUE(reservationKept());

    // Upwards the difference is income.
    change.DBNumberEditEh1->setText("1100.5");
    // 1100.5 - 1000 = 100.5 goes into the income column and the expense stays 0, so neither column
    // needs a negative amount.
    change.FlatButton1Click();
    EXPECT_EQ(finance::accountBalance(conn(), "现金"), 1100.5);
    EXPECT_EQ(voucherRows().last(), "资金修改|现金|100.5|0|-1|管理员|修改资金银行|资金修改|100.5|0|现金|-1|1");
    EXPECT_TRUE(logged().last().startsWith("修改资金余额，单号：SZ"));
}

}  // namespace
