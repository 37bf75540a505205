#include "tests/sales/sales_document_fixture.h"
#include "sales/sales_forms.h"
#include "shell/open_document_entries.h"
#include "tests/fixtures/balloon_tip.h"
#include "tests/fixtures/damaged_page.h"
#include "tests/fixtures/link_relay.h"
#include "tests/fixtures/number_cells.h"
#include "tests/fixtures/refused_amounts.h"
#include "tests/fixtures/server_database.h"
#include "products/stock_picker_logic.h"
#include "partners/partner_balance.h"
#include "partners/partner_entries.h"
#include "platform/db/error.h"
#include "platform/files/gbk_ini.h"
#include "platform/text/gbk.h"
#include "sales/sales_forms.h"
#include <QAbstractItemDelegate>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include "shell/balloon.h"
#include <QFile>
#include <QHeaderView>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

TEST_F(SalesDanTest, ASaleFromCustomerSearchAndScansToTheSavedRows) {
    form1.ScanQtyMode = true;
    dan->show();
    const QString number = dan->RzEdit1->text();
    EXPECT_EQ(number, "XS010001");
    EXPECT_TRUE(reserved(number));

    chooseCustomer(QStringLiteral("O'Ne"));
    EXPECT_EQ(dan->RzButtonEdit1->text(), "O'Neil");
    EXPECT_EQ(dan->Label9->text(), "C1");
    EXPECT_EQ(dan->JiaLabel->text(), "批发价");
    EXPECT_EQ(dan->Label6->text(), "20");
    EXPECT_EQ(dan->Label1->text(), "10");
    EXPECT_FALSE(dan->SearchKehu->isVisible());

    enter(QStringLiteral("690001"));
    ASSERT_EQ(dan->MemTableEh1->recordCount(), 1);
    EXPECT_EQ(line(0, "shijia"), "13.5") << "wholesale 15 at the product's discount 0.9";
    EXPECT_EQ(dan->RzButtonEdit2->text(), "1") << "the next entry is the quantity";
    enter(QStringLiteral("5"));
    enter(QStringLiteral("690002"));
    enter(QStringLiteral("1"));
    enter(QStringLiteral("690001"));  // listed above: one more on its own line
    enter(QStringLiteral("3"));
    ASSERT_EQ(dan->MemTableEh1->recordCount(), 2);
    EXPECT_EQ(line(0, "shuliang"), "3") << "the quantity goes to the line the scan touched";
    EXPECT_EQ(line(1, "shuliang"), "1");
    EXPECT_EQ(dan->RzNumericEdit1->text(), "￥54");

    dan->text2->setText(QStringLiteral("54"));
    dan->SpeedButton1Click();
    EXPECT_EQ(script.texts(), (QStringList{"购货单位：O'Neil，已付金额：54，本次总额：￥54，请确认，单据将保存在[销售明细]。",
                                           "保存完毕!"}));
    const QVariantHash n{{QStringLiteral("n"), number}};
    EXPECT_EQ(one(QStringLiteral("select 客户编号||'/'||已清款||'/'||价格类型 from 销售记录表 where 单号=:n"), n),
              "C1/-1/批发价");
    EXPECT_EQ(one(QStringLiteral("select group_concat(颜色||'x'||数量) from 销售记录明细表 where 单号=:n"), n),
              "黑x3.0,白x1.0");
    EXPECT_EQ(one(QStringLiteral("select count(*) from 售后记录表 where 单号=:n"), n), "2");
    EXPECT_EQ(one(QStringLiteral("select 付款金额 from 客户余额明细账 where 销售单号=:n"), n), "54");
    EXPECT_EQ(one(QStringLiteral("select count(*) from 日志表 where 操作=:t"),
                  {{QStringLiteral("t"), QStringLiteral("新建销售单，单号：") + number}}),
              "1");
    // Cleared for the next document under a fresh reservation.
    EXPECT_EQ(dan->MemTableEh1->recordCount(), 0);
    EXPECT_EQ(dan->RzButtonEdit1->text(), "");
    EXPECT_EQ(dan->Label9->text(), "");
    EXPECT_NE(dan->RzEdit1->text(), number);
    EXPECT_TRUE(reserved(dan->RzEdit1->text()));
}

// A partner saved in the new-partner dialog while the document is open
// becomes its customer, with its discount over the lines and no balance.
TEST_F(SalesDanTest, ANewPartnerBecomesTheOpenDocumentsCustomer) {
    sales::offerPartnerEntries();
    const partners::NewCustomer customer{.code = QStringLiteral("K0009"),
                                         .name = QStringLiteral("新客"),
                                         .address = QStringLiteral("南街1号"),
                                         .phone = QStringLiteral("13800000000"),
                                         .contact = QStringLiteral("王五"),
                                         .priceType = QStringLiteral("会员价"),
                                         .discount = QStringLiteral("0.8")};
    EXPECT_FALSE(partners::takeNewCustomer(customer));  // no document open
    EXPECT_EQ(dan->Label9->text(), QString());

    dan->show();
    chooseCustomer(QStringLiteral("O'Ne"));
    enter(QStringLiteral("690001"));
    dan->RzButtonEdit1ButtonClick();  // the search panel is open
    ASSERT_TRUE(dan->SearchKehu->isVisible());
    EXPECT_TRUE(partners::takeNewCustomer(customer));
    EXPECT_EQ(dan->RzButtonEdit1->text(), "新客");
    EXPECT_EQ(dan->Label9->text(), "K0009");
    EXPECT_EQ(dan->FlatEdit1->text(), "南街1号");
    EXPECT_EQ(dan->FlatEdit2->text(), "13800000000");
    EXPECT_EQ(dan->FlatDBEdit3->text(), "王五");
    EXPECT_EQ(dan->JiaLabel->text(), "会员价");
    EXPECT_EQ(dan->FlatEdit4->text(), "0.8");
    EXPECT_EQ(line(0, "zhekou"), "0.72") << "0.8 over the product's own discount 0.9";
    EXPECT_EQ(dan->Label6->text(), "0");  // O'Neil's 20 is not the new partner's
    EXPECT_EQ(dan->Label1->text(), "0");
    EXPECT_FALSE(dan->SearchKehu->isVisible());
}

