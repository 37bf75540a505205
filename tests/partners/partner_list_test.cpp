#include "tests/partners/partner_list_fixture.h"
#include "partners/partner_add_form.h"
#include "partners/points_ledger_form.h"
#include "partners/customer_settlement_form.h"
#include "partners/partner_entries.h"
#include "shell/pub_date_search.h"
#include <QApplication>
#include <QClipboard>

namespace {

TEST_F(PartnerListTest, FirstShowingListsEveryoneButTheSuppliers) {
    EXPECT_EQ(list->RzPageControl1->currentIndex(), 3);
    list->show();
    EXPECT_EQ(list->RzPageControl1->currentIndex(), 0);
    EXPECT_EQ(listedCodes(), (QStringList{u("C1"), u("C2"), u("W1"), u("50%_X"), u("AB")}));
    EXPECT_EQ(list->StatusPanel0->text(), u("记录总数：5"));
    EXPECT_TRUE(list->RzPanel3->isVisibleTo(list));
}

// Opened for the suppliers, closed, then opened for the customers as the
// main window does: the list is live again, of the customers, and its
// buttons act on its rows.
TEST_F(PartnerListTest, CustomersOpenedAfterTheClosedSupplierListAreListedLive) {
    list->show();
    list->showPartnerView(true);
    EXPECT_EQ(listedCodes(), QStringList(u("S1")));
    list->close();
    list->show();
    list->showPartnerView(false);
    EXPECT_TRUE(list->currentGrid()->isEnabled());
    EXPECT_EQ(listedCodes(), (QStringList{u("C1"), u("C2"), u("W1"), u("50%_X"), u("AB")}));
    EXPECT_TRUE(list->RzPanel3->isVisibleTo(list));
    list->FlatButton10Click();
    EXPECT_TRUE(record->isVisible());
    EXPECT_EQ(record->OpenedCode, u("C1"));
}

TEST_F(PartnerListTest, FiltersTakeTypedTextLiterally) {
    const struct {
        const char* box;
        const char* text;
        QStringList codes;
    } cases[] = {
        {"RzComboBox7", "O'Neil", {u("C2")}},
        {"RzComboBox2", "%", {u("50%_X")}},
        {"RzComboBox2", "0_", {}},
        {"RzComboBox2", "%_", {u("50%_X")}},
        {"RzComboBox6", "供应商", {u("S1")}},
        {"RzComboBox6", "客户", {u("C1"), u("50%_X"), u("AB")}},
        {"RzComboBox3", " 0.90 ", {u("W1")}},
        {"RzComboBox9", "' or '1'='1", {}},
    };
    for (const auto& c : cases) {
        clearFilters();
        list->findChild<QComboBox*>(u(c.box))->setEditText(u(c.text));
        list->RzBitBtn1Click();
        EXPECT_EQ(listedCodes(), c.codes) << c.box << " " << c.text;
    }
    EXPECT_TRUE(script.shown.empty()) << script.texts().join(u'\n').toStdString();
}

TEST_F(PartnerListTest, ADiscountThatIsNoNumberIsRefusedAndTheListStays) {
    list->RzBitBtn1Click();
    list->RzComboBox3->setEditText(u("九折"));
    list->RzBitBtn1Click();
    EXPECT_EQ(script.lastText(), u("默认折扣必须为数字。"));
    EXPECT_EQ(listedCodes().size(), 5);
}

TEST_F(PartnerListTest, BalancesOfEveryListedPartnerInOneRun) {
    list->YouxiaoCheck->setChecked(true);
    list->RzBitBtn1Click();
    QStringList balances;
    for (int r = 0; r < list->currentGrid()->recordCount(); ++r)
        balances << listedCodes()[r] + u("=") + db::Field(list->currentGrid()->value(r, u("往来余额"))).asString();
    // C1: −60+5 for XS1, +55 for the return XS2, the unposted XS3 not at all,
    // +20 paid, +100 opening. A missing opening balance leaves it empty.
    EXPECT_EQ(balances, (QStringList{u("C1=120"), u("C2=-8"), u("W1=0"), u("50%_X=5"), u("AB=")}));
    // Unticked, every balance is 0.
    list->YouxiaoCheck->setChecked(false);
    list->RzBitBtn1Click();
    EXPECT_EQ(db::Field(list->currentGrid()->value(0, u("往来余额"))).asString(), u("0"));
}

TEST_F(PartnerListTest, SupplierSummaryAddsEachDocumentsDiscount) {
    list->FlatButton2Click();
    // −100+10 and −100+10: two documents with the same discount.
    EXPECT_EQ(resultRows(), QStringList{u("供货|S1|-180")});
    EXPECT_EQ(result->RzPanel1->text(), u("往来供应商余额"));

    form1.CurUserRights[1] = QLatin1Char('0');
    result->DBGridEh1->setRows({}, {});
    list->FlatButton2Click();
    EXPECT_EQ(script.lastText(), u("您没有2权限!"));
    EXPECT_TRUE(resultRows().isEmpty());
}

TEST_F(PartnerListTest, CustomerSummariesRun) {
    list->FlatButton13Click();
    EXPECT_EQ(resultRows(), QStringList{u("O'Neil|C2|-8")});
    list->FlatButton7Click();
    EXPECT_EQ(resultRows().value(0), u("甲|C1|3"));
    list->FlatButton6Click();
    EXPECT_TRUE(resultRows().contains(u("甲|C1|120")));
    EXPECT_TRUE(script.shown.empty()) << script.texts().join(u'\n').toStdString();
}

TEST_F(PartnerListTest, DeletingAPartnerWithDocumentsWarnsFirst) {
    list->RzBitBtn1Click();
    // C1, the first row: its documents and payment are counted.
    script.answers = {ui::Answer::Yes, ui::Answer::No};
    list->ToolButton5Click();
    EXPECT_EQ(script.texts(), (QStringList{u("真的要删除这个客户吗?客户编号:C1"),
                                           u("该客户还有8条单据或往来帐记录，删除后这些记录不再对应任何客户，仍要删除吗?")}));
    EXPECT_EQ(scalar("select count(*) from 客户表 where 客户编号='C1'"), u("1"));

    script.shown.clear();
    script.answers = {ui::Answer::Yes, ui::Answer::Yes};
    list->ToolButton5Click();
    EXPECT_EQ(script.lastText(), u("删除完毕，请刷新。"));
    EXPECT_EQ(scalar("select count(*) from 客户表 where 客户编号='C1'"), u("0"));
    EXPECT_EQ(listedCodes().value(0), u("C2"));
    EXPECT_EQ(scalar("select count(*) from 销售记录明细表 where 客户编号='C1'"), u("4"));

    // A partner without documents needs one answer; without position 30 nothing.
    script.shown.clear();
    script.answers = {ui::Answer::Yes};
    list->ToolButton5Click();
    EXPECT_EQ(script.texts(), (QStringList{u("真的要删除这个客户吗?客户编号:C2"), u("删除完毕，请刷新。")}));
    form1.CurUserRights[29] = QLatin1Char('0');
    list->ToolButton5Click();
    EXPECT_EQ(script.lastText(), u("您没有30权限!"));
    EXPECT_EQ(scalar("select count(*) from 客户表"), u("4"));
}

// A shown list longer than a screen shows its first screen with the count
// and footer of every row; whatever works on the whole list reads the rest
// first.
TEST_F(PartnerListTest, ALongShownListReadsItsRestBeforeAWholeListCommand) {
    pf.exec(u("with recursive n(i) as (select 1 union all select i+1 from n where i<450) "
              "insert into 客户表(客户编号,客户名称,客户类型,期初余额,期初积分,客户邮箱) "
              "select printf('L%04d',i),'长'||i,'客户',i*0.1,1,case when i=450 then 'z@x.cn' end from n"));
    list->YouxiaoCheck->setChecked(true);
    list->show();
    ASSERT_EQ(list->currentGrid()->recordCount(), ui::DataGrid::kFirstScreenRows);
    EXPECT_EQ(list->StatusPanel0->text(), u("记录总数：455"));
    QApplication::processEvents();  // the footer's sums, once the first screen is up
    // 期初余额: 97 of the fixture's customers and 0.1+0.2+…+45; 往来余额: their
    // 117 and the same openings.
    EXPECT_EQ(list->DBGrideh1->footerValue(u("期初余额")), u("10244.5"));
    EXPECT_EQ(list->DBGrideh1->footerValue(u("期初积分")), u("450"));
    EXPECT_EQ(list->DBGrideh1->footerValue(u("往来余额")), u("10264.5"));

    const struct {
        const char* command;
        std::function<void()> run;
        std::function<void()> check;
    } commands[] = {
        {"末条", [&] { list->ToolButton2->click(); },
         [&] { EXPECT_EQ(list->currentField("客户编号"), u("L0450")); }},
        {"复制邮箱", [&] { list->N8Click(); }, [&] { EXPECT_EQ(QApplication::clipboard()->text(), u("z@x.cn")); }},
        {"下一条", [&] {
             list->currentGrid()->selectRow(ui::DataGrid::kFirstScreenRows - 1);
             list->openNeighbour(1);
         },
         [&] { EXPECT_EQ(record->FlatEdit3->text(), u("L0196")); }},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.command);
        list->RzBitBtn1Click();
        ASSERT_EQ(list->currentGrid()->recordCount(), ui::DataGrid::kFirstScreenRows);
        c.run();
        EXPECT_EQ(list->currentGrid()->recordCount(), 455);
        c.check();
    }
}

