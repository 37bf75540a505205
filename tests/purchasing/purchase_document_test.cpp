#include "platform/db/query.h"
#include "platform/os/locale_formats.h"
#include "platform/ui/form_registry.h"
#include "partners/partner_add_form.h"
#include "purchasing/purchase_document_form.h"
#include "purchasing/purchase_forms.h"
#include "shell/open_document_entries.h"
#include "platform/files/gbk_ini.h"
#include "shell/balloon.h"
#include "shell/main_window.h"
#include "tests/fixtures/balloon_tip.h"
#include "tests/fixtures/number_cells.h"
#include "tests/fixtures/refused_amounts.h"
#include "tests/fixtures/program_folder.h"
#include "tests/fixtures/scripted_dialogs.h"
#include <QScopeGuard>
#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>
#include "tests/fixtures/main_window_on_context.h"
#include "tests/fixtures/utf8.h"

namespace {

// The purchase document on a small shop: product P1 with two SKU rows, the
// supplier O'Brien (S1, opening balance 20), the customer 13 Shop and a
// saved purchase document JH019999.
class PurchaseDanTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedDateFormat = os::shortDateFormat();
        os::setShortDateFormat(u("yyyy-MM-dd"));
        pf.exec(u("insert into 商品表(商品编号,品名,单位,进价,单价,批发价,会员价) values('P1','衬衫','件',20,39,30,35)"));
        pf.exec(u("insert into 颜色尺码表(商品编号,颜色,尺码,条码,批次) values('P1','红','L','6901',''),"
                  "('P1','蓝','M','6902','')"));
        pf.exec(u("insert into 客户表(客户编号,客户名称,客户类型,期初余额,联系方式) values"
                  "('S1','O''Brien','供应商',20,'013'),('S2','Other 50%','供应商',0,''),"
                  "('C1','13 Shop','客户',0,'')"));
        pf.exec(u("insert into 采购明细表(日期,单号,操作员,运费,商号) values('2026-05-01','JH019999','别人',0,'S2')"));
        form1.ConnStr = pf.connectionString();
        form1.CurUserName = u("管理员");
        form1.CurUserEmpNo = u("01");
        form1.CurUserRights = QString(100, u'1');
        form1.DefaultWarehouse = u("总仓");
        form1.DanhaoDigits = u("4");
        form1.CodeBase = u("0");
        form1.DanjiaCaption = u("单价");
        form1.lookups.warehouses = {u("总仓")};
        form1.lookups.accounts = {u("现金")};
        ui::FormRegistry::add(u("TForm1"), &form1);
        dan = std::make_unique<TJinHuoDan>(form1);
    }
    void TearDown() override {
        dan.reset();
        ui::FormRegistry::remove(u("TForm1"));
        os::setShortDateFormat(savedDateFormat);
    }
    QString one(const QString& sql) const { return db::Query::scalar(pf.connectionString(), sql).asString(); }
    void chooseSupplier(const QString& keyword) {
        dan->FlatComboBox1->setText(keyword);
        dan->FlatComboBox1ButtonClick();
        dan->DBGridEh2DblClick();
    }
    QVariantMap product() const {
        return {{u("商品编号"), u("P1")}, {u("品名"), u("衬衫")}, {u("单位"), u("件")}, {u("进价"), 20},
                {u("单价"), 39}, {u("批发价"), 30}, {u("会员价"), 35}};
    }
    static QVariantMap sku(const char* colour, const char* barcode) {
        return {{u("颜色"), u(colour)}, {u("尺码"), u("L")}, {u("条码"), u(barcode)}, {u("批次"), u("")}};
    }

    QString savedDateFormat;
    ProgramFolder pf;
    ScriptedDialogs script;
    MainWindowOnContext form1;
    std::unique_ptr<TJinHuoDan> dan;
};