TEST_F(SalesDanTest, ASearchKeywordIsTakenLiterally) {
    dan->show();
    dan->RzButtonEdit1->setText(QStringLiteral("50%"));
    dan->RzButtonEdit1ButtonClick();
    ASSERT_EQ(dan->ADOQuery1.recordCount(), 1);
    EXPECT_EQ(dan->ADOQuery1.field(QStringLiteral("客户编号")).asString(), "C2");
    dan->RzButtonEdit1->setText(QStringLiteral("%"));
    dan->RzButtonEdit1ButtonClick();
    EXPECT_EQ(dan->ADOQuery1.recordCount(), 1);
}

TEST_F(SalesDanTest, AnUnknownCustomerIsCreatedWithTheDocument) {
    dan->show();
    dan->RzButtonEdit1->setText(QStringLiteral("新客"));
    enter(QStringLiteral("690004"));
    dan->SpeedButton1Click();
    ASSERT_GE(script.texts().size(), 3);
    EXPECT_EQ(script.texts()[0], "新客户，是否创建并保存此客户资料？");
    EXPECT_EQ(script.texts().last(), "保存完毕!");
    EXPECT_EQ(one(QStringLiteral("select 客户编号||'/'||价格类型||'/'||助记码 from 客户表 where 客户名称='新客'")),
              "0002/单价/xk");
    EXPECT_EQ(one(QStringLiteral("select 客户编号 from 销售记录明细表 where 商品编号='P3'")), "0002");
}

TEST_F(SalesDanTest, SavingWithoutACustomerOrWithAnEmptyLineStops) {
    dan->show();
    const QString number = dan->RzEdit1->text();
    dan->SpeedButton1Click();
    EXPECT_EQ(script.lastText(), "销售单需要选择一个客户，客户名称不能为空!");
    chooseCustomer(QStringLiteral("O'Neil"));
    enter(QStringLiteral("690004"));
    dan->MemTableEh1->edit();
    dan->MemTableEh1->setValue(QStringLiteral("zhekou"), QVariant());
    dan->MemTableEh1->post();
    dan->SpeedButton1Click();
    EXPECT_EQ(script.lastText(), "折扣不能为空！");
    EXPECT_TRUE(reserved(number));
    EXPECT_TRUE(dan->SpeedButton1->isEnabled());
}

TEST_F(SalesDanTest, ClosingReleasesTheNumberAndKeepsTheLines) {
    dan->show();
    chooseCustomer(QStringLiteral("O'Neil"));
    enter(QStringLiteral("690004"));
    const QString number = dan->RzEdit1->text();
    dan->close();
    EXPECT_FALSE(reserved(number));
    EXPECT_EQ(dan->MemTableEh1->recordCount(), 1);
    dan->show();
    EXPECT_TRUE(reserved(dan->RzEdit1->text()));
    EXPECT_EQ(dan->RzButtonEdit1->text(), "O'Neil");
    EXPECT_EQ(dan->MemTableEh1->recordCount(), 1);
}

// What the main window asks of the sales document at the run's end and
// before the till starts.
TEST_F(SalesDanTest, TheMainWindowsEntriesReleaseTheUnsavedNumberAndCloseTheWindow) {
    sales::offerSalesEntries();
    shell::releaseSalesReservation();  // not open: nothing reserved, nothing done
    dan->show();
    const QString number = dan->RzEdit1->text();
    ASSERT_TRUE(reserved(number));
    dan->SpeedButton1->setEnabled(false);  // as for a document saved: nothing to give back
    shell::releaseSalesReservation();
    EXPECT_TRUE(reserved(number));
    dan->SpeedButton1->setEnabled(true);
    shell::releaseSalesReservation();
    EXPECT_FALSE(reserved(number));
    EXPECT_TRUE(dan->isVisible());
    shell::closeSalesDocument();
    EXPECT_FALSE(dan->isVisible());
}

// While the customer box is empty the balloon points at it, unless the
// hover help is off; coming to the front again or closing takes it away.
TEST_F(SalesDanTest, AnEmptyCustomerBoxShowsTheHintBalloon) {
    dan->show();
    ASSERT_TRUE(dan->Timer2->isActive());
    dan->Timer2Timer();
    TBalloon* balloon = shell::Balloon();
    ASSERT_NE(balloon, nullptr);
    EXPECT_TRUE(balloon->isVisible());
    EXPECT_EQ(balloon->Label1->text(),
              QStringLiteral("提示：点击这里可选择一个客户。\n还可在这里输入客户姓名\n或手机号后按回车键自动查询。"));
    EXPECT_EQ(balloonTip(*balloon), boxEdge(*dan->RzButtonEdit1, true));
    dan->close();
    EXPECT_FALSE(balloon->isVisible());

    const auto shownAfter = [&](auto prepare) {
        prepare();
        dan->show();
        dan->Timer2Timer();
        const bool shown = balloon->isVisible();
        dan->close();
        form1.NoHoverHelp = false;
        return shown;
    };
    EXPECT_FALSE(shownAfter([&] { form1.NoHoverHelp = true; }));
    EXPECT_FALSE(shownAfter([&] { dan->RzButtonEdit1->setText(QStringLiteral("O'Neil")); }));
}

