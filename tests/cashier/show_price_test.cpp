/*
 * Types into the checkout form key by key and checks what its boxes show and when it asks for the
 * sale to be committed. Payment and change follow the amount due as boxes are edited; a customer
 * with credit must give the password first unless the payment equals the amount due. Commits are
 * only counted, through a signal spy, and none is carried out here.
 */
#include "cashier/show_price_form.h"
#include "tests/fixtures/printers.h"
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// The digest that `666` matches and `66` does not, as the password test below shows.
const QString kDigest666 = u("fae0b27c451c728867a567e8c1bb4e53");

// Types `text` into `box` as the operator does, key by key.
void typeInto(QLineEdit* box, const QString& text) {
    // Keys, unlike setText(), pass the box's input checks and raise its edit signals, so the form
    // reacts as it does to an operator.
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

class ShowPriceTest : public ::testing::Test {
protected:
    TShowPrice form;
    // Watches the form, so it is declared after it. The count adds up over a whole test.
    QSignalSpy commits{&form, &TShowPrice::commitRequested};
};

TEST_F(ShowPriceTest, OpensWithThePaymentOfTheAmountDueAndShowsTheChange) {
    form.openFor(100, 0, 100, true);
    EXPECT_EQ(form.RzEdit2->text() + u'|' + form.RzEdit1->text() + u'|' + form.kehuEdit1->text() + u'|' +
                  form.FlatEdit27->text(),
              u("100|100|100|0"));
    typeInto(form.FlatEdit25, u("5"));
    EXPECT_EQ(form.RzEdit1->text() + u'|' + form.kehuEdit1->text(), u("95|95")) << "discount 5 of 100";
    EXPECT_EQ(form.checkout().due(), 95);
    typeInto(form.kehuEdit1, u("1a0b0.2"));
    EXPECT_EQ(form.kehuEdit1->text(), u("100.2")) << "letters are not typed";
    EXPECT_EQ(form.FlatEdit27->text(), u("5.2"));
    // 100.005 counts as 100.01, and less the 95 due that gives 5.01.
    typeInto(form.kehuEdit1, u("100.005"));
    EXPECT_EQ(form.FlatEdit27->text(), u("5.01")) << "the payment counts to the cent";
    QTest::keyClick(form.kehuEdit1, Qt::Key_Return);
    EXPECT_EQ(commits.count(), 1) << "a customer without credit commits at once";

    // Without the right to give a discount the box only shows it.
    form.openFor(100, 0, 100, false);
    EXPECT_FALSE(form.FlatEdit25->isEnabled());
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(ShowPriceTest, ACreditThatMayPayAsksForTheCustomersPassword) {
    form.setCustomer(cashier::customerPassword(50, kDigest666));
    form.openFor(30, 0, 30, true);
    form.RzBitBtn2Click();
    EXPECT_EQ(commits.count(), 1) << "paying exactly the amount due needs no password";

    // Both sides of the 30 due, 10 too little and 40 too much, ask for the password.
    // RzBitBtn4Click drops the question without a commit.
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
    EXPECT_EQ(form.customer().state, cashier::PasswordState::Wrong);
    form.RzBitBtn2Click();
    EXPECT_EQ(commits.count(), 1) << "still asks after a wrong password";
    typeInto(form.Edit2, u("666"));
    form.RzBitBtn3Click();
    EXPECT_EQ(commits.count(), 2) << "the right password commits";
    EXPECT_TRUE(form.RzPanel2->isHidden());
    EXPECT_EQ(form.customer().given, u("666")) << "kept for the commit's own check";

    // No credit: whatever is paid, no password.
    form.setCustomer(cashier::customerPassword(0, kDigest666));
    // The same 10 of 30 due asked for a password above; with a credit of 0 it commits at once.
    typeInto(form.kehuEdit1, u("10"));
    form.RzBitBtn2Click();
    EXPECT_EQ(commits.count(), 3);
}

}  // namespace
