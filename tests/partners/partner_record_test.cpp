/*
 * Drives the partner record window against a filled database and checks both what the window
 * reports and what the tables then hold. A test opens a record by code, writes into its boxes,
 * calls a click method directly, then reads the dialog text from script and the stored values
 * through scalar. carriers() snapshots the tables that repeat a partner's code and name, so a
 * single comparison shows whether a rename reached them or left them as they were. Typed dialog
 * input must be queued in script before the click that asks for it.
 */
#include "shell/login_logic.h"
#include "tests/partners/partner_list_fixture.h"

namespace {

class PartnerRecordTest : public PartnerListTest {
protected:
    // Every table that carries a partner's code or name holds a row of C1
    // under its old name; three hold a row that the new name takes over
    // from another code. The record is saved as a supplier's.
    void fillCarriers() {
        // The three C7 rows already bear the name that C1 is about to take. An update matching
        // rows by the old code alone would leave them under C7, while the rename test expects them
        // under C9 as well.
        pf.exec(u("insert into 销售记录表(单号,客户编号,客户名称,运费) values ('XS8','C7','新名',0)"));
        pf.exec(u("insert into 客户余额明细账(单位编号,单位名称,付款金额) values ('C7','新名',1)"));
        pf.exec(u("insert into 销售记录明细表(单号,客户编号,客户名,有效) values ('XS8','C7','新名',0)"));
        pf.exec(u("insert into 供应商余额明细账(单位编号,单位名称,付款金额) values ('C1','甲',3)"));
        pf.exec(u("insert into 采购明细表(单号,商号,商名,运费) values ('JH5','C1','甲',0)"));
        pf.exec(u("insert into 采购明细记录表(单号,商号,商名,有效) values ('JH5','C1','甲',0)"));
        pf.exec(u("insert into 积分明细账(客户编号,客户名称,操作积分) values ('C1','甲',1)"));
        pf.exec(u("insert into 积分兑换明细表(客户编号,会员名称) values ('C1','甲')"));
        pf.exec(u("insert into 售后记录表(客户编号,客户名称,服务内容,提前提醒) values ('C1','甲','保养',3)"));
        pf.exec(u("insert into 商品表(商品编号,品名,供应商编号,供应商名称) values ('P1','品','C1','甲')"));
        pf.exec(u("insert into 调拨明细表(单号,商品编号,供应商编号) values ('DB1','P1','C1')"));
    }
    // code|name of every carrying row, table by table.
    QStringList carriers() const {
        // Joining with || gives null as soon as one part is null, and group_concat skips nulls.
        // The address therefore goes through ifnull: a sale without one shows as C1|甲| instead of
        // dropping out of the list. The ordered subqueries keep the joined text comparable between
        // two calls.
        const char* const statements[] = {
            "select group_concat(客户编号||'|'||客户名称||'|'||ifnull(客户地址,''),',') from (select * from 销售记录表 order by rowid)",
            "select group_concat(客户编号||'|'||客户名,',') from (select * from 销售记录明细表 order by rowid)",
            "select group_concat(单位编号||'|'||单位名称,',') from (select * from 客户余额明细账 order by rowid)",
            "select group_concat(单位编号||'|'||单位名称,',') from (select * from 供应商余额明细账 order by rowid)",
            "select group_concat(商号||'|'||商名,',') from (select * from 采购明细表 where 商号 is not null order by rowid)",
            "select group_concat(商号||'|'||商名,',') from (select * from 采购明细记录表 where 单号='JH5' order by rowid)",
            "select group_concat(客户编号||'|'||客户名称,',') from (select * from 积分明细账 order by rowid)",
            "select group_concat(客户编号||'|'||会员名称,',') from (select * from 积分兑换明细表 order by rowid)",
            "select group_concat(客户编号||'|'||客户名称,',') from (select * from 售后记录表 order by rowid)",
            "select group_concat(供应商编号||'|'||供应商名称,',') from (select * from 商品表 order by rowid)",
            "select group_concat(供应商编号,',') from (select * from 调拨明细表 order by rowid)",
            "select group_concat(客户编号||'|'||客户名称,',') from (select * from 客户表 where 客户类型='供应商' order by rowid)",
        };
        QStringList out;
        // In the order the rows were written, as the file keeps them.
        for (const char* s : statements) out << scalar(s);
        return out;
    }
};

TEST_F(PartnerRecordTest, OpensWithBalancePointsAndPasswordState) {
    // This test compares no password, so plain text serves here where the password tests expect a
    // digest.
    pf.exec(u("update 客户表 set 客户密码='abc',期初积分=4 where 客户编号='C1'"));
    // Set before the record opens, since the points box is checked straight after opening with
    // nothing in between to refresh it.
    form1.PointsRate = 2;
    openRecord(u("C1"));
    EXPECT_TRUE(record->isVisible());
    EXPECT_EQ(record->OpenedCode, u("C1"));
    EXPECT_EQ(record->FlatEdit1->text(), u("120"));
    // 60−5 for XS1 and −55 for the return cancel out: the opening points, doubled.
    EXPECT_EQ(record->FlatEdit11->text(), u("8"));
    EXPECT_EQ(record->Label9->text(), u("有密码"));
    EXPECT_EQ(record->FlatComboBox7->currentText(), form1.DanjiaCaption);
}

TEST_F(PartnerRecordTest, ARenameReachesEveryCarryingTableInOneTransaction) {
    fillCarriers();
    openRecord(u("C1"));
    // The supplier type makes the save cover the purchase side too. With the type left alone,
    // 采购明细表 keeps the old name, as the customer rename test below shows.
    record->FlatComboBox8->setEditText(u("供应商"));
    // Code and name are typed with surrounding spaces, and the tables must receive them trimmed,
    // as C9 and 新名.
    record->FlatEdit3->setText(u(" C9 "));
    record->FlatEdit6->setText(u(" 新名 "));
    record->FlatComboBox1->setEditText(u("北街"));
    record->FlatButton6Click();
    EXPECT_EQ(script.lastText(), u("操作成功！"));
    EXPECT_FALSE(record->isVisible());
    // Of the four sales headers one is XS8, which stood under C7 until the save. The last entry
    // comes from the partner table filtered by supplier type, so it also proves that the new type
    // was stored: C9 now stands there beside S1.
    EXPECT_EQ(carriers(), (QStringList{u("C9|新名|北街,C9|新名|北街,C9|新名|北街,C9|新名|北街"),
                                       u("C9|新名,C9|新名,C9|新名,C9|新名,C9|新名"), u("C9|新名,C9|新名"), u("C9|新名"),
                                       u("C9|新名"), u("C9|新名"), u("C9|新名"), u("C9|新名"), u("C9|新名"),
                                       u("C9|新名"), u("C9"), u("C9|新名,S1|供货")}));
}

TEST_F(PartnerRecordTest, AFailureInsideTheCascadeLeavesEverythingAsItWas) {
    fillCarriers();
    const QStringList before = carriers();
    // In SQLite raise(abort) undoes the failing statement but keeps the transaction open with its
    // earlier changes. The comparison with the snapshot therefore holds only if the save itself
    // rolls back whatever it had updated before it reached this table.
    pf.exec(u("create trigger refuse after update on 调拨明细表 begin select raise(abort, 'refused'); end"));
    openRecord(u("C1"));
    record->FlatComboBox8->setEditText(u("供应商"));
    record->FlatEdit3->setText(u("C9"));
    record->FlatEdit6->setText(u("新名"));
    record->FlatButton6Click();
    EXPECT_EQ(script.lastText(), u("保存失败，客户资料和单据都没有改变。"));
    EXPECT_TRUE(record->isVisible());
    EXPECT_EQ(carriers(), before);
}

TEST_F(PartnerRecordTest, ACustomerRenameLeavesThePurchaseSideAlone) {
    pf.exec(u("insert into 采购明细表(单号,商号,商名,运费) values ('JH5','C1','甲',0)"));
    openRecord(u("C1"));
    record->FlatEdit6->setText(u("乙乙"));
    record->FlatButton6Click();
    EXPECT_EQ(scalar("select 商号||商名 from 采购明细表 where 单号='JH5'"), u("C1甲"));
    // A single distinct name over the whole table proves that no sales line kept 甲.
    EXPECT_EQ(scalar("select group_concat(distinct 客户名) from 销售记录明细表"), u("乙乙"));
}

TEST_F(PartnerRecordTest, SaveRefusals) {
    const struct {
        const char* code;
        const char* discount;
        const char* balance;
        const char* message;
    } cases[] = {
        {" C2 ", "1", "0", "该客户编号已经存在，请更改！"},
        {"  ", "1", "0", "客户编号不能为空。"},
        {"C1", " ", "0", "会员折扣不能为空。"},
        {"C1", "1", "abc", "期初余额必须为数字。"},
    };
    openRecord(u("C1"));
    // The record stays open after a refusal, so each round sets all three boxes again and a bad
    // value from one case cannot cause the next case's message. The padded C2 also shows that the
    // duplicate check looks at the trimmed code.
    for (const auto& c : cases) {
        record->FlatEdit3->setText(u(c.code));
        record->DBNumberEditEh2->setText(u(c.discount));
        record->FlatEdit8->setText(u(c.balance));
        record->FlatButton6Click();
        EXPECT_EQ(script.lastText(), u(c.message)) << c.code;
    }
    EXPECT_EQ(scalar("select count(*) from 客户表 where 客户编号='C2'"), u("1"));
    // Its own code, in other letter case, is no duplicate.
    record->FlatEdit3->setText(u("c1"));
    record->DBNumberEditEh2->setText(u("0.8"));
    record->FlatEdit8->setText(u("7"));
    record->FlatButton6Click();
    EXPECT_EQ(script.lastText(), u("操作成功！"));
    // Each comparison yields 1 or 0, so the check does not depend on how a stored number prints.
    // The code c1, then 1 for the discount of 0.8 and 1 for the balance of 7, reads c111.
    EXPECT_EQ(scalar("select 客户编号||cast(会员折扣=0.8 as integer)||cast(期初余额=7 as integer) from 客户表 "
                     "where 客户名称='甲'"), u("c111"));
}

TEST_F(PartnerRecordTest, PasswordChangeGoesToTheOpenedPartner) {
    openRecord(u("C1"));
    record->FlatEdit3->setText(u("C2"));  // edited, not saved
    record->FlatButton8Click();
    record->Edit2->setText(u("新密码"));
    record->FlatEdit14->setText(u("新密码"));
    // The old-password box FlatEdit13 is left alone and the change still goes through, because no
    // password was stored yet. Once one is stored, a wrong entry there is refused, as the second
    // half shows.
    record->FlatButton9Click();
    EXPECT_EQ(script.lastText(), u("修改成功。"));
    // The table holds the digest, not the typed text. Computing it again for the comparison works
    // because equal input gives an equal digest.
    EXPECT_EQ(scalar("select 客户密码 from 客户表 where 客户编号='C1'"),
              shell::passwordDigest(u("新密码")));
    EXPECT_EQ(scalar("select ifnull(客户密码,'none') from 客户表 where 客户编号='C2'"), u("none"));

    // Now the old password is asked for.
    openRecord(u("C1"));
    record->FlatButton8Click();
    record->FlatEdit13->setText(u("错"));
    record->FlatButton9Click();
    EXPECT_EQ(script.lastText(), u("原密码不对！，请重新输入。"));
}

TEST_F(PartnerRecordTest, PasswordResetNeedsPosition30AndAsksForThePassword) {
    openRecord(u("C1"));
    // Positions are counted from one in the message and from zero in the string, so position 30 is
    // index 29.
    form1.CurUserRights[29] = QLatin1Char('0');
    record->FlatButton11Click();
    EXPECT_EQ(script.lastText(), u("您没有30权限!"));
    form1.CurUserRights[29] = QLatin1Char('1');
    script.inputs = {u("2468")};
    record->FlatButton11Click();
    // The first text is the refusal already checked above; mid(1) leaves the question and the
    // closing message of the run that succeeded.
    EXPECT_EQ(script.texts().mid(1), (QStringList{u("确认将[甲]的密码重置为[2468]吗？"), u("操作完毕!")}));
    EXPECT_EQ(scalar("select 客户密码 from 客户表 where 客户编号='C1'"), shell::passwordDigest(u("2468")));
    // A cancelled input changes nothing.
    script.inputs = {std::nullopt};
    record->FlatButton11Click();
    EXPECT_EQ(scalar("select 客户密码 from 客户表 where 客户编号='C1'"), shell::passwordDigest(u("2468")));
}

TEST_F(PartnerRecordTest, ReturnsQuerySumsEachDocumentsLines) {
    openRecord(u("C1"));
    record->RzDateTimeEdit4->setDate(QDate(2025, 3, 1));
    record->RzDateTimeEdit5->setDate(QDate(2025, 3, 2));
    record->FlatButton7Click();
    EXPECT_EQ(result->RzPanel1->text(), u("客户退货明细查询"));
    EXPECT_EQ(result->DBGridEh1->fieldNames(),
              (QStringList{u("单位"), u("销售单号"), u("日期"), u("件数"), u("本次总额"), u("业务员")}));
    // XS2 is dated after the end date's first moment: the period ends there.
    EXPECT_TRUE(resultRows().isEmpty());
    // The end date counts from its midnight. Moving it to 3 March places the return of 2 March,
    // 15:00, inside the period.
    record->RzDateTimeEdit5->setDate(QDate(2025, 3, 3));
    record->FlatButton7Click();
    EXPECT_EQ(resultRows(), QStringList{u("甲|XS2|2025-03-02 15:00:00|-3|-55|小王")});
    record->RzCheckBox1->setChecked(true);
    record->FlatButton7Click();
    EXPECT_EQ(resultRows().size(), 2);
    // None of the three queries may have raised a dialog; if one did, its text is printed with the
    // failure.
    EXPECT_TRUE(script.shown.empty()) << script.texts().join(u'\n').toStdString();
}

TEST_F(PartnerRecordTest, AfterSalesRecordsOnAnEmptyListAndAdded) {
    openRecord(u("C1"));
    record->RzPageControl1->setCurrentIndex(4);
    // With nothing in the list, both buttons must answer with a message instead of acting on a row
    // that does not exist.
    record->FlatButton12Click();
    record->FlatButton16Click();
    EXPECT_EQ(script.texts(), (QStringList{u("没有可删除的售后记录。"), u("没有选中的售后记录。")}));

    record->FlatButton35Click();
    record->FlatComboBox10->setEditText(u("上门保养"));
    record->FlatEdit15->setText(u("5"));
    record->FlatButton13Click();
    EXPECT_EQ(script.lastText(), u("添加保存完毕。"));
    ASSERT_EQ(record->DBGridEh3->recordCount(), 1);
    // FlatButton16Click works on the selected row, so the new record has to be selected first;
    // without a selection it would answer as it did above.
    record->DBGridEh3->selectRow(0);
    record->FlatButton16Click();
    EXPECT_EQ(script.lastText(), u("所选操作完毕。"));
    // The joined text ends in the service date 2025-06-18 followed by a reminder of 0: the 5
    // entered with the record is gone after FlatButton16Click.
    EXPECT_EQ(scalar("select 客户编号||客户名称||服务日期||提前提醒 from 售后记录表"), u("C1甲2025-06-180"));
}

}  // namespace