// Once the customer is chosen the down balloon points at the barcode box;
// coming to the front again or closing takes both balloons away.
TEST_F(SalesDanTest, AChosenCustomerPointsTheDownBalloonAtTheBarcodeBox) {
    dan->show();
    dan->Timer2Timer();
    chooseCustomer(QStringLiteral("O'Neil"));
    TBalloonDown* down = shell::BalloonDown();
    ASSERT_NE(down, nullptr);
    EXPECT_TRUE(down->isVisible());
    EXPECT_EQ(down->Label1->text(),
              QStringLiteral("提示：在这里扫描条码,或输入品名\n,或商品编号,助记码后按回车键\n就会自动调出商品资料。"));
    EXPECT_EQ(balloonTip(*down), boxEdge(*dan->RzButtonEdit2, false));
    dan->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dan.get()));
    EXPECT_FALSE(down->isVisible());
    EXPECT_FALSE(shell::Balloon()->isVisible());

    chooseCustomer(QStringLiteral("O'Neil"));
    EXPECT_TRUE(down->isVisible());
    dan->close();
    EXPECT_FALSE(down->isVisible());

    form1.NoHoverHelp = true;
    dan->show();
    chooseCustomer(QStringLiteral("O'Neil"));
    EXPECT_FALSE(down->isVisible());
}

TEST_F(SalesDanTest, ATypedNumberOfASavedDocumentIsRefused) {
    pf.exec(QStringLiteral("INSERT INTO 销售记录表(单号,运费,操作员) VALUES ('XS-OLD',0,'别人')"));
    dan->show();
    const QString number = dan->RzEdit1->text();
    dan->RzEdit1->setText(QStringLiteral("XS-OLD"));
    dan->RzEdit1Exit();
    EXPECT_EQ(script.lastText(), "单号“XS-OLD”已存在，请输入其它单号。");
    EXPECT_TRUE(reserved(number));
}

TEST_F(SalesDanTest, ImportPutsEachQuantityOnItsOwnLineAndReportsUnknownBarcodes) {
    const QString file = pf.file(QStringLiteral("data/终端.txt"));
    const auto write = [&](const char16_t* content) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text::toGbk(content));
    };
    write(u"690001\t2\r\n999999\t1\r\n690001\t3\r\n690004\t1\r\n\r\n");
    dan->show();
    chooseCustomer(QStringLiteral("O'Neil"));
    script.files.push_back(file);
    dan->N18Click();
    EXPECT_EQ(script.fileDialogs.value(0).section(u'|', 0, 0), "请选择文本文件，格式为：条码+TAB键+数量");
    ASSERT_EQ(dan->MemTableEh1->recordCount(), 2);
    EXPECT_EQ(line(0, "商品编号") + "x" + line(0, "shuliang"), "P1x5");
    EXPECT_EQ(line(1, "商品编号") + "x" + line(1, "shuliang"), "P3x1");
    EXPECT_EQ(line(0, "shijia"), "18") << "the import clears the customer: retail price";
    EXPECT_EQ(dan->RzButtonEdit1->text(), "");
    EXPECT_EQ(script.texts(), (QStringList{"以下条码没有找到对应的商品，未导入：\n999999"}));

    // A file with a line that is no item changes nothing.
    write(u"690002\t1\r\n690004\tx\r\n");
    script.files.push_back(file);
    dan->N18Click();
    EXPECT_EQ(script.lastText(), "文本文件第 2 行无法读取（格式应为：条码+分隔符+数量），未导入任何商品。");
    EXPECT_EQ(dan->MemTableEh1->recordCount(), 2);
}

TEST_F(SalesDanTest, ColourAndSizeCellsOfferTheSkusOfTheLinesProduct) {
    pf.exec(QStringLiteral("INSERT INTO 颜色尺码表 (商品编号,颜色,尺码,条码) VALUES ('P1','黑','L','690005')"));
    dan->show();
    chooseCustomer(QStringLiteral("O'Neil"));
    enter(QStringLiteral("690001"));
    enter(QStringLiteral("690004"));
    EXPECT_TRUE(editable("yanse"));
    EXPECT_EQ(choices(0, "yanse"), (QStringList{"黑", "白"})) << "each colour once";
    EXPECT_EQ(choices(0, "chima"), (QStringList{"M", "L"})) << "the sizes of 黑";
    EXPECT_EQ(choices(1, "yanse"), (QStringList{"灰"}));
    choose(0, "yanse", QStringLiteral("白"));
    EXPECT_EQ(line(0, "yanse"), "白");
    EXPECT_EQ(choices(0, "chima"), (QStringList{"L"}));
    // A product without SKU rows opens no drop-down, so the cell keeps its value.
    pf.exec(QStringLiteral("DELETE FROM 颜色尺码表 WHERE 商品编号='P3'"));
    EXPECT_EQ(dropDown(1, "yanse"), nullptr);
}