TEST_F(PurchaseDanTest, APurchaseFromTheSupplierSearchToTheSavedRows) {
    dan->show();
    const QString number = dan->RzEdit1->text();
    EXPECT_EQ(number, "JH010002") << "the saved document counts";

    dan->FlatComboBox1->setText(u("13"));
    dan->FlatComboBox1ButtonClick();
    EXPECT_EQ(dan->ADOQuery1.recordCount(), 1) << "the supplier whose phone holds 13, never the customer";
    dan->FlatComboBox1->setText(u("%"));
    dan->FlatComboBox1ButtonClick();
    EXPECT_EQ(dan->ADOQuery1.recordCount(), 1) << "a wildcard is taken literally";
    chooseSupplier(u("O'Br"));
    EXPECT_EQ(dan->FlatComboBox1->text(), "O'Brien");
    EXPECT_EQ(dan->FlatComboBox3->text(), "S1");
    EXPECT_EQ(dan->Label21->text(), "20");

    EXPECT_EQ(dan->addOrCountSku(product(), sku("红", "6901")), 0);
    EXPECT_EQ(dan->addOrCountSku(product(), sku("蓝", "6902")), 1);
    EXPECT_EQ(dan->addOrCountSku(product(), sku("红", "6901")), 0) << "the same SKU counts on its line";
    EXPECT_TRUE(dan->appendLine({{u("商品编号"), u("N1")}, {u("shijia"), 2.5}, {u("shuliang"), 4}}));
    EXPECT_FALSE(dan->appendLine({{u("商品编号"), u("N2")}, {u("shuliang"), u("abc")}}));
    ASSERT_EQ(dan->MemTableEh1->recordCount(), 3);
    EXPECT_EQ(dan->RzNumericEdit1->text(), "70");
    dan->RzNumericEdit2->setText(u("5"));
    EXPECT_EQ(dan->RzNumericEdit1->text(), "65");

    dan->DBNumberEditEh1->setText(u("45"));
    dan->SpeedButton1Click();
    EXPECT_EQ(script.texts(),
              (QStringList{u("提醒：N1 的销售单价低于进货实价，建议修改销售单价。"),
                           u("供应商：O'Brien，已付金额为：45，本次总额为：65，请确认，单据将保存在[进货明细]。"),
                           u("操作完成!")}));
    const QString where = u(" where 单号='") + number + u("'");
    EXPECT_EQ(one(u("select 商号||'/'||商名||'/'||已清款||'/'||优惠金额 from 采购明细表") + where),
              "S1/O'Brien/-1/5.0") << "45 paid + 20 credit settle 65";
    EXPECT_EQ(one(u("select group_concat(商品编号||'x'||数量) from 采购明细记录表") + where), "P1x2.0,P1x1.0,N1x4.0");
    EXPECT_EQ(one(u("select 付款金额 from 供应商余额明细账") + where), "45");
    // Cleared for the next document under a fresh reservation.
    EXPECT_EQ(dan->MemTableEh1->recordCount(), 0);
    EXPECT_EQ(dan->FlatComboBox3->text(), "0");
    EXPECT_EQ(dan->FlatComboBox4->currentText(), "0");
    EXPECT_NE(dan->RzEdit1->text(), number);
    EXPECT_TRUE(dan->SpeedButton1->isEnabled());
}

// Lines handed over by another subsystem's window come in through the line
// rules: they fill what the line left out, and a line no rule can hold (a
// subtotal beyond any amount) is refused while the others are taken.
TEST_F(PurchaseDanTest, HandedLinesGoThroughTheLineRules) {
    purchasing::offerPurchaseLines();
    const auto withdraw = qScopeGuard([] { products::appendPurchaseLines.withdraw(); });
    products::PurchaseLine shirt;
    shirt.product.code = u("P1");
    shirt.product.name = u("衬衫");
    shirt.product.unit = u("件");
    shirt.product.colour = u("红");
    shirt.product.size = u("L");
    shirt.product.barcode = u("6901");
    shirt.quantity = 3;
    shirt.cost = 20;
    shirt.price = 39;
    products::PurchaseLine tooDear = shirt;
    tooDear.quantity = 1e6;
    tooDear.cost = 1e7;
    products::PurchaseLine bare;
    bare.product.code = u("N1");
    const std::vector<products::PurchaseLine> lines{shirt, tooDear, bare};

    EXPECT_EQ(products::appendPurchaseLines(u("门店"), lines), std::optional<int>(1));
    EXPECT_TRUE(dan->isVisible());
    EXPECT_EQ(dan->FlatComboBox2->currentText(), u("门店"));
    const auto column = [&](const char* field) {
        QStringList values;
        for (int r = 0; r < dan->MemTableEh1->recordCount(); ++r)
            values << db::Field(dan->MemTableEh1->value(r, u(field))).asString();
        return values.join(u',');
    };
    const std::pair<const char*, const char*> expected[] = {
        {"Xuhao", "1,2"},     {"商品编号", "P1,N1"}, {"pinming", "衬衫,N1"}, {"danwei", "件,"},
        {"yanse", "红,"},     {"chima", "L,"},       {"tiaoma", "6901,"},    {"shuliang", "3,1"},
        {"jinjia", "20,0"},   {"shijia", "20,0"},    {"danjia", "39,0"},     {"xiaoji", "60,0"},
        {"gybianhao", "0,0"}, {"beizhu", ","}};
    for (const auto& [field, values] : expected) EXPECT_EQ(column(field), u(values)) << field;
    EXPECT_EQ(dan->RzNumericEdit1->text(), "60");

    // A hand-over without a warehouse leaves the document's own.
    dan->FlatComboBox2->setEditText(u("总仓"));
    EXPECT_EQ(products::appendPurchaseLines(std::nullopt, std::span(&shirt, 1)), std::optional<int>(0));
    EXPECT_EQ(dan->FlatComboBox2->currentText(), u("总仓"));
    EXPECT_EQ(dan->MemTableEh1->recordCount(), 3);
}

