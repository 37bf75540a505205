/*
 * Drives two windows the way a cashier would and checks the outcome in the sale, in the database
 * and in the messages shown. The search window reads 客户表 and hands the chosen customer to a
 * SaleList, which then carries the price level, discount, balance and points. The entry window
 * checks its boxes and adds a row to the same table. The fixture seeds that table anew for each
 * test, so the expected codes, counts and sums follow from its inserts. ScriptedDialogs collects
 * the message texts, which the tests compare in order.
 */
#include "cashier/customer_add_form.h"
#include "cashier/sale_list.h"
#include "cashier/customer_search_form.h"
#include "cashier/sale_commit.h"
#include "platform/os/program_folder.h"
#include "tests/cashier/till_shop.h"
#include "tests/fixtures/program_folder.h"
#include "tests/fixtures/scripted_dialogs.h"
#include "tests/fixtures/table_rows.h"
#include "tests/fixtures/utf8.h"
#include <QTest>
#include <gtest/gtest.h>

// The till's customer search and its new customer window.
namespace {

class TillCustomerTest : public ::testing::Test {
protected:
    void SetUp() override {
        os::setFixedNow(QDateTime(QDate(2025, 3, 20), QTime(10, 0, 0)));
        // The order of these rows matters: the new customer window must offer 会员 and 西区 because
        // they come first. 供应商 is listed as a customer type too, so that the search tree can be
        // seen to leave it out.
        pf.exec(u("insert into 属性设置表(类别,下拉值) values('客户类型','会员'),('客户类型','供应商'),"
                  "('客户类型','批发客户'),('客户区域','西区'),('客户区域','东区'),('客户地址','南街1号'),"
                  "('品牌','甲牌')"));
        // H1 a member with a password, credit of 100 less a posted sale of
        // 30, and 50 opening points; P1 a wholesale customer; S1 a supplier
        // whose name matches every search.
        pf.exec(u("insert into 客户表(客户编号,客户名称,客户类型,客户区域,联系人,联系方式,客户地址,会员折扣,价格类型,"
                  "客户密码,期初余额,期初积分,助记码) values "
                  "('001','零售客户','零售','东区','','','',1,'零售价','',0,0,'lskh'),"
                  "('H1','张三','会员','西区','张先生','138','南街1号',0.9,'会员价','202cb962ac59075b964b07152d234b70',"
                  "100,50,'zs'),"
                  "('P1','50%批发','批发客户','东区','','','',1,'批发价','',-20,0,'pf'),"
                  "('S1','张三供应商','供应商','','','','',1,'零售价','',0,0,'zsgys')"));
        // The posted sale behind H1's figures needs both its header and its line. One piece at 30
        // lowers the credit from 100 to 70 and raises the points from 50 to 80 before the factor
        // is applied.
        pf.exec(u("insert into 销售记录表(单号,客户编号,客户名称,有效,优惠金额) values('XS1','H1','张三',-1,0)"));
        pf.exec(u("insert into 销售记录明细表(单号,客户编号,客户名,商品编号,实价,数量,有效,特价) "
                  "values('XS1','H1','张三','A',30,1,-1,0)"));
        sales::PricingSettings s;
        // The captions match the 价格类型 texts of the customers above; that text is what leads from a
        // customer to a price level, 会员价 to Member and 批发价 to Wholesale.
        s.danjiaCaption = u("零售价");
        s.pifajiaCaption = u("批发价");
        s.huiyuanjiaCaption = u("会员价");
        sale = std::make_unique<cashier::SaleList>(pf.connectionString(), s);
        // The search window gets its setup, the sale that receives the customer and the form to
        // show again before a test uses it. The 2 is the factor for points: 80 become 160.
        select.setSetup(pf.connectionString(), 2);
        select.setSale(sale.get());
        select.setCallerForm(&caller);
    }
    // The fixed time lives outside the fixture, so it has to be lifted here or the next test would
    // still run in March 2025.
    void TearDown() override { os::setFixedNow({}); }

