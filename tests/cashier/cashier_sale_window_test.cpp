#include "cashier/cashier_forms.h"
#include "cashier/cashier_window.h"
#include "cashier/sale_list.h"
#include "cashier/till_picker_form.h"
#include "cashier/customer_search_form.h"
#include "platform/db/error.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/grid_edit.h"
#include "platform/ui/mem_table.h"
#include "shell/pos_devices.h"
#include "tests/cashier/till_fixture.h"
#include "tests/fixtures/damaged_page.h"
#include "tests/fixtures/pty_pair.h"
#include "tests/fixtures/utf8.h"
#include "tests/products/picker_shop.h"
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

// The sale in the cashier window: what the barcode box, the picker, the
// customer box, the warehouse box and the level commands do to it.
namespace {

class CashierSaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        fillPickerShop(shop.pf);
        shop.pf.exec(u("insert into 商品表 (商品编号,品名,单位,进价,单价,批发价,会员价,特价,默认折扣,单位系数) "
                       "values ('456','牛肉','斤',30,50,45,48,0,1,0)"));
        shop.pf.exec(u("insert into 颜色尺码表 (商品编号,颜色,尺码,条码,批次,期初仓库,期初数量,期初进价) "
                       "values ('456','','','','','总仓',100,30)"));
        shop.pf.exec(u("insert into 客户表(客户编号,客户名称,客户类型,会员折扣,价格类型,客户密码,期初余额,期初积分) values "
                       "('001','零售客户','零售',1,'单价','',0,0),"
                       "('H1','张三','会员',0.5,'会员价','202cb962ac59075b964b07152d234b70',-8,10)"));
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
        for (const char* name : {"TSales_SelectPro", "TSelectKeHuForm", "TKessup_KehuADD"})
            delete ui::FormRegistry::peek(u(name));
        ui::FormRegistry::clear();
    }

    void scan(const QString& code) {
        window.RzButtonEdit2->setText(code);
        QTest::keyClick(window.RzButtonEdit2, Qt::Key_Return);
    }

    // "code x quantity @ price" of every line.
    QStringList lines() const {
        QStringList out;
        const ui::MemTable& l = *window.MemTableEh1;
        for (int r = 0; r < l.recordCount(); ++r)
            out << l.value(r, u("商品编号")).toString() + u'x' + l.value(r, u("shuliang")).toString() + u'@' +
                       l.value(r, u("shijia")).toString();
        return out;
    }

    TillFolder shop;
    cashier::Tform1 window;
};

TEST_F(CashierSaleTest, ScansBecomePricedLinesAndAnUnclearOneOpensThePicker) {
    scan(u("690001"));
    scan(u("690001"));
    scan(u("21456012347"));  // a scale's label of 12.34 (the delivered prefix 21)
    EXPECT_EQ(lines(), (QStringList{"P1x2@18", "456x1@12.34"}));
    EXPECT_EQ(window.RzButtonEdit2->text(), QString());
    EXPECT_TRUE(shop.script.shown.empty());

    scan(u("衬衫"));  // two SKUs
    auto* picker = qobject_cast<cashier::TSales_SelectPro*>(ui::FormRegistry::peek(u("TSales_SelectPro")));
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->isVisible());
    EXPECT_EQ(picker->DBGrideh1->recordCount(), 2);
    EXPECT_EQ(lines().size(), 2);
    picker->SpeedButton1Click();
    EXPECT_EQ(lines().size(), 3);
}

// Each new line shows its price on the pole display; one more unit of a
// listed line is no new price.
TEST_F(CashierSaleTest, ANewLineShowsItsPriceOnTheDisplay) {
    shell::PoleDisplays displays;
    PtyPair pty;
    ASSERT_FALSE(pty.slave().isEmpty());
    shop.mapPort(u("COM2"), pty.slave());
    window.DisplayPort = u("COM2");
    window.HasDisplay = true;
    scan(u("690001"));
    scan(u("690001"));
    scan(u("690004"));
    const QByteArray expected("\x1bQA18\r\x1bQA8\r");
    EXPECT_EQ(pty.read(expected.size(), [] { QCoreApplication::processEvents(); }), expected);
    EXPECT_FALSE(pty.hasBytes());
}