TEST_F(PurchaseDanTest, ABarcodeTypedIntoANumberCellIsRefused) {
    dan->show();
    chooseSupplier(u("O'Br"));
    ASSERT_EQ(dan->addOrCountSku(product(), sku("红", "6901")), 0);
    EXPECT_EQ(typeIntoEveryNumberCell(dan->DBGridEh1, script), (QStringList{u("数量"), u("单价"), u("进货实价")}));
    EXPECT_EQ(dan->RzNumericEdit1->text(), "20");
}

// The amount boxes hold numbers: what is typed is read once, "￥" and a
// minus sign before or after it included; a text that is no amount is
// refused, the amount before the typing stays and the box keeps the text for
// correcting.
TEST_F(PurchaseDanTest, TypedAmountsAreReadAsNumbersOrRefusedKeepingTheAmountBefore) {
    dan->show();
    EXPECT_TRUE(dan->appendLine({{u("商品编号"), u("P1")}, {u("shijia"), 20}, {u("shuliang"), -2}}));
    EXPECT_EQ(dan->RzNumericEdit1->text(), "-40");
    const struct {
        QLineEdit* box;
        const char* typed;
        double (TJinHuoDan::*amount)() const;
        double expected;
        const char* refusal;
    } cases[] = {
        {dan->DBNumberEditEh1, "-￥18", &TJinHuoDan::paid, -18, ""},
        {dan->DBNumberEditEh1, "inf", &TJinHuoDan::paid, -18, "已付金额必须为数字。"},
        {dan->DBNumberEditEh1, "nan", &TJinHuoDan::paid, -18, "已付金额必须为数字。"},
        {dan->DBNumberEditEh1, "1e308", &TJinHuoDan::paid, -18, "已付金额必须为数字。"},
        {dan->DBNumberEditEh1, "6900000000011", &TJinHuoDan::paid, -18,
         "已付金额超出范围，只能在-1,000,000,000,000到1,000,000,000,000之间。"},
        {dan->DBNumberEditEh1, "1,5", &TJinHuoDan::paid, -18, "已付金额必须为数字。"},
        {dan->DBNumberEditEh1, "￥-7.12345", &TJinHuoDan::paid, -7.1235, ""},
        {dan->DBNumberEditEh2, "￥3.5", &TJinHuoDan::freight, 3.5, ""},
        {dan->DBNumberEditEh2, "", &TJinHuoDan::freight, 3.5, "运费不能为空，可以填写为0"},
        {dan->RzNumericEdit2, "￥5", &TJinHuoDan::discount, 5, ""},
        {dan->RzNumericEdit2, "", &TJinHuoDan::discount, 5, ""},
        {dan->RzNumericEdit2, "1,5", &TJinHuoDan::discount, 5, "优惠金额必须为数字。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        script.shown.clear();
        c.box->setText(u(c.typed));
        emit c.box->editingFinished();
        EXPECT_EQ(script.lastText(), u(c.refusal));
        EXPECT_EQ((dan.get()->*c.amount)(), c.expected);
        if (*c.refusal) {
            EXPECT_EQ(c.box->text(), u(c.typed)) << "what was typed stays to be corrected";
        } else if (!*c.typed) {
            EXPECT_EQ(c.box->text(), db::Field(c.expected).asString()) << "the kept amount shown";
        }
    }
    EXPECT_EQ(dan->total(), -45) << "the lines less the discount";
    EXPECT_EQ(dan->RzNumericEdit1->text(), "-45");
}

// 确定 by its key, a quantity still being typed in its cell: the question
// and the save take the typed quantity.
TEST_F(PurchaseDanTest, SaveTakesTheQuantityStillBeingTyped) {
    dan->show();
    dan->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dan.get()));
    chooseSupplier(u("O'Brien"));
    EXPECT_TRUE(dan->appendLine({{u("商品编号"), u("P1")}, {u("shijia"), 20}, {u("shuliang"), 2}}));
    const QString number = dan->RzEdit1->text();
    ASSERT_TRUE(typeIntoOpenCell(dan->DBGridEh1, 0, u("shuliang"), u("3")));
    dan->SpeedButton1->click();
    EXPECT_EQ(script.texts().value(1), u("供应商：O'Brien，已付金额为：0，本次总额为：60，请确认，单据将保存在[进货明细]。"));
    EXPECT_EQ(one(u("select group_concat(数量) from 采购明细记录表 where 单号='") + number + u("'")), "3.0");
}

