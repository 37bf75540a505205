// The partner list's bulk menu on the list fixture's partners.
#include "partners/partner_balance.h"
#include "partners/sms_form.h"
#include "tests/partners/partner_list_fixture.h"
#include <QApplication>
#include <QClipboard>

namespace {

// Puts the list on screen before each test, since several bulk commands work on the rows it shows.
// A test that updates partners directly runs the search again to get the new values into those
// rows.
class PartnerBulkTest : public PartnerListTest {
protected:
    void SetUp() override {
        PartnerListTest::SetUp();
        list->show();  // lists every customer, member and wholesale customer
    }
    // Returns one string per row, the fields joined by |, so that whole rows compare at once. The
    // sequence is the statement's own, so several rows need an order by to compare reliably.
    QStringList ledger(const char* sql) const {
        QStringList rows;
        db::Query q(pf.connectionString());
        q.setSql(u(sql));
        q.open();
        for (; !q.eof(); q.next()) {
            QStringList cells;
            for (int c = 0; c < q.fieldCount(); ++c) cells << q.field(c).asString();
            rows << cells.join(u'|');
        }
        return rows;
    }
};

// Each correction is the negated balance: C1 stands at 120 and gets −120, C2 at −8 and gets 8. AB
// has a null opening balance, so there is no balance to correct. The default warehouse set here
// goes into each written row.
TEST_F(PartnerBulkTest, ClearingBalancesWritesOneCorrectionPerCustomerNotAtZero) {
    form1.DefaultWarehouse = u("门店");
    // A payment kept under C1's code but another name: the clearing reads
    // payments by name, so it is left out and C1 keeps it as its balance.
    pf.exec(u("insert into 客户余额明细账(单位编号,单位名称,付款金额) values ('C1','甲旧名',7)"));
    list->N1Click();
    EXPECT_EQ(script.texts(), (QStringList{u("是否把列表中显示客户余额全部清零?"), u("已备份到自动备份,确定后开始操作。"),
                                           u("操作完毕,请稍候3-5秒再刷新。")}));
    // C1 owes −55 for XS1, +55 for the return, +20 paid, +100 opening; the
    // partners at zero (W1, AB) get no row.
    EXPECT_EQ(ledger("select 单位编号,单位名称,付款金额,付款日期,付款方式,操作员,备注,仓库 from 客户余额明细账 "
                     "where 备注='列表清零' order by rowid"),
              (QStringList{u("C1|甲|-120|2025-03-20|其他|管理员|列表清零|门店"),
                           u("C2|O'Neil|8|2025-03-20|其他|管理员|列表清零|门店"),
                           u("50%_X|百分|-5|2025-03-20|其他|管理员|列表清零|门店")}));
    list->YouxiaoCheck->setChecked(true);
    list->RzBitBtn1Click();
    QStringList balances;
    for (int r = 0; r < list->currentGrid()->recordCount(); ++r)
        balances << db::Field(list->currentGrid()->value(r, u("往来余额"))).asString();
    // C1 had 120, gained 7 under the old name and was corrected by −120, which leaves 7. AB stays
    // empty instead of 0 because its opening balance is null.
    EXPECT_EQ(balances, (QStringList{u("7"), u("0"), u("0"), u("0"), u("")}));
    EXPECT_EQ(scalar("select count(*) from 日志表 where 操作='列表客户余额全部清零'"), u("1"));
}

// The clearing negates the raw points, 60 − 30 − 25 = 5. customerPoints also takes off XS1's
// discount, 60 − 5 − 30 − 25 = 0, so after the correction of −5 it gives −5 and not 0.
TEST_F(PartnerBulkTest, ClearingPointsIgnoresDocumentDiscounts) {
    list->N15Click();
    // C1's raw points: 60 − 30 − 25 on its posted lines.
    EXPECT_EQ(ledger("select 客户编号,操作积分,备注 from 积分明细账"), (QStringList{u("C1|-5|列表清零")}));
    // XS1's discount of 5 still counts against the points afterwards.
    EXPECT_EQ(partners::customerPoints(pf.connectionString(), u("C1"))->asString(), u("-5"));
}

TEST_F(PartnerBulkTest, MoneyChangesNeedThePartnerManagerRight) {
    // The string counts rights from 0 and the message from 1, so index 30 is right 31. The fixture
    // grants all 100 positions.
    form1.CurUserRights[30] = QLatin1Char('0');
    for (auto handler : {&TKeHuForm::N1Click, &TKeHuForm::N15Click, &TKeHuForm::N16Click, &TKeHuForm::N18Click}) {
        script.shown.clear();
        (list->*handler)();
        EXPECT_EQ(script.texts(), QStringList{u("您没有31号权限!")});
    }
    EXPECT_EQ(scalar("select count(*) from 客户余额明细账"), u("1"));
    EXPECT_EQ(scalar("select 期初余额 from 客户表 where 客户编号='C1'"), u("100"));
}

// The trigger refuses the third correction. Those for C1 and C2 come earlier in the walk, so a
// count of 1, the fixture's own payment, shows that they were undone along with it.
TEST_F(PartnerBulkTest, AFailingWalkChangesNoPartner) {
    pf.exec(u("create trigger refuse before insert on 客户余额明细账 when new.单位编号='50%_X' "
              "begin select raise(abort,'refused'); end"));
    list->N1Click();
    EXPECT_EQ(script.lastText(), u("操作失败，没有修改任何数据。"));
    EXPECT_EQ(scalar("select count(*) from 客户余额明细账"), u("1"));
    // A wait cursor left set after the failure would stay over the whole application.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// S1 is not among the listed rows but gets 3 opening points here and must lose them: these two
// commands work on the whole partner table, not on the list.
TEST_F(PartnerBulkTest, OpeningValuesClearForEveryPartnerSuppliersIncluded) {
    pf.exec(u("update 客户表 set 期初积分=3"));
    list->N16Click();
    list->N18Click();
    EXPECT_EQ(scalar("select count(*) from 客户表 where ifnull(期初余额,0)<>0 or 期初积分<>0"), u("0"));
}

TEST_F(PartnerBulkTest, ListChangesReachOnlyTheListedRows) {
    form1.MemberDiscount = u("0.88");
    form1.HuiyuanjiaCaption = u("会员价");
    list->RzComboBox6->setEditText(u("客户"));  // C1, 50%_X, AB
    list->RzBitBtn1Click();
    list->N2Click();
    list->N20Click();
    list->N14Click();
    // C2, W1 and S1 are outside the filter and keep their values. The last column takes the first
    // pinyin letter of each character in the name: 无余额 gives wye.
    EXPECT_EQ(ledger("select 客户编号,会员折扣,价格类型,助记码 from 客户表 order by rowid"),
              (QStringList{u("C1|0.88|会员价|j"), u("C2|0.95||"), u("W1|0.9||"), u("50%_X|0.88|会员价|bf"),
                           u("AB|0.88|会员价|wye"), u("S1|1||")}));
    EXPECT_EQ(list->StatusPanel1->text(), u("进度：3/3"));

    // A default discount that is no number changes nothing.
    form1.MemberDiscount = u("八折");
    script.shown.clear();
    list->N2Click();
    EXPECT_EQ(script.lastText(), u("默认会员折扣不是有效的数字，请先在系统设置中设定。"));
    EXPECT_EQ(scalar("select 会员折扣 from 客户表 where 客户编号='C1'"), u("0.88"));
}

TEST_F(PartnerBulkTest, CopiesJoinTheListedValuesThatAreNotBlank) {
    pf.exec(u("update 客户表 set 客户邮箱=case 客户编号 when 'C1' then 'a@x.cn' when 'W1' then ' b@y.cn' else '  ' end, "
              "联系方式=case 客户编号 when 'C2' then ' 139 ' when 'AB' then '138' else '' end"));
    list->RzBitBtn1Click();
    list->N8Click();
    // The values are joined by a semicolon and a space without trimming, so W1's leading blank
    // makes two spaces here.
    EXPECT_EQ(QApplication::clipboard()->text(), u("a@x.cn;  b@y.cn"));
    EXPECT_EQ(script.lastText(), u("已经复制列表邮箱到剪贴板，可以粘贴啦。"));
    list->N9Click();
    EXPECT_EQ(QApplication::clipboard()->text(), u(" 139 ; 138"));
    // Without the SMS right the numbers, trimmed, still reach the clipboard.
    form1.CurUserRights[26] = QLatin1Char('0');
    list->N4Click();
    EXPECT_EQ(QApplication::clipboard()->text(), u("139,138"));
    EXPECT_EQ(script.lastText(), u("您没有权限!"));
}

// The listed mobile numbers go to the SMS window, cleaned there: a number
// of ten digits is dropped.
TEST_F(PartnerBulkTest, TheListedNumbersReachTheSmsWindowCleaned) {
    // C1's number passes unchanged, C2's has ten digits and is dropped, W1's loses its leading
    // blank and AB's is empty, which leaves two.
    pf.exec(u("update 客户表 set 联系方式=case 客户编号 when 'C1' then '13900001111' when 'C2' then '1380000222' "
              "when 'W1' then ' 13700003333' else '' end"));
    list->RzBitBtn1Click();
    TSMSForm sms(form1);
    list->N4Click();
    EXPECT_TRUE(sms.isVisible());
    EXPECT_EQ(sms.FlatEdit7->text(), u("13900001111,13700003333"));
    EXPECT_EQ(sms.Label6->text(), u("2"));
}

// The rows are found by name and take the code of the selected partner: O'Neil's rows under OLD
// get C2 in the sales header, its line and the points ledger.
TEST_F(PartnerBulkTest, RestampingPutsTheCodeOnRowsCarryingTheName) {
    pf.exec(u("insert into 销售记录表(单号,日期,客户编号,客户名称) values ('XS9','2025-03-05','OLD','O''Neil')"));
    pf.exec(u("insert into 销售记录明细表(单号,客户编号,客户名,实价,数量,有效) values ('XS9','OLD','O''Neil',10,1,-1)"));
    pf.exec(u("insert into 积分明细账(客户编号,客户名称,操作积分) values ('OLD','O''Neil',4)"));
    list->currentGrid()->selectRow(1);
    list->N22Click();
    EXPECT_EQ(ledger("select 客户编号 from 销售记录表 where 单号='XS9' union all "
                     "select 客户编号 from 销售记录明细表 where 单号='XS9' union all select 客户编号 from 积分明细账"),
              (QStringList{u("C2"), u("C2"), u("C2")}));

    list->RzPageControl1->setCurrentIndex(3);
    // Both purchase lines already carry S1, so they get another code first to make the restamping
    // visible.
    pf.exec(u("update 采购明细记录表 set 商号='S0'"));
    list->currentGrid()->selectRow(0);
    list->N23Click();
    EXPECT_EQ(scalar("select group_concat(商号) from 采购明细记录表"), u("S1,S1"));
    EXPECT_EQ(script.texts().filter(u("根据供应商名称：供货")).size(), 1);
}

}  // namespace