TEST_F(SalesDanTest, RemarkAndProductColumnsOfferTheShopsLists) {
    pf.exec(QStringLiteral("INSERT INTO 属性设置表 (类别,下拉值) VALUES ('销售单备注行','赠品'),('销售单备注行','O''K'),"
                           "('单位','件'),('单位','箱')"));
    pf.exec(QStringLiteral("INSERT INTO 品名表 (品名,类别名) VALUES ('衬衫','男装')"));
    pf.exec(QStringLiteral("INSERT INTO 类别表 (类别名,级别) VALUES ('男装',1)"));
    dan->show();
    chooseCustomer(QStringLiteral("O'Neil"));
    enter(QStringLiteral("690001"));
    EXPECT_EQ(choices(0, "beizhu"), (QStringList{"赠品", "O'K"}));
    for (const char* field : {"danwei", "pinming", "leibie", "guige"})
        EXPECT_FALSE(editable(field)) << field << " without data/yingzhang.ini";

    QFile flag(pf.file(QStringLiteral("data/yingzhang.ini")));
    ASSERT_TRUE(flag.open(QIODevice::WriteOnly));
    flag.close();
    dan->close();
    dan->show();
    for (const char* field : {"danwei", "pinming", "leibie", "guige"}) EXPECT_TRUE(editable(field)) << field;
    EXPECT_EQ(choices(0, "danwei"), (QStringList{"件", "箱"}));
    EXPECT_EQ(choices(0, "pinming"), (QStringList{"衬衫"}));
    EXPECT_EQ(choices(0, "leibie"), (QStringList{"男装"}));
    EXPECT_FALSE(editable("tiaoma"));
}

TEST_F(SalesDanTest, GridLayoutsAreKeptAndNeverShowCostsWithoutTheRight) {
    dan->show();
    const int quantity = dan->MemTableEh1->fieldIndex(QStringLiteral("shuliang"));
    const int barcode = dan->MemTableEh1->fieldIndex(QStringLiteral("tiaoma"));
    const int cost = dan->MemTableEh1->fieldIndex(QStringLiteral("jinjia"));
    dan->DBGridEh1->setColumnWidth(quantity, 123);
    dan->DBGridEh1->setColumnHidden(barcode, true);
    dan->close();
    const files::GbkIni ini = files::GbkIni::read(pf.file(QStringLiteral("data/dbgirdset.ini")));
    EXPECT_EQ(ini.value(QStringLiteral("Dingdan3"), QStringLiteral("shuliang")).section(u',', 1), "123,1");
    EXPECT_EQ(ini.value(QStringLiteral("Dingdan3"), QStringLiteral("tiaoma")).section(u',', 2), "0");
    EXPECT_TRUE(ini.keys(QStringLiteral("Dingdankehu")).contains(QStringLiteral("客户编号")));

    dan->DBGridEh1->setColumnWidth(quantity, 40);
    dan->DBGridEh1->setColumnHidden(barcode, false);
    dan->show();
    EXPECT_EQ(dan->DBGridEh1->columnWidth(quantity), 123);
    EXPECT_TRUE(dan->DBGridEh1->isColumnHidden(barcode));
    EXPECT_FALSE(dan->DBGridEh1->isColumnHidden(cost));

    // A layout that shows the cost does not show it to an operator without right 3.
    dan->close();
    form1.CurUserRights[2] = u'0';
    dan->show();
    EXPECT_TRUE(dan->DBGridEh1->isColumnHidden(cost));
}

TEST_F(SalesDanTest, TotalShowsAsCurrencyAndReadsBack) {
    form1.Decimals4 = true;
    dan->show();
    EXPECT_EQ(dan->RzNumericEdit1->text(), "￥0");
    chooseCustomer(QStringLiteral("Other"));
    enter(QStringLiteral("690004"));
    dan->MemTableEh1->edit();
    dan->MemTableEh1->setValue(QStringLiteral("shijia"), 1.23456);
    dan->MemTableEh1->post();
    EXPECT_EQ(dan->RzNumericEdit1->text(), "￥1.2346");
    dan->RzNumericEdit2->setText(QStringLiteral("0.2346"));
    EXPECT_EQ(dan->RzNumericEdit1->text(), "￥1");
    dan->ToolButton2Click();
    EXPECT_EQ(dan->RzNumericEdit1->text(), "￥0");
}

// A quantity is expected only while the person stays with the scanning: the
// focus moving to the bottom boxes ends it, moving into the lines keeps it.
TEST_F(SalesDanTest, LeavingTheScanningAreaEndsAPendingQuantity) {
    form1.ScanQtyMode = true;
    dan->show();
    QApplication::setActiveWindow(dan.get());
    chooseCustomer(QStringLiteral("O'Neil"));
    enter(QStringLiteral("690001"));
    dan->DBGridEh1->setFocus();
    enter(QStringLiteral("4"));
    EXPECT_EQ(line(0, "shuliang"), "4");

    enter(QStringLiteral("690004"));
    dan->text2->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), dan->text2);
    enter(QStringLiteral("690001"));  // a code again, not the quantity of P3
    ASSERT_EQ(dan->MemTableEh1->recordCount(), 2);
    EXPECT_EQ(line(0, "shuliang"), "5");
    EXPECT_EQ(line(1, "shuliang"), "1");
}

