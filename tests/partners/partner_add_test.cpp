/*
 * Tests adding a partner, first the checks and the mnemonic as plain functions, then the dialog
 * with its defaults, saving and refusals. The dialog tests type into the fields, press a button
 * handler and read the stored row back through partnerRow(). What happens after saving depends on
 * whether a sales document has offered to take new customers: without one the dialog stays open
 * for the next partner, with one it hands the partner over and closes. SalesDocumentDouble plays
 * that document.
 */
#include "partners/partner_add_form.h"
#include "partners/partner_add_logic.h"
#include "partners/partner_entries.h"
#include "partners/partner_forms.h"
#include "platform/db/query.h"
#include "platform/os/program_folder.h"
#include "platform/ui/form_registry.h"
#include "shell/main_window.h"
#include "shell/settings.h"
#include "tests/fixtures/main_window_on_context.h"
#include "tests/fixtures/program_folder.h"
#include "tests/fixtures/scripted_dialogs.h"
#include "tests/fixtures/utf8.h"
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <functional>
#include <vector>
#include <gtest/gtest.h>

namespace {

// Stands in for the open sales document: takes every partner handed over.
class SalesDocumentDouble {
public:
    // The handler holds this object's address, so it may run only while the object lives.
    // Returning true reports the partner as taken, which makes the dialog close.
    SalesDocumentDouble() {
        partners::takeNewCustomer.offer([this](const partners::NewCustomer& customer) {
            taken.push_back(customer);
            return true;
        });
    }
    // Without the withdrawal a later save would call into a destroyed object.
    ~SalesDocumentDouble() { partners::takeNewCustomer.withdraw(); }
    std::vector<partners::NewCustomer> taken;
};

class KehuAddTest : public ::testing::Test {
protected:
    void SetUp() override {
        os::setFixedNow(QDateTime(QDate(2025, 3, 20), QTime(10, 0, 0)));
        form1.ConnStr = pf.connectionString();
        shell::loadLoginSettings(form1.ConnStr, form1);
        shell::loadMainSettings(form1.ConnStr, form1);
        form1.CurUserName = u("管理员");
        form1.CurUserRights = QString(100, QLatin1Char('1'));
        // These defaults and the list values below are what the dialog shows on opening; the tests
        // expect 0.95 and 会员价 from here.
        form1.MemberDiscount = u("0.95");
        form1.DanjiaCaption = u("零售价");
        form1.PifajiaCaption = u("批发价");
        form1.HuiyuanjiaCaption = u("会员价");
        pf.exec(u("insert into 属性设置表(类别,下拉值) values('客户类型','会员'),('客户类型','客户'),"
                  "('客户类型','供应商'),('客户区域','东区'),('客户地址','南街1号'),('品牌','甲牌')"));
        partners::createPartnerForms(form1);
        dialog = ui::FormRegistry::get<TKehu_ADD>(u("TKehu_ADD"));
    }
    void TearDown() override {
        // The registry lets go of the form before it is deleted, so it never holds a dangling
        // pointer to it.
        ui::FormRegistry::clear();
        delete dialog;
        os::setFixedNow({});
    }

    // The fields come in the order of the select, joined by |, and tests pick some by position: 5
    // is the birthday, 8 and 9 the openings. A code without a row gives an empty text.
    QString partnerRow(const QString& code) const {
        db::Query q(pf.connectionString());
        q.setSql(u("select 客户名称,客户类型,客户区域,客户地址,会员折扣,客户生日,价格类型,助记码,期初余额,期初积分,录入员 "
                   "from 客户表 where 客户编号=:c"));
        q.bind(u("c"), code);
        q.open();
        QStringList fields;
        for (int i = 0; !q.eof() && i < q.fieldCount(); ++i) fields << q.field(i).asString();
        return fields.join(QLatin1Char('|'));
    }
    int partners() const {
        return int(db::Query::scalar(pf.connectionString(), u("select count(*) from 客户表")).asInteger());
    }
    // setText() does not emit textEdited, which Qt sends for user input alone, so the signal is
    // emitted by hand. The focus event comes first, as it would when a user enters the field.
    void typeName(const QString& name) {
        QFocusEvent in(QEvent::FocusIn);
        QCoreApplication::sendEvent(dialog->FlatEdit6, &in);
        dialog->FlatEdit6->setText(name);
        emit dialog->FlatEdit6->textEdited(name);
    }

    ProgramFolder pf;
    ScriptedDialogs script;
    MainWindowOnContext form1;
    TKehu_ADD* dialog = nullptr;
};

}  // namespace

