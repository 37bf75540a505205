/*
 * Checks what the product list's buttons and menu entries do to the database, the log and the
 * report windows. A test fills its tables through the fixture, calls a handler directly, then
 * compares table rows, log rows and the dialog texts that were recorded. Most handlers work on the
 * list as it was last read, so rows must be inserted before it is shown or searched. A queued
 * answer serves one question; with none queued, the questions here count as agreed to. Handlers
 * read the rights string at the click, so tests change it between clicks.
 */
#include "tests/products/product_file_fixture.h"
#include "products/chart_form.h"
#include "products/product_file_logic.h"
#include "shell/pub_date_search.h"
#include <QFile>

namespace {

class JiaGeActionsTest : public JiaGeFixture {
protected:
    // Writes one sale of quantity 1, with 有效 at -1 for a posted row and 0 for a draft. The date is
    // the same in each row, so the order of the calls decides which sale is the last.
    void sale(const QString& code, double price, bool posted) {
        pf.exec(QStringLiteral("insert into 销售记录明细表(商品编号,实价,数量,有效,短日期) "
                               "values (:c,:p,1,:v,'2025-03-01')"),
                {{QStringLiteral("c"), code}, {QStringLiteral("p"), price}, {QStringLiteral("v"), posted ? -1 : 0}});
    }
    // The one :p value fills both 单价 and 实价, so a test that must tell these columns apart inserts
    // its own rows.
    void purchase(const QString& code, double price, bool posted = true) {
        pf.exec(QStringLiteral("insert into 采购明细记录表(商品编号,单价,实价,数量,有效,短日期) "
                               "values (:c,:p,:p,1,:v,'2025-03-01')"),
                {{QStringLiteral("c"), code}, {QStringLiteral("p"), price}, {QStringLiteral("v"), posted ? -1 : 0}});
    }
    QStringList prices() const {
        return column(QStringLiteral("select 商品编号 || '=' || printf('%g', 单价) from 商品表 order by 商品编号"));
    }
    QStringList logs() const { return column(QStringLiteral("select 操作 from 日志表 order by 编号")); }
    // Shows the list and selects the row of `code`.
    void select(const QString& code) {
        // The list fills only while events are processed, so it has to be shown before the row is
        // looked up.
        showFile();
        const int row = listed().indexOf(code);
        ASSERT_GE(row, 0) << code.toStdString();
        form->DBGrideh1->setCurrentIndex(form->DBGrideh1->model()->index(row, 1));
    }
};

}  // namespace

TEST_F(JiaGeActionsTest, DeleteRemovesTheProductWithItsSkuRowsAndAsksFirst) {
    product(QStringLiteral("01"), QStringLiteral("可乐"));
    product(QStringLiteral("02"), QStringLiteral("雪碧"));
    sku(QStringLiteral("01"), QStringLiteral("b1"));
    sku(QStringLiteral("02"), QStringLiteral("b2"));
    select(QStringLiteral("01"));

    script.answers = {ui::Answer::No};
    form->ToolButton5Click();
    EXPECT_EQ(column(QStringLiteral("select 商品编号 from 商品表 order by 1")), QStringList({"01", "02"}));

    // The queued No is spent, so this click goes through. The question is therefore recorded twice
    // before the closing message.
    form->ToolButton5Click();
    EXPECT_EQ(script.texts(), QStringList({"真的要删除这种商品吗,商品编号：01", "真的要删除这种商品吗,商品编号：01",
                                           "已删除，请刷新。"}));
    EXPECT_EQ(column(QStringLiteral("select 商品编号 from 商品表")), QStringList({"02"}));
    EXPECT_EQ(column(QStringLiteral("select 条码 from 颜色尺码表")), QStringList({"b2"}));
    EXPECT_EQ(logs().last(), QStringLiteral("删除商品档案 商品编号：01"));
    EXPECT_EQ(listed(), QStringList({"02"}));  // refreshed
}

