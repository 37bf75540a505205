#pragma once
#include "platform/ui/mem_table.h"
#include "sales/sales_line_rules.h"
#include <QObject>
#include <QString>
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

// The sale's amounts: 原价总额 (the sum of the rounded line subtotals),
// 优惠金额, 本次总额, 客户支付 and 应找金额.
struct SaleTotals {
    double lineSum = 0;
    double discountAmount = 0;
    double total = 0;
    double paid = 0;
    double change = 0;
};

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
    // the one its price type names (kept when it names none), and the
    // discount amount 0.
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

    // Puts a scale label's amount on line `row` as its price, exactly as
    // the label says: neither the minimum discount nor a special price
    // changes it. Its discount shows the ratio to the list price.
    void chargeLabelAmount(int row, double amount);
    // Sets line `row`'s quantity (a second entry, a scale's weight).
    void setQuantity(int row, double quantity);

    SaleTotals totals() const;
    // The discount amount typed at the checkout (kept unless the total is
    // rounded to whole units) and the amount the customer pays.
    void setDiscountAmount(double amount);
    void setPaid(double amount);

    // Empties the sale: no lines, the default customer, its level, the
    // uniform discount 1, no discount amount, nothing paid.
    void clear();

signals:
    // A new line was posted at `price` (the customer display shows it).
    void newLinePriced(double price);
    // The sale was cleared or its customer, level or discount changed.
    void saleChanged();

private:
    void beforePost();
    void renumber();

    QString connStr_;
    sales::PricingSettings settings_;
    ui::MemTable lines_;
    std::unique_ptr<sales::SalesLineRules> rules_;
    SaleCustomer defaultCustomer_, customer_;
    sales::Tier level_ = sales::Tier::Retail;
    QString priceType_;
    double uniformDiscount_ = 1;
    double discountAmount_ = 0;
    double paid_ = 0;
};

}  // namespace cashier
