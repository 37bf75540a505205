/*
 * Checks how cashier::SaleList prices sale lines, limits what can be entered and totals the sale,
 * run against a ProgramFolder database. Options and Product describe a shop and a line in short
 * aggregates; pricing() turns the first into PricingSettings, and Sale wraps a list that already
 * has a default customer. Lines enter through add(), edits go through type() or the list's own
 * commands, and the tests then read back what the list derived, mostly as text. Most commands work
 * on the table's current record, so tests with several lines move the cursor first.
 */
#include "cashier/sale_list.h"
#include "tests/fixtures/program_folder.h"
#include <gtest/gtest.h>

// The till's sale: its lines priced by the till's rules, its customer,
// level, uniform discount, warehouse and totals.
namespace {

// Filled by position in the tests, and four neighbouring doubles would swap without a compile
// error: list price, wholesale, member, then cost. Leaving out the last value makes an ordinary
// product, as {"P1", 50, 40, 45, 10} does.
struct Product {
    const char* code;
    double list, wholesale, member, cost;
    bool special = false;
};

// Also filled by position: {"0", false, false, true} turns on lastDealPrice alone. A new option
// belongs at the end, or the existing initialisers change meaning silently.
struct Options {
    const char* minDiscount = "0";
    bool wholeUnits = false;      // position 35
    bool twoDecimals = false;     // position 41
    bool lastDealPrice = false;   // position 22
    bool specialTiers = false;    // position 7
};

// The three captions are what a customer's priceType is compared with, so the customers in these
// tests must use the same words. A type that matches none of them leaves the level as it was.
sales::PricingSettings pricing(const Options& o) {
    sales::PricingSettings s;
    s.minDiscount = QString::fromUtf8(o.minDiscount);
    s.danjiaCaption = QStringLiteral("零售价");
    s.pifajiaCaption = QStringLiteral("批发价");
    s.huiyuanjiaCaption = QStringLiteral("会员价");
    s.roundTotal = o.wholeUnits;
    s.decimals4 = o.twoDecimals;
    s.lastDealPrice = o.lastDealPrice;
    s.specialPriceTiers = o.specialTiers;
    return s;
}

class Sale {
public:
    // This customer is the one clear() goes back to. The last-deal test relies on that code having
    // no sales records.
    Sale(const ProgramFolder& pf, const Options& o) : list(pf.connectionString(), pricing(o)) {
        cashier::SaleCustomer walkIn;
        walkIn.code = QStringLiteral("001");
        walkIn.name = QStringLiteral("零售客户");
        walkIn.priceType = QStringLiteral("零售价");
        list.setDefaultCustomer(walkIn);
    }

    // A line as the picker adds it: discount and price before the list
    // price, so neither change rule prices it.
    void add(const Product& p, double quantity = 1, const char* warehouse = "总仓") {
        ui::MemTable& l = list.lines();
        l.append();
        l.setValue(QStringLiteral("ID"), 0);
        l.setValue(QStringLiteral("商品编号"), QString::fromUtf8(p.code));
        l.setValue(QStringLiteral("danjia"), p.list);
        l.setValue(QStringLiteral("jinjia"), p.cost);
        l.setValue(QStringLiteral("zhekou"), 1);
        l.setValue(QStringLiteral("shijia"), p.list);
        l.setValue(QStringLiteral("tejia"), p.special);
        l.setValue(QStringLiteral("pifajia"), p.wholesale);
        l.setValue(QStringLiteral("huiyuanjia"), p.member);
        l.setValue(QStringLiteral("yuanjia"), p.list);
        l.setValue(QStringLiteral("shuliang"), quantity);
        l.setValue(QStringLiteral("cangku"), QString::fromUtf8(warehouse));
        // The subtotal xiaoji is not among the fields set above; the list works it out. With a
        // quantity of 3 at 1.25 it reads 3.8 or 3.75, depending on the decimals setting.
        l.post();
    }

    // Edits the current line, which is the one just added unless the cursor was moved. Setting a
    // single field and posting lets the change rule for that field adjust the others: a typed
    // price moves the discount, and a typed discount moves the price.
    void type(const char* field, double value) {
        ui::MemTable& l = list.lines();
        l.edit();
        l.setValue(QString::fromUtf8(field), value);
        l.post();
    }