// An amount the clerk did not type is never saved: a text in 运费, 优惠金额
// or 已付金额 that is no amount is refused at every 保存, naming the box; the
// box keeps it, the total stays and nothing is written. (A blank discount
// is no discount.)
TEST_F(PurchaseDanTest, AHeaderAmountThatIsNoAmountIsRefusedAtEverySave) {
    dan->show();
    dan->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dan.get()));
    chooseSupplier(u("O'Brien"));
    EXPECT_TRUE(dan->appendLine({{u("商品编号"), u("P1")}, {u("shijia"), 20}, {u("shuliang"), 2}}));
    const QString number = dan->RzEdit1->text();
    const HeaderAmountBox boxes[] = {{dan->DBNumberEditEh2, u("运费"), u("运费不能为空，可以填写为0"), u("0")},
                                     {dan->RzNumericEdit2, u("优惠金额"), QString(), u("0")},
                                     {dan->DBNumberEditEh1, u("已付金额"), u("已付金额不能为空，可以填写为0"), u("0")}};
    for (const HeaderAmountBox& b : boxes)
        expectRefusedAtEverySave(script, b, [&] { dan->SpeedButton1Click(); },
                                 [&] { EXPECT_EQ(dan->RzNumericEdit1->text(), "40"); });
    EXPECT_EQ(one(u("select count(*) from 采购明细表 where 单号='") + number + u("' and 运费 is null")), "1");
    EXPECT_EQ(one(u("select count(*) from 采购明细记录表")), "0");
    EXPECT_EQ(one(u("select count(*) from 供应商余额明细账")), "0");
}

// A return's paid amount is money coming back, negative like its total, and
// 已清款 follows the amounts as numbers: refunded in full clears it, a part
// refund does not (the supplier's credit of 20 does not cover it either).
TEST_F(PurchaseDanTest, AReturnSavesItsRefundWithTheSignOfItsTotal) {
    form1.NoLossWarning = true;
    const struct {
        const char* typed;
        const char* stored;
        const char* refund;
    } cases[] = {
        {"-￥18", "-18.0/0/进货退货", "-18"},
        {"40", "-40.0/-1/进货退货", "-40"},  // typed positive: leaving the box turns it negative
    };
    dan->show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        chooseSupplier(u("O'Brien"));
        EXPECT_TRUE(dan->appendLine({{u("商品编号"), u("P1")}, {u("shijia"), 20}, {u("shuliang"), -2}}));
        dan->DBNumberEditEh1->setText(u(c.typed));
        dan->DBNumberEditEh1Exit();
        const QString number = dan->RzEdit1->text();
        script.answers = {ui::Answer::Ok};
        dan->SpeedButton1Click();
        EXPECT_EQ(script.lastText(), u("操作完成!"));
        const QString where = u(" where 单号='") + number + u("'");
        EXPECT_EQ(one(u("select 已付金额||'/'||已清款||'/'||备注 from 采购明细表") + where), u(c.stored));
        EXPECT_EQ(one(u("select 付款金额 from 供应商余额明细账") + where), u(c.refund));
    }
}

