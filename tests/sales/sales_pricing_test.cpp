/*
 * Checks how a sales line's discount, price, subtotal and auxiliary quantity follow one another.
 * SalesLineRules is attached to a table of lines and reacts when fields are written or a line is
 * posted, so most tests write a field and read what the others became. The commands that work on
 * many lines are called on the rules directly. Settings, price type, customer and database are
 * reached through callbacks, so a test can change them between two lines. The document total is a
 * plain function and is checked by itself.
 */
#include "platform/db/query.h"
#include "sales/sales_line_rules.h"
#include "shell/document_money.h"
#include "tests/fixtures/program_folder.h"
#include <QSignalSpy>
#include <gtest/gtest.h>

using sales::PricingSettings;

namespace {

class PricingTest : public ::testing::Test {
protected:
    // The captions are the same texts that the cases use as price types: a customer whose type is
    // 批发价 gets the wholesale price, and one with 会员价 the member price.
    PricingTest() {
        lines.setFields(sales::salesLineFields());
        settings.danjiaCaption = QStringLiteral("单价");
        settings.pifajiaCaption = QStringLiteral("批发价");
        settings.huiyuanjiaCaption = QStringLiteral("会员价");
        rules = std::make_unique<sales::SalesLineRules>(
            lines, sales::SalesLineRules::Document{[this] { return settings; }, [this] { return priceType; },
                                                   [this] { return customer; },
                                                   [this] { return pf.connectionString(); }});
    }

    struct Line {
        double list, wholesale, member, cost;
        bool special = false;
        double quantity = 1;
    };

    // A line as the picker adds one: discount and price first, while the
    // line has no list price yet, then the rest, then the post.
    void add(const Line& l, const QString& code = QStringLiteral("P1")) {
        lines.append();
        lines.setValue(QStringLiteral("商品编号"), code);
        lines.setValue(QStringLiteral("zhekou"), 1);
        lines.setValue(QStringLiteral("shijia"), l.list);
        lines.setValue(QStringLiteral("danjia"), l.list);
        lines.setValue(QStringLiteral("jinjia"), l.cost);
        lines.setValue(QStringLiteral("tejia"), l.special);
        lines.setValue(QStringLiteral("pifajia"), l.wholesale);
        lines.setValue(QStringLiteral("huiyuanjia"), l.member);
        lines.setValue(QStringLiteral("yuanjia"), l.list);
        lines.setValue(QStringLiteral("shuliang"), l.quantity);
        lines.post();
    }

    // Changes one field of the current line as a person would, with an edit and a post around it.
    // When the write throws, the post is not reached.
    void type(const char* field, const QVariant& value) {
        lines.edit();
        lines.setValue(QString::fromUtf8(field), value);
        lines.post();
    }

    QString text(const char* field) const { return lines.text(QString::fromUtf8(field)); }

