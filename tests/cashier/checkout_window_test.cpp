#include "cashier/cashier_forms.h"
#include "cashier/cashier_window.h"
#include "cashier/sale_list.h"
#include "cashier/checkout_form.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/grid_edit.h"
#include "platform/ui/mem_table.h"
#include "platform/text/gbk.h"
#include "tests/cashier/till_fixture.h"
#include "tests/fixtures/server_database.h"
#include "tests/fixtures/utf8.h"
#include "tests/products/picker_shop.h"
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

// The end of a sale in the cashier window: F12 opens the checkout, its OK
// commits and the window starts the next sale; F10 prints the last sale.
namespace {

class CheckoutWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        fillPickerShop(shop.pf);
        shop.pf.exec(u("insert into 客户表(客户编号,客户名称,客户类型,会员折扣,价格类型,客户密码,期初余额,期初积分) values "
                       "('001','零售客户','零售',1,'单价','',0,0)"));
        // The receipt printer: a file standing in for its port.
        QFile(shop.pf.file(u("receipt.bin"))).open(QIODevice::WriteOnly);
        shop.mapPort(u("COM1"), shop.pf.file(u("receipt.bin")));
        cashier::createCashierForms();
        window.ConnStr = shop.conn();
        window.CurUserName = TillFolder::kCashier;
        window.CurUserRights = QString(100, QLatin1Char('1'));
        window.CurUserEmpNo = u("07");
        window.DefaultWarehouse = u("总仓");
        ASSERT_TRUE(window.FormShow());
        window.show();
    }
    void TearDown() override {
        for (const char* name : {"TShowPrice", "TSales_SelectPro", "TSelectKeHuForm", "TKessup_KehuADD"})
            delete ui::FormRegistry::peek(u(name));
        ui::FormRegistry::clear();
    }

    void scan(const char* code) {
        window.RzButtonEdit2->setText(u(code));
        QTest::keyClick(window.RzButtonEdit2, Qt::Key_Return);
    }
    // A function key as the operator presses it in the barcode box of the
    // active window.
    void press(Qt::Key key) {
        window.activateWindow();
        QApplication::processEvents();
        window.RzButtonEdit2->setFocus();
        QTest::keyClick(window.RzButtonEdit2, key);
    }
    QString receipt() const {
        QFile f(shop.pf.file(u("receipt.bin")));
        return f.open(QIODevice::ReadOnly) ? text::fromGbk(f.readAll()) : QString();
    }

    TillFolder shop;
    cashier::Tform1 window;
};

TEST_F(CheckoutWindowTest, F12ChecksOutAndOkCommitsIntoTheNextSale) {
    scan("690001");
    scan("690001");
    const QString number = window.RzEdit1->text();
    press(Qt::Key_F12);
    auto* checkout = qobject_cast<TShowPrice*>(ui::FormRegistry::peek(u("TShowPrice")));
    ASSERT_NE(checkout, nullptr);
    ASSERT_TRUE(checkout->isVisible());
    EXPECT_EQ(checkout->RzEdit1->text() + u'|' + checkout->kehuEdit1->text(), u("36|36"));
    checkout->kehuEdit1->setText(u("50"));
    QTest::keyClick(checkout->kehuEdit1, Qt::Key_Return);

    EXPECT_EQ(shop.script.texts(),
              QStringList({u("客户名称：零售客户，本次总额为：36 应找：14 ，确定吗?"), u("操作完毕，是否打印小票吗？")}));
    EXPECT_EQ(shop.scalar(u("select 有效||'/'||附加说明||'/'||printf('%g/%g',客户支付,已付金额) from 销售记录表 "
                            "where 单号=:n"),
                          {{u("n"), number}})
                  .asString(),
              u("-1/Kessup录入/50/36"));
    EXPECT_EQ(shop.scalar(u("select count(*) from 销售记录明细表 where 单号=:n and 发货仓库='总仓'"), {{u("n"), number}})
                  .asInteger(),
              1);
    EXPECT_FALSE(checkout->isVisible());
    EXPECT_EQ(window.MemTableEh1->recordCount(), 0);
    EXPECT_NE(window.RzEdit1->text(), number) << "the next sale has its own number";
    EXPECT_FALSE(window.RzEdit1->text().isEmpty());
    EXPECT_EQ(window.StatusPanels[0]->text(), u("上次应找：14  上次总额：36  上次件数：2"));
    EXPECT_TRUE(receipt().contains(u("单号：") + number)) << "the receipt after the sale";
}

