/*
 * Checks how a saved sale is handed to the new-sale window, either as a return that replaces the
 * open document or as a copy added below its lines. The fixture fills a header and a table of
 * saved lines, and handOver passes both on together with form1. Each test shows the new window
 * first, hands over, and then reads the result from that window's table, fields and labels and
 * from the messages the scripted dialogs kept.
 */
#include "sales/sales_look_form.h"
#include "sales/sales_line_rules.h"
#include "sales/sales_look_return.h"
#include "tests/sales/sales_document_fixture.h"
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// A saved document of O'Neil with a no-points line sold below its list price
// and a line returned before, handed over from the saved document's window.
class SalesLookReturnTest : public SalesDanTest {
protected:
    void SetUp() override {
        SalesDanTest::SetUp();
        look = std::make_unique<TSales_Dan_Look>(form1);
        saved.setFields(sales::salesLineFields());
        addSaved("P1", "黑", 2, 20, 13.5, 0.675, true);
        addSaved("P3", "灰", -1, 8, 8, 1, false);
        header = {QStringLiteral("现金"), QStringLiteral("送货"), QStringLiteral("摘要一"), QStringLiteral("5"),
                  QStringLiteral("小王"), QStringLiteral("总仓"), QStringLiteral("O'Neil"), 30, true};
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the look window was built on form1, so it goes
        // before the base class is torn down.
        ui::FormRegistry::remove(QStringLiteral("TSales_Dan_Look"));
        look.reset();
        SalesDanTest::TearDown();
    }
    // The list price goes into both yuanjia and danjia, so a line sold cheaper shows it in shijia
    // and zhekou. gybianhao is filled so that the tests can see it come out empty.
    void addSaved(const char* code, const char* colour, double quantity, double list, double price, double discount,
                  bool noPoints) {
        saved.append();
        saved.setValue(QStringLiteral("商品编号"), QString::fromUtf8(code));
        saved.setValue(QStringLiteral("yanse"), QString::fromUtf8(colour));
        saved.setValue(QStringLiteral("shuliang"), quantity);
        saved.setValue(QStringLiteral("yuanjia"), list);
        saved.setValue(QStringLiteral("danjia"), list);
        saved.setValue(QStringLiteral("shijia"), price);
        saved.setValue(QStringLiteral("zhekou"), discount);
        saved.setValue(QStringLiteral("jinjia"), 10);
        saved.setValue(QStringLiteral("tejia"), noPoints);
        saved.setValue(QStringLiteral("gybianhao"), QStringLiteral("S1"));
        saved.post();
    }
    bool handOver(sales::HandOver kind) { return sales::handOverToNewDocument(form1, header, saved, kind); }
    // Joins nine fields of each row, so one comparison covers the values and the row order. An
    // empty gybianhao leaves a trailing slash in the expected texts.
    QStringList lines() const {
        QStringList out;
        for (int r = 0; r < dan->MemTableEh1->recordCount(); ++r)
            out << QStringList{line(r, "商品编号"), line(r, "yanse"), line(r, "shuliang"), line(r, "shijia"),
                               line(r, "zhekou"), line(r, "xiaoji"), line(r, "tejia"), line(r, "bujifen"),
                               line(r, "gybianhao")}
                       .join(u'/');
        return out;
    }

    std::unique_ptr<TSales_Dan_Look> look;
    ui::MemTable saved;
    sales::HandedHeader header;
};

TEST_F(SalesLookReturnTest, ReturnClearsAndNegatesEveryLineAtItsSavedPrice) {
    // O'Neil's last price of P1 was 30: the returned line keeps 13.5 all the same.
    pf.exec(QStringLiteral("INSERT INTO 销售记录明细表 (单号,客户名,商品编号,实价,数量,有效) "
                           "VALUES ('XS9','O''Neil','P1',30,1,-1)"));
    pf.exec(QStringLiteral("UPDATE 客户表 SET 会员折扣=0.9 WHERE 客户编号='C1'"));
    form1.LastDealPrice = true;
    dan->show();
    // Another customer and an entered line stand in the open document; the return has to clear
    // both before it fills in its own.
    chooseCustomer(QStringLiteral("Other"));
    enter(QStringLiteral("690004"));

    ASSERT_TRUE(handOver(sales::HandOver::Return));
    // The quantity 2 becomes -2 and its subtotal -2 × 13.5 = -27, while the line saved with -1
    // stays at -1. The mark saved in tejia arrives in bujifen, and tejia itself ends false.
    EXPECT_EQ(lines(), (QStringList{"P1/黑/-2/13.5/0.675/-27/false/true/", "P3/灰/-1/8/1/-8/false/false/"}));
    EXPECT_EQ(dan->RzButtonEdit1->text(), "O'Neil");
    EXPECT_EQ(dan->Label9->text(), "C1");
    EXPECT_EQ(dan->Label6->text(), "20");
    EXPECT_EQ(dan->FlatEdit4->text(), "0.9") << "shown, but not applied to the handed lines";
    EXPECT_EQ(dan->text2->text(), "-30") << "the paid amount goes back as money paid out";
    // The two subtotals add up: -27 - 8 = -35.
    EXPECT_EQ(dan->RzNumericEdit1->text(), "-￥35");
    EXPECT_EQ((QStringList{dan->FlatComboBox6->currentText(), dan->FlatComboBox4->currentText(),
                           dan->edit1->currentText(), dan->DBNumberEditEh2->text(),
                           dan->FlatComboBox5->currentText(), dan->FlatComboBox2->currentText()}),
              (QStringList{"现金", "送货", "摘要一", "5", "小王", "总仓"}));
    EXPECT_TRUE(reserved(dan->RzEdit1->text()));
    // The hand-over's search for the exact name is over: part of a name finds again.
    dan->RzButtonEdit1->setText(QStringLiteral("Neil"));
    dan->RzButtonEdit1ButtonClick();
    EXPECT_EQ(dan->ADOQuery1.recordCount(), 1);
    EXPECT_TRUE(script.shown.empty());
}

