/*
 * Prices one line at a time through sales::SalesLineRules under two policies, kBackOfficeLines and
 * kTillLines, and compares the line's fields and the document's total with a table of expected
 * results. Each scenario holds the settings, a price type, the line's prices and one act. A
 * LinePolicyRun builds a new table and new rules for it and has to be driven in the order add,
 * act, expect. The runs share only the ProgramFolder's database, whose two sales rows count just
 * where lastDealPrice is set.
 */
#include "sales/sales_line_rules.h"
#include "tests/fixtures/program_folder.h"
#include <gtest/gtest.h>

// One table of lines priced under the back office's and the till's line
// policies: where the two programs' rules part, each column says its own.
namespace {

using sales::LinePolicy;

// Add leaves the line as it was added. Discount and Price then edit zhekou or shijia with the
// scenario's value, while MemberCommand goes through the rules and ignores the value.
enum class Act { Add, Discount, Price, MemberCommand };

struct Settings {
    const char* minDiscount = "0";
    bool wholeUnits = false;     // totals (and the till's discounted prices) in whole units
    bool finerSubtotals = false;
    bool lastDealPrice = false;
};

struct Line {
    double list, wholesale, member, cost, quantity;
};

// The four line fields are compared as text, which pins the rounding to the digit: 19.9 at 0.85 is
// 16.915, held as 16.92 by the back office and as 16.915 by the till when it does not truncate.
struct Result {
    const char* zhekou;
    const char* shijia;
    const char* danjia;
    const char* xiaoji;
    // In each expected result the two add up to xiaoji: 42 + 0.5 = 42.5 where the total drops the
    // fraction, 20 - 0.1 = 19.9 where it is rounded up. A negative discountAmount is therefore a
    // valid result.
    double total, discountAmount;
};

struct Scenario {
    const char* name;
    Settings settings;
    const char* priceType;
    Line line;
    Act act;
    double value;
    Result backOffice, till;
};

// One scenario under one policy. The rules' callbacks capture `this` and the ProgramFolder by
// reference, so a run must stay where it was built and the folder must outlive it. rules_ is
// declared last so that it is destroyed first, while the table and settings it works with still
// exist.
class LinePolicyRun {
public:
    LinePolicyRun(const ProgramFolder& pf, const LinePolicy& policy, const Scenario& k) : policy_(policy) {
        lines_.setFields(sales::salesLineFields());
        settings_.minDiscount = QString::fromUtf8(k.settings.minDiscount);
        settings_.danjiaCaption = QStringLiteral("单价");
        settings_.pifajiaCaption = QStringLiteral("批发价");
        settings_.huiyuanjiaCaption = QStringLiteral("会员价");
        settings_.roundTotal = k.settings.wholeUnits;
        settings_.decimals4 = k.settings.finerSubtotals;
        settings_.lastDealPrice = k.settings.lastDealPrice;
        const QString priceType = QString::fromUtf8(k.priceType);
        // Each program hands over what its policy looks last prices up by.
        const QString customer = policy.lastPriceBy == LinePolicy::LastPriceBy::CustomerCode
                                     ? QStringLiteral("K1")
                                     : QStringLiteral("甲");
        sales::SalesLineRules::Document document{[this] { return settings_; }, [priceType] { return priceType; },
                                                 [customer] { return customer; },
                                                 [&pf] { return pf.connectionString(); }};
        document.policy = policy;
        rules_ = std::make_unique<sales::SalesLineRules>(lines_, std::move(document));
    }

    // A line as the picker adds one: discount and price while the line has
    // no list price yet, then the rest, then the post.
    void add(const Line& l) {
        lines_.append();
        lines_.setValue(QStringLiteral("商品编号"), QStringLiteral("P1"));
        lines_.setValue(QStringLiteral("zhekou"), 1);
        lines_.setValue(QStringLiteral("shijia"), l.list);
        lines_.setValue(QStringLiteral("danjia"), l.list);
        lines_.setValue(QStringLiteral("jinjia"), l.cost);
        lines_.setValue(QStringLiteral("pifajia"), l.wholesale);
        lines_.setValue(QStringLiteral("huiyuanjia"), l.member);
        lines_.setValue(QStringLiteral("yuanjia"), l.list);
        lines_.setValue(QStringLiteral("shuliang"), l.quantity);
        lines_.post();
    }

    void act(Act a, double value) {
        if (a == Act::MemberCommand) rules_->useTier(sales::Tier::Member);
        // Add and MemberCommand end here: the one changes nothing more, the other has already
        // repriced the line through useTier.
        if (a != Act::Discount && a != Act::Price) return;
        lines_.edit();
        lines_.setValue(a == Act::Discount ? QStringLiteral("zhekou") : QStringLiteral("shijia"), value);
        lines_.post();
    }

    // EXPECT rather than ASSERT lets the remaining fields and scenarios run after a mismatch, and
    // `what` names the scenario and program that failed. The totals are compared as doubles with
    // gtest's small tolerance, since a value such as 16.9 - 16 is not exact in binary.
    void expect(const Result& r, const QString& what) const {
        EXPECT_EQ(text("zhekou"), QString::fromUtf8(r.zhekou)) << qPrintable(what);
        EXPECT_EQ(text("shijia"), QString::fromUtf8(r.shijia)) << qPrintable(what);
        EXPECT_EQ(text("danjia"), QString::fromUtf8(r.danjia)) << qPrintable(what);
        EXPECT_EQ(text("xiaoji"), QString::fromUtf8(r.xiaoji)) << qPrintable(what);
        const shell::Totals t = rules_->documentTotal(0);
        EXPECT_DOUBLE_EQ(t.total, r.total) << qPrintable(what);
        EXPECT_DOUBLE_EQ(t.discountAmount, r.discountAmount) << qPrintable(what);
    }

private:
    QString text(const char* field) const { return lines_.text(QString::fromUtf8(field)); }

