/*
 * Drives the member form through its handlers: issuing cards, topping up balances, changing
 * points, printing vouchers, and searching, deleting or opening a customer. Each test fills the
 * edit boxes, calls a button's click method, and then checks the scripted messages, the boxes and
 * the stored rows. Top-ups and points changes read the member anew from the code box, so several
 * tests type over a code without looking it up first. The expected figures build on the sale,
 * payment and points the fixture stores for C1.
 */
#include "partners/partner_record_form.h"
#include "partners/partner_list_form.h"
#include "partners/member_form.h"
#include "platform/report/report_output.h"
#include "tests/partners/member_fixture.h"
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTemporaryDir>

namespace {

class MemberFormTest : public MemberTest {
protected:
    void SetUp() override {
        MemberTest::SetUp();
        form = ui::FormRegistry::get<TMemberForm>(u("TMemberForm"));
        form->show();
    }
    // Filtering on the note leaves out the fixture's payment of 20, which has none.
    QStringList topUps() const {
        return rows("select 单位编号,单位名称,付款金额,付款日期,付款方式,操作员,备注,仓库,单号,销售单号 "
                    "from 客户余额明细账 where 备注='会员充值' order by 编号");
    }
    // 编号>1 skips the manual change of 10 points that the fixture stores as the first row.
    QStringList pointChanges() const {
        return rows("select 客户编号,客户名称,操作积分,操作日期,操作员,备注,仓库 from 积分明细账 where 编号>1 order by 编号");
    }
    void fillCard(const char* code, const char* name, const char* discount, const char* opening) {
        form->CardCode->setText(u(code));
        form->CardName->setText(u(name));
        form->CardDiscount->setText(u(discount));
        form->CardOpening->setText(u(opening));
    }
    TMemberForm* form = nullptr;
};

}  // namespace

TEST_F(MemberFormTest, ACardIsCheckedThenIssuedWithItsOpeningBalance) {
    form->SpeedButton2Click();
    // Each row breaks one check and keeps the other boxes valid, so the message names the check
    // that fired. c1 collides with the stored C1 because case is ignored, and 甲 is found in use
    // despite the blanks around it.
    const struct {
        const char *code, *name, *discount, *opening, *message;
    } refused[] = {
        {" ", "丙", "1", "0", "卡号不能为空！"},
        {"M9", "", "1", "0", "客户名称不能为空！!"},
        {"M9", "丙", " ", "0", "会员折扣不能为空！!"},
        {"M9", "丙", "1", "", "开卡金额不能为空！!"},
        {"M9", "丙", "0.8折", "0", "会员折扣必须为数字！"},
        {"M9", "丙", "1", "12abc", "开卡金额必须为数字！"},
        {"c1", "丙", "1", "0", "该客户编号已存在!"},
        {"M9", " 甲 ", "1", "0", "该客户名称已存在!"},
    };
    for (const auto& r : refused) {
        fillCard(r.code, r.name, r.discount, r.opening);
        form->FlatButton2Click();
        EXPECT_EQ(script.lastText(), u(r.message)) << r.message;
    }
    // Still the fixture's three partners: no refused card left a row behind.
    EXPECT_EQ(rows("select count(*) from 客户表"), QStringList(u("3")));

    // The blanks around M9 must not reach the table, and the opening amount is stored as 期初余额.
    fillCard(" M9 ", "丙", "0.8", "100");
    form->CardBirthday->setDate(QDate(1990, 5, 1));
    form->FlatButton2Click();
    EXPECT_EQ(script.lastText(), u("操作成功!"));
    EXPECT_EQ(rows("select 客户编号,客户类型,客户名称,会员折扣,期初积分,客户生日,期初余额 from 客户表 where 客户名称='丙'"),
              QStringList(u("M9|会员|丙|0.8|0|1990-05-01|100")));
    EXPECT_EQ(form->CardCode->text(), QString());
    EXPECT_EQ(form->CardOpening->text(), u("0"));
    // The name stays, so the next card with a new code is refused for it.
    form->CardCode->setText(u("M10"));
    form->FlatButton2Click();
    EXPECT_EQ(script.lastText(), u("该客户名称已存在!"));

    // Without sales or payments the balance is the opening 100 alone, so the new card can be used
    // at once.
    form->TopCode->setText(u("M9"));
    ASSERT_TRUE(form->loadyue());
    EXPECT_EQ(form->TopBalance->text(), u("100"));
    EXPECT_EQ(form->TopPoints->text(), u("0"));
}