    // Keeps the order of the rows, so a comparison with this list checks the sorting as well as
    // the matches.
    QStringList listedCodes() const {
        QStringList codes;
        for (int r = 0; r < select.DBGridEh1->recordCount(); ++r)
            codes << select.DBGridEh1->value(r, u("客户编号")).toString();
        return codes;
    }

    // Adds a line at full price: the discount is 1 and the actual and original price are equal.
    // Whatever the total loses later therefore comes from the chosen customer.
    void addLine(double price) {
        ui::MemTable& l = sale->lines();
        l.append();
        l.setValue(u("商品编号"), u("A"));
        l.setValue(u("zhekou"), 1);
        l.setValue(u("shijia"), price);
        l.setValue(u("yuanjia"), price);
        l.setValue(u("shuliang"), 1);
        l.post();
    }

    // Members are destroyed in reverse order. The window goes first, while the sale and the caller
    // it points to still exist, and the program folder outlives everything that uses its database.
    ScriptedDialogs script;
    ProgramFolder pf;
    std::unique_ptr<cashier::SaleList> sale;
    QWidget caller;
    cashier::TSelectKeHuForm select;
};

TEST_F(TillCustomerTest, SearchFindsCustomersNeverSuppliersWithTheTextTakenLiterally) {
    select.show();
    // S1 is missing although nothing has been typed yet, so suppliers are left out of the full
    // list as well as of the matches.
    EXPECT_EQ(listedCodes(), (QStringList{"001", "H1", "P1"}));
    QStringList types;
    for (int i = 0; i < select.TreeView1->topLevelItemCount(); ++i) types << select.TreeView1->topLevelItem(i)->text(0);
    EXPECT_EQ(types, (QStringList{"所有客户", "会员", "批发客户"}));
    // Both 张三 and 张三供应商 contain this text, and only the first is a customer. The next search finds
    // the same row through its phone number.
    select.searchFor(u("张"));
    EXPECT_EQ(listedCodes(), QStringList{"H1"});
    select.searchFor(u("138"));
    EXPECT_EQ(listedCodes(), QStringList{"H1"});
    // As a pattern the percent sign would match every row. Taken literally it occurs only in the
    // name 50%批发. The quote after it matches nothing and must not upset the query, which would
    // show up as a message at the end.
    select.searchFor(u("%"));
    EXPECT_EQ(listedCodes(), QStringList{"P1"});
    select.searchFor(u("'"));
    EXPECT_EQ(listedCodes(), QStringList{});
    // The last search left the grid empty, so these rows can only come from a new query by the
    // click. Sorted by region, the two customers of 东区 come before H1 of 西区.
    select.TreeView1->setCurrentItem(select.TreeView1->topLevelItem(0));
    select.TreeView1Click();
    EXPECT_EQ(listedCodes(), (QStringList{"001", "P1", "H1"}));  // by region
    select.TreeView1->setCurrentItem(select.TreeView1->topLevelItem(2));
    select.TreeView1Click();
    EXPECT_EQ(listedCodes(), QStringList{"P1"});
    EXPECT_TRUE(script.shown.empty());
}

TEST_F(TillCustomerTest, ChoosingAMemberAppliesItsDiscountLevelBalancePointsAndPassword) {
    addLine(100);
    addLine(40);
    select.searchFor(u("张三"));
    // Return in the grid chooses the current row. The second customer below is chosen with the
    // button instead, so both ways are covered.
    QTest::keyClick(select.DBGridEh1, Qt::Key_Return);
    const cashier::SaleCustomer& c = sale->customer();
    EXPECT_EQ(c.code, u("H1"));
    EXPECT_EQ(c.name, u("张三"));
    EXPECT_EQ(c.contact + u'/' + c.phone + u'/' + c.address, u("张先生/138/南街1号"));
    EXPECT_TRUE(c.hasPassword());
    EXPECT_DOUBLE_EQ(c.balance, 70);
    EXPECT_DOUBLE_EQ(c.points, 160);  // (50 + 30) × 2
    EXPECT_EQ(sale->level(), sales::Tier::Member);
    EXPECT_EQ(sale->priceType(), u("会员价"));
    // The lines were entered before the customer was chosen, so choosing has to reprice what is
    // already there: 100 × 0.9 = 90 and 40 × 0.9 = 36.
    EXPECT_DOUBLE_EQ(sale->totals().total, 126);  // 90 + 36
    EXPECT_EQ(script.texts(), QStringList{
        u("该客户有预存余额，如果要从预存余额中扣除减少，结帐时，请把【客户支付】改为0，才会从预存余额扣除。")});
    EXPECT_FALSE(select.isVisible());
    EXPECT_TRUE(caller.isVisible());

    // A customer who owes: no message, no discount, no password.
    select.searchFor(u("批发"));
    select.FlatButton1Click();
    EXPECT_EQ(sale->customer().code, u("P1"));
    EXPECT_FALSE(sale->customer().hasPassword());
    EXPECT_DOUBLE_EQ(sale->customer().balance, -20);
    EXPECT_DOUBLE_EQ(sale->customer().points, 0);
    EXPECT_EQ(sale->level(), sales::Tier::Wholesale);
    // Still the one message from H1: a balance of -20 is a debt, so there is no credit to point
    // out.
    EXPECT_EQ(script.shown.size(), 1u);
}

TEST_F(TillCustomerTest, ANewCustomerIsCheckedSavedAndLogged) {
    cashier::TKessup_KehuADD add;
    add.setSetup({pf.connectionString(), u("收银员"), u("0.95"), u("4"), u("零售价"), u("批发价"), u("会员价")});
    add.show();
    EXPECT_EQ(add.codeEdit->text(), u("0005"));  // four rows, four digits
    EXPECT_EQ(add.discountEdit->text(), u("0.95"));
    EXPECT_EQ(add.priceTypeBox->currentText(), u("零售价"));
    EXPECT_EQ(add.typeBox->currentText(), u("会员"));  // the list's first value in table order
    EXPECT_EQ(add.regionBox->currentText(), u("西区"));

    // The member type and the member price name each other literally,
    // whatever the shop calls its member price.
    add.typeBox->setEditText(u("会员"));
    add.typeExit();
    EXPECT_EQ(add.priceTypeBox->currentText(), u("会员价"));
    // Puts a text other than 会员价 into the box after the type has set it, and the choice of 批发价
    // further down must be what is saved.
    add.priceTypeBox->setEditText(u("单价"));

    // Three saves are refused in turn: an empty name, a name in use with a free code, and a free
    // name with a code in use. Their messages are compared together after the fourth save, which
    // succeeds.
    add.FlatButton1Click();
    add.nameEdit->setText(u("张三"));
    add.FlatButton1Click();
    add.codeEdit->setText(u("H1"));
    add.nameEdit->setText(u("李四"));
    add.FlatButton1Click();
    add.codeEdit->setText(u("0005"));
    add.nameEdit->setText(u("王"));
    // The mnemonic is worked out when a key is released in the name box. Setting the text alone
    // does not send that event, so the test sends a harmless key.
    QTest::keyRelease(add.nameEdit, Qt::Key_End);
    EXPECT_EQ(add.mnemonicEdit->text(), QString());  // one character: two bytes
    add.nameEdit->setText(u("王五"));
    QTest::keyRelease(add.nameEdit, Qt::Key_End);
    EXPECT_EQ(add.mnemonicEdit->text(), u("ww"));
    add.priceTypeBox->setEditText(u("批发价"));
    add.FlatButton1Click();
    EXPECT_EQ(script.texts(), (QStringList{u("客户名称不能为空。"), u("该客户名称已经存在，请更改。"),
                                           u("该客户编号已经存在，请更改。"), u("操作成功！")}));
    // The type was left at 会员 while the price type was changed by hand, and both are stored as
    // they stood. The empty place between the slashes is the birthday.
    EXPECT_EQ(tableRows(pf.connectionString(),
                        u("select 客户名称,客户类型,价格类型,会员折扣,助记码,ifnull(客户生日,''),期初余额,客户简介 "
                          "from 客户表 where 客户编号='0005'")),
              u("王五/会员/批发价/0.95/ww//0/暂无"));
    EXPECT_EQ(tableRows(pf.connectionString(), u("select 操作员,操作 from 日志表")), u("收银员/Kessup新增客户"));
    // Cleared for the next one: the discount is 1 and the code stays.
    EXPECT_EQ(add.nameEdit->text(), QString());
    EXPECT_EQ(add.discountEdit->text(), u("1"));
    EXPECT_EQ(add.codeEdit->text(), u("0005"));
}

// A customer made at the counter can be sold to: a text longer than the
// narrowest column a sale writes it to, or than its column of 客户表, is
// named with its limit and nothing is saved.
TEST_F(TillCustomerTest, ANewCustomerWithATextTooLongForItsColumnIsRefusedByName) {
    cashier::TKessup_KehuADD add;
    add.setSetup({pf.connectionString(), u("收银员"), u("1"), u("4"), u("零售价"), u("批发价"), u("会员价")});
    add.show();
    // Each case is one character over its limit, 51 for 50 or 256 for 255. The pointer to member
    // lets one loop fill a different box each time.
    struct Case {
        QLineEdit* cashier::TKessup_KehuADD::*box;
        int length;
        const char* refusal;
        bool focused;  // the box takes the focus back
    } cases[] = {
        {&cashier::TKessup_KehuADD::nameEdit, 51, "客户名称不能超过50个字符。", true},
        {&cashier::TKessup_KehuADD::codeEdit, 51, "客户编号不能超过50个字符。", true},
        {&cashier::TKessup_KehuADD::contactEdit, 51, "联系人不能超过50个字符。", false},
        {&cashier::TKessup_KehuADD::phoneEdit, 256, "联系方式不能超过255个字符。", false},
        {&cashier::TKessup_KehuADD::qqEdit, 51, "QQ号码不能超过50个字符。", false},
        {&cashier::TKessup_KehuADD::hobbyEdit, 51, "兴趣爱好不能超过50个字符。", false},
    };
    for (const Case& k : cases) {
        // Code and name are filled again in each round, because the round before may have cleared
        // one of them and an empty name would be refused for another reason.
        add.codeEdit->setText(u("0005"));
        add.nameEdit->setText(u("王五"));
        QLineEdit* box = add.*k.box;
        box->setText(QString(k.length, u'长'));
        script.shown.clear();
        // The focus is moved away first; otherwise a box that already had it would pass the check
        // below without being given it back.
        add.FlatButton3->setFocus();
        add.FlatButton1Click();
        EXPECT_EQ(script.texts(), QStringList{u(k.refusal)});
        if (k.focused) {
            EXPECT_EQ(add.focusWidget(), box) << k.refusal;
        }
        box->clear();
    }
    // The four customers are those of the fixture, so none of the six refused saves left a row.
    EXPECT_EQ(tableRows(pf.connectionString(), u("select count(*) from 客户表")), u("4")) << "nothing saved";

    // Fifty characters are saved, and a sale to that customer passes its checks.
    const QString name(50, u'长');
    add.codeEdit->setText(u("0005"));
    add.nameEdit->setText(name);
    add.contactEdit->setText(QString(50, u'联'));
    script.shown.clear();
    add.FlatButton1Click();
    EXPECT_EQ(script.texts(), QStringList{u("操作成功！")});
    ui::MemTable lines;
    lines.setFields(sales::salesLineFields());
    // P1 is a product code here and has nothing to do with the customer P1. The sale repeats the
    // saved name and contact at their full fifty characters, to show that the limits of the two
    // sides agree.
    addTillLine(lines, {"P1", "衬衫", 1, 25});
    cashier::TillSale s;
    s.number = u("XS2");
    s.discountText = u("1");
    s.paidText = u("25");
    s.customerCode = u("0005");
    s.customerName = name;
    s.contact = QString(50, u'联');
    EXPECT_EQ(cashier::checkSale(s, lines, {pf.connectionString(), u("收银员")}).refusal, QString());
}

}  // namespace