TEST_F(CashierSaleTest, TheCustomerBoxSearchesAndTheChosenCustomerPricesTheSale) {
    scan(u("690001"));
    window.FlatEdit1->setText(u("张"));
    QTest::keyClick(window.FlatEdit1, Qt::Key_Return);
    auto* search = qobject_cast<cashier::TSelectKeHuForm*>(ui::FormRegistry::peek(u("TSelectKeHuForm")));
    ASSERT_NE(search, nullptr);
    ASSERT_EQ(search->DBGridEh1->recordCount(), 1);
    search->FlatButton1Click();
    EXPECT_EQ(window.FlatEdit1->text(), u("H1"));
    EXPECT_EQ(window.Label12->text(), u("张三"));
    EXPECT_EQ(window.Label7->text(), u("-8"));
    EXPECT_TRUE(window.Sale->customer().hasPassword());  // the checkout asks for it
    EXPECT_EQ(window.JiaLabel->text(), u("会员价"));
    EXPECT_TRUE(window.RadioButton3->isChecked());
    EXPECT_EQ(window.RzEdit2->text(), u("0.5"));
    EXPECT_EQ(lines(), QStringList{"P1x1@10"});  // 20 × 0.5
    scan(u("690004"));
    EXPECT_EQ(lines().last(), u("P3x1@7.5"));  // the member price, as the level says
    EXPECT_TRUE(shop.script.shown.empty());
}

// With the second entry as the quantity, going to the customer box while
// the quantity is awaited ends the wait, and the "1" offered for it goes
// too: what is typed on coming back is an entry of its own, not "1" and
// more, looked up as a product.
TEST_F(CashierSaleTest, ChoosingACustomerWhileAQuantityIsAwaitedLeavesNoQuantityBehind) {
    window.ScanQtyMode = true;
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    scan(u("690001"));
    ASSERT_EQ(window.RzButtonEdit2->text(), u("1"));
    QTest::keyClick(window.RzButtonEdit2, Qt::Key_F2);
    ASSERT_EQ(QApplication::focusWidget(), window.FlatEdit1);
    EXPECT_EQ(window.RzButtonEdit2->text(), QString());
    window.FlatEdit1->setText(u("张"));
    QTest::keyClick(window.FlatEdit1, Qt::Key_Return);
    auto* search = qobject_cast<cashier::TSelectKeHuForm*>(ui::FormRegistry::peek(u("TSelectKeHuForm")));
    ASSERT_NE(search, nullptr);
    search->FlatButton1Click();
    ASSERT_EQ(window.Label12->text(), u("张三"));
    EXPECT_EQ(window.RzButtonEdit2->text(), QString());
    QTest::keyClicks(window.RzButtonEdit2, u("690004"));
    QTest::keyClick(window.RzButtonEdit2, Qt::Key_Return);
    EXPECT_EQ(lines(), (QStringList{"P1x1@10", "P3x1@7.5"}));
    // The next quantity is awaited again, and taken.
    QTest::keyClicks(window.RzButtonEdit2, u("3"));
    QTest::keyClick(window.RzButtonEdit2, Qt::Key_Return);
    EXPECT_EQ(lines(), (QStringList{"P1x1@10", "P3x3@7.5"}));
    EXPECT_TRUE(shop.script.shown.empty());
}

// What a cashier reads under the lines, kept with every change of the sale.
TEST_F(CashierSaleTest, FootersSumQuantitiesAndSubtotalsAndNameTheLevel) {
    const auto footers = [this] {
        QStringList texts;
        for (const char* field : {"pinming", "shuliang", "xiaoji"})
            texts << window.DBGridEh1->footerText(window.MemTableEh1->fieldIndex(u(field)));
        return texts.join(u'|');
    };
    EXPECT_EQ(footers(), u("[单价]模式|0|0"));
    scan(u("690001"));
    scan(u("690001"));
    scan(u("690004"));
    EXPECT_EQ(footers(), u("[单价]模式|3|44"));  // 2 × 18 + 8
    window.MemTableEh1->moveTo(1);
    window.N3Click();
    EXPECT_EQ(footers(), u("[单价]模式|2|36"));
    window.MemTableEh1->moveTo(0);
    window.N011Click();
    EXPECT_EQ(footers(), u("[单价]模式|0|0"));  // the line of 0 left
    scan(u("690004"));
    EXPECT_EQ(footers(), u("[单价]模式|1|8"));
    window.FlatButton1Click();
    EXPECT_EQ(footers(), u("[单价]模式|0|0"));
}

