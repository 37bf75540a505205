#include "cashier/cashier_forms.h"
#include "cashier/cashier_window.h"
#include "cashier/held_sales_form.h"
#include "platform/ui/form_registry.h"
#include "tests/cashier/till_fixture.h"
#include "platform/db/connection.h"
#include "tests/fixtures/busy_window.h"
#include "tests/fixtures/link_relay.h"
#include "tests/fixtures/utf8.h"
#include "tests/products/picker_shop.h"
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// The till's writes that a key, a button or its timer starts wait their
// turn behind another program's save: each says within a second what it
// waits for, instead of freezing the till without a word, and is done once
// the other program is.
namespace {

const QString kTurn = u("|数据库正被其他程序占用，正在等待它完成……");

class TillWaitsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fillPickerShop(shop.pf);
        shop.pf.exec(u("insert into 客户表(客户编号,客户名称,客户类型,会员折扣,价格类型,客户密码,期初余额,期初积分) values "
                       "('001','零售客户','零售',1,'单价','',0,0)"));
        cashier::createCashierForms();
        window = std::make_unique<cashier::Tform1>();
        window->ConnStr = shop.conn();
        window->CurUserName = TillFolder::kCashier;
        window->CurUserRights = QString(100, QLatin1Char('1'));
        window->CurUserEmpNo = u("07");
        window->DefaultWarehouse = u("总仓");
        ASSERT_TRUE(window->FormShow());
        window->show();
    }
    void TearDown() override {
        window.reset();
        delete ui::FormRegistry::peek(u("TReadGuaDan"));
        ui::FormRegistry::clear();
    }
    void scan(const char* code) {
        window->RzButtonEdit2->setText(u(code));
        QTest::keyClick(window->RzButtonEdit2, Qt::Key_Return);
    }
    QString one(const QString& sql) const { return shop.scalar(sql).asString(); }
    // Says what the busy window said while `action` waited, and that it
    // said so within a second.
    void expectSaid(const std::function<void()>& action, const char* says) {
        const BusySaid busy = busyWindowWhileTurnHeld(shop.pf, action);
        EXPECT_EQ(busy.said, u(says) + kTurn);
        EXPECT_LT(busy.after.count(), 1000);
    }

    TillFolder shop;
    std::unique_ptr<cashier::Tform1> window;
};

// After a commit the till clears the sale and reserves the next number.
TEST_F(TillWaitsTest, TheNextNumberAfterASaleSaysWhatItWaitsFor) {
    expectSaid([&] { window->FlatButton1Click(); }, "正在取下一单的单号……");
    EXPECT_TRUE(shop.script.texts().isEmpty()) << "no notice of a number not drawn";
    EXPECT_EQ(one(u("select count(*) from 销售记录表 where 运费 is null and 单号='%1'").arg(window->RzEdit1->text())),
              u("1"))
        << "the new number is reserved";
}

// Every 380 s the till stamps its operator online and draws its number again.
TEST_F(TillWaitsTest, TheOnlineTimerSaysWhatItWaitsFor) {
    shop.pf.exec(u("update 员工资料表 set 上线时间='2000-01-01' where 姓名='小林'"));
    expectSaid([&] { window->OnLineTimeTimer(); }, "正在登记收银员在线……");
    EXPECT_FALSE(one(u("select 上线时间 from 员工资料表 where 姓名='小林'")).startsWith(u("2000")));
}

// A server that keeps silent as the next number's reservation asks for the
// writers' turn is said as the server, not as another program's save.
TEST_F(TillWaitsTest, TheNextNumberOverASilentLinkSaysItWaitsForTheServer) {
    if (!shop.pf.onServer()) GTEST_SKIP() << "a server's silence";
    using namespace std::chrono_literals;
    LinkRelay relay(shop.conn());
    window->ConnStr = relay.connectionString();
    window->FlatButton1Click();  // connected before the link goes quiet
    relay.silenceAfter("BEGIN", 1500ms);
    QString said;
    const auto connection = db::Connection::shared(window->ConnStr);
    connection->setWaitCallback([&](db::Wait) {
        if (const QString now = busyWindowSays(); !now.isEmpty()) said = now;
    });
    window->FlatButton1Click();
    connection->setWaitCallback({});
    EXPECT_EQ(said, u("正在取下一单的单号……|正在等待数据库服务器回应……"));
}

TEST_F(TillWaitsTest, HeldSalesSayWhatTheyWaitFor) {
    const QString held = u("select count(*) from 销售记录表 where 备注='Kessup挂单'");
    scan("690001");
    shop.script.answers = {ui::Answer::Ok};
    expectSaid([&] { window->RzBitBtn9Click(); }, "正在保存挂单……");
    EXPECT_EQ(one(held), u("1"));

    window->RzBitBtn10Click();
    auto* list = qobject_cast<cashier::TReadGuaDan*>(ui::FormRegistry::peek(u("TReadGuaDan")));
    ASSERT_TRUE(list);
    expectSaid([&] { list->RzBitBtn1Click(); }, "正在删除挂单……");
    EXPECT_EQ(one(held), u("0"));

    scan("690001");
    shop.script.answers = {ui::Answer::Ok};
    window->RzBitBtn9Click();
    window->RzBitBtn10Click();
    shop.script.answers = {ui::Answer::Yes};
    expectSaid([&] { list->FlatButton2Click(); }, "正在删除挂单……");
    EXPECT_EQ(one(held), u("0"));
}

}  // namespace