// A code that names no single SKU adds nothing by itself: the picker shows
// what it found, for this document, with the code as its search text.
TEST_F(SalesDanTest, ACodeOfSeveralSkusIsOfferedInThePicker) {
    form1.ScanQtyMode = true;
    dan->show();
    chooseCustomer(QStringLiteral("O'Neil"));
    enter(QStringLiteral("P1"));
    EXPECT_TRUE(dan->MemTableEh1->isEmpty());
    EXPECT_EQ(dan->RzButtonEdit2->text(), "") << "no line waits for a quantity";
    EXPECT_TRUE(picker->isVisible());
    EXPECT_EQ(picker->callerKind(), products::kNewSalesKind);
    EXPECT_EQ(picker->FlatComboBox4->currentText(), "P1");
    ASSERT_EQ(picker->ADOQuery1.recordCount(), 2);
    picker->SpeedButton1Click();
    ASSERT_EQ(dan->MemTableEh1->recordCount(), 1);
    EXPECT_EQ(line(0, "yanse"), "白");
    EXPECT_EQ(line(0, "shijia"), "13.5") << "at the customer's level, as a scanned line";
    EXPECT_TRUE(script.texts().isEmpty());
}

// A scan that meets damage says it beside its own text: the person is to
// restore the database, not to check a connection.
TEST_F(SalesDanTest, AScanThatMeetsDamageSaysTheDamage) {
    dan->show();
    chooseCustomer(QStringLiteral("O'Neil"));
    damageTable(pf, QStringLiteral("颜色尺码表"));
    enter(QStringLiteral("690001"));
    EXPECT_EQ(script.texts(),
              QStringList{QStringLiteral("查询商品超时3，请确认连接状态。\n") + db::damagedMessage(pf.onServer())});
    EXPECT_TRUE(dan->MemTableEh1->isEmpty());
}

// 添加 opens the picker for this document: it lists the stock of the
// document's warehouse, again when the warehouse changes, and a product
// without a discount of its own takes the document's discount.
TEST_F(SalesDanTest, ThePickerOpenedByAddServesThisDocument) {
    dan->show();
    chooseCustomer(QStringLiteral("O'Neil"));
    dan->FlatEdit4->setText(QStringLiteral("0.8"));
    dan->ToolButton6Click();
    ASSERT_TRUE(picker->isVisible());
    EXPECT_TRUE(picker->serves(dan.get()));
    EXPECT_EQ(picker->ADOQuery1.recordCount(), 4) << "every SKU of 总仓";

    dan->FlatComboBox2->setEditText(QStringLiteral("分仓"));
    dan->FlatComboBox2Change();
    ASSERT_EQ(picker->ADOQuery1.recordCount(), 2);
    picker->ADOQuery1.last();
    ASSERT_EQ(picker->ADOQuery1.field(QStringLiteral("商品编号")).asString(), "P2");
    picker->SpeedButton1Click();
    ASSERT_EQ(dan->MemTableEh1->recordCount(), 1);
    const std::pair<const char*, const char*> expected[] = {
        {"商品编号", "P2"}, {"yanse", "蓝"}, {"kcshuliang", "7"}, {"cangku", "分仓"},
        {"zhekou", "0.8"},  {"yuanjia", "50"}};
    for (const auto& [field, value] : expected) EXPECT_EQ(line(0, field), QString::fromUtf8(value)) << field;
    EXPECT_TRUE(script.texts().isEmpty());
}

// A picked product without a discount of its own takes the customer's
// discount and is priced as though that discount were typed into the line:
// the price at the customer's level × the discount, to two decimals, and
// the discount that price gives on the list price.
TEST_F(SalesDanTest, APickedLineTakingTheCustomersDiscountIsPricedByIt) {
    pf.exec(QStringLiteral("update 客户表 set 会员折扣=0.8"));
    const struct {
        const char* customer;
        const char* price;
        const char* discount;
    } cases[] = {{"Other 50%", "6.4", "0.8"}, {"O'Neil", "5.6", "0.7"}};
    dan->show();
    for (const auto& c : cases) {
        dan->MemTableEh1->emptyTable();
        chooseCustomer(QString::fromUtf8(c.customer));
        ASSERT_EQ(dan->FlatEdit4->text(), "0.8") << c.customer;
        dan->ToolButton6Click();
        for (picker->ADOQuery1.first(); picker->ADOQuery1.field(QStringLiteral("商品编号")).asString() != u"P3";)
            picker->ADOQuery1.next();
        picker->SpeedButton1Click();
        ASSERT_EQ(dan->MemTableEh1->recordCount(), 1) << c.customer;
        EXPECT_EQ(line(0, "shijia"), QString::fromUtf8(c.price)) << c.customer;
        EXPECT_EQ(line(0, "zhekou"), QString::fromUtf8(c.discount)) << c.customer;
        EXPECT_EQ(line(0, "xiaoji"), QString::fromUtf8(c.price)) << c.customer;

        // Typed, the discount gives the same line.
        dan->MemTableEh1->edit();
        dan->MemTableEh1->setValue(QStringLiteral("zhekou"), 0.8);
        dan->MemTableEh1->post();
        EXPECT_EQ(line(0, "shijia"), QString::fromUtf8(c.price)) << c.customer;
        EXPECT_EQ(line(0, "zhekou"), QString::fromUtf8(c.discount)) << c.customer;
    }
    EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join(u'|').toStdString();
}