TEST_F(PurchaseDanTest, ATypedNumberInUseIsRefused) {
    dan->show();
    const QString reserved = dan->RzEdit1->text();
    dan->RzEdit1->setText(u("JH019999"));
    dan->RzEdit1Exit();
    EXPECT_FALSE(script.texts().isEmpty());
    EXPECT_EQ(one(u("select count(*) from 采购明细表 where 单号='JH019999'")), "1");
    EXPECT_EQ(one(u("select count(*) from 采购明细表 where 单号='") + reserved + u("' and 运费 is null")), "1")
        << "the previous reservation stays";
}

TEST_F(PurchaseDanTest, NewSupplierOpensThePartnerDialogOnSuppliersWithTheRight) {
    TKehu_ADD partner(form1);
    form1.CurUserRights[28] = u'0';
    dan->FlatButton6Click();
    EXPECT_EQ(script.lastText(), u("您没有权限!"));
    EXPECT_FALSE(partner.isVisible());
    form1.CurUserRights[28] = u'1';
    dan->FlatButton6Click();
    EXPECT_TRUE(partner.isVisible());
    EXPECT_EQ(partner.FlatComboBox8->currentText(), u("供应商"));
}

// What the main window asks of the purchase document at the run's end.
TEST_F(PurchaseDanTest, TheMainWindowsEntryGivesBackOnlyAnUnsavedNumber) {
    purchasing::offerPurchaseEntries();
    dan->show();
    const QString reserved = u("select count(*) from 采购明细表 where 单号='") + dan->RzEdit1->text() + u("' and 运费 is null");
    ASSERT_EQ(one(reserved), "1");
    dan->SpeedButton1->setEnabled(false);  // as for a document saved: nothing to give back
    shell::releasePurchaseReservation();
    EXPECT_EQ(one(reserved), "1");
    dan->SpeedButton1->setEnabled(true);
    shell::releasePurchaseReservation();
    EXPECT_EQ(one(reserved), "0");
}

// After clearing, a hand-over's supplier that the search does not find is
// saved under a code of its own, never the previous supplier's.
TEST_F(PurchaseDanTest, ClearingForgetsTheChosenSupplier) {
    form1.NoLossWarning = true;
    dan->show();
    chooseSupplier(u("O'Brien"));
    dan->ToolButton2Click();
    EXPECT_EQ(dan->FlatComboBox1->text(), "");
    EXPECT_EQ(dan->FlatComboBox3->text(), "0");
    EXPECT_EQ(dan->Label21->text(), "0");

    chooseSupplier(u("新厂家"));  // as a hand-over writes it: nothing found
    EXPECT_EQ(dan->FlatComboBox3->text(), "0");
    dan->appendLine({{u("商品编号"), u("P1")}, {u("shijia"), 20}});
    const QString number = dan->RzEdit1->text();
    script.answers = {ui::Answer::Yes, ui::Answer::Ok};
    dan->SpeedButton1Click();
    EXPECT_EQ(script.texts().first(), u("是否自动创建并保存此往来供应商资料？"));
    EXPECT_EQ(one(u("select 商号 from 采购明细表 where 单号='") + number + u("'")), "004");
    EXPECT_EQ(one(u("select 客户名称 from 客户表 where 客户编号='004'")), u("新厂家"));

    // A name typed by hand empties the code: the save refuses until a choice.
    chooseSupplier(u("O'Brien"));
    dan->FlatComboBox1->setText(u("O'Brie"));
    emit dan->FlatComboBox1->textEdited(dan->FlatComboBox1->text());
    EXPECT_EQ(dan->FlatComboBox3->text(), "");
    dan->SpeedButton1Click();
    EXPECT_EQ(script.lastText(), u("注意：没有此供应商，请先新建供应商，再选择这个供应商。"));
}

TEST_F(PurchaseDanTest, AFailedSaveKeepsTheDocumentAndTheButton) {
    dan->show();
    chooseSupplier(u("O'Brien"));
    dan->appendLine({{u("商品编号"), u("N1")}, {u("pinming"), QString(300, u'长')}});
    const QString number = dan->RzEdit1->text();
    dan->SpeedButton1Click();
    EXPECT_EQ(script.lastText().left(9), u("保存进货单失败，单"));
    EXPECT_TRUE(dan->SpeedButton1->isEnabled());
    EXPECT_EQ(dan->MemTableEh1->recordCount(), 1);
    EXPECT_EQ(one(u("select count(*) from 采购明细表 where 单号='") + number + u("' and 运费 is null")), "1");
    EXPECT_EQ(one(u("select count(*) from 商品表 where 商品编号='N1'")), "0");
}