// The list still shows 01 when the delete starts, so the handler must look at the stored rows.
// Finding none must not be treated like finding several: that path removes duplicates and would
// cut the two 02 rows to one.
TEST_F(JiaGeActionsTest, DeletingAProductAlreadyGoneSaysSoAndDeletesNothing) {
    product(QStringLiteral("01"));
    product(QStringLiteral("02"));
    product(QStringLiteral("02"));  // a duplicate that must stay untouched
    select(QStringLiteral("01"));
    pf.exec(QStringLiteral("delete from 商品表 where 商品编号='01'"));  // another window deleted it
    form->ToolButton5Click();
    EXPECT_EQ(script.lastText(), QStringLiteral("该商品已不存在，请刷新。"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 商品表 where 商品编号='02'")), QStringLiteral("2"));
    EXPECT_EQ(logs(), QStringList({"查看商品档案"}));
}

// When the chosen code has several stored rows, the same button removes duplicates throughout the
// table instead of the product. Of 旧, 新, 旧2, 新2 and the unnamed 03, the first row of each code
// stays, which leaves 旧, 旧2 and the empty name.
TEST_F(JiaGeActionsTest, DeletingADuplicatedCodeKeepsTheOldestRowOfEveryDuplicatedCode) {
    product(QStringLiteral("01"), QStringLiteral("旧"));
    product(QStringLiteral("01"), QStringLiteral("新"));
    product(QStringLiteral("02"), QStringLiteral("旧2"));
    product(QStringLiteral("02"), QStringLiteral("新2"));
    product(QStringLiteral("03"));
    sku(QStringLiteral("01"), QStringLiteral("b1"));
    select(QStringLiteral("01"));
    form->ToolButton5Click();
    EXPECT_EQ(script.lastText(), QStringLiteral("已删除全部重复的商品编号，请刷新。"));
    EXPECT_EQ(column(QStringLiteral("select 品名 from 商品表 order by ID")), QStringList({"旧", "旧2", ""}));
    EXPECT_EQ(column(QStringLiteral("select 条码 from 颜色尺码表")), QStringList({"b1"}));
    EXPECT_EQ(logs().last(), QStringLiteral("删除重复的商品档案 商品编号：01"));
}

TEST_F(JiaGeActionsTest, AFailedDeleteLeavesTheWholeProduct) {
    product(QStringLiteral("01"));
    sku(QStringLiteral("01"), QStringLiteral("b1"));
    // The abort comes from the SKU table, so the test fails if the product row is deleted without
    // its SKU rows.
    pf.exec(QStringLiteral("create trigger refuse before delete on 颜色尺码表 "
                           "begin select raise(abort, 'disk full'); end"));
    select(QStringLiteral("01"));
    form->ToolButton5Click();
    EXPECT_TRUE(script.lastText().contains(QStringLiteral("disk full"))) << script.lastText().toStdString();
    EXPECT_EQ(column(QStringLiteral("select 商品编号 from 商品表")), QStringList({"01"}));
    EXPECT_EQ(logs(), QStringList({"查看商品档案"}));
}

TEST_F(JiaGeActionsTest, DeletesNeedPosition11) {
    product(QStringLiteral("01"));
    select(QStringLiteral("01"));
    // Positions count from 1, so 11 is index 10 of the rights string. No question appears among
    // the texts below, so the check comes before asking. N12, which regenerates prices, needs the
    // same position.
    refuse(11);
    form->ToolButton5Click();
    form->N4Click();
    form->N12Click();
    EXPECT_EQ(script.texts(), QStringList({"您没有权限!", "您没有权限!", "您没有权限!"}));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 商品表")), QStringLiteral("1"));
}

TEST_F(JiaGeActionsTest, DeletingTheListRemovesOnlyListedProductsInOneGo) {
    product(QStringLiteral("01"));
    product(QStringLiteral("1010"));
    product(QStringLiteral("02"));
    sku(QStringLiteral("01"), QStringLiteral("b1"));
    sku(QStringLiteral("02"), QStringLiteral("b2"));
    showFile();
    // The filter matches anywhere in the code, so 01 also lists 1010 and leaves out 02.
    form->RzComboBox2->setEditText(QStringLiteral("01"));
    form->RzBitBtn1Click();
    form->N4Click();
    EXPECT_EQ(script.texts(), QStringList({"真的要删除列表的全部商品资料吗？", "已备份到自动备份,确定后开始操作。",
                                           "已删除，请刷新。"}));
    EXPECT_TRUE(QFile::exists(pf.file("data/自动备份.mdb")));
    EXPECT_EQ(column(QStringLiteral("select 商品编号 from 商品表")), QStringList({"02"}));
    EXPECT_EQ(column(QStringLiteral("select 条码 from 颜色尺码表")), QStringList({"b2"}));
    EXPECT_EQ(logs().mid(1), QStringList({"删除商品档案 商品编号：01", "删除商品档案 商品编号：1010",
                                          "删除列表商品档案"}));
    EXPECT_EQ(listed(), QStringList({"01", "1010"}));  // left for the operator to refresh

    // Half a list is never deleted: 03 fails after 02 went.
    pf.exec(QStringLiteral("create trigger refuse before delete on 颜色尺码表 when old.条码='b3' "
                           "begin select raise(abort, 'locked'); end"));
    // The trigger fires for barcode b3 alone. The empty search below lists 02 and 03, so the
    // delete of 02 succeeds first and has to be undone when 03 fails.
    product(QStringLiteral("03"));
    sku(QStringLiteral("03"), QStringLiteral("b3"));
    form->RzComboBox2->setEditText(QString());
    form->RzBitBtn1Click();
    form->N4Click();
    EXPECT_EQ(script.lastText(), QStringLiteral("删除失败，商品没有删除。"));
    EXPECT_EQ(column(QStringLiteral("select 商品编号 from 商品表 order by 1")), QStringList({"02", "03"}));
}

// A takes 12, the later of its posted sales, not the draft 99 or the purchase 5. B has no posted
// sale and takes its later purchase, 9. C has neither and keeps 15. D was sold at 0, which counts
// as a price: treating 0 as no sale would give 3.
TEST_F(JiaGeActionsTest, SalePricesComeFromTheLastPostedSaleElseTheLastPurchaseElseStay) {
    product(QStringLiteral("A"), {}, 10);  // posted sales, then a draft
    sale(QStringLiteral("A"), 11, true);
    sale(QStringLiteral("A"), 12, true);
    sale(QStringLiteral("A"), 99, false);
    purchase(QStringLiteral("A"), 5);
    product(QStringLiteral("B"), {}, 20);  // only a draft sale and purchases
    sale(QStringLiteral("B"), 77, false);
    purchase(QStringLiteral("B"), 8);
    purchase(QStringLiteral("B"), 9);
    product(QStringLiteral("C"), {}, 15);  // never sold nor bought
    product(QStringLiteral("D"), {}, 0);
    sale(QStringLiteral("D"), 0, true);  // given away: the last price asked was 0
    purchase(QStringLiteral("D"), 3);
    showFile();
    // Only A is listed, yet B also goes from 20 to 9 below: the run covers stored products outside
    // the list too.
    form->RzComboBox2->setEditText(QStringLiteral("A"));
    form->RzBitBtn1Click();
    form->N12Click();
    EXPECT_EQ(script.texts(), QStringList({"确定要重新生成列表商品销售单价吗？", "商品单价重新生成 ，请刷新。"}));
    EXPECT_EQ(prices(), QStringList({"A=12", "B=9", "C=15", "D=0"}));
    EXPECT_EQ(logs().last(), QStringLiteral("商品单价重新生成"));

    script.answers = {ui::Answer::No};
    pf.exec(QStringLiteral("update 商品表 set 单价=1"));
    form->N12Click();
    EXPECT_EQ(prices(), QStringList({"A=1", "B=1", "C=1", "D=1"}));
}

// The regeneration goes in short steps: every product of a list longer than
// a step gets its price, the first and last of each step included.
TEST_F(JiaGeActionsTest, SalePricesOfManyProductsAreAllRegenerated) {
    pf.exec(QStringLiteral("insert into 商品表(商品编号,单价) with recursive c(i) as "
                           "(select 1 union all select i+1 from c where i<1203) select 'P'||i, 1 from c"));
    // 单价 and 实价 differ here, ID+0.5 against ID, so the check shows that 单价 is the column taken
    // from a purchase. Each product has a price of its own, which exposes a value written to the
    // wrong row, and halves are exact in binary, so = can compare them.
    pf.exec(QStringLiteral("insert into 采购明细记录表(商品编号,单价,实价,数量,有效,短日期) "
                           "select 商品编号, ID+0.5, ID, 1, -1, '2025-03-01' from 商品表"));
    products::regenerateSalePrices(pf.connectionString());
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 商品表 where 单价=ID+0.5")), QStringLiteral("1203"));
}

TEST_F(JiaGeActionsTest, MnemonicCodesAreRegeneratedForTheListedProductsOnly) {
    product(QStringLiteral("01"), QStringLiteral("可乐"));
    product(QStringLiteral("02"), QStringLiteral("Milk 牛奶"));
    product(QStringLiteral("03"), QStringLiteral("毛巾"));
    pf.exec(QStringLiteral("update 商品表 set 助记码='old'"));
    showFile();
    // Code 0 and name 乐 together list 01 alone. The name box is emptied without a new search, so
    // during the Cancel step the list is narrower than the boxes suggest.
    form->RzComboBox2->setEditText(QStringLiteral("0"));
    form->RzComboBox7->setEditText(QStringLiteral("乐"));
    form->RzBitBtn1Click();
    form->RzComboBox7->setEditText(QString());
    script.answers = {ui::Answer::Cancel};
    form->FlatButton9Click();
    EXPECT_EQ(column(QStringLiteral("select 助记码 from 商品表 order by ID")), QStringList({"old", "old", "old"}));

    form->RzBitBtn1Click();
    form->DBGrideh1->setCurrentIndex(form->DBGrideh1->model()->index(2, 1));
    form->FlatButton9Click();
    EXPECT_EQ(script.texts().last(), QStringLiteral("操作完毕,请稍候3-5秒再刷新。"));
    // Each Chinese character gives the initial of its reading, so 可乐 becomes kl. Latin letters are
    // kept in lower case and the space is dropped, which turns Milk 牛奶 into milknn.
    EXPECT_EQ(column(QStringLiteral("select 助记码 from 商品表 order by ID")),
              QStringList({"kl", "milknn", "mj"}));
    EXPECT_EQ(form->DBGrideh1->currentIndex().row(), 0);
    EXPECT_TRUE(logs().contains(QStringLiteral("列表中商品的助记码重新生成")));
}

TEST_F(JiaGeActionsTest, PurchaseHistoryNeedsPositions11And3AndBindsTheCode) {
    product(QStringLiteral("x'1"));
    TPubDateSearch report(form1);
    select(QStringLiteral("x'1"));

    refuse(11);
    form->FlatButton4Click();
    form1.CurUserRights = QString(100, u'1');
    refuse(3);
    form->FlatButton4Click();
    EXPECT_EQ(script.texts(), QStringList({"您没有11权限!", "您没有3权限!"}));
    EXPECT_FALSE(report.isVisible());

    form1.CurUserRights = QString(100, u'1');
    form->FlatButton4Click();
    EXPECT_TRUE(report.isVisible());
    EXPECT_EQ(report.TitleText->text(), QStringLiteral("进价历史查询"));
    EXPECT_EQ(report.property("DateField").toString(), QStringLiteral(" 短日期"));
    const QString head = report.property("SQLHead").toString();
    // The head has to end in an open "and", because the date condition is placed right behind it.
    // The tail brings its own leading space for the same reason.
    EXPECT_TRUE(head.endsWith(QStringLiteral("where 有效=-1 and 商品编号=:code and "))) << head.toStdString();
    EXPECT_FALSE(head.contains(QStringLiteral("x'1")));
    EXPECT_EQ(report.property("SQLParams").toMap(), QVariantMap({{QStringLiteral(":code"), QStringLiteral("x'1")}}));
    EXPECT_EQ(report.property("FilterField").toString(), QString());
    EXPECT_TRUE(report.property("SQLTail").toString().startsWith(QStringLiteral(" group by 单号")));
    EXPECT_TRUE(logs().contains(QStringLiteral("查看进价历史查询")));

    // The statement the dialog assembles runs with the bound code.
    purchase(QStringLiteral("x'1"), 7);
    purchase(QStringLiteral("x'1"), 8, false);
    db::Query q(conn());
    q.setSql(head + QStringLiteral("短日期>=:d1") + report.property("SQLTail").toString());
    q.bind(QStringLiteral("code"), QStringLiteral("x'1"));
    q.bind(QStringLiteral("d1"), QStringLiteral("2025-01-01"));
    q.open();
    EXPECT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field(QStringLiteral("进价")).asString(), QStringLiteral("7"));
}

TEST_F(JiaGeActionsTest, CostChartNeedsPosition3TheSaleChartDoesNot) {
    product(QStringLiteral("01"));
    sale(QStringLiteral("01"), 5, true);
    purchase(QStringLiteral("01"), 2);
    TChart_Form chart(form1);
    // The list has not been shown, so there is no current product. The click ends without a chart
    // or a message, as the single text recorded further down confirms.
    form->N1Click();  // nothing listed
    EXPECT_TRUE(chart.points().empty());
    select(QStringLiteral("01"));
    refuse(3);
    form->N1Click();
    EXPECT_EQ(script.texts(), QStringList({"您没有3权限!"}));
    EXPECT_TRUE(chart.points().empty());
    EXPECT_FALSE(chart.isVisible());

    form->N2Click();
    // The statement groups by date, so a point stands for a day and not for a sale: two posted
    // sales of 5 on one day would make one point of 10.
    ASSERT_EQ(chart.points().size(), 1u);
    EXPECT_EQ(chart.points()[0].value, 5.0);
    EXPECT_TRUE(chart.isVisible());
    EXPECT_EQ(chart.property("SQLText").toString(),
              QStringLiteral("select sum(实价) as 售价,短日期 from 销售记录明细表 where 有效=-1 and "
                             "商品编号=:code group by 短日期"));
    EXPECT_EQ(chart.property("SQLParams").toMap(), QVariantMap({{QStringLiteral(":code"), QStringLiteral("01")}}));
    EXPECT_EQ(chart.property("LabelField").toString(), QStringLiteral("短日期"));
    EXPECT_EQ(chart.property("ValueField").toString(), QStringLiteral("售价"));

    form1.CurUserRights[2] = u'1';
    form->N1Click();
    ASSERT_EQ(chart.points().size(), 1u);
    EXPECT_EQ(chart.points()[0].value, 2.0);
    EXPECT_EQ(chart.property("ValueField").toString(), QStringLiteral("进价"));
}

TEST_F(JiaGeActionsTest, WithoutTheCostRightNoCostPriceReachesTheGrid) {
    product(QStringLiteral("01"), QStringLiteral("可乐"), 10);
    // The right has to go before the list is shown, because the list is read then.
    refuse(3);
    showFile();
    const int cost = form->DBGrideh1->columnOf(QStringLiteral("进价"));
    ASSERT_GE(cost, 0);
    EXPECT_TRUE(form->DBGrideh1->isColumnHidden(cost));
    // Hiding the column is not enough, since its value could still be read through the model or
    // printed. The fixture stored a cost of 5, half the price, so there is a real value to keep
    // back.
    EXPECT_FALSE(form->DBGrideh1->value(0, QStringLiteral("进价")).isValid());
    EXPECT_EQ(form->DBGrideh1->model()->index(0, cost).data().toString(), QString());
    EXPECT_TRUE(form->DBGrideh1->toPrintTable().titles.indexOf(QStringLiteral("进价")) < 0);
}