TEST(KehuAddLogic, ChecksRunInOrderAndNumbersAreChecked) {
    // The values are given by position, so a field added to NewPartner in the middle would shift
    // those after it.
    const partners::NewPartner valid{u("0001"), u("张三"), u("客户"), {}, {}, {}, {}, {}, {}, {}, u("1"), {}, {},
                                     {}, {}, {}, {}, {}, u("零售价"), {}, u("0"), u("0"), {}};
    EXPECT_EQ(partners::newPartnerRefusal(valid), std::nullopt);
    // The first seven cases also break a later check, and the message must be the earlier one: a
    // blank name with an empty discount reports the name. The case with empty points and discount
    // abc shows that empty fields are reported before wrong numbers.
    const struct {
        std::function<void(partners::NewPartner&)> change;
        const char* message;
    } cases[] = {
        {[](auto& p) { p.code = u(" "); p.name.clear(); }, "客户编号不能为空。"},
        {[](auto& p) { p.name = u("  "); p.discount.clear(); }, "客户名称不能为空。"},
        {[](auto& p) { p.discount.clear(); p.priceType.clear(); }, "会员折扣不能为空。"},
        {[](auto& p) { p.priceType.clear(); p.type.clear(); }, "价格类型不能为空。"},
        {[](auto& p) { p.type.clear(); p.openingBalance.clear(); }, "单位类型不能为空。"},
        {[](auto& p) { p.openingBalance.clear(); p.openingPoints.clear(); }, "期初余额不能为空。"},
        {[](auto& p) { p.openingPoints.clear(); p.discount = u("abc"); }, "期初积分不能为空。"},
        {[](auto& p) { p.discount = u("0.9折"); }, "会员折扣必须为数字。"},
        {[](auto& p) { p.openingBalance = u("1千"); }, "期初余额必须为数字。"},
        {[](auto& p) { p.openingPoints = u("12a"); }, "期初积分必须为数字。"},
    };
    for (const auto& c : cases) {
        // Each case changes a copy, so no fault carries over to the next.
        partners::NewPartner p = valid;
        c.change(p);
        EXPECT_EQ(partners::newPartnerRefusal(p), u(c.message)) << c.message;
    }
}

// A Chinese character counts as two bytes here: 张 and ab both have two and give nothing, while Abc
// with three and 张三 with four give a mnemonic.
TEST(KehuAddLogic, MnemonicFromTheThirdByteOn) {
    EXPECT_EQ(partners::typedNameMnemonic(u("张")), std::nullopt);
    EXPECT_EQ(partners::typedNameMnemonic(u("ab")), std::nullopt);
    EXPECT_EQ(partners::typedNameMnemonic(u("张三")), u("zs"));
    EXPECT_EQ(partners::typedNameMnemonic(u("Abc")), u("abc"));
}

TEST_F(KehuAddTest, ShowingFillsDefaultsAndSavingStoresTheRow) {
    dialog->show();
    EXPECT_EQ(dialog->FlatComboBox8->currentText(), u("会员"));
    EXPECT_EQ(dialog->FlatComboBox7->currentText(), u("会员价"));  // a member's price
    EXPECT_EQ(dialog->FlatComboBox4->currentText(), u("东区"));
    EXPECT_EQ(dialog->DBNumberEditEh2->text(), u("0.95"));
    // The dialog proposes the code itself; it is kept here because saving replaces it.
    const QString code = dialog->FlatEdit3->text();
    ASSERT_FALSE(code.isEmpty());

    // The blanks test trimming and the quote tests that the name reaches the database as data;
    // both show in the stored row below.
    typeName(u(" O'Neil张 "));
    dialog->FlatEdit10->setText(u("手写"));
    typeName(u(" O'Neil张三 "));  // each key overwrites a hand-typed code
    EXPECT_EQ(dialog->FlatEdit10->text(), u("o'neilzs"));
    // A negative opening balance with decimals is a valid number.
    dialog->FlatEdit8->setText(u("-50.5"));
    dialog->FlatButton6Click();
    EXPECT_EQ(script.texts(), QStringList(u("操作成功！")));
    // No birthday was picked (it stayed today): none is stored.
    EXPECT_EQ(partnerRow(code), u("O'Neil张三|会员|东区|南街1号|0.95||会员价|o'neilzs|-50.5|0|管理员"));

    // The dialog stays for the next partner: a fresh code, emptied fields.
    EXPECT_TRUE(dialog->isVisible());
    // The saved code would be refused as a duplicate, so the next partner needs another one.
    EXPECT_NE(dialog->FlatEdit3->text(), code);
    EXPECT_EQ(dialog->FlatEdit6->text(), QString());
    EXPECT_EQ(dialog->FlatEdit8->text(), u("0"));
}

