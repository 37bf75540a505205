/*
 * Drives a customer's settlement window over one small account and checks its record views, the
 * correcting and deleting of a payment, and the printed statement. The fixture writes the rows
 * first and then opens the window on them, so the tests share the same starting figures. Most
 * tests first switch to the payment records with FlatButton2Click, because the row selection and
 * the correcting and deleting work on that grid.
 */
#include "partners/customer_settlement_form.h"
#include "tests/partners/settlement_fixture.h"

namespace {

// A customer with an opening balance of 10, one document of a sold line of
// 100 and a returned line of 20 with a discount of 5, and a payment of 20.
class AccountRecordsTest : public SettlementFixture {
protected:
    void SetUp() override {
        SettlementFixture::SetUp();
        addPartner("C1", "甲", "客户", 10);
        exec("insert into 销售记录表(单号,日期,客户编号,客户名称,优惠金额,已付金额,已清款,有效,运费) "
             "values ('XS1','2025-03-01','C1','甲',5,0,0,-1,0)");
        exec("insert into 销售记录明细表(单号,客户编号,客户名,商品编号,品名,实价,数量,有效,特价,短日期,录入员,付款方式) values "
             "('XS1','C1','甲','P1','衬衫',100,1,-1,0,'2025-03-01','小王','现金'),"
             "('XS1','C1','甲','P2','长裤',20,-1,-1,0,'2025-03-01','小王','现金')");
        exec("insert into 客户余额明细账(单号,销售单号,付款金额,付款日期,单位编号,单位名称,操作员,时间) "
             "values ('FK1','XS1',20,'2025-03-05','C1','甲','管理员','2025-03-05 09:00:00')");
        // Read back because the insert gives no number; without a where clause this relies on the
        // ledger holding just this one payment.
        paymentId = scalar("select 编号 from 客户余额明细账");
        form = new TKehuJZ_Form(form1);
        open(form, "C1", "甲");
        // Drops whatever opening the window showed, so a test sees the messages of its own steps
        // only.
        script.shown.clear();
    }
    void TearDown() override {
        // Goes before the base teardown, since the window was built on the fixture's form1.
        delete form;
        SettlementFixture::TearDown();
    }
    // Cells are joined by | and rows by a comma, in grid order, so one string checks both values
    // and order; an empty cell leaves nothing between its separators.
    static QString gridRows(const ui::DataGrid* g, const QStringList& fields) {
        QStringList out;
        for (int r = 0; r < g->recordCount(); ++r) {
            QStringList cells;
            for (const QString& f : fields) cells << db::Field(g->value(r, f)).asString();
            out << cells.join(u'|');
        }
        return out.join(u',');
    }
    void selectPayment(int row) { form->DBGridEh1->setCurrentIndex(form->DBGridEh1->model()->index(row, 0)); }

