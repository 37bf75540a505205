/*
 * Checks the rules that complete a purchase line when it is posted: default values, the supplier's
 * last cost, prices by formula, the auxiliary quantity and the subtotal. The rules object is
 * attached to the line table and reads settings, supplier and connection through callbacks, so a
 * test changes a member and appends another line to see the effect. Each result is read back from
 * the table after the post. The last test covers the rounding of money and the settled flag
 * without a database.
 */
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "purchasing/purchase_line_rules.h"
#include "purchasing/purchase_save.h"
#include "shell/document_money.h"
#include "shell/document_numbers.h"
#include "tests/fixtures/program_folder.h"
#include "tests/fixtures/utf8.h"
#include <gtest/gtest.h>

namespace {

// A purchase line table with its rules on a fresh database, and the
// supplier S1 who was paid 8 for P'1 before.
class PurchaseRulesTest : public ::testing::Test {
protected:
    // The same product has a cost of 8 from S1 and 7 from S2, so a lookup that ignored the
    // supplier would show.
    void SetUp() override {
        pf.exec(u("insert into 采购明细记录表(单号,商品编号,商号,实价,数量) values('JH1','P''1','S1',8,1),"
                  "('JH1','P''1','S2',7,1)"));
        lines.setFields(purchasing::purchaseLineFields());
    }
    // The rules do their work in post, so the values have to be set before it and the results read
    // after it.
    void add(std::initializer_list<std::pair<const char*, QVariant>> values) {
        lines.append();
        for (const auto& [field, value] : values) lines.setValue(u(field), value);
        lines.post();
    }
    QString last(const char* field) const { return db::Field(lines.value(lines.recordCount() - 1, u(field))).asString(); }

