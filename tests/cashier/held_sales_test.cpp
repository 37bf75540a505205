/*
 * Plays a cashier's keystrokes on the till window and checks what holding, reading back,
 * committing and deleting a sale leave in the database. A held sale is a header in 销售记录表 and lines
 * in 销售记录明细表 with 有效 0 and the mark Kessup挂单; the commit turns them into posted ones under the
 * same number. The number comes from a reservation, a header whose 运费 is still null. Nearly every
 * test compares both sides, the window's memory table and the stored rows, because the window can
 * be replaced while the rows stay.
 */
#include "cashier/cashier_forms.h"
#include "cashier/cashier_window.h"
#include "cashier/held_sales.h"
#include "cashier/held_sales_form.h"
#include "cashier/sale_list.h"
#include "cashier/checkout_form.h"
#include "partners/partner_balance.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/mem_table.h"
#include "shell/stock.h"
#include "tests/cashier/till_fixture.h"
#include "tests/fixtures/utf8.h"
#include "tests/products/picker_shop.h"
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

// Held sales at the till: F7 holds the sale, F8 lists the operator's held
// sales, a chosen one comes back into the sale and its commit posts it.
namespace {

class HeldSalesTest : public ::testing::Test {
protected:
    // The draft XS-DRAFT resembles a held sale in its 有效 of 0 and its operator, but its 备注 is 销售单.
    // Counting, listing or clearing held sales by 有效 alone would reach it, and the tests would
    // notice.
    void SetUp() override {
        fillPickerShop(shop.pf);
        shop.pf.exec(u("insert into 客户表(客户编号,客户名称,客户类型,会员折扣,价格类型,客户密码,期初余额,期初积分) values "
                       "('001','零售客户','零售',1,'单价','',0,0)"));
        // A sales document the cashier saved unposted in the back office,
        // with the payment its save wrote.
        shop.pf.exec(u("insert into 销售记录表(单号,有效,操作员,运费,备注,客户编号,日期) "
                       "values('XS-DRAFT',0,'小林',0,'销售单','001','2026-03-14')"));
        shop.pf.exec(u("insert into 销售记录明细表(单号,商品编号,数量,实价,有效,录入员,发货仓库) "
                       "values('XS-DRAFT','P3',1,8,0,'小林','总仓')"));
        shop.pf.exec(u("insert into 客户余额明细账(单号,付款金额,单位编号,销售单号,操作员) "
                       "values('XS-DRAFT',8,'001','XS-DRAFT','小林')"));
        // The forms are registered before the till starts, since the keys pressed in the tests
        // open them through the registry.
        cashier::createCashierForms();
        startTill();
    }
    // Runs before the fixture's members are destroyed, so the forms are gone before the window is.
    // Deleting a form that was not created is harmless, as peek then gives null. The registry is
    // emptied last, so the next test registers its forms afresh.
    void TearDown() override {
        for (const char* name : {"TShowPrice", "TReadGuaDan", "TSales_SelectPro", "TSelectKeHuForm", "TKessup_KehuADD"})
            delete ui::FormRegistry::peek(u(name));
        ui::FormRegistry::clear();
    }