TEST_F(SalesLookReturnTest, CopyAddsToTheOpenDocumentAndSaysWhenTheCustomerIsNotFound) {
    dan->show();
    chooseCustomer(QStringLiteral("O'Neil"));
    enter(QStringLiteral("690004"));
    header.customerName = QStringLiteral("Nobody");
    ASSERT_TRUE(handOver(sales::HandOver::Copy));
    ASSERT_TRUE(handOver(sales::HandOver::Copy));
    // The entered line stays first, and each copy adds two more, which makes five. A copy keeps
    // the saved signs, and equal lines of the second copy are not merged with the first.
    EXPECT_EQ(lines(), (QStringList{"P3/灰/1/7/1/7/false/false/", "P1/黑/2/13.5/0.675/27/false/true/",
                                    "P3/灰/-1/8/1/-8/false/false/", "P1/黑/2/13.5/0.675/27/false/true/",
                                    "P3/灰/-1/8/1/-8/false/false/"}));
    EXPECT_EQ(dan->text2->text(), "0") << "a copy hands over no payment";
    EXPECT_EQ(dan->Label9->text(), "") << "no code of the customer chosen before";
    EXPECT_EQ(dan->Label6->text(), "0");
    EXPECT_EQ(dan->Label1->text(), "0");
    EXPECT_EQ(script.texts(), (QStringList{"找不到此客户资料，请重新选择购货单位",
                                           "找不到此客户资料，请重新选择购货单位"}));
}

TEST_F(SalesLookReturnTest, TwoCustomersOfTheNameLeaveTheCustomerUnpicked) {
    // With two rows named O'Neil the code stays empty instead of taking either one, yet both lines
    // are still handed over.
    pf.exec(QStringLiteral("INSERT INTO 客户表(客户编号,客户名称,客户类型,价格类型) VALUES ('C3','O''Neil','客户','单价')"));
    dan->show();
    ASSERT_TRUE(handOver(sales::HandOver::Return));
    EXPECT_EQ(dan->Label9->text(), "");
    EXPECT_EQ(dan->MemTableEh1->recordCount(), 2);
    EXPECT_TRUE(script.shown.empty()) << "a return says nothing of it";
}

TEST_F(SalesLookReturnTest, RefusalsLeaveTheNewDocumentAlone) {
    dan->show();
    struct Case {
        const char* name;
        std::function<void()> setUp;
        sales::HandOver kind;
        QStringList said;
    };
    // The cases share one saved table that nothing refills, so the case that empties it has to
    // come last. The unposted copy is the one that goes through.
    const Case cases[] = {
        {"unposted return", [&] { header.posted = false; }, sales::HandOver::Return, {"未过账的销售单不能退货！"}},
        {"unposted copy", [&] { header.posted = false; }, sales::HandOver::Copy, {"找不到此客户资料，请重新选择购货单位"}},
        {"no right 21", [&] { form1.CurUserRights[20] = u'0'; }, sales::HandOver::Copy, {"您没有21号权限!"}},
        {"empty document", [&] { saved.emptyTable(); }, sales::HandOver::Return, {}},
    };
    for (const Case& c : cases) {
        // Puts back what an earlier case changed and starts a new document, since the unposted
        // copy leaves two lines behind. The messages are cleared last, so c.said is compared with
        // those of the hand-over alone.
        header.posted = true;
        header.customerName = QStringLiteral("Nobody");
        form1.CurUserRights = QString(100, u'1');
        dan->ToolButton2Click();
        script.shown.clear();
        c.setUp();
        const bool copied = c.kind == sales::HandOver::Copy && header.posted == false;
        EXPECT_EQ(handOver(c.kind), copied) << c.name;
        EXPECT_EQ(dan->MemTableEh1->recordCount(), copied ? 2 : 0) << c.name;
        EXPECT_EQ(script.texts(), c.said) << c.name;
    }
}

TEST_F(SalesLookReturnTest, OnlyTheHandedCustomerIsSearchedByItsWholeName) {
    dan->show();
    // O'N is a part of O'Neil, so a search by part of the name would find C1.
    header.customerName = QStringLiteral("O'N");
    ASSERT_TRUE(handOver(sales::HandOver::Copy));
    EXPECT_EQ(dan->Label9->text(), "") << "a handed name is matched whole";
    EXPECT_EQ(script.texts(), QStringList{"找不到此客户资料，请重新选择购货单位"});
    chooseCustomer(QStringLiteral("O'N"));
    EXPECT_EQ(dan->Label9->text(), "C1") << "the person's own search finds a part of the name again";
}

}  // namespace