    ProgramFolder pf;
    ui::MemTable lines;
    // The formulas are for danjia, pifajia and huiyuanjia. The last begins with an operator the
    // rules do not know.
    purchasing::PurchaseSettings settings{false, false, true, u("*1.3"), u("+5"), u("x2")};
    QString supplier = u("S1");
    // The rules refer to lines and the callbacks to this fixture, so lines, settings, supplier and
    // pf are declared before them and outlive them. The callbacks return the current value at each
    // call, which is why a test can switch the supplier later.
    purchasing::PurchaseLineRules rules{lines,
                                        {[this] { return settings; }, [this] { return supplier; },
                                         [this] { return pf.connectionString(); }}};
};

TEST_F(PurchaseRulesTest, APostFillsDefaultsAndTheLastCostOfThisSupplier) {
    add({{"商品编号", u("P'1")}});
    EXPECT_EQ(last("shuliang"), "1");
    EXPECT_EQ(last("pinming"), "P'1");
    for (const char* price : {"danjia", "shijia", "jinjia", "pifajia", "huiyuanjia", "fandian"})
        EXPECT_EQ(last(price), "0") << price;
    EXPECT_EQ(last("scjinjia"), "8") << "the supplier's own last cost, the code bound with its quote";

    supplier = u("S3");
    add({{"商品编号", u("P'1")}});
    EXPECT_EQ(last("scjinjia"), "") << "never bought from this supplier";

    supplier = u("S1");
    rules.setPasting(true);
    add({{"商品编号", u("P'1")}});
    EXPECT_EQ(last("scjinjia"), "") << "a paste skips the lookup";
}

// Of the costs 8, 9 and 0 from S1 the answer is 9: the newest is 0 and does not count. The row
// stored as q2 answers for Q2 under the spelling asked for, and a product never bought has no
// entry in the hash.
TEST_F(PurchaseRulesTest, LastCostsReadAheadAnswerAsTheLookupDoes) {
    pf.exec(u("insert into 采购明细记录表(单号,商品编号,商号,实价,数量) values('JH2','P''1','S1',9,1),"
              "('JH3','P''1','S1',0,1),('JH2','q2','S1',4,1)"));
    EXPECT_EQ(rules.lastCosts(u("S1"), {u("P'1"), u("Q2"), u("无")}), (QHash<QString, double>{{u("P'1"), 9}, {u("Q2"), 4}}))
        << "the newest cost above 0, the code compared as the column compares";
    // Reads for the current supplier S1 and also remembers that 无 has no cost, so the purchase
    // inserted next stays unseen until forgetLastCosts.
    rules.readLastCostsAhead({u("P'1"), u("无")});
    pf.exec(u("insert into 采购明细记录表(单号,商品编号,商号,实价,数量) values('JH4','无','S1',6,1)"));
    add({{"商品编号", u("P'1")}});
    EXPECT_EQ(last("scjinjia"), "9");
    add({{"商品编号", u("无")}});
    EXPECT_EQ(last("scjinjia"), "") << "read ahead before the purchase";
    supplier = u("S2");
    add({{"商品编号", u("P'1")}});
    EXPECT_EQ(last("scjinjia"), "7") << "another supplier is looked up";
    supplier = u("S1");
    rules.forgetLastCosts();
    add({{"商品编号", u("无")}});
    EXPECT_EQ(last("scjinjia"), "6");
}

TEST_F(PurchaseRulesTest, FormulasAuxiliaryQuantitiesAndSubtotals) {
    settings.autoPrice = true;
    // The actual cost 10 gives 10 × 1.3 = 13 and 10 + 5 = 15.
    add({{"商品编号", u("A")}, {"shijia", 10}, {"danjia", 99}, {"huiyuanjia", 12}});
    EXPECT_EQ(last("danjia"), "13") << "*1.3 on the actual cost replaces a typed price";
    EXPECT_EQ(last("pifajia"), "15") << "+5";
    EXPECT_EQ(last("huiyuanjia"), "12") << "an unknown operator leaves the price";

    struct Case {
        double quantity, factor;
        const char* aux;
    };
    // 25 pieces at 12 to the box are 2 boxes and 1 piece. For -25 both parts carry the sign. A
    // factor of 0 cannot divide, so only the unit name is left.
    for (const Case& c : {Case{25, 12, "2箱1个"}, Case{24, 12, "2箱0个"}, Case{-25, 12, "-2箱-1个"},
                          Case{25, 0, "个"}}) {
        add({{"商品编号", u("B")}, {"shuliang", c.quantity}, {"fzxishu", c.factor}, {"fzdanwei", u("箱")},
             {"danwei", u("个")}});
        EXPECT_EQ(last("fzshuliang"), u(c.aux)) << c.quantity << " / " << c.factor;
    }

    // The last line has factor 0, so the one before it is used. Typing 3 boxes sets the quantity
    // to 3 × 12 = 36, and the text is then built anew from that.
    lines.moveTo(lines.recordCount() - 2);  // factor 12
    lines.setValue(u("fzshuliang"), u("3"));
    lines.post();
    EXPECT_EQ(db::Field(lines.value(lines.recordCount() - 2, u("shuliang"))).asString(), "36");
    EXPECT_EQ(db::Field(lines.value(lines.recordCount() - 2, u("fzshuliang"))).asString(), "3箱0个");

    // Subtotals are computed whatever the operator may see.
    settings.autoPrice = false;
    for (const bool costRight : {true, false}) {
        settings.costRight = costRight;
        settings.decimals4 = false;
        // 3.33 × 3 = 9.99, which one decimal rounds to 10 and four decimals keep.
        add({{"商品编号", u("C")}, {"shijia", 3.33}, {"shuliang", 3}});
        EXPECT_EQ(last("xiaoji"), "10");
        settings.decimals4 = true;
        add({{"商品编号", u("C")}, {"shijia", 3.33}, {"shuliang", 3}});
        EXPECT_EQ(last("xiaoji"), "9.99");
    }
    EXPECT_DOUBLE_EQ(purchasing::lineSubtotal(0.25, 1, false), 0.3) << "a tie rounds away from zero";
    EXPECT_DOUBLE_EQ(purchasing::lineSubtotal(-0.25, 1, false), -0.3);
}

// Money paid and the balance together must cover the total: 40 + 60 covers 100, but 99.99 does
// not. A return of -30 is settled only when -30 is paid, although 0 is the larger number. 0.1 +
// 0.2 is not exactly 0.3 in binary, hence the comparison in cents.
TEST(PurchaseMoney, SettledFlagComparesInCents) {
    struct Case {
        double total, paid, balance;
        bool settled;
    };
    for (const Case& c : {Case{100, 100, 0, true}, Case{100, 40, 60, true}, Case{50, 0, 80, true},
                          Case{-30, -30, 0, true}, Case{-30, 0, 0, false}, Case{0.3, 0.1, 0.2, true},
                          Case{100, 99.99, 0, false}})
        EXPECT_EQ(shell::isSettled(c.total, c.paid, c.balance), c.settled)
            << c.total << " " << c.paid << " " << c.balance;
    // 3 × 3.33 paid 9.99: with one decimal the subtotal is 10.0, so the
    // document stays open by 0.01; with four decimals it is settled.
    for (const bool decimals4 : {false, true}) {
        const double total = shell::documentTotal(purchasing::lineSubtotal(3.33, 3, decimals4), 0, false).total;
        EXPECT_EQ(shell::isSettled(total, 9.99, 0), decimals4);
    }
    // The second argument is taken off the total: 100 - 5 = 95.
    EXPECT_DOUBLE_EQ(shell::documentTotal(100, 5, false).total, 95);
}

}  // namespace