// A return of one shirt is saved with the amounts the window shows: the
// refund paid out, the cleared flag and the note of a return, the
// rounding's fraction as a negative discount, and the customer's balance
// moved by what the return leaves owing.
TEST_F(SalesDanTest, AReturnIsSavedWithItsAmountsAsShown) {
    // Each return that leaves a credit has a customer of its own: a credit
    // changes how the next document is settled.
    pf.exec(QStringLiteral("INSERT INTO 客户表(客户编号,客户名称,客户类型,价格类型,会员折扣,期初余额) VALUES "
                           "('C3','欠款人','客户','单价',1,-50),('C4','退货甲','客户','单价',1,0),"
                           "('C5','退货乙','客户','单价',1,0)"));
    const QString debtWarning = QStringLiteral(
        "注意：该客户有欠款，请注意【已付金额】的填写。\n\n如果不退款，请把【已付金额】填为0，如果是部分退款，有以下两种情况\n\n"
        "一：【本次总额】大于【欠款余额】时，【已付金额】应等于【本次总额】减去【欠款余额】。\n\n"
        "二：【本次总额】小于【欠款余额】时，即客户欠款大于本单据的金额，不需要退款，【已付金额】应该为0");
    const auto leavePaidBox = [&] {
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(dan->text2, &out);
    };
    const auto balance = [&](const QString& code) {
        const auto figure = partners::customerBalance(pf.connectionString(), code);
        return figure ? figure->asNumber() : 0.0;
    };
    struct Case {
        const char* name;
        const char* customer;
        double price;  // the shirt's price before it comes back; 0: as priced (18)
        bool roundTotal;
        std::function<void()> pay;
        const char* paidShown;
        const char* totalShown;
        const char* header;   // 已清款/备注/优惠金额/已付金额
        const char* payment;  // the ledger row; "" = none
        double balanceMove;
        bool debtWarned;
    } cases[] = {
        {"refund typed as money received is paid out", "Other", 0, false,
         [&] {
             dan->text2->setText(QStringLiteral("18"));
             leavePaidBox();
         },
         "-18", "-￥18", "-1/销售退货/0.0/-18.0", "-18", 0, false},
        {"a double-click refunds the total", "Other", 0, false, [&] { QTest::mouseDClick(dan->text2, Qt::LeftButton); },
         "-18", "-￥18", "-1/销售退货/0.0/-18.0", "-18", 0, false},
        {"nothing refunded", "退货甲", 0, false, [] {}, "0", "-￥18", "0/销售退货/0.0/0.0", "", 18, false},
        {"a customer in debt is warned", "欠款人", 0, false, [] {}, "0", "-￥18", "0/销售退货/0.0/0.0", "", 18, true},
        {"the rounding drops the fraction of a negative sum", "退货乙", 12.5, true, [] {}, "0", "-￥12",
         "0/销售退货/-0.5/0.0", "", 12, false},
    };
    dan->show();
    for (const Case& k : cases) {
        script.shown.clear();
        form1.RoundTotal = k.roundTotal;
        chooseCustomer(QString::fromUtf8(k.customer));
        enter(QStringLiteral("690001"));
        if (k.price != 0) {
            dan->MemTableEh1->edit();
            dan->MemTableEh1->setValue(QStringLiteral("shijia"), k.price);
            dan->MemTableEh1->post();
        }
        dan->ToolButton8Click();  // 退货换货: the shirt comes back
        k.pay();
        EXPECT_EQ(dan->text2->text(), QString::fromUtf8(k.paidShown)) << k.name;
        EXPECT_EQ(dan->RzNumericEdit1->text(), QString::fromUtf8(k.totalShown)) << k.name;
        const QString number = dan->RzEdit1->text();
        const QString name = dan->RzButtonEdit1->text();
        const QString code = dan->Label9->text();
        const double before = balance(code);
        dan->SpeedButton1Click();
        QStringList said = {QStringLiteral("购货单位：%1，已付金额：%2，本次总额：%3，请确认，单据将保存在[销售明细]。")
                                .arg(name, QString::fromUtf8(k.paidShown), QString::fromUtf8(k.totalShown)),
                            QStringLiteral("保存完毕!")};
        if (k.debtWarned) said.prepend(debtWarning);
        EXPECT_EQ(script.texts(), said) << k.name;
        const QVariantHash n{{QStringLiteral("n"), number}};
        EXPECT_EQ(one(QStringLiteral("select 已清款||'/'||备注||'/'||优惠金额||'/'||已付金额 from 销售记录表 where 单号=:n"),
                      n),
                  QString::fromUtf8(k.header))
            << k.name;
        EXPECT_EQ(one(QStringLiteral("select 付款金额 from 客户余额明细账 where 销售单号=:n"), n),
                  QString::fromUtf8(k.payment))
            << k.name;
        EXPECT_DOUBLE_EQ(balance(code) - before, k.balanceMove) << k.name;
    }
}