TEST_F(CashierSaleTest, AnUnknownBarcodeOpensThePickerOnThatCode) {
    window.RzButtonEdit2AltBtnClick();
    auto* picker = qobject_cast<cashier::TSales_SelectPro*>(ui::FormRegistry::peek(u("TSales_SelectPro")));
    ASSERT_NE(picker, nullptr);
    picker->FlatComboBox4->setEditText(u("kl"));
    picker->FlatButton7Click();
    picker->close();
    scan(u("6900000000000"));
    EXPECT_TRUE(picker->isVisible());
    EXPECT_EQ(picker->FlatComboBox4->currentText(), u("6900000000000"));
    EXPECT_EQ(picker->DBGrideh1->recordCount(), 0);
    EXPECT_TRUE(lines().isEmpty());
}

// A lookup that meets damage says it beside its own text: the person is
// to restore the database, not to check a connection.
TEST_F(CashierSaleTest, ALookupThatMeetsDamageSaysTheDamage) {
    damageTable(shop.pf, u("颜色尺码表"));
    const QString said = u("查询商品超时3，请确认连接状态。\n") + db::damagedMessage(shop.pf.onServer());
    scan(u("690001"));
    EXPECT_EQ(shop.script.texts(), QStringList{said});
    EXPECT_TRUE(lines().isEmpty());

    shop.script.shown.clear();
    window.RzButtonEdit2AltBtnClick();
    auto* picker = qobject_cast<cashier::TSales_SelectPro*>(ui::FormRegistry::peek(u("TSales_SelectPro")));
    ASSERT_NE(picker, nullptr);
    picker->FlatComboBox4->setEditText(u("衬衫"));
    picker->FlatButton7Click();
    EXPECT_EQ(shop.script.texts(), QStringList{said});
    EXPECT_EQ(picker->DBGrideh1->recordCount(), 0);
}

TEST_F(CashierSaleTest, OnlyAnotherWarehouseClearsTheSale) {
    scan(u("690001"));
    window.FlatComboBox2Exit();
    EXPECT_EQ(lines().size(), 1);
    window.FlatComboBox2->setEditText(u("分仓"));
    window.FlatComboBox2Exit();
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_EQ(shop.script.texts(), QStringList{u("仓库被改变，请重新添加商品，建议先选择发货仓库。")});
}

TEST_F(CashierSaleTest, TheKeysOfTheSaleActWhereTheyBelong) {
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    scan(u("690001"));
    scan(u("690004"));
    EXPECT_EQ(lines(), (QStringList{"P1x1@18", "P3x1@8"}));
    // Wholesale and member prices are not sold at this till (flag 30 off):
    // their keys are as disabled as their commands.
    QTest::keyClick(window.RzButtonEdit2, Qt::Key_2, Qt::AltModifier);
    EXPECT_EQ(lines(), (QStringList{"P1x1@18", "P3x1@8"}));
    QTest::keyClick(window.RzButtonEdit2, Qt::Key_1, Qt::AltModifier);
    EXPECT_EQ(lines(), (QStringList{"P1x1@20", "P3x1@8"}));
    EXPECT_EQ(QApplication::focusWidget(), window.RzButtonEdit2);
    // Down to the grid; there + and F9 change the current line, Up on the
    // first line goes back to the barcode box.
    QTest::keyClick(window.RzButtonEdit2, Qt::Key_Down);
    ASSERT_EQ(QApplication::focusWidget(), window.DBGridEh1);
    window.DBGridEh1->setCurrentIndex(window.DBGridEh1->model()->index(1, 0));
    QTest::keyClick(window.DBGridEh1, Qt::Key_Plus);
    EXPECT_EQ(lines().last(), u("P3x2@8"));
    window.DBGridEh1->setFocus();
    window.DBGridEh1->setCurrentIndex(window.DBGridEh1->model()->index(1, 0));
    QTest::keyClick(window.DBGridEh1, Qt::Key_F9);
    QTest::keyClick(window.RzButtonEdit2, Qt::Key_F9);
    QTest::keyClick(window.RzButtonEdit2, Qt::Key_F9);
    EXPECT_EQ(lines().last(), u("P3x-1@8"));
    window.DBGridEh1->setFocus();
    window.DBGridEh1->setCurrentIndex(window.DBGridEh1->model()->index(0, 0));
    QTest::keyClick(window.DBGridEh1, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), window.RzButtonEdit2);
    window.MemTableEh1->moveTo(1);
    window.N011Click();
    EXPECT_EQ(lines(), QStringList{"P1x1@20"});
    EXPECT_TRUE(shop.script.shown.empty());
}

}  // namespace