    LinePolicy policy_;
    ui::MemTable lines_;
    sales::PricingSettings settings_;
    std::unique_ptr<sales::SalesLineRules> rules_;
};

TEST(LinePolicyTest, BackOfficeAndTillPriceTheSameLinesByTheirOwnRules) {
    ProgramFolder pf;
    // The customer 甲 last paid 90 for P1 under another code; K1, another
    // name, paid 70. Neither is below the cost of 10.
    pf.exec(QStringLiteral("INSERT INTO 销售记录明细表(客户名,客户编号,商品编号,实价) VALUES "
                           "('甲','K2','P1',90),('乙','K1','P1',70)"));
    // The values stand in the order of Settings' members, and those left out keep their defaults:
    // lastPrice has to spell out the first three to reach the fourth.
    const Settings plain, whole{"0", true}, finer{"0", false, true}, lastPrice{"0", false, false, true};
    // On the wholesale customer the back office discounts the wholesale price, 80 × 0.9 = 72, and
    // states zhekou against the list price, 72 / 100 = 0.72; the till discounts the list price,
    // 100 × 0.9 = 90. In binary 100 × 0.57 falls just below 57, so plain truncation would give 56.
    // At the finer decimals 1.2345 × 3 stays 3.7035 in the back office, while the till still
    // rounds to 3.7. The last price is 90 when looked up by the name 甲 and 70 by the code K1.
    const Scenario scenarios[] = {
        {"a discount below 1 in whole units", whole, "单价", {50, 40, 45, 10, 1}, Act::Discount, 0.85,
         {"0.85", "42.5", "50", "42.5", 42, 0.5}, {"0.85", "42", "50", "42", 42, 0}},
        {"a discount's fraction in whole units", whole, "单价", {19.9, 15, 18, 10, 1}, Act::Discount, 0.85,
         {"0.85", "16.92", "19.9", "16.9", 16, 0.9}, {"0.85", "16", "19.9", "16", 16, 0}},
        {"a whole unit that binary fractions put below itself", whole, "单价", {100, 80, 90, 10, 1},
         Act::Discount, 0.57, {"0.57", "57", "100", "57", 57, 0}, {"0.57", "57", "100", "57", 57, 0}},
        {"a discount of 1 in whole units", whole, "单价", {19.9, 15, 18, 10, 1}, Act::Discount, 1,
         {"1", "19.9", "19.9", "19.9", 19, 0.9}, {"1", "19.9", "19.9", "19.9", 20, -0.1}},
        {"a discount without whole units", plain, "单价", {19.9, 15, 18, 10, 1}, Act::Discount, 0.85,
         {"0.85", "16.92", "19.9", "16.9", 16.9, 0}, {"0.85", "16.915", "19.9", "16.9", 16.9, 0}},
        {"a discount below the minimum, never truncated", {"0.85", true}, "单价", {19.9, 15, 18, 10, 1},
         Act::Discount, 0.5, {"0.85", "16.92", "19.9", "16.9", 16, 0.9},
         {"0.85", "16.915", "19.9", "16.9", 17, -0.1}},
        {"a price below the minimum", {"0.8"}, "单价", {50, 40, 45, 10, 1}, Act::Price, 30,
         {"0.8", "40", "50", "40", 40, 0}, {"0.8", "40", "50", "40", 40, 0}},
        {"a discount on a wholesale customer", plain, "批发价", {100, 80, 90, 10, 1}, Act::Discount, 0.9,
         {"0.72", "72", "100", "72", 72, 0}, {"0.9", "90", "100", "90", 90, 0}},
        {"subtotals at one decimal", plain, "单价", {1.25, 1, 1.1, 0.5, 3}, Act::Add, 0,
         {"1", "1.25", "1.25", "3.8", 3.8, 0}, {"1", "1.25", "1.25", "3.8", 3.8, 0}},
        {"subtotals at the finer decimals", finer, "单价", {1.25, 1, 1.1, 0.5, 3}, Act::Price, 1.2345,
         {"0.99", "1.2345", "1.25", "3.7035", 3.7035, 0}, {"0.99", "1.2345", "1.25", "3.7", 3.7, 0}},
        {"the member price command", plain, "单价", {100, 80, 90, 10, 2}, Act::MemberCommand, 0,
         {"0.9", "90", "90", "180", 180, 0}, {"0.9", "90", "100", "180", 180, 0}},
        {"the customer's last price", lastPrice, "单价", {100, 80, 90, 10, 1}, Act::Add, 0,
         {"0.9", "90", "100", "90", 90, 0}, {"0.7", "70", "100", "70", 70, 0}},
    };
    for (const Scenario& k : scenarios) {
        // std::tuple deduces its types by value, so both program names become const char* and the
        // two tuples share one type, which the braced list needs.
        for (const auto& [policy, result, program] :
             {std::tuple{sales::kBackOfficeLines, k.backOffice, "back office"},
              std::tuple{sales::kTillLines, k.till, "till"}}) {
            LinePolicyRun run(pf, policy, k);
            run.add(k.line);
            run.act(k.act, k.value);
            run.expect(result, QStringLiteral("%1, %2").arg(QString::fromUtf8(k.name), QString::fromUtf8(program)));
        }
    }
}

}  // namespace