    // Reads the current record, so the answer follows moveTo(). Comparing text also pins the
    // decimals kept, such as 10.4975, and an unset field compares equal to an empty string.
    QString text(const char* field) const { return list.lines().text(QString::fromUtf8(field)); }

    cashier::SaleList list;
};

// The pricing table of the till, one line each: what the operator does and
// what the line then holds.
TEST(SaleListTest, PricesLinesByTheTillsRules) {
    ProgramFolder pf;
    enum class Act { None, Price, Discount, Uniform, MemberLevel };
    // The value is ignored for Act::None and Act::MemberLevel. The three expected strings are
    // discount, price and subtotal, in that order.
    struct Case {
        const char* name;
        Options options;
        Product product;
        double quantity;
        Act act;
        double value;
        const char* zhekou;
        const char* shijia;
        const char* xiaoji;
    };
    const Product plain{"P1", 50, 40, 45, 10}, zero{"P0", 0, 0, 0, 0}, fraction{"P2", 19.9, 15, 18, 10},
        special{"P3", 50, 40, 30, 10, true}, small{"P4", 1.25, 1, 1.1, 0.5};
    const Options none, min08{"0.8"}, min07{"0.7"}, whole{"0", true}, two{"0", false, true},
        tiers{"0", false, false, false, true};
    // Some rows worked through: a price of 30 on a list price of 50 is a discount of 0.6, below
    // the minimum of 0.8, so the line becomes 0.8 and 40. With whole units 19.9 × 0.85 = 16.915 is
    // cut to 16, not rounded to 17. The member price of 30 on the special product gives 30 / 50 =
    // 0.6. With a list price of 0 no ratio can be formed, so a typed price stands and the discount
    // stays 1.
    const Case cases[] = {
        {"list price 0, any price", none, zero, 1, Act::Price, 5, "1", "5", "5"},
        {"list price 0, a discount", none, zero, 1, Act::Discount, 0.5, "0.5", "0", "0"},
        {"a price equal to the list price", none, plain, 1, Act::Price, 50, "1", "50", "50"},
        {"a price below the minimum discount", min08, plain, 1, Act::Price, 30, "0.8", "40", "40"},
        {"a discount below the minimum", min08, plain, 1, Act::Discount, 0.5, "0.8", "40", "40"},
        {"a discount above the minimum", min08, plain, 1, Act::Discount, 0.9, "0.9", "45", "45"},
        // The till charges list price times discount as it is: only the
        // subtotal is rounded (a member's 0.85 on 12.35).
        {"a discounted price kept unrounded", none, {"P5", 12.35, 10, 11, 5}, 1, Act::Discount, 0.85, "0.85",
         "10.4975", "10.5"},
        {"whole units truncate a discounted price", whole, fraction, 1, Act::Discount, 0.85, "0.85", "16", "16"},
        {"whole units keep a price at discount 1", whole, fraction, 1, Act::Discount, 1, "1", "19.9", "19.9"},
        {"subtotals at one decimal", none, small, 3, Act::None, 0, "1", "1.25", "3.8"},
        {"subtotals at two decimals", two, small, 3, Act::None, 0, "1", "1.25", "3.75"},
        {"a special price typed goes back to the list price", none, special, 1, Act::Price, 35, "1", "50", "50"},
        {"a special price at a level price kept with position 7", tiers, special, 1, Act::MemberLevel, 0, "0.6",
         "30", "30"},
        {"a special price at a level price without position 7", none, special, 1, Act::MemberLevel, 0, "1", "50",
         "50"},
        {"a uniform discount below the minimum", min07, plain, 1, Act::Uniform, 0.5, "0.7", "35", "35"},
        {"a uniform discount on a special price", min07, special, 1, Act::Uniform, 0.5, "1", "50", "50"},
    };
    for (const Case& c : cases) {
        // A new list for each case keeps a uniform discount or level set by one case from pricing
        // the next one's line.
        Sale sale(pf, c.options);
        sale.add(c.product, c.quantity);
        switch (c.act) {
        case Act::None: break;
        case Act::Price: sale.type("shijia", c.value); break;
        case Act::Discount: sale.type("zhekou", c.value); break;
        // The returned text is the discount in force after the minimum is applied, not the one
        // asked for, and it is 0.7 even when a special-price line stays at 1. The expected value
        // is fixed here, so a new Uniform case must also end at 0.7 or bring its own expectation.
        case Act::Uniform: EXPECT_EQ(sale.list.applyUniformDiscount(c.value), QStringLiteral("0.7")) << c.name; break;
        case Act::MemberLevel: sale.list.useLevel(sales::Tier::Member); break;
        }
        EXPECT_EQ(sale.text("zhekou"), QString::fromUtf8(c.zhekou)) << c.name;
        EXPECT_EQ(sale.text("shijia"), QString::fromUtf8(c.shijia)) << c.name;
        EXPECT_EQ(sale.text("xiaoji"), QString::fromUtf8(c.xiaoji)) << c.name;
    }
}

TEST(SaleListTest, LastDealPriceByCustomerCodeNeverBelowCost) {
    ProgramFolder pf;
    // Customer K1 paid 10 (the cost) for P1 and 70 for P2; 001 bought nothing.
    pf.exec(QStringLiteral("INSERT INTO 销售记录明细表(客户名,客户编号,商品编号,实价) VALUES "
                           "('甲','K1','P1',10),('甲','K1','P2',70)"));
    Sale sale(pf, {"0", false, false, true});
    cashier::SaleCustomer k1;
    k1.code = QStringLiteral("K1");
    k1.priceType = QStringLiteral("零售价");
    // Chosen before the lines are added, because a new line takes its last price from the customer
    // the sale has at that moment.
    sale.list.chooseCustomer(k1);
    sale.add({"P1", 50, 40, 45, 10});
    // The last price equals the cost of 10, the boundary, and is still accepted in place of the
    // list price of 50.
    EXPECT_EQ(sale.text("shijia"), QStringLiteral("10"));
    EXPECT_EQ(sale.text("scdanjia"), QStringLiteral("10"));
    sale.add({"P2", 100, 80, 90, 20});
    EXPECT_EQ(sale.text("shijia"), QStringLiteral("70"));
    // Clearing drops K1 as well as the lines. The same product then comes at its list price of
    // 100, with no last price to show in scdanjia.
    sale.list.clear();
    sale.add({"P2", 100, 80, 90, 20});
    EXPECT_EQ(sale.text("shijia"), QStringLiteral("100"));
    EXPECT_EQ(sale.text("scdanjia"), QString());
}

TEST(SaleListTest, TotalsRoundHalfAwayFromZeroInWholeUnitsAndGiveTheChange) {
    ProgramFolder pf;
    Sale whole(pf, {"0", true});
    whole.add({"P1", 6.3, 6, 6, 1}, 2);  // 12.6
    cashier::SaleTotals t = whole.list.totals();
    EXPECT_DOUBLE_EQ(t.lineSum, 12.6);
    // The rounding is booked as a discount: line sum minus total, 12.6 - 13 = -0.4. A negative
    // discount amount therefore means the customer pays more than the lines add up to.
    EXPECT_DOUBLE_EQ(t.discountAmount, -0.4);
    EXPECT_DOUBLE_EQ(t.total, 13);
    whole.list.setPaid(20.004);
    // 20.004 - 13 would be 7.004; the change comes out without the stray thousandths.
    EXPECT_DOUBLE_EQ(whole.list.totals().change, 7);

    Sale typed(pf, {});
    typed.add({"P1", 6.3, 6, 6, 1}, 2);
    // Without whole units a typed amount is simply taken off: 12.6 - 0.6 = 12. Paying 10 then
    // gives a change of -2, so an underpaid sale shows a negative change rather than 0.
    typed.list.setDiscountAmount(0.6);
    t = typed.list.totals();
    EXPECT_DOUBLE_EQ(t.discountAmount, 0.6);
    EXPECT_DOUBLE_EQ(t.total, 12);
    typed.list.setPaid(10);
    EXPECT_DOUBLE_EQ(typed.list.totals().change, -2);
}

TEST(SaleListTest, LineCommandsChangeTheCurrentLineAndNumberTheRest) {
    ProgramFolder pf;
    Sale sale(pf, {});
    sale.list.deleteCurrent();  // nothing to delete
    sale.add({"P1", 10, 8, 9, 5});
    sale.add({"P2", 20, 8, 9, 5});
    sale.add({"P3", 30, 8, 9, 5});
    ui::MemTable& l = sale.list.lines();
    // After three adds the cursor stands on P3, and the commands below act on the current line.
    l.moveTo(0);
    sale.list.removeOne();
    EXPECT_EQ(sale.text("shuliang"), QStringLiteral("0"));
    // A line survives reaching 0 and goes on to -1, with a negative subtotal; removing it takes
    // deleteCurrent().
    sale.list.removeOne();
    EXPECT_EQ(sale.text("shuliang"), QStringLiteral("-1"));
    EXPECT_EQ(sale.text("xiaoji"), QStringLiteral("-10"));
    sale.list.addOne();
    sale.list.addOne();
    EXPECT_EQ(sale.text("shuliang"), QStringLiteral("1"));
    l.moveTo(1);
    sale.list.deleteCurrent();
    ASSERT_EQ(l.recordCount(), 2);
    EXPECT_EQ(l.value(1, QStringLiteral("商品编号")).toString(), QStringLiteral("P3"));
    // Xuhao is the line number counted from 1, so P3 moves from 3 to 2 once P2 is gone. The total
    // is then 10 + 30 = 40.
    EXPECT_EQ(l.value(1, QStringLiteral("Xuhao")).toString(), QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(sale.list.totals().total, 40);
}

// leaveWarehouse() returns true when it has cleared the sale. An empty sale, or the warehouse the
// lines already belong to, gives false and changes nothing.
TEST(SaleListTest, OnlyAnotherWarehouseClearsTheSale) {
    ProgramFolder pf;
    Sale sale(pf, {});
    EXPECT_FALSE(sale.list.leaveWarehouse(QStringLiteral("分仓")));  // no lines
    sale.add({"P1", 10, 8, 9, 5});
    EXPECT_FALSE(sale.list.leaveWarehouse(QStringLiteral("总仓")));
    EXPECT_EQ(sale.list.lines().recordCount(), 1);
    EXPECT_TRUE(sale.list.leaveWarehouse(QStringLiteral("分仓")));
    EXPECT_TRUE(sale.list.lines().isEmpty());
}

TEST(SaleListTest, ChoosingACustomerSetsDiscountLevelAndClearingBringsTheDefaultBack) {
    ProgramFolder pf;
    Sale sale(pf, {});
    sale.add({"P1", 100, 80, 90, 5});
    sale.add({"P2", 50, 40, 45, 5, true});
    sale.list.setDiscountAmount(3);

    cashier::SaleCustomer member;
    member.code = QStringLiteral("H1");
    member.priceType = QStringLiteral("会员价");
    member.discount = 0.9;
    sale.list.chooseCustomer(member);
    EXPECT_EQ(sale.list.level(), sales::Tier::Member);
    EXPECT_EQ(sale.list.priceType(), QStringLiteral("会员价"));
    EXPECT_DOUBLE_EQ(sale.list.uniformDiscount(), 0.9);
    // The member price is 90 and the discount 0.9 of 100 is 90 too. The two do not compound, which
    // would give 81.
    EXPECT_EQ(sale.list.lines().value(0, QStringLiteral("shijia")).toDouble(), 90);
    EXPECT_EQ(sale.list.lines().value(1, QStringLiteral("shijia")).toDouble(), 50);  // special price
    // The 3 typed before the customer was chosen is gone: choosing a customer resets the discount
    // amount.
    EXPECT_DOUBLE_EQ(sale.list.totals().discountAmount, 0);

    cashier::SaleCustomer odd;
    odd.code = QStringLiteral("X1");
    odd.priceType = QStringLiteral("出厂价");
    sale.list.chooseCustomer(odd);
    // The unknown price type is kept as text, while the level stays at the previous customer's.
    EXPECT_EQ(sale.list.level(), sales::Tier::Member);
    EXPECT_EQ(sale.list.priceType(), QStringLiteral("出厂价"));
    EXPECT_EQ(sale.list.lines().value(0, QStringLiteral("shijia")).toDouble(), 90);  // discount 1 leaves lines

    sale.list.clear();
    EXPECT_TRUE(sale.list.lines().isEmpty());
    EXPECT_EQ(sale.list.customer().code, QStringLiteral("001"));
    EXPECT_EQ(sale.list.level(), sales::Tier::Retail);
    EXPECT_DOUBLE_EQ(sale.list.uniformDiscount(), 1);
}

// A label is paid as it reads. Its line shows its subtotal as the shop
// rounds it, and what the amount holds beyond it goes into the discount
// amount, as the rounding of a total to whole units does; a discount
// amount typed replaces it.
TEST(SaleListTest, ALabelsAmountIsChargedAsItStands) {
    ProgramFolder pf;
    Sale sale(pf, {"0.8"});
    QStringList shown;
    QObject::connect(&sale.list, &cashier::SaleList::newLinePriced, [&](double v) { shown << QString::number(v); });
    const auto label = [&](const Product& p, double amount) {
        // The callback must append the line and return its row, counted from 0; addLabelLine()
        // then puts the amount on that row and returns the same row.
        return sale.list.addLabelLine([&] { sale.add(p); return sale.list.lines().recNo(); }, amount);
    };
    EXPECT_EQ(label({"P1", 6.8, 6, 6.5, 3}, 12.34), 0);
    EXPECT_EQ(label({"P2", 50, 40, 45, 10, true}, 7.5), 1);
    ui::MemTable& l = sale.list.lines();
    const auto line = [&](int row, const char* field) { return l.value(row, QString::fromUtf8(field)).toString(); };
    // 12.34 / 6.8 is about 1.81, so a label may push the discount above 1. The subtotal is rounded
    // to 12.3, leaving 0.04 for the discount amount.
    EXPECT_EQ(line(0, "shijia") + u'/' + line(0, "zhekou") + u'/' + line(0, "xiaoji"), QStringLiteral("12.34/1.81/12.3"))
        << "the discount is the ratio to the list price";
    EXPECT_EQ(line(1, "shijia") + u'/' + line(1, "zhekou"), QStringLiteral("7.5/0.15"))
        << "neither the minimum discount nor the special price changes it";
    EXPECT_EQ(shown, QStringList({"12.34", "7.5"})) << "the display shows each label's amount, and only that";
    l.moveTo(1);
    sale.list.addOne();  // a later post keeps the label's price
    EXPECT_EQ(sale.text("shijia"), QStringLiteral("7.5"));
    EXPECT_EQ(sale.text("xiaoji"), QStringLiteral("15"));
    cashier::SaleTotals t = sale.list.totals();
    // The lines add up to 12.3 + 15 = 27.3. The 0.04 left over from the first label appears as
    // -0.04, which brings the total to 27.34.
    EXPECT_EQ(QStringLiteral("%1/%2/%3").arg(t.lineSum).arg(t.discountAmount).arg(t.total), QStringLiteral("27.3/-0.04/27.34"));
    sale.list.setDiscountAmount(0.3);
    t = sale.list.totals();
    // The typed 0.3 takes the place of -0.04 instead of adding to it: 27.3 - 0.3 = 27.
    EXPECT_EQ(QStringLiteral("%1/%2").arg(t.discountAmount).arg(t.total), QStringLiteral("0.3/27"));
}

// A line's quantity stays within what a saved document's line holds, and
// is kept at currency scale.
TEST(SaleListTest, ALineQuantityStaysWithinItsRange) {
    ProgramFolder pf;
    Sale sale(pf, {});
    QStringList refused;
    QObject::connect(&sale.list, &cashier::SaleList::refused, [&](const QString& m) { refused << m; });
    sale.add({"P1", 10, 8, 9, 5}, 2);
    // The rows run in order on one line, and a refused quantity leaves the previous one standing,
    // so reordering them changes the expected values. Both ends of the range are accepted, and the
    // next whole number beyond each is refused. Four decimals are kept: 1.23456 becomes 1.2346,
    // and 1e-310 becomes 0 without a refusal.
    const struct {
        double typed;
        const char* kept;
        bool refused;
    } cases[] = {{-1e9, "2", true},        {100000000, "2", true},      {99999999, "99999999", false},
                 {-100000, "99999999", true}, {-99999, "-99999", false}, {1e-310, "0", false},
                 {1.23456, "1.2346", false}};
    for (const auto& k : cases) {
        // Emptied before each entry so that the comparison sees just the message of this one.
        refused.clear();
        sale.list.setQuantity(0, k.typed);
        EXPECT_EQ(sale.text("shuliang"), QString::fromUtf8(k.kept)) << k.typed;
        EXPECT_EQ(refused, k.refused ? QStringList{"数量必须在-99999到99999999之间。"} : QStringList()) << k.typed;
    }
}

}  // namespace