    ProgramFolder pf;
    ui::MemTable lines;
    PricingSettings settings;
    QString priceType = QStringLiteral("单价");
    QString customer = QStringLiteral("甲");
    // Declared last and so destroyed first: the rules work on lines, and their callbacks read the
    // other members.
    std::unique_ptr<sales::SalesLineRules> rules;
};

// A typed price becomes a discount of the list price, which is then held at the minimum: 50 / 100
// = 0.5 is raised to 0.8, and the price follows to 80. Tier customers start from their own price,
// so a member price of 90 at a discount of 0.9 gives 81, stored as 0.81 of the list price 100.
// With a list price of 0 there is nothing to divide by, so the discount is 1 and the typed 35
// stays.
TEST_F(PricingTest, DiscountAndPriceRulesByPriceTypeAndMinimumDiscount) {
    enum class Act { Discount, Price, WholesaleButton, DocumentDiscount };
    struct Case {
        const char* name;
        const char* priceType;
        const char* minDiscount;
        Line line;
        Act act;
        double value;
        bool specialTiers;
        const char* zhekou;
        const char* shijia;
    } cases[] = {
        {"discount below the minimum", "单价", "0.8", {100, 80, 90, 50}, Act::Discount, 0.5, false, "0.8", "80"},
        {"price below list x minimum", "单价", "0.8", {100, 80, 90, 50}, Act::Price, 50, false, "0.8", "80"},
        {"price above the minimum", "单价", "0.8", {100, 80, 90, 50}, Act::Price, 85, false, "0.85", "85"},
        {"list price 0 gives discount 1", "单价", "0.8", {0, 0, 0, 0}, Act::Price, 35, false, "1", "35"},
        {"wholesale customer", "批发价", "0.5", {100, 80, 90, 50}, Act::Discount, 1, false, "0.8", "80"},
        {"wholesale below the minimum", "批发价", "0.8", {100, 70, 90, 50}, Act::Discount, 1, false, "0.8", "80"},
        {"member price discounted", "会员价", "0", {100, 80, 90, 50}, Act::Discount, 0.9, false, "0.81", "81"},
        {"special price comes back to list", "单价", "0", {50, 40, 45, 20, true}, Act::Price, 40, false, "1", "50"},
        {"special price keeps a tier", "单价", "0", {50, 40, 45, 20, true}, Act::WholesaleButton, 0, true, "0.8", "40"},
        {"special price loses a tier", "单价", "0", {50, 40, 45, 20, true}, Act::WholesaleButton, 0, false, "1", "50"},
        {"document discount raised", "单价", "0.7", {100, 80, 90, 50}, Act::DocumentDiscount, 0.5, false, "0.7", "70"},
    };
    for (const Case& k : cases) {
        lines.emptyTable();
        priceType = QString::fromUtf8(k.priceType);
        // These are set before the line is added, because the rules already run while add writes
        // its fields.
        settings.minDiscount = QString::fromUtf8(k.minDiscount);
        settings.specialPriceTiers = k.specialTiers;
        add(k.line);
        switch (k.act) {
        case Act::Discount: type("zhekou", k.value); break;
        case Act::Price: type("shijia", k.value); break;
        case Act::WholesaleButton:
            rules->useTier(sales::Tier::Wholesale);
            // Writing a remark posts the line once more, and the tier price has to outlast that
            // post. With specialPriceTiers on, 40 of 50 stays at 0.8; with it off, the line
            // returns to 50.
            type("beizhu", "posted again");
            break;
        case Act::DocumentDiscount:
            EXPECT_EQ(rules->applyDocumentDiscount(QStringLiteral("0.5")), "0.7") << k.name;
            break;
        }
        EXPECT_EQ(text("zhekou"), k.zhekou) << k.name;
        EXPECT_EQ(text("shijia"), k.shijia) << k.name;
    }
}

// A rule that stops early must not swallow the person's next typed price.
TEST_F(PricingTest, APriceTypedAfterAnEarlyStopIsStillClamped) {
    settings.minDiscount = QStringLiteral("0.8");
    lines.append();
    lines.setValue(QStringLiteral("zhekou"), 0.9);  // no list price: the rule stops
    lines.post();
    add({100, 80, 90, 50});
    type("shijia", 10);
    EXPECT_EQ(text("zhekou"), "0.8");
    EXPECT_EQ(text("shijia"), "80");
}

TEST_F(PricingTest, ANewLineTakesTheCustomersLastPriceButNeverBelowCost) {
    customer = QStringLiteral("O'Neil");
    // P1 has a later sale at price 0, which must be passed over, so the price 12 and its date of
    // 2024-01-02 are expected. P2 is sold below the cost used later, and P3 belongs to another
    // customer.
    pf.exec(QStringLiteral("INSERT INTO 销售记录明细表(客户名,商品编号,实价,短日期) VALUES "
                           "('O''Neil','P1',12,'2024-01-02'),('O''Neil','P1',0,'2024-01-03'),"
                           "('O''Neil','P2',8,'2024-01-04'),('别人','P3',99,'2024-01-05')"));
    add({20, 15, 18, 10}, QStringLiteral("P1"));
    EXPECT_EQ(text("scdanjia"), "12");
    EXPECT_EQ(text("scdate"), "2024-01-02");
    EXPECT_EQ(text("shijia"), "20") << "without the setting the list price stays";

    settings.lastDealPrice = true;
    add({20, 15, 18, 10}, QStringLiteral("P1"));
    EXPECT_EQ(text("shijia"), "12");
    // 12 / 20 = 0.6: the discount is worked out from the price taken over.
    EXPECT_EQ(text("zhekou"), "0.6");
    add({20, 15, 18, 10}, QStringLiteral("P2"));
    EXPECT_EQ(text("shijia"), "10") << "last price 8 is below the cost 10";
    add({20, 15, 18, 10}, QStringLiteral("P3"));
    EXPECT_EQ(text("scdanjia"), "") << "another customer's price is not this one's";
    EXPECT_EQ(text("shijia"), "20");
}

TEST_F(PricingTest, SubtotalsAuxiliaryQuantityAndTotals) {
    add({1.33, 1, 1, 1, false, 3});
    EXPECT_EQ(text("xiaoji"), "4") << "one decimal: 3.99 shows as 4.0";
    settings.decimals4 = true;
    // The same quantity is written again so that the subtotal is worked out anew under the changed
    // setting.
    type("shuliang", 3);
    EXPECT_EQ(text("xiaoji"), "3.99");
    lines.edit();
    lines.setValue(QStringLiteral("fzxishu"), 12);
    lines.setValue(QStringLiteral("fzdanwei"), QStringLiteral("箱"));
    lines.setValue(QStringLiteral("danwei"), QStringLiteral("个"));
    // With 12 to a box, 25 = 2 × 12 + 1 shows as two boxes and one piece. The other way round, a
    // typed 3 means whole boxes, so the quantity becomes 3 × 12 = 36.
    lines.setValue(QStringLiteral("shuliang"), 25);
    lines.post();
    EXPECT_EQ(text("fzshuliang"), "2箱1个");
    type("fzshuliang", "3");
    EXPECT_EQ(text("shuliang"), "36");
    EXPECT_EQ(text("fzshuliang"), "3箱0个");
    type("fzshuliang", "abc");
    EXPECT_EQ(text("shuliang"), "36") << "a typed text that is no number is dropped";

    struct Case {
        double sum, discount;
        bool round;
        double total, discountAfter;
    } totals[] = {{99.99, 0, true, 99, 0.99}, {123.45, 3, true, 123, 0.45}, {-12.5, 0, true, -12, -0.5},
                  {100, 5, false, 95, 5}};
    // Rounding cuts towards zero, so -12.5 gives -12 and leaves -0.5 as the discount. It also
    // replaces a discount given before: 123.45 with 3 off ends at 123 and 0.45, not at 120.
    for (const Case& k : totals) {
        const shell::Totals t = shell::documentTotal(k.sum, k.discount, k.round);
        EXPECT_DOUBLE_EQ(t.total, k.total) << k.sum;
        EXPECT_DOUBLE_EQ(t.discountAmount, k.discountAfter) << k.sum;
    }
}

TEST_F(PricingTest, PriceCommands) {
    add({100, 80, 90, 95});
    add({50, 40, 45, 20, false, 4});
    rules->useTier(sales::Tier::Member);
    EXPECT_EQ(lines.value(0, QStringLiteral("shijia")).toDouble(), 90);
    EXPECT_EQ(lines.value(1, QStringLiteral("danjia")).toDouble(), 45);
    rules->listPriceToTier(sales::Tier::Wholesale);
    EXPECT_EQ(lines.value(1, QStringLiteral("yuanjia")).toDouble(), 40);
    // The subtotal is spread on the current line, so the second one is chosen first: 100 / 4 = 25.
    lines.moveTo(1);
    EXPECT_TRUE(rules->spreadSubtotal(100));
    EXPECT_EQ(lines.value(1, QStringLiteral("shijia")).toDouble(), 25);
    rules->roundPrices();
    rules->quantitiesFromFirst();
    EXPECT_EQ(lines.value(1, QStringLiteral("shuliang")).toDouble(), 1);
    // Chosen again because type edits whichever line is current.
    lines.moveTo(1);
    type("shuliang", 0);
    EXPECT_FALSE(rules->spreadSubtotal(100)) << "a quantity of 0 cannot carry a subtotal";

    // The sale is stored after both lines were added, so the command has to look the price up
    // itself. Both lines have the code P1, and the second, with its cost of 20, adds no second
    // entry to the result.
    pf.exec(QStringLiteral("INSERT INTO 销售记录明细表(客户名,商品编号,实价) VALUES ('甲','P1',90)"));
    EXPECT_EQ(rules->useLastDealPrices(), QStringList{"P1"}) << "its cost 95 is above the last price";
    EXPECT_EQ(lines.value(0, QStringLiteral("shijia")).toDouble(), 90);
}

}  // namespace