TEST_F(MemberFormTest, LookupShowsBalanceAndScaledPoints) {
    form->SpeedButton3Click();
    // The first of the fixture's accounts is offered as the payment method.
    EXPECT_EQ(form->TopAccount->currentText(), u("现金"));
    form->TopCode->setText(u("C1"));
    ASSERT_TRUE(form->loadyue());
    // -60 + 5 discount + 20 paid + 100 opening; (60 - 5) + 10 + 4 points at rate 0.5.
    EXPECT_EQ(form->TopName->text(), u("甲"));
    EXPECT_EQ(form->TopBalance->text(), u("65"));
    EXPECT_EQ(form->TopPoints->text(), u("34.5"));
    EXPECT_EQ(form->TopDiscount->text(), u("0.9"));
    EXPECT_EQ(form->TopPriceType->text(), u("会员价"));

    // The quote has to be treated as part of the code; an unescaped one would break the SQL
    // instead of giving the message for an unknown code.
    form->TopCode->setText(u("X'1"));
    EXPECT_FALSE(form->loadyue());
    EXPECT_EQ(script.lastText(), u("没有该客户编号！"));
    EXPECT_EQ(form->TopName->text(), u("甲"));  // the boxes keep the last member
}

TEST_F(MemberFormTest, ATopUpBelongsToTheCodeTypedEvenWithoutEnter) {
    form->SpeedButton3Click();
    form->TopCode->setText(u("C1"));
    form->loadyue();
    form->TopCode->setText(u("C2"));  // typed over, no Enter
    form->TopAmount->setEditText(u("-50"));
    // The member is read again from the code box here. Using the one loaded before would book the
    // amount on C1.
    form->RzBitBtn1Click();
    EXPECT_EQ(script.texts(), QStringList({u("本次充值金额为：-50，确认无误吗?"), u("充值操作完毕！")}));
    // A negative amount is accepted as a withdrawal from the balance. The two empty cells at the
    // end are 单号 and 销售单号.
    EXPECT_EQ(topUps(), QStringList(u("C2|乙|-50|2025-03-20|现金|管理员|会员充值|总仓||")));
    EXPECT_EQ(form->TopName->text(), u("乙"));
    // C2 has no opening, sales or earlier payments, so 0 - 50 = -50.
    EXPECT_EQ(form->TopBalance->text(), u("-50"));
    EXPECT_EQ(rows("select 操作 from 日志表 where 操作 like '批量结帐%'"),
              QStringList(u("批量结帐，会员充值,客户名:乙")));

    // A code nobody holds stops the top-up before anything is asked.
    script.shown.clear();
    // One message in the list shows that the confirmation was not reached.
    form->TopCode->setText(u("C9"));
    form->RzBitBtn1Click();
    EXPECT_EQ(script.texts(), QStringList(u("没有该客户编号！")));
    // Answering No stores nothing.
    form->TopCode->setText(u("C1"));
    script.answers.push_back(ui::Answer::No);
    form->RzBitBtn1Click();
    // The one row is the earlier top-up of C2.
    EXPECT_EQ(topUps().size(), 1);
}