TEST_F(KehuAddTest, TheNextPartnersMnemonicFollowsItsNameNotThePreviousOnes) {
    dialog->show();
    typeName(u("张三丰"));
    EXPECT_EQ(dialog->FlatEdit10->text(), u("zsf"));
    dialog->FlatButton6Click();
    EXPECT_EQ(script.texts(), QStringList(u("操作成功！")));

    // Emptied for the next partner, the name takes its mnemonic along; the
    // values kept for the next partner stay.
    EXPECT_EQ(dialog->FlatEdit6->text(), u(""));
    // The mnemonic is derived from the name while typing. Left behind, it would be stored with the
    // next partner if that name is too short to give one.
    EXPECT_EQ(dialog->FlatEdit10->text(), u(""));
    EXPECT_EQ(dialog->FlatComboBox7->currentText(), u("会员价"));
    typeName(u("李"));  // one character: no mnemonic, not 张三丰's
    EXPECT_EQ(dialog->FlatEdit10->text(), u(""));
    typeName(u("李四"));
    EXPECT_EQ(dialog->FlatEdit10->text(), u("ls"));
    dialog->FlatButton4Click();  // 清  空
    EXPECT_EQ(dialog->FlatEdit10->text(), u(""));
}

TEST_F(KehuAddTest, APickedBirthdayIsStoredAndTheNextPartnerGetsTheDefaultTypeAgain) {
    dialog->show();
    // Set after show(), which fills in the default type.
    dialog->FlatComboBox8->setEditText(u("供应商"));  // as the purchase document opens it
    const QString code = dialog->FlatEdit3->text();
    typeName(u("甲厂"));
    dialog->RzDateTimeEdit1->setDate(QDate(1990, 5, 1));
    dialog->FlatButton6Click();
    // The first six fields, up to the birthday, which is stored now that it differs from today.
    EXPECT_EQ(partnerRow(code).section(QLatin1Char('|'), 0, 5), u("甲厂|供应商|东区|南街1号|0.95|1990-05-01"));
    // The type chosen for one partner does not carry over; 会员 is back for the next.
    EXPECT_EQ(dialog->FlatComboBox8->currentText(), u("会员"));
}

TEST_F(KehuAddTest, RefusalsLeaveTheTableAlone) {
    // K''9 is the SQL spelling of K'9.
    pf.exec(u("insert into 客户表(客户编号,客户名称) values('K''9','老客户')"));
    dialog->show();
    typeName(u("老客户"));
    // A shared name does not stop the entry, since partners are told apart by code.
    EXPECT_TRUE(dialog->Label8->isVisibleTo(dialog));  // a name in use is only warned about
    typeName(u("新客户"));
    EXPECT_FALSE(dialog->Label8->isVisibleTo(dialog));

    // The blanks have to be trimmed before the lookup, or the code in use would not be found.
    dialog->FlatEdit3->setText(u(" K'9 "));
    dialog->FlatButton6Click();
    dialog->FlatEdit3->setText(u("K10"));
    dialog->DBNumberEditEh2->setText(u("九五折"));
    dialog->FlatButton6Click();
    EXPECT_EQ(script.texts(), QStringList({u("该客户编号已经存在，请更改。"), u("会员折扣必须为数字。")}));
    // The one row is the partner inserted at the start; neither attempt added another.
    EXPECT_EQ(partners(), 1);
    EXPECT_EQ(dialog->FlatEdit6->text(), u("新客户"));  // the fields stay for correction
}

TEST_F(KehuAddTest, AnOpenSalesDocumentTakesTheNewPartnerAndTheDialogCloses) {
    // Lives until the end of the test, so its offer stands when the save looks for a taker.
    SalesDocumentDouble document;
    dialog->show();
    dialog->FlatComboBox8->setEditText(u("供应商"));
    const QString code = dialog->FlatEdit3->text();
    typeName(u("乙厂"));
    dialog->FlatComboBox2->setText(u("13800000000"));
    dialog->FlatEdit7->setText(u("王五"));
    dialog->FlatEdit8->setText(u("500"));
    dialog->FlatEdit9->setText(u("20"));
    dialog->FlatButton6Click();

    EXPECT_FALSE(dialog->isVisible());
    // Stops the test if nothing arrived, because taken[0] is read next.
    ASSERT_EQ(document.taken.size(), 1u);
    const partners::NewCustomer& taken = document.taken[0];
    EXPECT_EQ(taken.name, u("乙厂"));
    EXPECT_EQ(taken.address, u("南街1号"));
    EXPECT_EQ(taken.phone, u("13800000000"));
    EXPECT_EQ(taken.contact, u("王五"));
    // The price type was filled in for the default 会员 and stays when the type is changed by
    // setEditText.
    EXPECT_EQ(taken.priceType, u("会员价"));
    EXPECT_EQ(taken.code, code);
    EXPECT_EQ(taken.discount, u("0.95"));
    EXPECT_EQ(dialog->FlatEdit8->text(), u("0"));  // closing resets the opening values
    // The partner is stored as well as handed over: fields 8 and 9 are the opening balance and
    // points typed above.
    EXPECT_EQ(partnerRow(code).section(QLatin1Char('|'), 8, 9), u("500|20"));
}

TEST_F(KehuAddTest, BulkEntryNeedsRight29) {
    // Index 28 holds right 29, as the rights string counts from 0.
    form1.CurUserRights[28] = QLatin1Char('0');
    dialog->FlatButton5Click();
    EXPECT_EQ(script.texts(), QStringList(u("您没有29号权限!")));
}

