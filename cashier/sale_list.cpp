/*
 * Holds the sale being rung up and keeps its lines, customer, price level, discount and payment in
 * step. Line changes are posted through the line table, where the shared line rules price them;
 * those rules read the settings, price type, customer and connection back from this object through
 * callbacks. Changes to the customer, level or uniform discount end in saleChanged, while a new
 * line's price goes out through newLinePriced. The totals are not stored but computed from the
 * posted lines on each call.
 */
#include "cashier/sale_list.h"
#include "platform/text/money.h"
#include "platform/text/number_format.h"
#include "shell/document_money.h"
#include <QScopedValueRollback>

namespace cashier {
namespace {

const QString kShuliang = QStringLiteral("shuliang");
const QString kXuhao = QStringLiteral("Xuhao");

// Fifteen significant digits keep a discount such as 0.85 as "0.85" instead of exposing its binary
// remainder.
QString discountText(double discount) { return QString::number(discount, 'g', 15); }

}  // namespace

std::vector<ui::MemField> saleLineFields() {
    using ui::FieldType;
    const FieldType S = FieldType::Text, N = FieldType::Number, I = FieldType::Integer, B = FieldType::Boolean;
    return {{"ID", I},          {"pinming", S},    {"商品编号", S},   {"guige", S},      {"tiaoma", S},
            {"danjia", N},      {"danwei", S},     {"jinjia", N},     {"jinhuodanhao", S}, {"gybianhao", S},
            {"shijia", N},      {"leibie", S},     {"zjma", S},       {"cangku", S},     {"tejia", B},
            {"pinpai", S},      {"beizhu", S},     {"shuliang", N},   {"pifajia", N},    {"zhekou", N},
            {"huiyuanjia", N},  {"yuanjia", N},    {"SPbeizhu", S},   {"scdanjia", N},   {"diaoyong", B},
            {"yanse", S},       {"chima", S},      {"pici", S},       {"fzshuliang", S}, {"kcshuliang", N},
            {"fzdanwei", S},    {"fzxishu", N},    {"beizhu2", S},    {"bujifen", B},    {"ticheng", N},
            {"zhibao", S},      {"PCID", I},       {"tongji", B},     {"taocan", B},     {"xiaoji", N},
            {"yuanxiaoji", N},  {"Xuhao", S},
            // Filled by the rules every sales line shares and by the picker.
            {"fandian", N},     {"scdate", S},     {"SHday", I},      {"pifaxiaoji", N}, {"huiyuanxiaoji", N},
            {"jinjiaxiaoji", N},
            // The till's own: the line of a scale label that reads an amount.
            {kLabelLine, B}};
}

// The result is negative while the payment falls short: 50 paid on a total of 87.5 gives -37.5.
double changeOf(double paid, double total) {
    return money::currency(text::roundHalfAway(paid, 2) - total);
}

SaleList::SaleList(QString connStr, sales::PricingSettings settings, QObject* parent)
    : QObject(parent), connStr_(std::move(connStr)), settings_(std::move(settings)) {
    lines_.setFields(saleLineFields());
    // The callbacks read the members when the rules ask, so a later configure() or change of
    // customer reaches the rules without rebuilding them.
    sales::SalesLineRules::Document document{[this] { return settings_; }, [this] { return priceType_; },
                                             [this] { return customer_.code; }, [this] { return connStr_; }};
    document.policy = sales::kTillLines;
    rules_ = std::make_unique<sales::SalesLineRules>(lines_, std::move(document));
    // After the rules' own handler, so the price is the one posted.
    connect(&lines_, &ui::MemTable::beforePost, this, &SaleList::beforePost);
    connect(rules_.get(), &sales::SalesLineRules::refused, this, &SaleList::refused);
    priceType_ = settings_.danjiaCaption;
}

SaleList::~SaleList() = default;

void SaleList::configure(const QString& connStr, const sales::PricingSettings& settings) {
    connStr_ = connStr;
    settings_ = settings;
    // Captions may differ under the new settings, so the price type is taken again from the level,
    // after settings_ is replaced.
    priceType_ = levelCaption();
}

// Only an inserted line is announced; a later edit, such as a quantity, is not. A label's line is
// held back here because its list price would show before the amount it is charged at.
void SaleList::beforePost() {
    if (lines_.state() == ui::MemTable::State::Insert && !labelComing_)
        emit newLinePriced(lines_.number(QStringLiteral("shijia")));
}

void SaleList::setDefaultCustomer(const SaleCustomer& customer) {
    defaultCustomer_ = customer;
    clear();
}

void SaleList::chooseCustomer(const SaleCustomer& customer) {
    // The customer and price type are set before the discount is applied, since the rules may ask
    // for both while re-pricing the lines.
    customer_ = customer;
    priceType_ = customer.priceType;
    if (const auto tier = levelOf(customer.priceType)) level_ = *tier;
    uniformDiscount_ = customer.discount;
    if (customer.discount != 1) applyUniformDiscount(customer.discount);
    typedDiscount_.reset();
    emit saleChanged();
}

QString SaleList::levelCaption() const {
    switch (level_) {
    case sales::Tier::Wholesale: return settings_.pifajiaCaption;
    case sales::Tier::Member: return settings_.huiyuanjiaCaption;
    case sales::Tier::Retail: break;
    }
    return settings_.danjiaCaption;
}

// Retail is compared first, then wholesale, so if two levels share a caption the earlier one wins.
std::optional<sales::Tier> SaleList::levelOf(const QString& priceType) const {
    if (priceType == settings_.danjiaCaption) return sales::Tier::Retail;
    if (priceType == settings_.pifajiaCaption) return sales::Tier::Wholesale;
    if (priceType == settings_.huiyuanjiaCaption) return sales::Tier::Member;
    return std::nullopt;
}

void SaleList::setLevel(sales::Tier tier) {
    level_ = tier;
    priceType_ = levelCaption();
    emit saleChanged();
}

// The lines are re-priced before setLevel emits saleChanged, so listeners read the new prices.
void SaleList::useLevel(sales::Tier tier) {
    rules_->useTier(tier);
    setLevel(tier);
}

QString SaleList::applyUniformDiscount(double discount) {
    const QString shown = rules_->applyDocumentDiscount(discountText(discount));
    // The rules may have changed the discount, so the value kept is parsed from the text they
    // return; the requested one stands in only if that text is no number.
    uniformDiscount_ = text::parseNumber(shown).value_or(discount);
    emit saleChanged();
    return shown;
}

void SaleList::addOne() {
    if (lines_.isEmpty()) return;
    setQuantity(lines_.recNo(), lines_.number(kShuliang) + 1);
}

// No lower bound: a quantity below 1 is a return line.
void SaleList::removeOne() {
    if (lines_.isEmpty()) return;
    setQuantity(lines_.recNo(), lines_.number(kShuliang) - 1);
}

void SaleList::deleteCurrent() {
    if (lines_.isEmpty()) return;
    lines_.deleteRecord();
    renumber();
}

// The lines after a deleted one move up a number. Re-posting a line that
// its rules posted before changes nothing else.
void SaleList::renumber() {
    // Posting moves the current line, so the position is remembered and restored; it is negative
    // when there is none to return to.
    const int current = lines_.recNo();
    lines_.disableControls();
    for (int row = 0; row < lines_.recordCount(); ++row) {
        const QString number = QString::number(row + 1);
        if (lines_.value(row, kXuhao).toString() == number) continue;
        lines_.moveTo(row);
        lines_.setValue(kXuhao, number);
        lines_.post();
    }
    if (current >= 0) lines_.moveTo(current);
    lines_.enableControls();
}

bool SaleList::leaveWarehouse(const QString& warehouse) {
    for (int row = 0; row < lines_.recordCount(); ++row) {
        const QString added = lines_.value(row, QStringLiteral("cangku")).toString();
        // A line with no warehouse of its own never causes the sale to be cleared.
        if (!added.isEmpty() && added != warehouse) {
            clear();
            return true;
        }
    }
    return false;
}

int SaleList::addLabelLine(const std::function<int()>& add, double amount) {
    int row = -1;
    {
        // The flag must drop before chargeLabelAmount runs, and the rollback also restores it if
        // add throws.
        const QScopedValueRollback<bool> coming(labelComing_, true);
        row = add();
    }
    if (row >= 0 && row < lines_.recordCount()) chargeLabelAmount(row, amount);
    return row;
}

// The rules would raise a label's amount below the minimum discount and put
// a special-price product back to its list price; the customer pays what
// the label says, so the amount goes in as handed over and the line is
// marked to keep its price (diaoyong) through later posts.
void SaleList::chargeLabelAmount(int row, double amount) {
    lines_.moveTo(row);
    // Handing over has to be on before the values are set and stay on until the post is done, or
    // the rules would adjust the amount.
    rules_->setHandingOver(true);
    lines_.edit();
    lines_.setValue(QStringLiteral("shijia"), amount);
    lines_.setValue(QStringLiteral("zhekou"), sales::discountRatio(amount, lines_.number(QStringLiteral("yuanjia"))));
    lines_.setValue(QStringLiteral("diaoyong"), true);
    lines_.setValue(kLabelLine, true);
    lines_.post();
    rules_->setHandingOver(false);
    emit newLinePriced(amount);
}

// A row outside the list is ignored, which covers the -1 of a line that was not added. The row
// becomes the current line, and zero or negative quantities are passed on to the rules.
void SaleList::setQuantity(int row, double quantity) {
    if (row < 0 || row >= lines_.recordCount()) return;
    lines_.moveTo(row);
    lines_.edit();
    lines_.setValue(kShuliang, quantity);
    lines_.post();
}

SaleTotals SaleList::totals() const {
    SaleTotals s;
    s.lineSum = money::currency(lines_.sum(QStringLiteral("xiaoji")));
    double labels = 0;  // what the labels read beyond their subtotals
    for (int row = 0; row < lines_.recordCount(); ++row) {
        if (!lines_.value(row, kLabelLine).toBool()) continue;
        // With a label amount of 12.34, quantity 1 and a subtotal rounded to 12.3, labels gains
        // 0.04. If documentTotal then leaves 12.34 as it is, the discount amount becomes -0.04.
        const double amount = money::currency(lines_.value(row, QStringLiteral("shijia")).toDouble()) *
                              money::currency(lines_.value(row, kShuliang).toDouble());
        labels += money::currency(amount) - lines_.value(row, QStringLiteral("xiaoji")).toDouble();
    }
    // A typed amount counts from the plain line sum, dropping the label remainder, unless totals
    // are rounded to whole units.
    const bool typed = typedDiscount_.has_value() && !settings_.roundTotal;
    const shell::Totals t = shell::documentTotal(typed ? s.lineSum : money::currency(s.lineSum + labels),
                                                 typedDiscount_.value_or(0), settings_.roundTotal,
                                                 rules_->policy().totalRounding);
    s.total = t.total;
    // Derived from the final total instead of the typed amount, so line sum less discount equals
    // the total even after rounding.
    s.discountAmount = money::currency(s.lineSum - t.total);
    s.paid = paid_;
    s.change = changeOf(paid_, t.total);
    return s;
}

void SaleList::setDiscountAmount(double amount) {
    // Typing 0 is not the same as typing nothing: it still sets a value, so totals() leaves out
    // the label remainder. No signal is sent, so the caller reads totals() again.
    typedDiscount_ = amount;
}

void SaleList::setCustomerBalance(double balance) {
    customer_.balance = balance;
    emit saleChanged();
}

void SaleList::setPaid(double amount) {
    paid_ = amount;
}

void SaleList::clear() {
    lines_.emptyTable();
    customer_ = defaultCustomer_;
    priceType_ = defaultCustomer_.priceType;
    // If the default customer's price type names no level, the level of the previous sale stays.
    if (const auto tier = levelOf(priceType_)) level_ = *tier;
    uniformDiscount_ = 1;
    typedDiscount_.reset();
    paid_ = 0;
    emit saleChanged();
}

}  // namespace cashier