// A change the line refuses leaves the rules and the grid as they were for
// the next one: a price the discount rule could not write does not swallow
// the next typed price, and a command refused halfway shows the lines again.
TEST_F(PricingTest, ARefusedChangeLeavesTheRulesAndTheGridAsTheyWere) {
    add({100, 80, 90, 50});
    EXPECT_THROW(type("zhekou", 6e10), ui::MemTableError);  // a price of 6e12
    EXPECT_EQ(text("zhekou"), "1");
    EXPECT_EQ(text("shijia"), "100");
    type("shijia", 85);
    EXPECT_EQ(text("zhekou"), "0.85");

    lines.first();
    // 85 × 1e10 = 8.5e11 is still accepted as a subtotal. Copying this quantity to the second line
    // would need 1e13, which makes the command fail halfway.
    type("shuliang", 1e10);
    add({1000, 800, 900, 500});  // 1000 × 1e10 is no subtotal
    EXPECT_THROW(rules->quantitiesFromFirst(), ui::MemTableError);
    EXPECT_EQ(lines.value(1, QStringLiteral("shuliang")).toDouble(), 1);
    // The model must report inserted rows again after the failed command, or the grid would miss
    // the next line.
    QSignalSpy inserted(&lines, &QAbstractItemModel::rowsInserted);
    add({10, 8, 9, 5});
    EXPECT_EQ(inserted.size(), 1);
}
