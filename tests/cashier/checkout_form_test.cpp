#include "cashier/sale_list.h"
#include "cashier/sale_values.h"
#include "cashier/checkout_form.h"
#include "tests/fixtures/printers.h"
#include "tests/fixtures/program_folder.h"
#include "tests/fixtures/scripted_dialogs.h"
#include "tests/fixtures/utf8.h"
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Types `text` into `box` as the operator does, key by key.
void typeInto(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

sales::PricingSettings retail() {
    sales::PricingSettings s;
    s.danjiaCaption = u("零售价");
    s.pifajiaCaption = u("批发价");
    s.huiyuanjiaCaption = u("会员价");
    return s;
}

class ShowPriceTest : public ::testing::Test {
protected:
    ShowPriceTest() : sale(pf.connectionString(), retail()) {
        cashier::SaleCustomer walkIn;
        walkIn.code = u("0");
        walkIn.name = u("散客");
        walkIn.priceType = u("零售价");
        sale.setDefaultCustomer(walkIn);
    }
    // A line of `amount`, as the picker adds it.
    void add(double amount) {
        ui::MemTable& l = sale.lines();
        l.append();
        for (const char* field : {"danjia", "shijia", "yuanjia", "pifajia", "huiyuanjia"})
            l.setValue(u(field), amount);
        l.setValue(u("商品编号"), u("P1"));
        l.setValue(u("jinjia"), 1);
        l.setValue(u("zhekou"), 1);
        l.setValue(u("shuliang"), 1);
        l.post();
    }
    // The member 乙 with a prepaid credit of `balance` and the password "666".
    void chooseMember(double balance, const char* code = "C2") {
        cashier::SaleCustomer member;
        member.code = u(code);
        member.name = u("乙");
        member.priceType = u("零售价");
        member.passwordDigest = u("fae0b27c451c728867a567e8c1bb4e53");
        member.balance = balance;
        sale.chooseCustomer(member);
    }

    ProgramFolder pf;
    ScriptedDialogs script;
    cashier::SaleList sale;
    TShowPrice form;
    QSignalSpy commits{&form, &TShowPrice::commitRequested};
};

TEST_F(ShowPriceTest, OpensWithThePaymentOfTheAmountDueAndShowsTheChange) {
    add(60);
    add(40);
    form.openFor(sale, true);
    EXPECT_EQ(form.RzEdit2->text() + u'|' + form.RzEdit1->text() + u'|' + form.kehuEdit1->text() + u'|' +
                  form.FlatEdit27->text(),
              u("100|100|100|0"));
    typeInto(form.FlatEdit25, u("5"));
    EXPECT_EQ(form.RzEdit1->text() + u'|' + form.kehuEdit1->text() + u'|' + form.FlatEdit27->text(),
              u("95|95|0"))
        << "discount 5 of 100: the payment becomes the amount due, and so there is no change";
    EXPECT_EQ(sale.totals().total, 95);
    typeInto(form.kehuEdit1, u("1a0b0.2"));
    EXPECT_EQ(form.kehuEdit1->text(), u("100.2")) << "letters are not typed";
    EXPECT_EQ(form.FlatEdit27->text(), u("5.2"));
    typeInto(form.kehuEdit1, u("100.005"));
    EXPECT_EQ(form.FlatEdit27->text(), u("5.01")) << "the payment counts to the cent";
    QTest::keyClick(form.kehuEdit1, Qt::Key_Return);
    EXPECT_EQ(commits.count(), 1) << "a customer without credit commits at once";
    EXPECT_EQ(cashier::tillSaleOf(sale, {}, form.password()).paidText, u("100.005"));

    typeInto(form.kehuEdit1, u(".."));
    form.RzBitBtn2Click();
    EXPECT_EQ(script.lastText(), u("客户支付只能为数字!"));
    typeInto(form.kehuEdit1, u("6900000000011"));
    form.RzBitBtn2Click();
    EXPECT_EQ(script.lastText(), u("客户支付超出范围，只能在-1,000,000,000,000到1,000,000,000,000之间。"))
        << "a number too large is said with the range";
    EXPECT_EQ(commits.count(), 1);

    // Without the right to give a discount the box only shows it.
    form.openFor(sale, false);
    EXPECT_FALSE(form.FlatEdit25->isEnabled());
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
}

// The change follows every key typed into the discount amount: it is the
// change of the payment then shown, as leaving the box shows it, never the
// payment before the discount against the new amount due.
TEST_F(ShowPriceTest, TheChangeFollowsEachKeyOfTheDiscountAmount) {
    add(10.5);
    form.openFor(sale, true);
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    const auto shown = [this] {
        return form.RzEdit1->text() + u'|' + form.kehuEdit1->text() + u'|' + form.FlatEdit27->text();
    };
    for (const char* paidFirst : {"", "20"}) {
        if (*paidFirst) typeInto(form.kehuEdit1, u(paidFirst));
        typeInto(form.FlatEdit25, {});
        QStringList keys;
        for (const QChar c : u("0.5")) {
            QTest::keyClick(form.FlatEdit25, c.toLatin1());
            keys << shown();
        }
        EXPECT_EQ(keys, (QStringList{"10.5|10.5|0", "10.5|10.5|0", "10|10|0"})) << paidFirst;
        QTest::keyClick(form.FlatEdit25, Qt::Key_Down);
        ASSERT_TRUE(form.kehuEdit1->hasFocus());
        EXPECT_EQ(shown(), u("10|10|0")) << "leaving the box shows what its last key showed";
        EXPECT_EQ(sale.totals().change, 0);
        typeInto(form.FlatEdit25, u("0"));
    }
    form.close();
}

// A box the cashier moves into is typed over, key by key as typed: the
// payment after Down or Enter from the discount amount (20 typed after Down
// once made 2020 of the amount due 20, with the change 2000), the discount
// amount after Up, and the customer's password tried again after a wrong one.
TEST_F(ShowPriceTest, ABoxMovedIntoIsTypedOver) {
    add(20);
    chooseMember(50);
    form.openFor(sale, true);
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    ASSERT_TRUE(form.kehuEdit1->hasFocus());
    for (const Qt::Key move : {Qt::Key_Down, Qt::Key_Return}) {
        QTest::keyClick(form.kehuEdit1, Qt::Key_Up);
        ASSERT_TRUE(form.FlatEdit25->hasFocus());
        QTest::keyClicks(form.FlatEdit25, u("5"));
        EXPECT_EQ(form.FlatEdit25->text(), u("5"));
        QTest::keyClick(form.FlatEdit25, move);
        ASSERT_TRUE(form.kehuEdit1->hasFocus());
        QTest::keyClicks(form.kehuEdit1, u("20"));
        EXPECT_EQ(form.kehuEdit1->text() + u'|' + form.FlatEdit27->text(), u("20|5")) << move;
    }
    QTest::keyClick(form.kehuEdit1, Qt::Key_Return);
    ASSERT_TRUE(form.Edit2->hasFocus()) << "20 of 15 due from a prepaid credit asks the password";
    QTest::keyClicks(form.Edit2, u("66"));
    QTest::keyClick(form.Edit2, Qt::Key_Return);
    EXPECT_EQ(form.Label1->text(), u("密码错误"));
    ASSERT_TRUE(form.Edit2->hasFocus());
    QTest::keyClicks(form.Edit2, u("666"));
    QTest::keyClick(form.Edit2, Qt::Key_Return);
    EXPECT_EQ(commits.count(), 1);
    EXPECT_EQ(cashier::tillSaleOf(sale, {}, form.password()).paidText, u("20"));
    form.close();
}

TEST_F(ShowPriceTest, ACreditThatMayPayAsksForTheCustomersPassword) {
    add(30);
    chooseMember(50);
    form.openFor(sale, true);
    const int plainHeight = form.height();
    form.RzBitBtn2Click();
    EXPECT_EQ(commits.count(), 1) << "paying exactly the amount due needs no password";

    for (const char* paid : {"10", "40"}) {
        typeInto(form.kehuEdit1, u(paid));
        form.RzBitBtn2Click();
        EXPECT_FALSE(form.RzPanel2->isHidden()) << paid;
        EXPECT_EQ(commits.count(), 1) << paid;
        form.RzBitBtn4Click();
        EXPECT_TRUE(form.RzPanel2->isHidden());
    }
    typeInto(form.kehuEdit1, u("10"));
    form.RzBitBtn2Click();
    typeInto(form.Edit2, u("66"));
    QTest::keyClick(form.Edit2, Qt::Key_Return);
    EXPECT_EQ(form.Label1->text(), u("密码错误"));
    EXPECT_EQ(form.password().state, cashier::PasswordState::Wrong);
    form.RzBitBtn2Click();
    EXPECT_EQ(commits.count(), 1) << "still asks after a wrong password";
    typeInto(form.Edit2, u("666"));
    form.RzBitBtn3Click();
    EXPECT_EQ(commits.count(), 2) << "the right password commits";
    EXPECT_TRUE(form.RzPanel2->isHidden());
    EXPECT_EQ(cashier::tillSaleOf(sale, {}, form.password()).customerPassword, u("666"))
        << "given to the commit, which checks it again";

    // Another customer starts again, in a checkout without the room the
    // password took; one without credit needs no password.
    chooseMember(0, "C3");
    add(30);
    form.openFor(sale, true);
    EXPECT_EQ(form.height(), plainHeight);
    typeInto(form.kehuEdit1, u("10"));
    form.RzBitBtn2Click();
    EXPECT_EQ(commits.count(), 3);
}

}  // namespace