// What the rows cannot take is refused before anything is written, naming
// the box: a text longer than its columns hold says its limit.
TEST_F(SalesDanTest, TheSaveRefusesWhatItsRowsCannotHold) {
    struct Case {
        QLineEdit* TSales_Dan::*box;
        QString typed;
        const char* said;
    };
    const Case cases[] = {
        {&TSales_Dan::RzButtonEdit1, QString(10000, u'名'), "购货单位不能超过50个字符。"},
        {&TSales_Dan::FlatEdit1, QString(10000, u'址'), "购货地址不能超过255个字符。"},
    };
    dan->show();
    chooseCustomer(QStringLiteral("Other"));
    enter(QStringLiteral("690001"));
    const QString number = dan->RzEdit1->text();
    for (const Case& k : cases) {
        script.shown.clear();
        dan->RzNumericEdit2->setText(QStringLiteral("0"));
        dan->RzButtonEdit1->setText(QStringLiteral("Other 50%"));
        dan->FlatEdit1->clear();
        (dan.get()->*k.box)->setText(k.typed);
        EXPECT_EQ(dan->RzNumericEdit1->text(), "￥18") << k.said;
        dan->SpeedButton1Click();
        EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(k.said)}) << k.said;
        EXPECT_EQ(dan->RzNumericEdit2->text(), "0") << k.said;
        EXPECT_TRUE(reserved(number)) << k.said;
    }
    // Without a payment or an after-sales reminder (the shirt has 30 days)
    // the name goes only into columns of 255.
    dan->FlatEdit1->clear();
    dan->ToolButton5Click();
    enter(QStringLiteral("690004"));
    dan->RzButtonEdit1->setText(QString(256, u'名'));
    dan->SpeedButton1Click();
    EXPECT_EQ(script.lastText(), "购货单位不能超过255个字符。");
    EXPECT_EQ(one(QStringLiteral("select count(*) from 销售记录明细表 where 单号=:n"), {{QStringLiteral("n"), number}}),
              "0");
}

// An amount the clerk did not type is never saved: a text in 运费, 优惠金额
// or 已付金额 that is no amount is refused at every 确定, naming the box; the
// box keeps it for correcting, the total stays what it was before the
// typing, and nothing is written. A typed amount is saved as typed.
TEST_F(SalesDanTest, AHeaderAmountThatIsNoAmountIsRefusedAtEverySave) {
    dan->show();
    dan->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dan.get()));
    chooseCustomer(QStringLiteral("Other"));
    enter(QStringLiteral("690001"));
    const QString number = dan->RzEdit1->text();
    const HeaderAmountBox boxes[] = {
        {dan->DBNumberEditEh2, QStringLiteral("运费"), QStringLiteral("运费不能为空，可以填写为0"), QStringLiteral("0")},
        {dan->RzNumericEdit2, QStringLiteral("优惠金额"), QStringLiteral("优惠金额必须为数字。"), QStringLiteral("0")},
        {dan->text2, QStringLiteral("已付金额"), QStringLiteral("已付金额不能为空，可以填写为0"), QStringLiteral("0")}};
    for (const HeaderAmountBox& b : boxes)
        expectRefusedAtEverySave(script, b, [&] { dan->SpeedButton1Click(); }, [&] {
            EXPECT_EQ(dan->RzNumericEdit1->text(), "￥18");
            EXPECT_TRUE(reserved(number));
        });
    EXPECT_EQ(one(QStringLiteral("select count(*) from 客户余额明细账")), "0");

    typeOver(dan->text2, QStringLiteral("1.5"));
    script.shown.clear();
    dan->SpeedButton1Click();
    EXPECT_EQ(script.texts().value(0), "购货单位：Other 50%，已付金额：1.5，本次总额：￥18，请确认，单据将保存在[销售明细]。");
    EXPECT_EQ(one(QStringLiteral("select 已付金额||'/'||运费||'/'||优惠金额 from 销售记录表 where 单号=:n"),
                  {{QStringLiteral("n"), number}}),
              "1.5/0.0/0.0");
    EXPECT_EQ(one(QStringLiteral("select group_concat(付款金额) from 客户余额明细账")), "1.5");
}