    TKehuJZ_Form* form = nullptr;
    QString paymentId;
};

// The button's caption names the view the next click leads to, so it changes with each switch and
// the second click brings the first caption back.
TEST_F(AccountRecordsTest, TheFourViewsOfTheAccount) {
    form->FlatButton2Click();
    EXPECT_EQ(form->FlatButton2->text(), u8("未清款销售单"));
    EXPECT_TRUE(script.shown.empty());  // the running account adds up to the balance
    // The document counts as 100 - 20 - 5 = 75, entered negative, while the payment of 20 is
    // positive.
    const QStringList running{u8("日期"), u8("单号"), u8("付款金额"), u8("类型"), u8("操作员")};
    EXPECT_EQ(gridRows(form->DBGridEh1, running),
              u8("2025-01-01||10|期初|,2025-03-01|XS1|-75|销售|小王,2025-03-05|FK1|20|付款|管理员"));
    form->RzPageControl1->setCurrentIndex(1);
    EXPECT_EQ(gridRows(form->DBGridEh2, {u8("编号"), u8("单号"), u8("付款金额"), u8("销售单号")}),
              u8("||10|,") + paymentId + u8("|FK1|20|XS1"));
    // A document with sold and returned lines is in both tabs, its discount in the sales only.
    form->RzPageControl1->setCurrentIndex(2);
    // 100 less the discount of 5; with the 20 in the returns tab this gives the 75 of the running
    // account.
    EXPECT_EQ(gridRows(form->DBGridEh3, {u8("单号"), u8("付款金额")}), u8("XS1|95"));
    form->RzPageControl1->setCurrentIndex(3);
    EXPECT_EQ(gridRows(form->DBGridEh4, {u8("单号"), u8("付款金额")}), u8("XS1|20"));
    form->FlatButton2Click();
    EXPECT_EQ(form->FlatButton2->text(), u8("查看付款记录"));
}

TEST_F(AccountRecordsTest, ARangeLeavingOutADocumentDiffersFromTheBalance) {
    // Starting on 2 March drops the sale of 1 March but keeps the payment of 5 March, so the sum
    // no longer meets the balance. The date is set before the click, which does the comparing.
    form->cxDateEdit1->setDate(QDate(2025, 3, 2));
    form->FlatButton2Click();
    EXPECT_EQ(script.lastText(),
              u8("往来余额的明细和付款记录明细不一样，请尝试在往来单位里面找到这个客户资料，然后按保存修改。"));
}

TEST_F(AccountRecordsTest, ACorrectionIsANumberBoundToThePaymentRow) {
    form->FlatButton2Click();
    // Row 0 is the opening balance, which has no payment behind it; row 1 is the sale and row 2
    // the payment.
    selectPayment(0);
    form->CorrectClick();
    EXPECT_EQ(script.lastText(), u8("这个付款记录不能删除"));
    selectPayment(2);
    // Each CorrectClick takes one input: the first is refused and must leave both amount and
    // remark as they were, the second changes 20 to 25.
    script.inputs = {u8("0,备注='x'"), u8("25")};
    form->CorrectClick();
    EXPECT_EQ(script.lastText(), u8("请输入数字。"));
    EXPECT_EQ(rows("select 付款金额,ifnull(备注,'') from 客户余额明细账 where 单号='FK1'"), u8("20|"));
    form->CorrectClick();
    EXPECT_EQ(script.lastText(), u8("操作完毕!"));
    EXPECT_EQ(rows("select 付款金额,ifnull(备注,'') from 客户余额明细账 where 单号='FK1'"), u8("25|"));
    // The log entry carries the payment's 编号, and a count of 1 shows the refused input left none.
    EXPECT_EQ(db::Query::scalar(pf.connectionString(), u8("select count(*) from 日志表 where 操作=:t"),
                                {{"t", u8("修改付款记录,编号:") + paymentId}})
                  .asString(),
              u8("1"));
}

TEST_F(AccountRecordsTest, DeletingAPaymentTakesTheRightAndClosesTheWindow) {
    form->FlatButton2Click();
    selectPayment(2);
    // Position 22 of the rights string decides here: 0 stops the deletion, 1 lets it go on to the
    // question.
    form1.CurUserRights[22] = u'0';
    form->DeleteClick();
    EXPECT_EQ(script.lastText(), u8("您没有权限!"));
    form1.CurUserRights[22] = u'1';
    // Only one answer is queued, so the first click is cancelled and the later one, with none
    // left, goes through.
    script.answers = {ui::Answer::Cancel};
    form->DeleteClick();
    EXPECT_EQ(script.lastText(), u8("确定删除这个付款记录吗？注意：已清款的勾不会改回，单号：FK1"));
    EXPECT_EQ(scalar("select count(*) from 客户余额明细账 where 单号='FK1'"), u8("1"));
    form->DeleteClick();
    EXPECT_EQ(script.lastText(), u8("操作完毕"));
    EXPECT_EQ(scalar("select count(*) from 客户余额明细账 where 单号='FK1'"), u8("0"));
    EXPECT_EQ(scalar("select count(*) from 日志表 where 操作='删除付款记录,编号:FK1'"), u8("1"));
    EXPECT_FALSE(form->isVisible());
}

TEST_F(AccountRecordsTest, TheStatementPrintsTheUnpaidLinesOrOneRowPerDocument) {
    pf.installDefaultTemplates();
    form->ComboBox1->clear();
    form->ComboBox1->addItem(u8("客户对账单.fr3"));
    {
        report::Report report;
        ui::GridModel rows;
        ASSERT_EQ(form->prepareStatementReport(report, rows), QString());
        const QString page = report.pageTexts().join(u'\n');
        EXPECT_TRUE(page.contains(u8("单位名称：甲+的对账清单"))) << page.toStdString();
        EXPECT_TRUE(page.contains(u8("衬衫")) && page.contains(u8("长裤")));
        EXPECT_EQ(rows.recordCount(), 2);
    }
    // Sums the sold and the returned line into one row: 100 - 20 - 5 = 75.
    form->OneRowAction->setChecked(true);
    report::Report report;
    ui::GridModel rows;
    ASSERT_EQ(form->prepareStatementReport(report, rows), QString());
    EXPECT_EQ(rows.recordCount(), 1);
    EXPECT_EQ(db::Field(rows.value(0, u8("本次总额"))).asString(), u8("75"));

    // A combo box takes free text only when editable; the name typed matches no template, and the
    // returned text is the error, where an empty one means success.
    form->ComboBox1->setEditable(true);
    form->ComboBox1->setEditText(u8("../../x.fr3"));
    EXPECT_EQ(form->prepareStatementReport(report, rows), u8("打印格式文件不存在：../../x.fr3，请重新选择打印格式。"));
}

}  // namespace