// While the supplier box is empty the balloon points at it; once a supplier
// is chosen the down balloon points at the barcode box. Hover help off, or
// a supplier already there, shows none; closing takes both away.
TEST_F(PurchaseDanTest, BalloonsPointAtTheSupplierBoxThenAtTheBarcodeBox) {
    dan->show();
    ASSERT_TRUE(dan->Timer2->isActive());
    EXPECT_EQ(dan->Timer2->interval(), 300);
    dan->Timer2Timer();
    EXPECT_FALSE(dan->Timer2->isActive());
    TBalloon* balloon = shell::Balloon();
    ASSERT_NE(balloon, nullptr);
    EXPECT_TRUE(balloon->isVisible());
    EXPECT_EQ(balloon->Label1->text(),
              u("提示：点击这里可选择一个供货商。\n还可在这里输入部分供应商名称\n或手机号后按回车键自动查询。"));
    EXPECT_EQ(balloonTip(*balloon), boxEdge(*dan->FlatComboBox1, true));

    chooseSupplier(u("O'Brien"));
    TBalloonDown* down = shell::BalloonDown();
    ASSERT_NE(down, nullptr);
    EXPECT_TRUE(down->isVisible());
    EXPECT_EQ(down->Label1->text(), u("提示：在这里扫描条码,或输入品名\n,或商品编号,助记码后按回车键\n就会自动调出商品资料。"));
    EXPECT_EQ(balloonTip(*down), boxEdge(*dan->RzButtonEdit2, false));
    dan->close();
    EXPECT_FALSE(balloon->isVisible());
    EXPECT_FALSE(down->isVisible());

    dan->show();  // the supplier is still there
    dan->Timer2Timer();
    EXPECT_FALSE(balloon->isVisible());
    dan->ToolButton2Click();
    form1.NoHoverHelp = true;
    dan->Timer2Timer();
    chooseSupplier(u("O'Brien"));
    EXPECT_FALSE(balloon->isVisible());
    EXPECT_FALSE(down->isVisible());
}

// The layout goes to data/dbgirdset.ini under "jinhuo2" in the shared form;
// an operator without right 3 sees no cost column whatever it says, and
// the next operator with the right sees the costs again.
TEST_F(PurchaseDanTest, TheGridLayoutIsKeptAndNeverShowsCostsWithoutTheRight) {
    const auto column = [&](const char* field) { return dan->MemTableEh1->fieldIndex(u(field)); };
    const auto hidden = [&](const char* field) { return dan->DBGridEh1->isColumnHidden(column(field)); };
    dan->show();
    dan->DBGridEh1->setColumnWidth(column("shuliang"), 123);
    dan->DBGridEh1->setColumnHidden(column("tiaoma"), true);
    dan->close();
    const files::GbkIni ini = files::GbkIni::read(pf.file(u("data/dbgirdset.ini")));
    EXPECT_EQ(ini.value(u("jinhuo2"), u("shuliang")).section(u',', 1), "123,1");
    EXPECT_EQ(ini.value(u("jinhuo2"), u("tiaoma")).section(u',', 2), "0");
    EXPECT_EQ(ini.value(u("jinhuo2"), u("xiaoji")).section(u',', 2), "1");

    dan->DBGridEh1->setColumnWidth(column("shuliang"), 40);
    dan->DBGridEh1->setColumnHidden(column("tiaoma"), false);
    form1.CurUserRights[2] = u'0';
    dan->show();
    EXPECT_EQ(dan->DBGridEh1->columnWidth(column("shuliang")), 123);
    EXPECT_TRUE(hidden("tiaoma"));
    for (const char* cost : {"shijia", "jinjia", "xiaoji", "scjinjia", "junjia"}) EXPECT_TRUE(hidden(cost)) << cost;
    dan->close();

    form1.CurUserRights[2] = u'1';
    dan->show();
    EXPECT_FALSE(hidden("shijia"));
    EXPECT_FALSE(hidden("jinjia"));
    EXPECT_FALSE(hidden("xiaoji")) << "as the kept layout has it";
}

}  // namespace