// A command run while a cell is still open (a button the focus does not
// go to, a key that leaves the focus in the cell) takes what the cell holds
// first: 退货换货 turned the line into a return and the typed quantity then
// overwrote it; Alt+S asked for the total before the typing and saved
// another.
TEST_F(SalesDanTest, CommandsTakeWhatTheOpenCellHolds) {
    dan->show();
    dan->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dan.get()));
    chooseCustomer(QStringLiteral("Other"));
    enter(QStringLiteral("690001"));
    const QString number = dan->RzEdit1->text();
    const struct {
        const char* command;
        QString typed;
        std::function<void()> run;
        QString quantity;
        QString total;
    } cases[] = {
        {"退货换货", QStringLiteral("3"), [&] { dan->ToolButton8->click(); }, QStringLiteral("-1"),
         QStringLiteral("-￥18")},
        {"Alt+S", QStringLiteral("5"),
         [&] {
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
             for (int waited = 0; waited < 5000 && script.texts().size() < 2; waited += 20) QTest::qWait(20);
         },
         QString(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        ASSERT_TRUE(typeIntoOpenCell(dan->DBGridEh1, 0, QStringLiteral("shuliang"), c.typed));
        c.run();
        QApplication::processEvents();  // a focus moving on commits an open cell too
        if (c.quantity.isEmpty()) continue;
        EXPECT_EQ(line(0, "shuliang"), c.quantity);
        EXPECT_EQ(dan->RzNumericEdit1->text(), c.total);
    }
    EXPECT_EQ(script.texts(), (QStringList{"购货单位：Other 50%，已付金额：0，本次总额：￥90，请确认，单据将保存在[销售明细]。",
                                           "保存完毕!"}));
    EXPECT_EQ(one(QStringLiteral("select group_concat(数量||'x'||实价) from 销售记录明细表 where 单号=:n"),
                  {{QStringLiteral("n"), number}}),
              "5.0x18.0");
}

// A scanner's code typed into a number cell (the focus left in the grid) is
// refused with a message and the line keeps its values: the subtotals the
// line would make of it (price × 6900000000011) once ended the program.
TEST_F(SalesDanTest, ABarcodeTypedIntoANumberCellIsRefused) {
    dan->show();
    chooseCustomer(QStringLiteral("O'Neil"));
    enter(QStringLiteral("690004"));
    ASSERT_EQ(dan->MemTableEh1->recordCount(), 1);
    EXPECT_EQ(typeIntoEveryNumberCell(dan->DBGridEh1, script), (QStringList{"数量", "销售实价"}));
    // A quantity in range whose subtotals are not (7 × 690000000001).
    script.shown.clear();
    EXPECT_FALSE(dan->DBGridEh1->model()->setData(cell(0, "shuliang"), 690000000001.0));
    EXPECT_EQ(script.texts(), QStringList{"数值超出范围：数量"});
    EXPECT_EQ(line(0, "shuliang"), "1");
    EXPECT_EQ(line(0, "xiaoji"), "7");
    EXPECT_EQ(dan->RzNumericEdit1->text(), "￥7");
}

// The server goes away in the middle of the save: nothing of the document is
// written, the window keeps its lines and number, and saving again saves it
// once.
TEST_F(SalesDanTest, ASaveCutOffFromTheServerKeepsTheDocumentToSaveAgain) {
    if (!pf.onServer()) GTEST_SKIP() << "a connection to cut needs a server";
    dan->show();
    const QString number = dan->RzEdit1->text();
    const QVariantHash n{{QStringLiteral("n"), number}};
    chooseCustomer(QStringLiteral("O'Ne"));
    for (const char* entry : {"690001", "3", "690002", "1"}) enter(QString::fromUtf8(entry));
    dan->text2->setText(QStringLiteral("54"));
    cutConnectionOnNextInsert(pf.connectionString(), QStringLiteral("销售记录明细表"));
    dan->SpeedButton1Click();
    EXPECT_TRUE(script.lastText().startsWith(QStringLiteral("保存销售单失败，单据没有保存。\n与数据库服务器")))
        << script.lastText().toStdString();
    EXPECT_EQ(dan->MemTableEh1->recordCount(), 2);
    EXPECT_EQ(dan->RzEdit1->text(), number);
    EXPECT_TRUE(dan->SpeedButton1->isEnabled());
    EXPECT_TRUE(reserved(number));
    for (const QString& written : {QStringLiteral("销售记录明细表 where 单号"), QStringLiteral("售后记录表 where 单号"),
                                   QStringLiteral("客户余额明细账 where 销售单号")})
        EXPECT_EQ(one(QStringLiteral("select count(*) from ") + written + QStringLiteral("=:n"), n), "0")
            << written.toStdString();

    dan->SpeedButton1Click();
    EXPECT_EQ(script.lastText(), "保存完毕!");
    EXPECT_EQ(one(QStringLiteral("select count(*)||'/'||sum(已清款) from 销售记录表 where 单号=:n"), n), "1/-1");
    EXPECT_EQ(one(QStringLiteral("select count(*) from 销售记录明细表 where 单号=:n"), n), "2");
    EXPECT_EQ(one(QStringLiteral("select 付款金额 from 客户余额明细账 where 销售单号=:n"), n), "54");
}

// The link to the server is lost as the document's commit goes out and
// stays down longer than the form looks: the form says it cannot tell yet
// and keeps the document, and its next save, the link back, learns that the
// save took: the document is saved once.
TEST_F(SalesDanTest, ASaveWhoseCommitLostItsAnswerIsSavedOnce) {
    if (!pf.onServer()) GTEST_SKIP() << "a save in doubt needs a server";
    using namespace std::chrono_literals;
    const BriefOutcomeWait brief;
    LinkRelay relay(pf.connectionString());
    form1.ConnStr = relay.connectionString();
    dan->show();
    const QVariantHash n{{QStringLiteral("n"), dan->RzEdit1->text()}};
    chooseCustomer(QStringLiteral("O'Ne"));
    enter(QStringLiteral("690001"));
    slowCommitOf(pf.connectionString(), QStringLiteral("销售记录明细表"), 0.3, false);
    relay.cutAfter("COMMIT", 20s);
    // The note on the customer's credit, the confirmation, and not yet.
    script.answers = {ui::Answer::Ok, ui::Answer::Ok, ui::Answer::Cancel};
    dan->SpeedButton1Click();
    ASSERT_EQ(script.texts().size(), 3);
    EXPECT_EQ(script.shown[2].buttons, ui::Buttons::RetryCancel);
    EXPECT_TRUE(script.texts()[2].startsWith(QStringLiteral("还不能确定本单据是否已经保存"))) << script.lastText().toStdString();
    EXPECT_EQ(dan->RzEdit1->text(), n.value(QStringLiteral("n")).toString());
    EXPECT_EQ(dan->MemTableEh1->recordCount(), 1);

    relay.restore();
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(dan->RzDateTimeEdit1, &out);
    EXPECT_EQ(dan->RzEdit1->text(), n.value(QStringLiteral("n")).toString()) << "the date box left keeps the number";
    script.shown.clear();
    dan->SpeedButton1Click();
    EXPECT_EQ(script.texts(), QStringList{QStringLiteral("与数据库服务器的连接已经恢复：本单据已经保存。")});
    EXPECT_EQ(one(QStringLiteral("select count(*)||'/'||(select count(*) from 销售记录明细表 where 单号=:n) "
                                 "from 销售记录表 where 单号=:n and 运费 is not null"),
                  n),
              "1/1");
    EXPECT_EQ(dan->MemTableEh1->recordCount(), 0) << "cleared for the next document";
    EXPECT_NE(dan->RzEdit1->text(), n.value(QStringLiteral("n")).toString());
}