// F12 heard in the quantity cell F5 opened (or the 结帐 button clicked
// beside it) opens the checkout on the quantity typed there: its amounts
// and the sale's are one, and the change is worked out from them.
TEST_F(CheckoutWindowTest, TheCheckoutFromAnOpenCellTakesWhatWasTypedThere) {
    scan("690001");
    press(Qt::Key_F5);
    ASSERT_TRUE(window.DBGridEh1->editing());
    QWidget* cell = QApplication::focusWidget();
    QTest::keyClick(cell, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(cell, u("3"));
    QTest::keyClick(cell, Qt::Key_F12);
    auto* checkout = qobject_cast<TShowPrice*>(ui::FormRegistry::peek(u("TShowPrice")));
    ASSERT_NE(checkout, nullptr);
    ASSERT_TRUE(checkout->isVisible());
    EXPECT_EQ(window.MemTableEh1->value(0, u("shuliang")).toDouble(), 3);
    EXPECT_EQ(checkout->RzEdit2->text() + u'|' + checkout->RzEdit1->text() + u'|' + checkout->kehuEdit1->text(),
              u("54|54|54"));
    checkout->kehuEdit1->setText(u("60"));
    QTest::keyClick(checkout->kehuEdit1, Qt::Key_Return);
    EXPECT_EQ(shop.script.texts().value(0), u("客户名称：零售客户，本次总额为：54 应找：6 ，确定吗?"));
}

// The checkout stands over the cashier window, its title bar and totals on
// the screen, wherever the cashier window is.
TEST_F(CheckoutWindowTest, TheCheckoutOpensCentredOnTheCashierWindow) {
    scan("690001");
    const QRect screen = window.screen()->availableGeometry();
    const auto checkOut = [this] {
        press(Qt::Key_F12);
        auto* checkout = qobject_cast<TShowPrice*>(ui::FormRegistry::peek(u("TShowPrice")));
        EXPECT_TRUE(checkout && checkout->isVisible());
        const QRect frame = checkout ? checkout->frameGeometry() : QRect();
        if (checkout) checkout->close();
        return frame;
    };
    window.setGeometry(QRect(0, 0, 800, 560));
    QRect frame = checkOut();
    EXPECT_LE((frame.center() - window.frameGeometry().center()).manhattanLength(), 1);
    EXPECT_TRUE(screen.contains(frame));
    // A cashier window partly off the screen: the checkout stays on it.
    window.setGeometry(QRect(-500, 40, 800, 560));
    frame = checkOut();
    EXPECT_TRUE(screen.contains(frame));
}

TEST_F(CheckoutWindowTest, F10ReprintsTheLastSaleAndKeepsTheSaleInProgress) {
    press(Qt::Key_F10);
    EXPECT_EQ(shop.script.lastText(), u("没有上一单数据。"));
    scan("690001");
    const QString number = window.RzEdit1->text();
    press(Qt::Key_F12);
    shop.script.answers = {ui::Answer::Ok, ui::Answer::Cancel};  // committed, no receipt now
    window.N18Click();
    EXPECT_TRUE(receipt().isEmpty());

    scan("690004");
    press(Qt::Key_F10);
    EXPECT_TRUE(receipt().contains(u("单号：") + number)) << receipt().toStdString();
    EXPECT_FALSE(receipt().contains(u("O'Neil"))) << "only the sale printed";
    ASSERT_EQ(window.MemTableEh1->recordCount(), 1) << "the sale in progress stays";
    EXPECT_EQ(window.MemTableEh1->value(0, u("商品编号")).toString(), u("P3"));

    press(Qt::Key_F11);
    EXPECT_EQ(window.MemTableEh1->recordCount(), 0);
}

// The server goes away in the middle of the commit: nothing of the sale is
// written, the sale stays on the screen under its number, and the same OK
// commits it once the server answers again.
TEST_F(CheckoutWindowTest, ASaleCutOffFromTheServerStaysAndIsCommittedOnceItAnswers) {
    if (!shop.pf.onServer()) GTEST_SKIP() << "a connection to cut needs a server";
    scan("690001");
    scan("690004");
    const QString number = window.RzEdit1->text();
    const QVariantHash n{{u("n"), number}};
    press(Qt::Key_F12);
    cutConnectionOnNextInsert(shop.conn(), u("销售记录明细表"));
    shop.script.answers = {ui::Answer::Ok};
    window.N18Click();
    EXPECT_TRUE(shop.script.lastText().startsWith(u("交易没有保存。\n与数据库服务器"))) << shop.script.lastText().toStdString();
    EXPECT_EQ(window.MemTableEh1->recordCount(), 2);
    EXPECT_EQ(window.RzEdit1->text(), number);
    EXPECT_EQ(shop.scalar(u("select count(*) from 销售记录明细表 where 单号=:n"), n).asInteger(), 0);
    EXPECT_EQ(shop.scalar(u("select count(*) from 销售记录表 where 单号=:n and 运费 is null"), n).asInteger(), 1)
        << "the number stays reserved";

    shop.script.answers = {ui::Answer::Ok, ui::Answer::Cancel};  // committed, no receipt now
    window.N18Click();
    EXPECT_EQ(window.MemTableEh1->recordCount(), 0);
    EXPECT_EQ(shop.scalar(u("select count(*)||'/'||sum(有效) from 销售记录表 where 单号=:n"), n).asString(), u("1/-1"));
    EXPECT_EQ(shop.scalar(u("select count(*) from 销售记录明细表 where 单号=:n"), n).asInteger(), 2);
}

}  // namespace