// The list opens a partner's windows on its selected row: the customer
// settlement, the points ledger and the new-partner dialog of its own, and
// through the ways purchasing and sales offer, the supplier settlement and
// the customer's daily sales report.
TEST_F(PartnerListTest, WindowsOpenOnTheSelectedPartner) {
    TKehuJZ_Form settlement(form1);
    TKehuJF_Form points(form1);
    list->show();
    list->currentGrid()->selectRow(0);  // C1 甲
    list->FlatButton5Click();
    EXPECT_TRUE(settlement.isVisible());
    EXPECT_EQ(settlement.windowTitle(), u("往来客户批量结帐"));
    EXPECT_EQ(settlement.Panel1->text(), u(" 甲"));
    EXPECT_EQ(settlement.Label15->text(), u("C1"));
    EXPECT_EQ(settlement.Label12->text(), u("甲"));
    list->FlatButton9Click();
    EXPECT_TRUE(points.isVisible());
    EXPECT_EQ(points.CustCode, u("C1"));
    EXPECT_EQ(points.CustName, u("甲"));
    EXPECT_EQ(points.Panel1->text(), u("甲"));

    QStringList reports;
    partners::openCustomerSalesReport.offer(
        [&](const QString& code) { reports << code; });
    list->FlatButton14Click();
    partners::openCustomerSalesReport.withdraw();
    EXPECT_EQ(reports, QStringList(u("C1")));

    QStringList suppliers;
    partners::openSupplierSettlement.offer([&](const partners::SettlementPartner& p) {
        suppliers << p.title + u("/") + p.code + u("/") + p.name;
    });
    list->FlatButton4Click();
    list->RzPageControl1->setCurrentIndex(3);
    list->currentGrid()->selectRow(0);
    list->FlatButton4Click();
    list->FlatButton5Click();  // a supplier's settlement is the supplier one
    partners::openSupplierSettlement.withdraw();
    EXPECT_EQ(script.lastText(), u("所选往来单位的不是供应商！"));
    EXPECT_EQ(suppliers, QStringList({u("供应商余额明细账/S1/供货"), u("供应商余额明细账/S1/供货")}));

    list->ToolButton3Click();
    auto* add = qobject_cast<TKehu_ADD*>(ui::FormRegistry::peek(u("TKehu_ADD")));
    ASSERT_NE(add, nullptr);
    EXPECT_TRUE(add->isVisible());
    EXPECT_EQ(add->FlatComboBox8->currentText(), u("客户"));
}

// The date-range analyses hand the dialog their title, statement pieces and
// filter column.
TEST_F(PartnerListTest, AnalysesOpenTheDateRangeDialog) {
    TPubDateSearch search(form1);
    list->FlatButton1Click();
    EXPECT_TRUE(search.isVisible());
    EXPECT_EQ(search.TitleText->text(), u("供应商往来分析"));
    EXPECT_EQ(search.windowTitle(), u("供应商往来分析"));
    EXPECT_TRUE(search.sqlHead().contains(u("from 采购明细记录表")));
    EXPECT_EQ(search.DateField, u("短日期"));
    EXPECT_EQ(search.FilterField, u("仓库"));
    EXPECT_EQ(search.SQLTail, u(" group by 商号,商名 "));
    search.close();
    list->FlatButton3Click();
    EXPECT_EQ(search.TitleText->text(), u("客户往来分析"));
    EXPECT_EQ(search.FilterField, u("发货仓库"));
    EXPECT_TRUE(search.FlatComboBox10->isVisible());
}

}  // namespace