    // The till started (again): a program that ended without closing its
    // window is gone with everything it held in memory.
    void startTill() {
        // Assigning the new window destroys one that is still there. The settings have to be in
        // place before FormShow, which starts the till with them.
        window = std::make_unique<cashier::Tform1>();
        window->ConnStr = shop.conn();
        window->CurUserName = TillFolder::kCashier;
        window->CurUserRights = QString(100, QLatin1Char('1'));
        window->CurUserEmpNo = u("07");
        window->DefaultWarehouse = u("总仓");
        // A failed assertion leaves only this method. Called from SetUp it also keeps the test
        // body from running, but called from a test body the test goes on.
        ASSERT_TRUE(window->FormShow());
        window->show();
    }
    // Enters a bar code as a scanner would, as text followed by Return. In this shop 690001 is P1
    // and 690004 is P3.
    void scan(const char* code) {
        window->RzButtonEdit2->setText(u(code));
        QTest::keyClick(window->RzButtonEdit2, Qt::Key_Return);
    }
    // A form or dialog may have taken the activation since the last key. The window is activated,
    // pending events are handled and the entry box gets the focus before the key is sent.
    void press(Qt::Key key) {
        window->activateWindow();
        QApplication::processEvents();
        window->RzButtonEdit2->setFocus();
        QTest::keyClick(window->RzButtonEdit2, key);
    }
    // Looks the list up on each call and gives null while none is registered, which is why the
    // first use is asserted.
    cashier::TReadGuaDan* list() const {
        return qobject_cast<cashier::TReadGuaDan*>(ui::FormRegistry::peek(u("TReadGuaDan")));
    }
    // Binds the number only when the statement contains :n, so queries about a literal number can
    // be passed alone. The result is read as text, and several columns are therefore joined with
    // slashes in the SQL.
    QString one(const char* sql, const QString& number = {}) const {
        QVariantHash params;
        if (u(sql).contains(u(":n"))) params.insert(u("n"), number);
        return shop.scalar(u(sql), params).asString();
    }
    double stock(const char* product) const { return shell::loadkucun_number(shop.conn(), u(product)); }
    // A customer without a figure counts as 0, so before and after can be compared as plain
    // numbers.
    double balance() const {
        const partners::Figure b = partners::customerBalance(shop.conn(), u("001"));
        return b ? b->asNumber() : 0;
    }
    // The back-office draft and its payment, as they were.
    void expectDraftUntouched() const {
        // Counts the header only while its 有效 is still 0. Posting the draft would turn the first
        // figure to 0, and deleting its payment would turn the last.
        EXPECT_EQ(one("select (select count(*) from 销售记录表 where 单号='XS-DRAFT' and 有效=0)||'/'||"
                      "(select count(*) from 销售记录明细表 where 单号='XS-DRAFT')||'/'||"
                      "(select count(*) from 客户余额明细账 where 单号='XS-DRAFT')"),
                  u("1/1/1"));
    }

