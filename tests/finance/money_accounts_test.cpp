/*
 * Drives the cash and bank window through its buttons and checks that three views of an account
 * agree: the balance in the grid, the last running balance of its ledger, and the rows stored in
 * the database. Most tests open the window with FormShow, which loads the accounts and counts a
 * default period, then make one account current before pressing a button that works on the current
 * row. Adding, renaming, deleting and changing the opening amount are checked by their dialog
 * texts, the stored rows and the log.
 */
#include "finance/money_ledger.h"
#include "finance/money_set_form.h"
#include "platform/db/values.h"
#include "sales/sales_line_rules.h"
#include "sales/sales_save.h"
#include "shell/document_numbers.h"
#include "tests/finance/money_accounts_fixture.h"
#include <QHeaderView>
#include <QLineEdit>

namespace {

// The ledger's rows as date|number|amount|balance.
QStringList ledgerRows(const ui::DataGrid* grid) {
    // An empty field leaves nothing between its bars, so an opening row without a number reads
    // "2001-01-01 00:00:01||500|500".
    QStringList rows;
    for (int r = 0; r < grid->recordCount(); ++r)
        rows << QStringList{grid->value(r, "短日期").toString(), grid->value(r, "单号").toString(),
                            grid->value(r, "操作资金").toString(), grid->value(r, "当时余额").toString()}
                    .join(u'|');
    return rows;
}

TEST_F(MoneyWindowTest, ShowsEachAccountsBalanceForThePeriod) {
    window->FormShow();  // 2001-01-01 to today: everything so far
    EXPECT_EQ(window->RzDateTimeEdit1->date(), QDate(2001, 1, 1));
    EXPECT_EQ(shownBalance("现金"), AccountScenario::kCashNow);
    EXPECT_EQ(logged(), QStringList{"查看现金银行表"});

    showMarch();
    // March alone: 银行 opens at 500, takes in 100 and pays out 25, which gives 575. 现金 ends at 1195
    // here, not at kCashNow, because movements outside March are left out.
    EXPECT_EQ(gridRows(), (QStringList{"1|备用金|0|0|0|0|0|0|0|0",
                                       "2|现金|1000|200|15|370|10|80|30|1195",
                                       "3|银行|500|0|0|100|0|0|25|575"}));
    // The footer adds the balances of the three accounts: 0 + 1195 + 575 = 1770.
    EXPECT_EQ(window->DBGrideh1->footerValue("资金余额"), "1770");

    // 刷  新 counts the period last counted, whatever the boxes hold now.
    pf.exec("insert into 客户余额明细账(付款金额,付款日期,付款方式) values(5,'2024-03-20','银行')");
    // The box now starts after the March end date, so a refresh that read the boxes would miss the
    // payment of 20 March. 580 = 575 + 5 shows that March was counted again.
    window->RzDateTimeEdit1->setDate(QDate(2024, 4, 1));
    window->FlatButton1Click();
    EXPECT_EQ(shownBalance("银行"), 580);
    EXPECT_EQ(form1.FlatComboBox6->count(), 3);
}

TEST_F(MoneyWindowTest, LedgerEndsAtTheWindowsBalanceWithTheWholeEndDay) {
    // Today's payment, stamped after midnight, belongs to the default period.
    const QString today = db::dateText(QDate::currentDate());
    // The last second of today is the hardest stamp to keep: an end date compared as midnight
    // would drop this payment from the period.
    pf.exec("insert into 客户余额明细账(销售单号,付款金额,付款日期,付款方式,时间) values('XS9',7,:d,'现金',:t)",
            {{"d", today}, {"t", today + " 23:59:59"}});
    // Two identical rows both count, and a negative income line is a movement.
    pf.exec("insert into 临时收支明细记录(单号,收入金额,支出金额,操作账户,短日期,时间,有效) values"
            "('SZ8',4,0,'银行','2024-03-09','2024-03-09 12:30:00',-1),"
            "('SZ8',4,0,'银行','2024-03-09','2024-03-09 12:30:00',-1),"
            "('SZ9',-3,0,'银行','2024-03-11','2024-03-11 12:00:00',-1)");
    showMarch();
    select("银行");
    window->FlatButton3Click();
    ASSERT_TRUE(results->lastRunSucceeded());
    EXPECT_EQ(results->RzPanel1->text(), "所选帐号钱流明细账");
    const QStringList ledger = ledgerRows(results->DBGridEh1);
    // The balance runs 500 + 100 - 25 + 4 + 4 - 3 = 580. If the two equal SZ8 rows were merged, as
    // a SQL union without "all" does, one 4 would be lost and the ledger would end at 576.
    EXPECT_EQ(ledger, (QStringList{"2001-01-01 00:00:01||500|500",
                                   "2024-03-08 11:00:00|XS5|100|600",
                                   "2024-03-09 12:00:00|SZ3|-25|575",
                                   "2024-03-09 12:30:00|SZ8|4|579",
                                   "2024-03-09 12:30:00|SZ8|4|583",
                                   "2024-03-11 12:00:00|SZ9|-3|580"}));
    EXPECT_EQ(shownBalance("银行"), 580);
    EXPECT_EQ(logged().last(), "查看所选帐号钱流明细账");

    // Every account's ledger ends at its balance, the end day whole.
    window->FormShow();
    // Runs the ledger query directly for each listed account, over the dates the window has just
    // counted, so that ledger and balance are compared on the same period.
    for (const auto& b : window->balances()) {
        db::Query q(conn());
        q.setSql(finance::moneyLedgerSql());
        const QVariantMap params = finance::moneyLedgerParams(b.name, QDate(2001, 1, 1), QDate::currentDate());
        for (auto p = params.cbegin(); p != params.cend(); ++p) q.bind(p.key(), p.value());
        q.open();
        QStringList stamps;
        for (; !q.eof(); q.next()) stamps << q.field("短日期").asString();
        QStringList ordered = stamps;
        // The stamps are year-first text of fixed width, so sorting them as text sorts them by
        // time.
        ordered.sort();
        EXPECT_EQ(stamps, ordered) << b.name.toStdString();  // the sources merge in time order
        q.last();
        // The last row's running balance must be the window's figure; a ledger without rows counts
        // as 0.
        EXPECT_EQ(q.recordCount() ? q.field("当时余额").asNumber() : 0, b.balance) << b.name.toStdString();
    }
    EXPECT_EQ(shownBalance("现金"), AccountScenario::kCashNow + 7);
}

// A sale saved in the back office stamps its payment a day after the save.
// The ledger shows and orders that payment on the sale's day, at the time of
// day of its stamp, between the day's other movements, so every running
// balance is one the account had. An account that opens at 0 still shows
// its opening row; the footer sums the movements, never the balances.
TEST_F(MoneyWindowTest, LedgerShowsABackOfficeSaleOnItsDayInOrder) {
    pf.exec("insert into 现金银行表(帐号名称,期初金额) values('收银台',0)");
    pf.exec("insert into 客户表(客户编号,客户名称,客户类型) values('K1','甲','客户')");
    const shell::Numbering who = shell::numberingFor(conn(), form1, form1.CurUserName, form1.CurUserEmpNo);
    sales::SalesHeader sale;
    sale.number = shell::drawNumber(who, "销售记录表", QDate(2024, 5, 10), "运费", "日期").number;
    sale.date = "2024-05-10";
    sale.customerName = "甲";
    sale.customerCode = "K1";
    sale.warehouse = "总仓";
    sale.account = "收银台";
    // Paid in full, so the sale brings one movement of 1000 into 收银台.
    sale.total = sale.paid = 1000;
    ui::MemTable lines;
    lines.setFields(sales::salesLineFields());
    lines.append();
    for (const auto& [field, value] : std::initializer_list<std::pair<const char*, QVariant>>{
             {"商品编号", "P1"}, {"pinming", "衬衫"}, {"shuliang", 1}, {"shijia", 1000}, {"danjia", 1000},
             {"jinjia", 600}, {"zhekou", 1}, {"cangku", "总仓"}, {"fandian", 0}})
        lines.setValue(QString::fromUtf8(field), value);
    lines.post();
    ASSERT_EQ(sales::saveSalesDocument(who, sale, lines, std::nullopt), sales::SaveResult::Saved);
    // Stamped as if saved at 14:00 on the sale's day, so the test does not
    // hang on the clock: the stamp lies on the next day.
    pf.exec("update 客户余额明细账 set 时间='2024-05-11 14:00:00' where 销售单号=:n", {{"n", sale.number}});
    // One expense before and one after the sale's time of day, so the sale has to land between
    // them.
    pf.exec("insert into 临时收支明细记录(单号,收入金额,支出金额,操作账户,短日期,时间,有效) values"
            "('SZ11',0,200,'收银台','2024-05-10','2024-05-10 09:00:00',-1),"
            "('SZ12',0,20,'收银台','2024-05-10','2024-05-10 18:00:00',-1)");
    // This payment is earlier than the sale's raw stamp of 11 May 14:00. Ordered by raw stamps,
    // the ledger would run -200, -220, -170, 830: the same end, but with balances the account
    // never had. That is why the whole list is compared and not just its last row.
    pf.exec("insert into 客户余额明细账(销售单号,付款金额,付款日期,付款方式,时间) values"
            "('XS9',50,'2024-05-11','收银台','2024-05-11 08:00:00')");

    window->FormShow();
    select("收银台");
    window->RzDateTimeEdit1->setDate(QDate(2024, 5, 1));
    window->RzDateTimeEdit2->setDate(QDate(2024, 5, 31));
    window->FlatButton3Click();
    ASSERT_TRUE(results->lastRunSucceeded());
    const QStringList ledger = ledgerRows(results->DBGridEh1);
    EXPECT_EQ(ledger, (QStringList{"2001-01-01 00:00:01||0|0",
                                   "2024-05-10 09:00:00|SZ11|-200|-200",
                                   "2024-05-10 14:00:00|" + sale.number + "|1000|800",
                                   "2024-05-10 18:00:00|SZ12|-20|780",
                                   "2024-05-11 08:00:00|XS9|50|830"}));
    // The movements give 0 - 200 + 1000 - 20 + 50 = 830. Adding up the running balances would give
    // 2210, a figure without meaning, so that column's footer stays empty.
    EXPECT_EQ(results->DBGridEh1->footerValue("操作资金"), "830");
    EXPECT_EQ(results->DBGridEh1->footerValue("当时余额"), "");
}

// The window is as wide as its columns: 资金余额 shows beside 帐号名称
// without scrolling.
TEST_F(MoneyWindowTest, TheWindowIsAsWideAsItsColumns) {
    // Shown first, because a widget's layout settles its sizes when it is shown.
    window->show();
    ui::DataGrid* grid = window->DBGrideh1;
    // The header's length is the sum of its column widths; once the viewport is at least as wide,
    // there is nothing to scroll sideways.
    EXPECT_GE(grid->viewport()->width(), grid->horizontalHeader()->length());
    // Unequal limits mean the width is not fixed and the operator can still resize the window.
    EXPECT_LT(window->minimumWidth(), window->maximumWidth());
}

TEST_F(MoneyWindowTest, AddRenameAndDeleteNeedRight78AndAreLogged) {
    window->FormShow();
    takeRight(78);
    select("银行");
    // Adding, renaming, deleting and setting the opening amount are tried in turn through member
    // pointers. Their four refusals take up texts 0 to 3, so later checks start at mid(4).
    for (auto click : {&TMoneyATMForm::SpeedButton1Click, &TMoneyATMForm::FlatButton4Click,
                       &TMoneyATMForm::FlatButton5Click, &TMoneyATMForm::FlatButton2Click})
        (window.get()->*click)();
    EXPECT_EQ(script.texts(), QStringList(4, "您没有权限!"));
    form1.CurUserRights = QString(100, u'1');

    // One input is used per press: the first names an existing account and is refused, the second
    // is added with an opening amount of 0.
    script.inputs = {QString("银行"), QString("招商银行")};
    window->SpeedButton1Click();
    window->SpeedButton1Click();
    EXPECT_EQ(script.texts().mid(4), (QStringList{"帐号名称已存在，不能添加。", "操作完毕!"}));
    EXPECT_EQ(scalar("select count(*) from 现金银行表 where 帐号名称='招商银行' and 期初金额=0").asInteger(), 1);

    // Deleting an account that movements name says how many first.
    select("银行");
    // The No stops this deletion after its warning, which is text 6. The next deletion finds no
    // queued answer and goes through, so the default answer is Yes; its two texts start at mid(7).
    script.answers = {ui::Answer::No};
    window->FlatButton5Click();
    EXPECT_EQ(script.lastText(), "还有2笔资金记录使用这个帐号，删除后它们不再计入任何帐号的余额。继续吗?");
    select("招商银行");
    window->FlatButton5Click();
    EXPECT_EQ(script.texts().mid(7), (QStringList{"真的要删除所选帐号吗?帐号名称：招商银行", "操作完毕，请刷新。"}));
    EXPECT_EQ(scalar("select count(*) from 现金银行表 where 帐号名称='招商银行'").asInteger(), 0);
    // Entry 0 is the viewing logged by FormShow. The refused and declined attempts leave no entry.
    EXPECT_EQ(logged().mid(1), (QStringList{"增加帐号：招商银行", "删除帐号：招商银行"}));
}

TEST_F(MoneyWindowTest, RenameReachesEveryCarryingColumnAndTheTillsAccount) {
    // Puts 现金 into these two tables, so that their zero counts further down come from the rename
    // and not from tables that never held the name.
    pf.exec("insert into 销售记录明细表(单号,付款方式) values('XS3','现金')");
    pf.exec("insert into 采购明细记录表(单号,付款方式) values('JH1','现金')");
    window->FormShow();
    select("现金");
    // Used one per press: 51 characters is one over the limit, 银行 is taken, and 库存现金 is accepted
    // on the third press.
    script.inputs = {QString(51, u'名'), QString("银行"), QString("库存现金")};
    window->FlatButton4Click();
    window->FlatButton4Click();
    EXPECT_EQ(script.texts(), (QStringList{"帐号名称不能超过50个字符。", "帐号名称已存在，不能修改。"}));
    // The refusals must come before any update: all four payments still carry the old name.
    EXPECT_EQ(scalar("select count(*) from 客户余额明细账 where 付款方式='现金'").asInteger(), 4);

    window->FlatButton4Click();
    EXPECT_EQ(script.lastText(), "操作完毕。");
    for (const char* sql : {"select count(*) from 现金银行表 where 帐号名称='现金'",
                            "select count(*) from 客户余额明细账 where 付款方式='现金'",
                            "select count(*) from 供应商余额明细账 where 付款方式='现金'",
                            "select count(*) from 销售记录明细表 where 付款方式='现金'",
                            "select count(*) from 销售记录表 where 收款账户='现金'",
                            "select count(*) from 采购明细记录表 where 付款方式='现金'",
                            "select count(*) from 采购明细表 where 付款账户='现金'",
                            "select count(*) from 临时收支明细记录 where 操作账户='现金'"})
        EXPECT_EQ(scalar(sql).asInteger(), 0) << sql;
    // The zero counts would also hold if rows had been lost. An unchanged balance under the new
    // name shows that the movements followed the account.
    EXPECT_EQ(shownBalance("库存现金"), AccountScenario::kCashNow);
    // SetUp had set this to 现金; left alone, it would name an account that is gone.
    EXPECT_EQ(form1.KessupAccount, "库存现金");
    EXPECT_EQ(logged().last(), "修改帐号名称：现金->库存现金");
}

TEST_F(MoneyWindowTest, OpeningAmountIsSetThroughItsForm) {
    // The test never hands this form to the window, yet FlatButton2Click fills it, so it must
    // exist before that press.
    TMoneySetForm setForm(form1);
    window->FormShow();
    select("银行");
    window->FlatButton2Click();
    EXPECT_EQ(setForm.RzNumericEdit1->text(), "500");
    setForm.DBNumberEditEh1->setText("500");
    setForm.FlatButton1Click();  // the same amount: nothing happens
    EXPECT_TRUE(script.texts().isEmpty());
    // A changed amount is confirmed first, and with no answer queued the confirmation counts as
    // Yes.
    setForm.DBNumberEditEh1->setText("650.5");
    setForm.FlatButton1Click();
    EXPECT_EQ(script.texts(), (QStringList{"确认把[银行]帐号的期初金额修改为：650.5 吗？", "操作完毕!"}));
    EXPECT_EQ(scalar("select 期初金额 from 现金银行表 where 帐号名称='银行'").asNumber(), 650.5);
    EXPECT_EQ(logged().last(), "修改期初金额,帐号：银行");
}

}  // namespace
