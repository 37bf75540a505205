#pragma once
#include "platform/ui/mem_table.h"
#include "shell/document_money.h"
#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

// The pricing rules of a sales document's lines, without a window: the
// discount and price change rules (clamped to the shop's minimum discount),
// what posting a line does (the customer's last price, special prices, the
// auxiliary quantity, the subtotals), the document total and the commands
// that re-price every line. Every writer of a line (typing, the picker, a
// scan, an import, another window's hand-over) goes through the table, so
// the rules run alike for all of them.
namespace sales {

// The fields of a sales line table, in their designed order.
std::vector<ui::MemField> salesLineFields();
// A saved document's lines add the average cost at the time of the sale
// and the profits at the recorded and at the average cost.
std::vector<ui::MemField> savedSalesLineFields();

struct PricingSettings {
    QString minDiscount = QStringLiteral("0");  // lowest discount factor, as set
    QString danjiaCaption, pifajiaCaption, huiyuanjiaCaption;
    bool lastDealPrice = false;      // a new line takes the customer's last price
    bool specialPriceTiers = false;  // price commands keep a special-price line's price
    bool decimals4 = false;          // subtotals at the policy's finer decimals, else 1
    bool roundTotal = false;         // totals (and the till's discounted prices) in whole units
    bool costRight = false;          // the operator may see costs
};

// Which price the customer's price type charges; None when it names none.
enum class PriceBase { None, Retail, Wholesale, Member };
PriceBase priceBaseOf(const QString& priceType, const PricingSettings& s);

// The tier a price command charges.
enum class Tier { Retail, Wholesale, Member };

// Where the back office's sales document and the till price their lines
// apart; everything else about a line is one rule for both.
struct LinePolicy {
    // Whose earlier sales give a new line's last price.
    enum class LastPriceBy { CustomerName, CustomerCode };
    // How a discount prices a line: the back office rounds the price to two
    // decimals and charges the customer's tier at the discount too; the
    // till keeps the product of list price and discount unrounded and,
    // with the total in whole units, drops the fraction of a price below
    // its list price.
    enum class DiscountPricing { TwoDecimalsOnPriceType, WholeUnitsBelowList };
    // What a price command leaves as the line's 单价: the tier's price or
    // the list price.
    enum class CommandUnitPrice { TierPrice, ListPrice };

    LastPriceBy lastPriceBy;
    DiscountPricing discountPricing;
    int finerSubtotalDecimals;  // the subtotals' decimals with the finer setting on (else one)
    shell::TotalRounding totalRounding;
    CommandUnitPrice commandUnitPrice;
    bool pickedLineTakesDocumentDiscount;  // a picked line without a discount of its own
    // A quantity outside −99999 … 99999999 is refused, as a saved
    // document's line refuses it, and one inside is kept at currency scale.
    bool quantityInRange;
};

inline constexpr LinePolicy kBackOfficeLines{LinePolicy::LastPriceBy::CustomerName,
                                             LinePolicy::DiscountPricing::TwoDecimalsOnPriceType,
                                             4,
                                             shell::TotalRounding::Truncate,
                                             LinePolicy::CommandUnitPrice::TierPrice,
                                             true,
                                             false};
inline constexpr LinePolicy kTillLines{LinePolicy::LastPriceBy::CustomerCode,
                                       LinePolicy::DiscountPricing::WholeUnitsBelowList,
                                       2,
                                       shell::TotalRounding::HalfAwayFromZero,
                                       LinePolicy::CommandUnitPrice::ListPrice,
                                       false,
                                       true};

// Whether a line may hold `quantity`: −99999 … 99999999, as a saved
// document's line holds it (NaN is not). What a line out of that range is
// refused with, for the rules and for a save that checks its lines again.
bool lineQuantityInRange(double quantity);
QString lineQuantityRefusal();

// The discount a price gives on a list price, as a line shows it: the ratio
// to two decimals, "1" for the list price itself or a list price of 0.
QString discountRatio(double price, double listPrice);

// The lines at their prices, Σ 实价 × 数量, each price and quantity at
// currency scale as the database keeps them: what every figure of the
// books sums for a document's lines before its discount amount.
double amountAtPrices(const ui::MemTable& lines);

class SalesLineRules : public QObject {
    Q_OBJECT
public:
    // What the rules read from their document as it stands.
    struct Document {
        std::function<PricingSettings()> settings;
        std::function<QString()> priceType;     // the customer's price type caption
        std::function<QString()> customer;  // its name or code, as the policy looks last prices up
        std::function<QString()> connStr;
        // A saved document's lines: the change rules run only while it is
        // edited (empty: always), a discount prices from the list price
        // alone, posting keeps the price as saved (no last price, no
        // special-price reset), and a quantity outside −99999 … 99999999
        // is refused (as the policy may ask of every line).
        std::function<bool()> editing = {};
        bool saved = false;
        LinePolicy policy = kBackOfficeLines;
    };

    SalesLineRules(ui::MemTable& lines, Document document, QObject* parent = nullptr);

    // The customer's last positive price of a product (and its date), or
    // nothing. Throws db::DbError.
    struct LastPrice {
        double price = 0;
        QString date;
    };
    std::optional<LastPrice> lastPrice(const QString& productCode) const;

    const LinePolicy& policy() const { return doc_.policy; }

    // The document total over the lines' subtotals, rounded as the
    // settings and the policy say.
    shell::Totals documentTotal(double discountAmount) const;

    // Applies a document discount to every line: a discount below the
    // minimum becomes the minimum (returned, to show in the discount box).
    QString applyDocumentDiscount(const QString& discountText);

    // The price commands. Each re-posts the lines it changes and leaves the
    // first line current; the current-line ones change only that line.
    void useTier(Tier tier);
    // 使用上次单价: returns the codes whose last price is not above cost.
    QStringList useLastDealPrices();
    void useListedLastPrices();  // each line's scdanjia
    void roundPrices();
    void listPriceToTier(Tier tier);  // wholesale or member as list and charged price
    void currentUsesListPrice();
    // Charges the current line so that its subtotal is `subtotal`; false
    // (nothing changed) when the line's quantity is 0.
    bool spreadSubtotal(double subtotal);
    void quantitiesFromFirst();

    // While on, lines come in as another document holds them: setting their
    // fields runs no change rule, and posting keeps their price (no last
    // price replaces it).
    void setHandingOver(bool on) { handingOver_ = on; }

signals:
    // A value refused; the line keeps what it had. The window says it.
    void refused(const QString& message);

private:
    void fieldChanged(const QString& field);
    void beforePost();
    void discountChanged();
    void priceChanged();
    void auxQuantityTyped();
    QVariant discountedPrice(double listPrice, double discount, bool wholeUnits) const;
    void quantityChanged();
    // Sets a price or discount and runs its change rule, or (quiet) not.
    void assign(const QString& field, const QVariant& value);
    void assignQuiet(const QString& field, const QVariant& value);
    double minDiscount() const;
    void computeSubtotals(const PricingSettings& s);
    template <class F>
    void eachLine(F&& change);

    ui::MemTable& lines_;
    Document doc_;
    QString quiet_;         // the field whose next change runs no rule
    bool clamping_ = false;  // the price rule is setting the minimum price
    bool handingOver_ = false;
};

}  // namespace sales