TEST_F(MemberFormTest, BadNumbersEmptyBoxesAndMissingRightsAreRefused) {
    form->SpeedButton3Click();
    form->TopCode->setText(u("C1"));
    form->loadyue();
    form->PtsCode->setText(u("C1"));
    form->readmember();
    script.shown.clear();
    // inf is a case of its own: Qt's number parsing accepts it as infinity, so a plain conversion
    // check would let it through.
    const struct {
        const char* amount;
        const char* message;
    } amounts[] = {{"12abc", "充值金额必须为数字"}, {"", "充值金额必须为数字"}, {"1,5", "充值金额必须为数字"},
                   {"inf", "充值金额必须为数字"}};
    for (const auto& a : amounts) {
        form->TopAmount->setEditText(u(a.amount));
        form->RzBitBtn1Click();
        EXPECT_EQ(script.lastText(), u(a.message)) << a.amount;
    }
    // With a valid amount the checks go on to the payment method, where a lone blank counts as
    // empty.
    form->TopAmount->setEditText(u("100"));
    form->TopAccount->setEditText(u(" "));
    form->RzBitBtn1Click();
    EXPECT_EQ(script.lastText(), u("付款方式不能为空"));
    form->PtsAmount->setEditText(u("10x"));
    form->RzBitBtn3Click();
    EXPECT_EQ(script.lastText(), u("加减积分必须为数字"));
    form->PtsAmount->setEditText(u("10"));
    form->PtsNote->setText(u(" "));
    form->RzBitBtn3Click();
    EXPECT_EQ(script.lastText(), u("备注说明不能为空"));

    // Index 29 holds right 30. The boxes are filled correctly again below, so the missing right is
    // the one reason left for a refusal.
    form1.CurUserRights[29] = u'0';
    form->PtsNote->setText(u("修改积分"));
    form->TopAccount->setEditText(u("现金"));
    form->RzBitBtn1Click();
    form->RzBitBtn3Click();
    EXPECT_EQ(script.texts().mid(script.texts().size() - 2),
              QStringList({u("您没有30号权限!"), u("您没有30号权限!")}));
    // Covers all attempts above, the refused inputs as well as the missing right.
    EXPECT_TRUE(topUps().isEmpty());
    EXPECT_TRUE(pointChanges().isEmpty());
}

TEST_F(MemberFormTest, APointsChangeBelongsToTheCodeTypedAndShowsScaled) {
    form->SpeedButton4Click();
    form->PtsCode->setText(u("C1"));
    ASSERT_TRUE(form->readmember());
    EXPECT_EQ(form->PtsPoints->text(), u("34.5"));
    form->PtsCode->setText(u("C2"));  // typed over, no Enter
    form->PtsAmount->setEditText(u("10"));
    form->PtsNote->setText(u("生日赠送"));
    form->RzBitBtn3Click();
    EXPECT_EQ(script.texts(), QStringList({u("本次积分调整：10，确认无误吗?"), u("积分调整完毕!")}));
    // The row keeps the 10 points as typed; the rate applies when points are shown.
    EXPECT_EQ(pointChanges(), QStringList(u("C2|乙|10|2025-03-20|管理员|生日赠送|总仓")));
    EXPECT_EQ(form->PtsName->text(), u("乙"));
    EXPECT_EQ(form->PtsPoints->text(), u("5"));  // 10 raw points at rate 0.5

    // Clearing the panel also drops the member's name, so no points stand there without an owner.
    form->RzBitBtn4Click();
    EXPECT_EQ(form->PtsPoints->text(), u("0"));
    EXPECT_EQ(form->PtsName->text(), QString());
}

TEST_F(MemberFormTest, TheVoucherPrintsTheBalanceBeforeAndAfter) {
    pf.installDefaultTemplates();
    form1.CompanyName = u("东门小店");
    QTemporaryDir jobs;
    // Must be in place before the top-up, since it collects the pages printed while it lives.
    report::PrintCapture capture(jobs.path());
    form->SpeedButton3Click();
    form->TopCode->setText(u("C1"));
    form->loadyue();
    form->TopPrint->setChecked(true);
    form->TopAmount->setEditText(u("100"));
    form->RzBitBtn1Click();
    // Has to stop the test on failure, as jobs[0] is read below.
    ASSERT_EQ(capture.jobs.size(), 1u);
    EXPECT_EQ(script.printerDialogs.size(), 1);
    const QString page = capture.jobs[0].pageTexts.join(u("\n"));
    // The fixture gives C1 a balance of 65, and 65 + 100 = 165. The voucher needs both values, so
    // the balance before the top-up has to be known when it prints.
    for (const char* shown : {"东门小店", "会员名称：甲", "充值金额：100.00", "充值前余额：65.00", "充值后余额：165.00",
                              "日期：2025-03-20"})
        EXPECT_TRUE(page.contains(u(shown))) << shown;
    EXPECT_EQ(form->TopBalance->text(), u("165"));

    // A template name the folder does not hold prints nothing and says so;
    // the top-up itself is kept.
    form1.MemberTopupFile = u("../其他格式/会员充值凭证.fr3");
    // The amount box still holds 100, so this second top-up brings the balance from 165 to 265
    // although no page comes out.
    form->RzBitBtn1Click();
    EXPECT_EQ(capture.jobs.size(), 1u);
    EXPECT_TRUE(script.texts().contains(u("充值凭证格式文件不存在：../其他格式/会员充值凭证.fr3，凭证未打印。")));
    EXPECT_EQ(form->TopBalance->text(), u("265"));
}

