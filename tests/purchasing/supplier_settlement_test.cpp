/*
 * Settles a supplier's unpaid purchases through the settlement form and checks the three places a
 * payment shows: the document, the supplier ledger and the log. Opening the form on a supplier
 * lists the open documents with the amount still due on each. A commit spreads the entered payment
 * over them and writes everything under one payment number, or refuses as a whole. Other tests
 * reach the form from the partner list, delete a payment, jump to a document and prepare the
 * statement.
 */
#include "partners/partner_entries.h"
#include "purchasing/supplier_settlement_form.h"
#include "purchasing/purchase_forms.h"
#include "purchasing/purchase_document_entry.h"
#include "purchasing/purchase_list_form.h"
#include "tests/partners/settlement_fixture.h"

namespace {

// Gives each test the supplier S1 with two open documents: JH1 over 100, and JH10 over 60 with 10
// marked as paid. One number is the beginning of the other, so a loose match on numbers would
// show.
class SupplierSettlementTest : public SettlementFixture {
protected:
    void SetUp() override {
        // The base has to run first, since the form is built on its main window and the rows go
        // into its database.
        SettlementFixture::SetUp();
        addPartner("S1", "供货", "供应商", 0);
        addPurchase(u8("JH1"), u8("S1"), 100);
        addPurchase(u8("JH10"), u8("S1"), 60, 10);
        form = new TGongyingJZ(form1);
    }
    void TearDown() override {
        // The form refers to form1 of the base, so it goes before the base is torn down.
        delete form;
        SettlementFixture::TearDown();
    }

    TGongyingJZ* form = nullptr;
};

TEST_F(SupplierSettlementTest, SettlesThePurchaseDocumentsInTheSupplierLedger) {
    open(form, "S1", "供货");
    // The balance reads the ledger, not what a document says was paid on it.
    EXPECT_EQ(form->Label7->text(), u8("-160"));
    EXPECT_EQ(form->RzNumericEdit2->text(), u8("￥160"));
    // JH10 is listed with 60 - 10 = 50, although the ledger balance above counts its full 60.
    EXPECT_EQ(column(form, u8("扣除余额")), u8("100,50"));
    const QString number = form->RzEdit1->text();
    // 130 pays JH1 in full with 100 and leaves 30 for JH10, which comes to 10 + 30 = 40 of 60 and
    // stays open.
    form->RzNumericEdit2->setText(u8("￥130"));
    form->allocateClick();
    form->commitClick();
    EXPECT_EQ(script.texts().mid(script.texts().size() - 2),
              (QStringList{u8("本次付款金额为：￥130，支付总额足够的进货单会被改为已清款，确认无误吗?"), u8("结帐操作完毕！")}));
    // Both documents keep the payment number shown before the commit, and both ledger rows below
    // carry the same one.
    EXPECT_EQ(rows("select 单号,已清款,已付金额,ifnull(付款单号,'') from 采购明细表 order by 单号"),
              u8("JH1|-1|100|") + number + u8(",JH10|0|40|") + number);
    EXPECT_EQ(rows("select 付款金额,进货单号,单号,单位编号 from 供应商余额明细账 order by 编号"),
              u8("100|JH1|") + number + u8("|S1,30|JH10|") + number + u8("|S1"));
    EXPECT_EQ(scalar("select group_concat(操作,';') from 日志表 where 操作<>'供应商批量结帐'"),
              u8("进货单付款已清款，单号：JH1;进货单部分付款，单号：JH10;供应商批量结帐,供货商:供货"));
    // The form for suppliers must leave the customers' ledger alone.
    EXPECT_EQ(scalar("select count(*) from 客户余额明细账"), u8("0"));
}

// The partner list opens it on a supplier through the way purchasing
// offers: the supplier's unpaid documents are listed at once.
TEST_F(SupplierSettlementTest, ThePartnerListOpensItOnASupplier) {
    // This has to come first: it registers the way by which the partner side opens the settlement
    // form.
    purchasing::offerPartnerEntries();
    partners::openSupplierSettlement({u8("供应商余额明细账"), u8("S1"), u8("供货")});
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), u8("供应商余额明细账"));
    EXPECT_EQ(form->Panel1->text(), u8(" 供货"));
    EXPECT_EQ(form->Label15->text(), u8("S1"));
    EXPECT_EQ(column(form, u8("扣除余额")), u8("100,50"));
}

