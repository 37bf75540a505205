#include "cashier/cashier_window.h"
#include "cashier/checkout_form.h"
#include "cashier/customer_add_form.h"
#include "cashier/kessup_start.h"
#include "platform/db/connection.h"
#include "platform/os/single_instance.h"
#include "platform/ui/form_registry.h"
#include "shell/programs.h"
#include "tests/cashier/till_fixture.h"
#include "tests/fixtures/another_program.h"
#include "tests/fixtures/busy_window.h"
#include "tests/fixtures/utf8.h"
#include "tests/products/picker_shop.h"
#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <future>
#include <gtest/gtest.h>

// The restore tool asks the till to close while the till is in the middle
// of something: a save waiting for its turn, or a window over it holding
// what the cashier typed. The till refuses without a word and goes on;
// idle, it asks its question in front of every window.
namespace {

using namespace std::chrono_literals;

const QString kQuestion = u("确定退出Kessup吗?");

// Another program's close request, sent from a thread of its own while this
// one goes on; the till hears it on its event loop.
std::future<os::CloseOutcome> askToClose() {
    return std::async(std::launch::async, [] { return os::requestClose(shell::kessupInstance(), 5s); });
}

bool answered(const std::future<os::CloseOutcome>& asked) { return asked.wait_for(0s) == std::future_status::ready; }

// The till's events until the request is answered.
os::CloseOutcome answer(std::future<os::CloseOutcome> asked) {
    while (!answered(asked)) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return asked.get();
}

class TillCloseRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        os::setInstanceFolder(runtime.path());
        fillPickerShop(shop.pf);
        shop.pf.exec(u("insert into 客户表(客户编号,客户名称,客户类型,会员折扣,价格类型,客户密码,期初余额,期初积分) values "
                       "('001','零售客户','零售',1,'单价','',0,0)"));
        // The cashier sells from the warehouse the shop's stock is in.
        shop.pf.exec(u("update 员工资料表 set 部门='总仓' where 姓名='小林'"));
        auto& app = *qobject_cast<QApplication*>(QCoreApplication::instance());
        started = cashier::startKessup(app, {u("Kessup"), u("doit"), TillFolder::kCashier}, u("123"));
        ASSERT_TRUE(started);
        till = started->cashierWindow.get();
        ASSERT_TRUE(till->isVisible());
        till->Flags.NoTillPrinting = true;
        shop.script.shown.clear();
    }
    void TearDown() override {
        if (till) till->closeWithoutAsking();
        started.reset();
        for (const char* name : {"TShowPrice", "TKessup_KehuADD", "TReadGuaDan", "TSales_SelectPro"})
            delete ui::FormRegistry::peek(u(name));
        ui::FormRegistry::clear();
        os::setInstanceFolder({});
    }
    void scan(const char* code) {
        till->RzButtonEdit2->setText(u(code));
        QTest::keyClick(till->RzButtonEdit2, Qt::Key_Return);
    }
    qint64 count(const char* sql) const { return shop.scalar(u(sql)).asInteger(); }

    QTemporaryDir runtime;
    TillFolder shop;
    std::unique_ptr<cashier::KessupStart> started;
    cashier::Tform1* till = nullptr;
};

// The sale's save waits under its busy window for another program's turn:
// a close request then is refused, and the sale is saved once the turn
// comes, with no question and the cashier still logged in.
TEST_F(TillCloseRequestTest, ARequestDuringASaveThatWaitsIsRefusedAndTheSaleSaved) {
    scan("690001");
    AnotherProgram other(shop.pf);
    other.holdTurn();
    bool holding = true;
    std::future<os::CloseOutcome> asked;
    const auto connection = db::Connection::shared(till->ConnStr);
    const auto began = std::chrono::steady_clock::now();
    connection->setWaitCallback([&](db::Wait) {
        if (!asked.valid() && !busyWindowSays().isEmpty()) asked = askToClose();
        // Once the request is answered, or when it never came, the other
        // program's save ends.
        const bool over = asked.valid() ? answered(asked) : std::chrono::steady_clock::now() - began > 4s;
        if (holding && over) {
            holding = false;
            other.endTurn();
        }
    });
    till->N18Click();
    connection->setWaitCallback({});
    if (holding) other.endTurn();
    ASSERT_TRUE(asked.valid()) << "the save did not wait under its busy window";
    EXPECT_EQ(asked.get(), os::CloseOutcome::Refused);
    EXPECT_FALSE(shop.script.texts().contains(kQuestion));
    EXPECT_TRUE(till->isVisible());
    EXPECT_EQ(count("select count(*) from 销售记录表 where 有效=-1"), 1);
    EXPECT_TRUE(till->MemTableEh1->isEmpty()) << "the next sale";
    const QString online = shop.scalar(u("select 上线时间 from 员工资料表 where 姓名='小林'")).asString();
    EXPECT_FALSE(online.startsWith(u("2026-03-13"))) << "the cashier is still online";
}

// Over the till, the checkout holds the sale being paid and 新建客户资料
// what was typed into it: the request is refused without a question. With
// nothing held, or a window that holds nothing typed (the picker, which
// puts what is chosen into the sale at once, and F8's held sales, kept in
// the database), the till asks its question in front of every window.
TEST_F(TillCloseRequestTest, WindowsHoldingTypedWorkRefuseAndTheQuestionComesInFront) {
    const auto newCustomer = [] {
        return qobject_cast<cashier::TKessup_KehuADD*>(ui::FormRegistry::peek(u("TKessup_KehuADD")));
    };
    struct Case {
        const char* what;
        std::function<void()> open;
        bool asked;
    };
    const Case cases[] = {
        {"the checkout", [&] { scan("690001"); till->SpeedButton1Click(); }, false},
        {"a customer typed in",
         [&] {
             till->N6Click();
             QTest::keyClicks(newCustomer()->nameEdit, u("Wang"));
         },
         false},
        {"a customer window with nothing typed", [&] { till->N6Click(); }, true},
        {"the picker", [&] { till->RzButtonEdit2AltBtnClick(); }, true},
        {"the held sales", [&] { till->RzBitBtn10Click(); }, true},
        {"a sale in the till", [&] { scan("690001"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.open();
        shop.script.shown.clear();
        shop.script.answers = {ui::Answer::Cancel};
        EXPECT_EQ(answer(askToClose()), os::CloseOutcome::Refused);
        if (c.asked) {
            ASSERT_EQ(shop.script.texts(), QStringList{kQuestion});
            EXPECT_TRUE(shop.script.shown.front().inFront);
        } else {
            EXPECT_TRUE(shop.script.shown.empty()) << shop.script.texts().join(u'|').toStdString();
        }
        EXPECT_TRUE(till->isVisible());
        if (newCustomer()) newCustomer()->FlatButton3Click();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != till && w->isVisible()) w->close();
        till->FlatButton1Click();
    }
    // Idle and answered 确定, the till closes; its run then ends, and with
    // it its lock.
    shop.script.answers = {ui::Answer::Ok};
    std::future<os::CloseOutcome> asked = askToClose();
    while (!answered(asked)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (till && !till->isVisible()) {
            till = nullptr;
            started.reset();
        }
    }
    EXPECT_EQ(asked.get(), os::CloseOutcome::Closed);
    EXPECT_EQ(till, nullptr);
}

}  // namespace
