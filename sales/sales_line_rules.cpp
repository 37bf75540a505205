/*
 * Keeps price, discount, quantity and subtotals of a sales line table in step. The table's
 * fieldChanged signal leads to one rule per field, and its beforePost signal completes the line
 * and computes the subtotals. Rules write back into the same table, so a write may start another
 * rule: assign lets it, assignQuiet prevents it. The commands walk the table through eachLine and
 * post every line, so their prices pass the same rules as typed ones. Settings are read from the
 * document at each use, so a changed setting counts from the next change or post on.
 */
#include "sales/sales_line_rules.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/os/debug_log.h"
#include "platform/text/money.h"
#include "platform/text/number_format.h"
#include "products/stock_picker_logic.h"
#include "shell/text_helpers.h"
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <cmath>

namespace sales {
namespace {

const QString kZhekou = QStringLiteral("zhekou");
const QString kShijia = QStringLiteral("shijia");
const QString kYuanjia = QStringLiteral("yuanjia");
const QString kShuliang = QStringLiteral("shuliang");
const QString kFzshuliang = QStringLiteral("fzshuliang");

}  // namespace

// Both bounds belong to the range. NaN fails either comparison and so falls outside.
bool lineQuantityInRange(double quantity) { return quantity >= -99999 && quantity <= 99999999; }

QString lineQuantityRefusal() { return QStringLiteral("数量必须在-99999到99999999之间。"); }

std::vector<ui::MemField> salesLineFields() {
    using ui::FieldType;
    const FieldType S = FieldType::Text, N = FieldType::Number, I = FieldType::Integer,
                    B = FieldType::Boolean;
    return {{"ID", I},          {"商品编号", S},     {"pinming", S},       {"guige", S},
            {"shuliang", N},    {"tiaoma", S},       {"danjia", N},        {"danwei", S},
            {"jinhuodanhao", S}, {"jinjia", N},      {"gybianhao", S},     {"shijia", N},
            {"zjma", S},        {"leibie", S},       {"cangku", S},        {"yanse", S},
            {"chima", S},       {"scdanjia", N},     {"pinpai", S},        {"beizhu", S},
            {"pici", S},        {"tejia", B},        {"pifajia", N},       {"zhekou", N},
            {"huiyuanjia", N},  {"yuanjia", N},      {"SPbeizhu", S},      {"diaoyong", B},
            {"fzshuliang", S},  {"kcshuliang", N},   {"fzdanwei", S},      {"fzxishu", N},
            {"Beizhu2", S},     {"bujifen", B},      {"fandian", N},       {"scdate", S},
            {"SHday", I},       {"xiaoji", N},       {"Xuhao", S},         {"yuanxiaoji", N},
            {"pifaxiaoji", N},  {"huiyuanxiaoji", N}, {"jinjiaxiaoji", N}};
}

// The presence of lirunxiaoji is what makes computeSubtotals write the profit fields, so these
// fields belong together.
std::vector<ui::MemField> savedSalesLineFields() {
    std::vector<ui::MemField> fields = salesLineFields();
    for (const char* name : {"junjiajinjia", "lirunxiaoji", "junjialirun"})
        fields.push_back({QString::fromUtf8(name), ui::FieldType::Number});
    return fields;
}

QString discountRatio(double price, double listPrice) {
    if (listPrice == 0) return QStringLiteral("1");
    const QString ratio = money::formatTwoDecimals(price / listPrice);
    return ratio == u"1.00" ? QStringLiteral("1") : ratio;
}

// Reads the rows by index, as stored, so an edit not yet posted does not count. The products are
// not rounded, and an empty table gives 0.
double amountAtPrices(const ui::MemTable& lines) {
    double sum = 0;
    for (int r = 0; r < lines.recordCount(); ++r)
        sum += money::currency(lines.value(r, kShijia).toDouble()) * money::currency(lines.value(r, kShuliang).toDouble());
    return sum;
}

// The captions are compared in this order, so of two set alike the earlier one wins.
PriceBase priceBaseOf(const QString& priceType, const PricingSettings& s) {
    if (priceType == s.danjiaCaption) return PriceBase::Retail;
    if (priceType == s.pifajiaCaption) return PriceBase::Wholesale;
    if (priceType == s.huiyuanjiaCaption) return PriceBase::Member;
    return PriceBase::None;
}

// The table is held by reference and must live as long as the rules are used.
SalesLineRules::SalesLineRules(ui::MemTable& lines, Document document, QObject* parent)
    : QObject(parent), lines_(lines), doc_(std::move(document)) {
    connect(&lines_, &ui::MemTable::fieldChanged, this, &SalesLineRules::fieldChanged);
    connect(&lines_, &ui::MemTable::beforePost, this, &SalesLineRules::beforePost);
}

// A setting that is no number counts as 0, which puts no floor under the discount.
double SalesLineRules::minDiscount() const {
    return text::parseNumber(doc_.settings().minDiscount).value_or(0);
}

void SalesLineRules::assign(const QString& field, const QVariant& value) {
    lines_.setValue(field, value);
}

// A change rule sets the other field without that field's rule running
// again; the exemption covers this one assignment only, refused or not, so
// no later change typed by the person is ever swallowed.
void SalesLineRules::assignQuiet(const QString& field, const QVariant& value) {
    const QScopedValueRollback<QString> exempt(quiet_, field);
    lines_.setValue(field, value);
}

void SalesLineRules::fieldChanged(const QString& field) {
    // These two guards come before the quiet check; an exemption they leave unused is dropped by
    // the rollback in assignQuiet.
    if (doc_.editing && !doc_.editing()) return;
    if (handingOver_) return;
    // The exemption is used up by the first matching change, so a further change of the same field
    // runs its rule again.
    if (field == quiet_) {
        quiet_.clear();
        return;
    }
    if (field == kZhekou) discountChanged();
    else if (field == kShijia) priceChanged();
    else if (field == kFzshuliang) auxQuantityTyped();
    else if (field == kShuliang && (doc_.saved || doc_.policy.quantityInRange)) quantityChanged();
}

// A quantity out of range goes back to what the line held before the
// change (a new line has none yet). One in range is kept at currency scale,
// as the database keeps and every reader shows it, so a leftover such as a
// subnormal is no quantity of its own.
void SalesLineRules::quantityChanged() {
    // An emptied quantity is neither refused nor replaced.
    if (lines_.text(kShuliang).isEmpty()) return;
    const double quantity = lines_.number(kShuliang);
    if (lineQuantityInRange(quantity)) {
        const double kept = money::currency(quantity);
        if (kept != quantity) assignQuiet(kShuliang, kept);
        return;
    }
    // Reading by row number gives the stored value, whereas number() above gave the one being
    // entered.
    const bool changing = lines_.state() == ui::MemTable::State::Edit;
    assignQuiet(kShuliang, changing ? lines_.value(lines_.recNo(), kShuliang) : QVariant());
    // Sent last, so whoever shows the message finds the old quantity back in the line.
    emit refused(lineQuantityRefusal());
}

// The price a discount charges on a list price. Whole units truncate at
// currency scale, so a product such as 100 × 0.57, which binary fractions
// put just below 57, stays 57.
QVariant SalesLineRules::discountedPrice(double listPrice, double discount, bool wholeUnits) const {
    // List price 99 at discount 0.85 gives 84.15: the two-decimal policy keeps it as text, whole
    // units make it 84, and without whole units it stays 84.15. A discount of 1 or more is not
    // truncated, so a list price of 12.5 stays 12.5.
    const double price = listPrice * discount;
    if (doc_.policy.discountPricing == LinePolicy::DiscountPricing::TwoDecimalsOnPriceType) return money::formatTwoDecimals(price);
    if (wholeUnits && discount < 1) return std::trunc(money::currency(price));
    return price;
}

// The discount gives the price: list price × discount, or (in the back
// office) the price of the customer's tier × discount, never below the
// minimum discount, whose price is never truncated.
void SalesLineRules::discountChanged() {
    // A line still being filled may lack the discount or the list price; its price is then left
    // alone.
    if (lines_.text(kZhekou).isEmpty() || lines_.text(kYuanjia).isEmpty()) return;
    const PricingSettings s = doc_.settings();
    const bool onPriceType = doc_.policy.discountPricing == LinePolicy::DiscountPricing::TwoDecimalsOnPriceType;
    // Saved lines and the till's policy get None here. Retail has no branch in tierPrice either,
    // so in both cases the price worked out from the list price stands.
    const PriceBase base = doc_.saved || !onPriceType ? PriceBase::None : priceBaseOf(doc_.priceType(), s);
    const double min = minDiscount();
    const double list = lines_.number(kYuanjia);
    // The tier price is assigned with its rule, so the discount is worked out anew against the
    // list price. With list 100, wholesale 80 and discount 0.9 the price becomes 72.00 and the
    // discount 0.72; a minimum of 0.8 would then raise the price to 80.
    const auto tierPrice = [&](double factor) {
        if (base == PriceBase::Wholesale)
            assign(kShijia, money::formatTwoDecimals(lines_.number(QStringLiteral("pifajia")) * factor));
        else if (base == PriceBase::Member)
            assign(kShijia, money::formatTwoDecimals(lines_.number(QStringLiteral("huiyuanjia")) * factor));
    };
    const double discount = lines_.number(kZhekou);
    if (money::currency(min) > money::currency(discount)) {
        if (lines_.text(kZhekou) == s.minDiscount) return;
        // This runs discountChanged again, now at the minimum, and that inner run may truncate the
        // price. The next assignment puts the exact price back: list 99 at minimum 0.85 becomes 84
        // inside under the till's whole units, then 84.15.
        assign(kZhekou, min);
        assignQuiet(kShijia, discountedPrice(list, min, false));
        tierPrice(min);
    } else {
        assignQuiet(kShijia, discountedPrice(list, discount, s.roundTotal));
        tierPrice(discount);
    }
}

// The price gives the discount relative to the list price; a price below
// list price × minimum discount is raised to it.
void SalesLineRules::priceChanged() {
    if (lines_.text(kZhekou).isEmpty() || lines_.text(kShijia).isEmpty() ||
        lines_.text(kYuanjia).isEmpty())
        return;
    const QString minText = doc_.settings().minDiscount;
    const double min = minDiscount();
    const double list = lines_.number(kYuanjia);
    const QString ratio = discountRatio(lines_.number(kShijia), list);
    // At or above the minimum only the discount follows, and quietly. Price 10 on list 30 shows
    // 0.33; running the discount rule on that would turn the price into 9.90.
    if (money::currency(ratio.toDouble()) >= money::currency(min)) {
        if (lines_.text(kZhekou) != ratio) assignQuiet(kZhekou, ratio);
        return;
    }
    if (lines_.text(kZhekou) != minText) assignQuiet(kZhekou, min);
    // The minimum price sets the discount once more; a minimum with more
    // decimals than the discount shows must not raise the price again.
    if (list != 0 && !clamping_) {
        // With list 100 and minimum 0.854 a price of 50 becomes 85.4, whose ratio 0.85 is again
        // below the minimum. The flag ends the inner run there, leaving price 85.4 and discount
        // 0.854.
        const QScopedValueRollback<bool> clamping(clamping_, true);
        assign(kShijia, list * min);
    }
}

// A plain number typed here counts auxiliary units: 3 with fzxishu 12 sets the quantity to 36.
// That assignment runs the quantity rule where the policy or a saved document asks for it.
void SalesLineRules::auxQuantityTyped() {
    const QString typed = lines_.text(kFzshuliang);
    if (!shell::Is_Number(typed)) return;  // dropped: the post writes the quantity's text again
    if (const auto n = text::parseNumber(typed))
        lines_.setValue(kShuliang, *n * lines_.number(QStringLiteral("fzxishu")));
}

// The highest 编号 with a positive price wins. The customer callback must return a name or a code to
// match the policy, since its value is bound to whichever column the policy picks.
std::optional<SalesLineRules::LastPrice> SalesLineRules::lastPrice(const QString& productCode) const {
    db::Query q(doc_.connStr());
    const bool byCode = doc_.policy.lastPriceBy == LinePolicy::LastPriceBy::CustomerCode;
    q.setSql(byCode ? QStringLiteral("select 实价,短日期 from 销售记录明细表 where 客户编号=:c and ccur(实价)>0 "
                                     "and 商品编号=:p order by 编号 desc limit 1")
                    : QStringLiteral("select 实价,短日期 from 销售记录明细表 where 客户名=:c and ccur(实价)>0 "
                                     "and 商品编号=:p order by 编号 desc limit 1"));
    q.bind(QStringLiteral("c"), doc_.customer());
    q.bind(QStringLiteral("p"), productCode);
    q.keepPrepared();  // read for every new line
    q.open();
    if (q.recordCount() == 0) return std::nullopt;
    return LastPrice{q.field(0).asNumber(), q.field(1).asString()};
}

// The order matters: the last price comes first, the special-price check may replace it, and the
// auxiliary text and subtotals are made last from the final figures.
void SalesLineRules::beforePost() {
    const PricingSettings s = doc_.settings();
    if (lines_.value(QStringLiteral("fandian")).isNull()) lines_.setValue(QStringLiteral("fandian"), 0);
    const bool inserting = lines_.state() == ui::MemTable::State::Insert;
    if (inserting && !doc_.saved) {
        // A failed read is only logged; the line still posts, with the price it had.
        try {
            if (const auto last = lastPrice(lines_.text(QStringLiteral("商品编号")))) {
                // Recorded even when the last price is not charged, because useListedLastPrices
                // takes its price from here.
                lines_.setValue(QStringLiteral("scdanjia"), last->price);
                lines_.setValue(QStringLiteral("scdate"), last->date);
                // A new line never takes a last price below its cost.
                if (s.lastDealPrice && !handingOver_) {
                    // Cost 8 and last price 10 charge 10; a last price of 7 charges 8. The price
                    // rule runs on the result, so the minimum discount may still raise it.
                    const double cost = lines_.number(QStringLiteral("jinjia"));
                    assign(kShijia, cost < last->price ? last->price : cost);
                }
            }
        } catch (const db::DbError& e) {
            os::debugLog(QStringLiteral("last sales price not read: ") + e.message());
        }
    }
    // The line being inserted is not yet counted: with two lines in the table it becomes "3".
    if (inserting) lines_.setValue(QStringLiteral("Xuhao"), QString::number(lines_.recordCount() + 1));
    // A special-price line whose price differs from the list price gets the list price and then
    // discount 1, both through their rules, so a customer's tier can still price it. The diaoyong
    // mark, set by useTier and useListedLastPrices under specialPriceTiers, exempts a line.
    if (!doc_.saved && lines_.value(QStringLiteral("tejia")).toBool() &&
        !lines_.value(QStringLiteral("diaoyong")).toBool() &&
        lines_.text(kShijia) != lines_.text(kYuanjia)) {
        assign(kShijia, lines_.value(kYuanjia));
        assign(kZhekou, 1);
    }
    // Quiet, because a text that is a plain number would otherwise be taken as a typed count and
    // multiplied into the quantity.
    assignQuiet(kFzshuliang,
                products::auxQuantityText(lines_.number(kShuliang), lines_.number(QStringLiteral("fzxishu")),
                                          lines_.text(QStringLiteral("fzdanwei")),
                                          lines_.text(QStringLiteral("danwei"))));
    computeSubtotals(s);
}

// Each subtotal is rounded as shown (one decimal, or the policy's finer
// decimals with the setting); the document total is their sum. Prices and
// quantities count at currency scale, as the saved line gives them back, so
// a document shows the same subtotals before and after its save.
void SalesLineRules::computeSubtotals(const PricingSettings& s) {
    // Without a price or a quantity the subtotals stay as they are.
    if (lines_.text(kShijia).isEmpty() || lines_.text(kShuliang).isEmpty()) return;
    const double quantity = money::currency(lines_.number(kShuliang));
    if (s.costRight) {
        if (lines_.text(QStringLiteral("jinjia")).isEmpty()) return;
        lines_.setValue(QStringLiteral("jinjiaxiaoji"),
                        text::formatFloat(QStringLiteral("0.0"), lines_.number(QStringLiteral("jinjia")) * quantity));
    }
    // Gives "0.0" normally; with the finer setting "0.0000" for the back office and "0.00" for the
    // till.
    const QString picture = QStringLiteral("0.") + QString(s.decimals4 ? doc_.policy.finerSubtotalDecimals : 1, u'0');
    if (s.costRight && lines_.hasField(QStringLiteral("lirunxiaoji"))) {
        const double price = money::currency(lines_.number(kShijia));
        lines_.setValue(QStringLiteral("lirunxiaoji"),
                        text::formatFloat(picture, (price - lines_.number(QStringLiteral("jinjia"))) * quantity));
        lines_.setValue(QStringLiteral("junjialirun"),
                        text::formatFloat(picture, (price - lines_.number(QStringLiteral("junjiajinjia"))) * quantity));
    }
    // Each subtotal is its own price times the one quantity: 12.34 × 3 is 37.02, shown as 37.0
    // with one decimal.
    const std::pair<const char*, const char*> subtotals[] = {
        {"xiaoji", "shijia"}, {"yuanxiaoji", "danjia"}, {"pifaxiaoji", "pifajia"},
        {"huiyuanxiaoji", "huiyuanjia"}};
    for (const auto& [subtotal, price] : subtotals)
        lines_.setValue(QString::fromUtf8(subtotal),
                        text::formatFloat(picture, money::currency(lines_.number(QString::fromUtf8(price))) * quantity));
}

// Sums subtotals that are already rounded, so it can differ from amountAtPrices: two lines of
// 12.34 × 3 give 74.0 here and 74.04 there.
shell::Totals SalesLineRules::documentTotal(double discountAmount) const {
    return shell::documentTotal(lines_.sum(QStringLiteral("xiaoji")), discountAmount, doc_.settings().roundTotal,
                                doc_.policy.totalRounding);
}

// A line refused on the way keeps what it had and stops the command; the
// grid shows the lines again however it ends.
template <class F>
void SalesLineRules::eachLine(F&& change) {
    if (lines_.isEmpty()) return;
    lines_.disableControls();
    // Turns the controls on again even when a change or a post throws.
    const auto shown = qScopeGuard([this] { lines_.enableControls(); });
    for (lines_.first(); !lines_.eof(); lines_.next()) {
        // Posting from an edit runs beforePost without its insert steps, so a command neither
        // looks up last prices there nor renumbers lines, but it does refresh the subtotals.
        lines_.edit();
        change();
        lines_.post();
    }
    lines_.first();
}

// Text that is no number comes back unchanged and touches no line. With minimum 0.8, "0.5" sets
// every line to 0.8 and returns the minimum as it is set.
QString SalesLineRules::applyDocumentDiscount(const QString& discountText) {
    const auto discount = text::parseNumber(discountText);
    if (!discount) return discountText;
    const bool belowMin = money::currency(*discount) < money::currency(minDiscount());
    const QString shown = belowMin ? doc_.settings().minDiscount : discountText;
    const double value = belowMin ? minDiscount() : *discount;
    eachLine([&] { assign(kZhekou, value); });
    return shown;
}

namespace {
// Retail has no field of its own here and falls through to the list price.
const char* tierField(Tier tier) {
    switch (tier) {
    case Tier::Wholesale: return "pifajia";
    case Tier::Member: return "huiyuanjia";
    case Tier::Retail: break;
    }
    return "yuanjia";
}
}  // namespace

void SalesLineRules::useTier(Tier tier) {
    const bool keep = doc_.settings().specialPriceTiers;
    const QString field = QString::fromUtf8(tierField(tier));
    const bool unitAtList = doc_.policy.commandUnitPrice == LinePolicy::CommandUnitPrice::ListPrice;
    eachLine([&] {
        const QVariant price = lines_.value(field);
        lines_.setValue(QStringLiteral("danjia"), unitAtList ? lines_.value(kYuanjia) : price);
        // The price rule may raise this: list 100, wholesale 60 and minimum 0.7 charge 70, while
        // danjia keeps the value set above.
        assign(kShijia, price);
        // Must be set before eachLine posts the line, or beforePost would reset a special price.
        if (keep) lines_.setValue(QStringLiteral("diaoyong"), true);
    });
}

QStringList SalesLineRules::useLastDealPrices() {
    QStringList belowCost;
    eachLine([&] {
        const QString code = lines_.text(QStringLiteral("商品编号"));
        std::optional<LastPrice> last;
        try {
            last = lastPrice(code);
        } catch (const db::DbError& e) {
            os::debugLog(QStringLiteral("last sales price not read: ") + e.message());
        }
        // Leaves only this line's price alone; eachLine still posts the line and goes on to the
        // next.
        if (!last || last->price <= 0) return;
        // Equal counts as not above cost. The price is charged all the same, and a product on two
        // such lines is listed twice.
        if (money::currency(lines_.number(QStringLiteral("jinjia"))) >= money::currency(last->price)) belowCost << code;
        assign(kShijia, last->price);
    });
    return belowCost;
}

void SalesLineRules::useListedLastPrices() {
    const bool keep = doc_.settings().specialPriceTiers;
    eachLine([&] {
        assign(kShijia, lines_.value(QStringLiteral("scdanjia")));
        if (keep) lines_.setValue(QStringLiteral("diaoyong"), true);
    });
}

void SalesLineRules::roundPrices() {
    // The rounded price goes through the price rule, so the discount follows it and the minimum
    // still holds.
    eachLine([&] { assign(kShijia, text::formatFloat(QStringLiteral("0"), lines_.number(kShijia))); });
}

void SalesLineRules::listPriceToTier(Tier tier) {
    const QString field = QString::fromUtf8(tierField(tier));
    eachLine([&] {
        const QVariant price = lines_.value(field);
        // Runs the price rule while the old list price still stands; setting yuanjia afterwards
        // starts no rule.
        assign(kShijia, price);
        lines_.setValue(kYuanjia, price);
    });
}

void SalesLineRules::currentUsesListPrice() {
    if (lines_.isEmpty()) return;
    lines_.edit();
    lines_.setValue(QStringLiteral("danjia"), lines_.value(kYuanjia));
    assign(kShijia, lines_.value(kYuanjia));
    lines_.post();
}

bool SalesLineRules::spreadSubtotal(double subtotal) {
    // An empty table counts as done, not as a failure.
    if (lines_.isEmpty()) return true;
    const double quantity = lines_.number(kShuliang);
    if (quantity == 0) return false;
    lines_.edit();
    // The price has two decimals, so the subtotal may miss the figure asked for: 100 over quantity
    // 3 charges 33.33, which makes 99.99 before the subtotal's own rounding.
    assign(kShijia, money::formatTwoDecimals(subtotal / quantity));
    lines_.post();
    return true;
}

void SalesLineRules::quantitiesFromFirst() {
    if (lines_.isEmpty()) return;
    // Read before the walk starts, from the stored first row.
    const QVariant first = lines_.value(0, kShuliang);
    eachLine([&] { lines_.setValue(kShuliang, first); });
    // Unlike the other commands that walk all lines, this one ends on the last line.
    lines_.last();
}

}  // namespace sales