// One document whose payment differs from 本次支付: the commit allocates again.
TEST_F(SupplierSettlementTest, OneDocumentIsAllocatedAgainAtTheCommit) {
    addPartner("S2", "单家", "供应商", 0);
    addPurchase(u8("JH5"), u8("S2"), 80);
    open(form, "S2", "单家");
    form->MemTable1->edit();
    // The row says 5 while the payment says 30. No allocateClick follows, so the 30 found in the
    // document afterwards comes from the commit itself.
    form->MemTable1->setValue(u8("扣除余额"), 5);
    form->MemTable1->post();
    form->RzNumericEdit2->setText(u8("30"));
    form->commitClick();
    EXPECT_EQ(rows("select 已清款,已付金额 from 采购明细表 where 单号='JH5'"), u8("0|30"));
    EXPECT_EQ(rows("select 付款金额,进货单号 from 供应商余额明细账"), u8("30|JH5"));
}

// A return is settled with its negative total; a purchase paid by another
// program meanwhile refuses the whole commit, the return included.
TEST_F(SupplierSettlementTest, AReturnSettlesNegativeAndADocumentPaidMeanwhileRefusesTheCommit) {
    addPartner("S3", "退家", "供应商", 0);
    addPurchase(u8("JH7"), u8("S3"), 100);
    addPurchase(u8("JH0R"), u8("S3"), -40);
    open(form, "S3", "退家");
    // The return lowers the sum due: 100 - 40 = 60.
    EXPECT_EQ(form->RzNumericEdit2->text(), u8("￥60"));
    EXPECT_EQ(column(form, u8("扣除余额")), u8("-40,100"));
    EXPECT_EQ(ticks(form), u8("TT"));
    // Pays 30 on JH7 behind the form's back, so the paid amount the form has read is no longer the
    // stored one.
    settleElsewhere(partners::supplierLedger(), "S3", "退家", "JH7", 30, "FK8");
    form->commitClick();
    EXPECT_EQ(script.lastText(),
              u8("单据JH7的已付金额已被其他操作改变，结帐没有保存。未清款单据将重新读取，请核对后再结帐。"));
    // The return is still unpaid in document and ledger, so nothing of the refused commit was
    // kept. JH7 shows only the 30 of the other payment.
    EXPECT_EQ(paidAgainstLedger(partners::supplierLedger()), u8("JH0R|0|0,JH1|0|0,JH10|10|0,JH7|30|30"));
    // The list was read again after the refusal: 100 - 30 = 70 is due on JH7, and with the return
    // 30 in all.
    EXPECT_EQ(form->RzNumericEdit2->text(), u8("￥30"));
    EXPECT_EQ(column(form, u8("扣除余额")), u8("-40,70"));

    // The second commit works on the fresh amounts and settles both documents without any further
    // input.
    form->commitClick();
    EXPECT_EQ(script.lastText(), u8("结帐操作完毕！"));
    EXPECT_EQ(rows("select 单号,已清款 from 采购明细表 where 商号='S3' order by 单号"), u8("JH0R|-1,JH7|-1"));
    EXPECT_EQ(paidAgainstLedger(partners::supplierLedger()), u8("JH0R|-40|-40,JH1|0|0,JH10|10|0,JH7|100|100"));
}

// Opening on an unknown supplier only warns and leaves the form usable, so the commit has to check
// again by itself and write no payment.
TEST_F(SupplierSettlementTest, AMissingSupplierIsRefused) {
    open(form, "S9", "无此商");
    EXPECT_EQ(script.lastText(), u8("注意：供应商资料不存在，可能被删除了，可在[供应商管理]里新增这个供应商。"));
    EXPECT_EQ(form->Label7->text(), u8("00"));
    form->RzNumericEdit2->setText(u8("50"));
    form->commitClick();
    EXPECT_EQ(script.lastText(), u8("注意：供应商资料不存在，可能被删除了，可在[供应商管理]里新增这个供应商。"));
    EXPECT_EQ(scalar("select count(*) from 供应商余额明细账 where 付款金额 is not null"), u8("0"));
}