TEST_F(MemberFormTest, SearchListsEveryCustomerButSuppliersAndDoubleClickTopsUp) {
    // A lone blank counts as nothing typed. Of the three partners the supplier S1 is left out,
    // which gives 2.
    form->Edit1->setText(u(" "));
    form->FlatButton1Click();
    EXPECT_EQ(form->DBGridEh2->recordCount(), 2);
    EXPECT_EQ(form->StatusPanel0->text(), u("客户总数：2"));
    form->Edit1->setText(u("%"));  // a wildcard typed is matched as itself
    form->FlatButton1Click();
    EXPECT_EQ(form->DBGridEh2->recordCount(), 0);
    // 老客 stands in C1's 客户备注, so the search covers more than codes and names.
    form->Edit1->setText(u("老客"));
    form->FlatButton1Click();
    ASSERT_EQ(form->DBGridEh2->recordCount(), 1);
    // The double click both switches to the top-up panel and loads the member of the selected row.
    form->DBGridEh2DblClick();
    EXPECT_EQ(form->Pages->currentWidget(), form->TopUpPanel);
    EXPECT_EQ(form->TopName->text(), u("甲"));

    // Index 33 holds right 34, checked before the question about deleting is asked.
    form1.CurUserRights[33] = u'0';
    form->FlatButton4Click();
    EXPECT_EQ(script.lastText(), u("您没有权限!"));
    form1.CurUserRights[33] = u'1';
    // With no answer queued the script lets the question pass, so C1, the row found above, is
    // deleted.
    form->FlatButton4Click();
    EXPECT_EQ(script.lastText(), u("真的要删除所选记录吗？"));
    EXPECT_EQ(rows("select 客户编号 from 客户表 order by ID"), QStringList({u("C2"), u("S1")}));
    // Its sales, payments and points stay.
    EXPECT_EQ(rows("select count(*) from 积分明细账 where 客户编号='C1'"), QStringList(u("1")));

    // Nothing typed lists whom a search could find: a customer with only
    // 其它资料 filled, not one with none of the searched columns filled.
    for (const char* sql : {"INSERT INTO 客户表 (客户类型,其它资料) VALUES ('会员','只留了资料')",
                            "INSERT INTO 客户表 (客户类型) VALUES ('会员')"}) {
        db::Query q(pf.connectionString());
        q.setSql(u(sql));
        q.exec();
    }
    form->Edit1->setText(QString());
    form->FlatButton1Click();
    // C1 is gone, so the two are C2 and the customer with 其它资料; the one with nothing but a type is
    // missing.
    EXPECT_EQ(form->DBGridEh2->recordCount(), 2);
    EXPECT_EQ(form->StatusPanel0->text(), u("客户总数：2"));
}

// "查看客户资料" opens the partner record of the customer found, through the
// partner list, and leaves the list's search boxes empty.
TEST_F(MemberFormTest, TheFoundCustomersRecordOpensThroughThePartnerList) {
    // Nothing has been searched yet, so there is no selected row to open.
    form->FlatButton18Click();
    EXPECT_EQ(script.lastText(), u("请先查询并选中一个客户。"));
    form->Edit1->setText(u("老客"));
    form->FlatButton1Click();
    ASSERT_EQ(form->DBGridEh2->recordCount(), 1);
    // The form has to pass on the code of the selected row, which OpenedCode confirms below.
    form->FlatButton18Click();
    auto* record = ui::FormRegistry::get<TKehu_EDIT>(u("TKehu_EDIT"));
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->isVisible());
    EXPECT_EQ(record->OpenedCode, u("C1"));
    auto* list = ui::FormRegistry::get<TKeHuForm>(u("TKeHuForm"));
    // A search text left behind would narrow the partner list the next time it is used.
    EXPECT_EQ(list->RzComboBox2->currentText(), QString());
    EXPECT_EQ(list->RzComboBox7->currentText(), QString());
}
