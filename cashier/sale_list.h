#pragma once
#include "platform/ui/mem_table.h"
#include "sales/sales_line_rules.h"
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The sale the till is building, without a window: its lines (MemTableEh1,
// the grid's model and the receipt template's data set), priced by the
// sales lines' rules under the till's policy, the customer it is sold to,
// the price level, the uniform discount and the totals, all kept as
// numbers. The cashier window shows them; the checkout, the commit and the
// hold read them from here.
namespace cashier {

// The fields of the till's sale lines: the designed ones in their order,
// then those the shared line rules and the picker also fill.
std::vector<ui::MemField> saleLineFields();

// The customer of the sale, as chosen (or the default one).
struct SaleCustomer {
    QString code, name;
    QString priceType;  // 价格类型, a price level's caption (or any text)
    QString contact, address, phone;
    QString passwordDigest;  // 客户密码; empty when the customer has none
    double discount = 1;     // 会员折扣, the sale's uniform discount once chosen
    double balance = 0;      // credit when positive, debt when negative
    double points = 0;       // as shown: 积分 × the points ratio
    bool hasPassword() const { return !passwordDigest.isEmpty(); }
};

// The field of a line whose price is the amount a scale's label reads.
inline const QString kLabelLine = QStringLiteral("tiaomacheng");

// The sale's amounts: 原价总额 (the sum of the rounded line subtotals),
// 优惠金额, 本次总额, 客户支付 and 应找金额. The total is always the line
// sum less the discount amount.
struct SaleTotals {
    double lineSum = 0;
    double discountAmount = 0;
    double total = 0;
    double paid = 0;
    double change = 0;
};

// The change of a payment: the payment to two decimals less the total.
double changeOf(double paid, double total);

class SaleList : public QObject {
    Q_OBJECT
public:
    // `settings` are the shop's pricing settings as the till read them at
    // its start.
    SaleList(QString connStr, sales::PricingSettings settings, QObject* parent = nullptr);
    ~SaleList() override;
    // A window made before the till's settings are read takes them here.
    void configure(const QString& connStr, const sales::PricingSettings& settings);

    ui::MemTable& lines() { return lines_; }
    const ui::MemTable& lines() const { return lines_; }
    sales::SalesLineRules& rules() { return *rules_; }
    const sales::PricingSettings& settings() const { return settings_; }

    // The customer. The default one comes back whenever the sale is cleared;
    // setting it clears the sale.
    void setDefaultCustomer(const SaleCustomer& customer);
    const SaleCustomer& defaultCustomer() const { return defaultCustomer_; }
    const SaleCustomer& customer() const { return customer_; }
    // Chooses a customer for the sale: the uniform discount becomes the
    // customer's (applied to every line when it is not 1), the price level
    // the one its price type names (kept when it names none), and no
    // discount amount is typed any more.
    void chooseCustomer(const SaleCustomer& customer);

    // The level a newly added line is charged at (the checked level
    // button), and the sale's price type (价格类型, JiaLabel): the level's
    // caption, or a chosen customer's price type that names no level.
    sales::Tier level() const { return level_; }
    QString levelCaption() const;
    QString priceType() const { return priceType_; }
    // A level button: the level and its caption become the sale's.
    void setLevel(sales::Tier tier);
    // The level whose caption `priceType` is; none when it names none.
    std::optional<sales::Tier> levelOf(const QString& priceType) const;
    // The level commands: every line re-priced at that level, which then
    // becomes the sale's.
    void useLevel(sales::Tier tier);

    // The uniform discount (统一折扣, the header's 折扣).
    double uniformDiscount() const { return uniformDiscount_; }
    // Applies `discount` to every line; one below the minimum discount
    // becomes the minimum. Gives the discount as the box is to show it.
    QString applyUniformDiscount(double discount);

    // The line commands on the current line.
    void addOne();
    void removeOne();
    void deleteCurrent();

    // The warehouse box was left showing `warehouse`. When lines were added
    // under another warehouse the sale is cleared and true comes back (the
    // window says so); merely leaving the box changes nothing.
    bool leaveWarehouse(const QString& warehouse);

    // Adds a line for a scale label that reads an amount: `add` adds it
    // and gives its row (-1 when none was added), and the amount goes on it
    // as its price, exactly as the label says: neither the minimum discount
    // nor a special price changes it. Its discount shows the ratio to the
    // list price, and the display shows the amount once it is on the line.
    int addLabelLine(const std::function<int()>& add, double amount);
    // Sets line `row`'s quantity (a second entry, a scale's weight).
    void setQuantity(int row, double quantity);

    // The amounts. A line's subtotal is rounded as the shop shows it, but a
    // scale label is paid as it reads: what its amount holds beyond its
    // subtotal is taken into the discount amount, as the rounding of a
    // total to whole units is, until a discount amount is typed.
    SaleTotals totals() const;
    // The discount amount typed at the checkout (kept unless the total is
    // rounded to whole units) and the amount the customer pays.
    void setDiscountAmount(double amount);
    void setPaid(double amount);
    // The customer's balance as it stands now, which the commit found
    // changed since the customer was chosen.
    void setCustomerBalance(double balance);

    // Empties the sale: no lines, the default customer, its level, the
    // uniform discount 1, no discount amount, nothing paid.
    void clear();

signals:
    // A new line was posted at `price`, or a scale label's line came to
    // its amount (the customer display shows it).
    void newLinePriced(double price);
    // A value the line rules refused; the line kept what it had.
    void refused(const QString& message);
    // The sale was cleared or its customer, level or discount changed.
    void saleChanged();

private:
    void beforePost();
    void renumber();
    void chargeLabelAmount(int row, double amount);

    QString connStr_;
    sales::PricingSettings settings_;
    ui::MemTable lines_;
    std::unique_ptr<sales::SalesLineRules> rules_;
    SaleCustomer defaultCustomer_, customer_;
    sales::Tier level_ = sales::Tier::Retail;
    QString priceType_;
    double uniformDiscount_ = 1;
    std::optional<double> typedDiscount_;  // none until one is typed
    double paid_ = 0;
    bool labelComing_ = false;  // a label's line is being added: its frame waits for its amount
};

}  // namespace cashier