TEST_F(SupplierSettlementTest, DeletingAPaymentTakesRightThreeAndIsLogged) {
    exec("insert into 供应商余额明细账(单号,进货单号,付款金额,付款日期,单位编号,单位名称,时间) "
         "values ('FK7','JH1',30,'2025-03-02','S1','供货','2025-03-02 10:00:00')");
    const QString id = scalar("select 编号 from 供应商余额明细账 where 单号='FK7'");
    open(form, "S1", "供货");
    // Switches the list from unpaid documents to the account's movements. The caption then names
    // the list the button leads back to.
    form->FlatButton2Click();
    EXPECT_EQ(form->FlatButton2->text(), u8("未清款进货单"));
    // The opening row, then the payment, then the documents by time.
    form->DBGridEh1->setCurrentIndex(form->DBGridEh1->model()->index(0, 0));
    form->DeleteClick();
    EXPECT_EQ(script.lastText(), u8("这个付款记录不能删除"));
    int row = -1;
    // The row is looked up by its number, so the test does not depend on where the payment is
    // sorted in.
    for (int r = 0; r < form->DBGridEh1->recordCount(); ++r)
        if (form->DBGridEh1->value(r, u8("单号")).toString() == u8("FK7")) row = r;
    ASSERT_GE(row, 0);
    form->DBGridEh1->setCurrentIndex(form->DBGridEh1->model()->index(row, 0));
    // Rights are counted from 1 and the string from 0, so index 2 is right 3.
    form1.CurUserRights[2] = u'0';
    form->DeleteClick();
    EXPECT_EQ(script.lastText(), u8("您没有3号权限!"));
    form1.CurUserRights[2] = u'1';
    form->DeleteClick();
    EXPECT_EQ(script.lastText(), u8("操作完毕"));
    EXPECT_EQ(scalar("select count(*) from 供应商余额明细账 where 单号='FK7'"), u8("0"));
    // The log text names the id and the number of the deleted row, which is why the id was read
    // before the deletion.
    EXPECT_EQ(db::Query::scalar(pf.connectionString(), u8("select count(*) from 日志表 where 操作=:t"),
                                {{"t", u8("删除供应商付款记录,编号:") + id + u8(",单号:FK7")}})
                  .asString(),
              u8("1"));
    EXPECT_TRUE(form->isVisible());
}

TEST_F(SupplierSettlementTest, TheSelectedDocumentGoesToThePurchaseListByItsExactNumber) {
    TJinHuoManger list(form1);
    QStringList shown, listed;
    // Takes the place of the purchase list and records what it is asked to show. The lambda holds
    // references to locals of this test, so it must be withdrawn before the test ends.
    purchasing::openPurchaseDocument.offer([&](const QString& number, const QStringList& numbers) {
        shown << number;
        listed = numbers;
    });
    open(form, "S1", "供货");
    form->MemTable1->moveTo(0);
    // Index 1 is right 2. Without it the action only warns and the recorder is not called.
    form1.CurUserRights[1] = u'0';
    form->ViewDocumentAction->trigger();
    EXPECT_EQ(script.lastText(), u8("您没有2权限!"));
    form1.CurUserRights[1] = u'1';
    form->ViewDocumentAction->trigger();
    EXPECT_EQ(shown, QStringList{u8("JH1")});
    EXPECT_EQ(listed, QStringList{u8("JH1")}) << "never JH10, which contains it";
    purchasing::openPurchaseDocument.withdraw();
}

// The supplier has an opening balance but no documents. The report must still be prepared, with
// the supplier's name left blank in its heading.
TEST_F(SupplierSettlementTest, TheStatementOfAnEmptyListHasNoRows) {
    pf.installDefaultTemplates();
    addPartner("S3", "空", "供应商", -5);
    open(form, "S3", "空");
    // Leaves the statement template as the only choice, so the report cannot pick another one.
    form->ComboBox1->clear();
    form->ComboBox1->addItem(u8("供应商交易表.fr3"));
    report::Report report;
    ui::GridModel rows;
    // An empty string means the report was prepared; otherwise the text would be the problem to
    // show.
    ASSERT_EQ(form->prepareStatementReport(report, rows), QString());
    EXPECT_EQ(rows.recordCount(), 0);
    EXPECT_TRUE(report.pageTexts().join(u'\n').contains(u8("单位名称： 的对账清单")));
}

}  // namespace