    // The window is declared after the shop and so destroyed before it, while the database it is
    // connected to still exists.
    TillFolder shop;
    std::unique_ptr<cashier::Tform1> window;
};

TEST_F(HeldSalesTest, HoldListReadBackAfterARestartAndCommit) {
    const double stockBefore = stock("P1");
    const double balanceBefore = balance();
    scan("690001");
    scan("690001");
    scan("690004");
    // The number is noted before the hold, because afterwards the box already shows the one for
    // the next sale.
    const QString held = window->RzEdit1->text();
    press(Qt::Key_F7);
    EXPECT_EQ(shop.script.texts(), QStringList({u("确定将进行挂单保存吗？"), u("挂单保存完毕。")}));
    // The hold fills the reserved header: 运费 goes from null to 0, and with that the number no
    // longer counts as a mere reservation.
    EXPECT_EQ(one("select 有效||'/'||printf('%g',运费)||'/'||备注||'/'||附加说明||'/'||客户编号||'/'||仓库 from 销售记录表 where 单号=:n", held),
              u("0/0/Kessup挂单/Kessup录入/001/总仓"));
    // Two scans of P1 made one line with quantity 2. At 18 and 8 the lines come to 36 + 8 = 44,
    // the total that the list and the sale show below.
    EXPECT_EQ(one("select group_concat(商品编号||'/'||printf('%g/%g',数量,实价)||'/'||有效||'/'||付款说明, '|') from "
                  "(select * from 销售记录明细表 where 单号=:n order by 编号)",
                  held),
              u("P1/2/18/0/Kessup挂单|P3/1/8/0/Kessup挂单"));
    EXPECT_EQ(stock("P1"), stockBefore) << "a held sale moves no stock";
    EXPECT_EQ(balance(), balanceBefore);
    EXPECT_EQ(window->MemTableEh1->recordCount(), 0);
    EXPECT_NE(window->RzEdit1->text(), held);
    EXPECT_EQ(window->RzLabel26->text(), u("挂单[01]")) << "the back-office draft is no held sale";

    press(Qt::Key_F8);
    ASSERT_NE(list(), nullptr);
    ASSERT_TRUE(list()->isVisible());
    ASSERT_EQ(list()->DBGridEh1->recordCount(), 1);
    EXPECT_EQ(list()->DBGridEh1->value(0, u("单号")).toString(), held);
    EXPECT_EQ(list()->DBGridEh1->value(0, u("件数")).toDouble(), 3);
    EXPECT_EQ(list()->DBGridEh1->value(0, u("本次总额")).toDouble(), 44);
    QTest::keyClick(list()->DBGridEh1, Qt::Key_Return);
    EXPECT_FALSE(list()->isVisible());
    EXPECT_TRUE(window->EditingHeldSale);
    EXPECT_EQ(window->RzEdit1->text(), held);
    ASSERT_EQ(window->MemTableEh1->recordCount(), 2);
    EXPECT_EQ(window->Sale->totals().total, 44);
    // The stored lines stay until the commit replaces them. Removing them on reading back would
    // lose the sale if the program ended in between, which is what happens next.
    EXPECT_EQ(one("select count(*) from 销售记录明细表 where 单号=:n and 有效=0", held), u("2"))
        << "reading back keeps the held lines";

    // The program ends before the commit: the held sale is all there.
    window.reset();
    shop.script.shown.clear();
    startTill();
    EXPECT_EQ(window->RzLabel26->text(), u("挂单[01]"));
    // Read by its number this time, without the list, into a window that knows nothing of the
    // sale.
    window->readHeldSale(held);
    ASSERT_EQ(window->MemTableEh1->recordCount(), 2);
    EXPECT_EQ(window->MemTableEh1->value(0, u("shuliang")).toDouble(), 2);
    EXPECT_EQ(window->MemTableEh1->value(0, u("shijia")).toDouble(), 18);
    EXPECT_EQ(window->MemTableEh1->value(1, u("pinming")).toString(), u("O'Neil 帽"));
    EXPECT_EQ(window->RzEdit1->text(), held);

    // The heartbeat leaves the held sale's number alone.
    window->OnLineTimeTimer();
    EXPECT_EQ(window->RzEdit1->text(), held);

    press(Qt::Key_F12);
    auto* checkout = qobject_cast<TShowPrice*>(ui::FormRegistry::peek(u("TShowPrice")));
    ASSERT_NE(checkout, nullptr);
    // The answers are used up in order, one for each question. The amount paid is then the whole
    // 44, so the customer's balance must not move.
    shop.script.answers = {ui::Answer::Ok, ui::Answer::Cancel};  // committed, no receipt
    checkout->kehuEdit1->setText(u("44"));
    QTest::keyClick(checkout->kehuEdit1, Qt::Key_Return);
    EXPECT_EQ(one("select 有效||'/'||备注 from 销售记录表 where 单号=:n", held), u("-1/销售单"));
    // Exactly two lines with 有效 -1: had the held ones stayed beside the posted ones, there would
    // be four.
    EXPECT_EQ(one("select group_concat(商品编号||'/'||printf('%g',数量)||'/'||有效, '|') from "
                  "(select * from 销售记录明细表 where 单号=:n order by 编号)",
                  held),
              u("P1/2/-1|P3/1/-1"))
        << "the held lines gave way to the posted ones";
    EXPECT_EQ(stock("P1"), stockBefore - 2);
    EXPECT_EQ(balance(), balanceBefore) << "paid in full";
    EXPECT_FALSE(window->EditingHeldSale);
    EXPECT_NE(window->RzEdit1->text(), held);
    EXPECT_EQ(window->RzLabel26->text(), u("挂单[00]"));
    expectDraftUntouched();
}

TEST_F(HeldSalesTest, ASpecialPriceLineComesBackAsHeldAndEarnsNoPoints) {
    shop.pf.exec(u("insert into 销售记录表(单号,有效,操作员,运费,备注,附加说明,客户编号,客户名称,仓库,收款账户,业务员,"
                   "摘要,折扣,价格类型,日期) values('XS-H1',0,'小林',0,'Kessup挂单','Kessup录入','001','零售客户',"
                   "'总仓','现金','小林','门店',1,'单价','2026-03-14')"));
    // The line was sold at 40 against a list price of 50 and is marked as 特价. Reading it back must
    // take the stored price and carry the mark over as bujifen, the field that keeps it from
    // earning points.
    shop.pf.exec(u("insert into 销售记录明细表(单号,商品编号,品名,单价,实价,数量,折扣,进价,批发价,会员价,特价,有效,"
                   "发货仓库,录入员,付款说明) values('XS-H1','P2','裤子',50,40,1,1,30,40,45,1,0,'总仓','小林','Kessup挂单')"));
    window->readHeldSale(u("XS-H1"));
    ASSERT_EQ(window->MemTableEh1->recordCount(), 1);
    EXPECT_EQ(window->MemTableEh1->value(0, u("shijia")).toDouble(), 40) << "not reset to its list price";
    EXPECT_TRUE(window->MemTableEh1->value(0, u("bujifen")).toBool());
    EXPECT_EQ(window->FlatComboBox1->currentText(), u("门店"));
    // A quantity typed later keeps the price too.
    window->Sale->setQuantity(0, 2);
    EXPECT_EQ(window->MemTableEh1->value(0, u("shijia")).toDouble(), 40);

    // Held again: the same header, its lines replaced.
    shop.script.shown.clear();
    press(Qt::Key_F7);
    EXPECT_EQ(shop.script.lastText(), u("挂单保存完毕。"));
    // One line with quantity 2, still marked as special. Without the replacement the old line
    // would remain and give 2 lines and a sum of 3.
    EXPECT_EQ(one("select count(*)||'/'||printf('%g',sum(数量))||'/'||(min(特价)<>0) from 销售记录明细表 where 单号='XS-H1'"), u("1/2/1"));
    EXPECT_EQ(one("select count(*) from 销售记录表 where 单号='XS-H1'"), u("1"));
}

TEST_F(HeldSalesTest, RefusedHoldsWriteNothing) {
    press(Qt::Key_F7);
    EXPECT_EQ(shop.script.lastText(), u("空单不能挂单。"));
    scan("690001");
    // Cancelled at the question.
    shop.script.answers = {ui::Answer::Cancel};
    press(Qt::Key_F7);
    // The reservation was taken meanwhile: a new number, nothing held.
    const QString number = window->RzEdit1->text();
    // Setting 运费 takes the number out of the reserved state, just as another sale using it would.
    // The hold must notice this and must not write over that header.
    shop.pf.exec(u("update 销售记录表 set 运费=0 where 单号=:n"), {{u("n"), number}});
    // Insert starts a hold as F7 does.
    press(Qt::Key_Insert);
    EXPECT_EQ(shop.script.lastText(), cashier::kNumberChanged);
    EXPECT_NE(window->RzEdit1->text(), number);
    EXPECT_EQ(window->MemTableEh1->recordCount(), 1) << "the sale stays to be held again";
    EXPECT_EQ(one("select count(*) from 销售记录明细表 where 付款说明='Kessup挂单'"), u("0"));

    // A line without a price is refused; one below cost is held with a warning.
    ui::MemTable lines;
    lines.setFields(cashier::saleLineFields());
    lines.append();
    // The price of 5 is below the cost of 10, which brings the warning but no refusal. The check
    // is called directly with an empty sale, so only the line can give a reason.
    for (const auto& [field, value] : std::initializer_list<std::pair<const char*, QVariant>>{
             {"商品编号", u("P1")}, {"shuliang", 1}, {"zhekou", 1}, {"shijia", 5}, {"danjia", 20},
             {"jinjia", 10}, {"pifajia", 15}, {"huiyuanjia", 18}})
        lines.setValue(u(field), value);
    lines.post();
    cashier::SaleCheck check = cashier::checkHold({}, lines);
    EXPECT_EQ(check.warnings, QStringList{u("提醒：P1 是亏本销售。")});
    EXPECT_TRUE(check.refusal.isEmpty()) << "an empty list price is no reason";
    lines.edit();
    // An empty value is different from a price of 0: the member price now has no value at all, and
    // that is refused.
    lines.setValue(u("huiyuanjia"), QVariant());
    lines.post();
    EXPECT_EQ(cashier::checkHold({}, lines).refusal, u("会员价不能为空！"));
}

TEST_F(HeldSalesTest, DeletesReachOnlyTheTillsHoldsAndEndTheirEditing) {
    // Each hold empties the sale and takes a new number, so the loop leaves two held sales of one
    // line each.
    for (const char* code : {"690001", "690004"}) {
        scan(code);
        press(Qt::Key_F7);
    }
    // Sorted by 编号, so the first entry is the older sale. The list shows them the other way round,
    // and its first row is therefore the second entry here.
    const QStringList held = db::Query::firstColumn(shop.conn(), u("select 单号 from 销售记录表 where 备注='Kessup挂单' order by 编号"));
    ASSERT_EQ(held.size(), 2);
    EXPECT_EQ(window->RzLabel26->text(), u("挂单[02]"));

    // The newest is first; deleting it leaves the other.
    press(Qt::Key_F8);
    ASSERT_EQ(list()->DBGridEh1->recordCount(), 2);
    shop.script.shown.clear();
    list()->RzBitBtn1Click();
    EXPECT_EQ(shop.script.texts(), QStringList{u("所选挂单已删除，请刷新。")});
    EXPECT_FALSE(list()->isVisible());
    EXPECT_EQ(one("select count(*) from 销售记录明细表 where 单号=:n", held[1]), u("0"));
    EXPECT_EQ(window->RzLabel26->text(), u("挂单[01]"));

    // The one being edited is deleted with all of them: the sale goes on
    // under a new number of its own.
    window->readHeldSale(held[0]);
    ASSERT_TRUE(window->EditingHeldSale);
    press(Qt::Key_F8);
    shop.script.shown.clear();
    list()->FlatButton2Click();
    EXPECT_EQ(shop.script.texts(), QStringList({u("确认清空列表中全部的挂单记录吗？"), u("清空操作已完成！")}));
    EXPECT_FALSE(window->EditingHeldSale);
    // A reservation is recognised by its null 运费, and exactly one header must exist for the number
    // shown.
    EXPECT_EQ(one("select count(*) from 销售记录表 where 运费 is null and 单号=:n", window->RzEdit1->text()), u("1"))
        << "a reservation of its own";
    EXPECT_EQ(window->MemTableEh1->recordCount(), 1);
    EXPECT_EQ(window->RzLabel26->text(), u("挂单[00]"));
    EXPECT_EQ(one("select count(*) from 销售记录表 where 备注='Kessup挂单'"), u("0"));
    // The log follows the steps of the test. Clearing the list writes an entry for each sale it
    // deletes and then one for the whole, so the older sale appears before 清空全部挂单.
    EXPECT_EQ(one("select group_concat(操作, '|') from (select 操作 from 日志表 where 操作 like '%挂单%' order by rowid)"),
              u("销售单挂单保存，单号：") + held[0] + u("|销售单挂单保存，单号：") + held[1] + u("|删除挂单 单号：") +
                  held[1] + u("|读取挂单|删除挂单 单号：") + held[0] + u("|清空全部挂单"));
    expectDraftUntouched();
}

}  // namespace
