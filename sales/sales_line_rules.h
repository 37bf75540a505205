#pragma once
#include "platform/ui/mem_table.h"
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
    bool decimals4 = false;          // subtotals at 4 decimals, else 1
    bool roundTotal = false;         // the total drops its fraction
    bool costRight = false;          // the operator may see costs
};

// Which price the customer's price type charges; None when it names none.
enum class PriceBase { None, Retail, Wholesale, Member };
PriceBase priceBaseOf(const QString& priceType, const PricingSettings& s);

// The tier a price command charges.
enum class Tier { Retail, Wholesale, Member };

class SalesLineRules : public QObject {
    Q_OBJECT
public:
    // What the rules read from their document as it stands.
    struct Document {
        std::function<PricingSettings()> settings;
        std::function<QString()> priceType;     // the customer's price type caption
        std::function<QString()> customerName;
        std::function<QString()> connStr;
        // A saved document's lines: the change rules run only while it is
        // edited (empty: always), a discount prices from the list price
        // alone, posting keeps the price as saved (no last price, no
        // special-price reset), and a quantity outside −99999 … 99999999
        // is refused.
        std::function<bool()> editing = {};
        bool saved = false;
    };

    SalesLineRules(ui::MemTable& lines, Document document, QObject* parent = nullptr);

    // The customer's last positive price of a product (and its date), or
    // nothing. Throws db::DbError.
    struct LastPrice {
        double price = 0;
        QString date;
    };
    std::optional<LastPrice> lastPrice(const QString& productCode) const;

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
    void savedQuantityChanged();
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
