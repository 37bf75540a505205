#pragma once
#include "platform/ui/mem_table.h"
#include "products/purchase_lines_entry.h"
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <vector>

// The rules of a purchase document's lines, without a window: what posting
// a line does (defaults, the sale prices from the configured formulas, the
// last cost paid to the supplier, the auxiliary quantity, the subtotal) and
// the auxiliary quantity typed into a line. Every writer of a line (typing,
// the picker, a scan, an import, another window's hand-over) goes through
// the table, so the rules run alike for all of them.
namespace purchasing {

// The fields of a purchase line table, in their designed order.
std::vector<ui::MemField> purchaseLineFields();

struct PurchaseSettings {
    bool autoPrice = false;  // the sale prices follow the actual cost by formula
    bool decimals4 = false;  // subtotals at 4 decimals, else 1
    bool costRight = false;  // the operator may see costs
    QString danjiaFormula, pifajiaFormula, huiyuanjiaFormula;  // "*1.3", "+5"
};

// The fields that tell one SKU line from another: a second add of the same
// product and SKU counts on the first line instead of adding one.
inline constexpr const char* kSkuFields[] = {"商品编号", "yanse", "chima", "tiaoma", "pici"};

// A line's subtotal: actual cost × quantity at the subtotal's decimals,
// whether or not the operator may see it.
double lineSubtotal(double cost, double quantity, bool decimals4);

// The line fields of a product row of 商品表 and a SKU row of 颜色尺码表 (by
// their column names), as the picker and the barcode entry add them:
// quantity 1, the cost as both listed and actual cost.
QVariantMap lineFromProduct(const QVariantMap& product, const QVariantMap& sku);

// The line fields of a line another window hands over: the cost as both
// listed and actual cost, the supplier code "0" and no notes, as a line a
// person starts.
QVariantMap handedLineFields(const products::PurchaseLine& line);

// The drop-downs of a line's colour and size cells: every colour of the
// product's SKU rows, as stored, and the sizes of the line's colour that are
// not blank. Throws db::DbError.
struct SkuChoices {
    QStringList colours, sizes;
};
SkuChoices skuChoices(const QString& connStr, const QString& productCode, const QString& colour);

class PurchaseLineRules : public QObject {
    Q_OBJECT
public:
    // What the rules read from their document as it stands.
    struct Document {
        std::function<PurchaseSettings()> settings;
        std::function<QString()> supplierCode;
        std::function<QString()> connStr;
    };

    PurchaseLineRules(ui::MemTable& lines, Document document, QObject* parent = nullptr);

    // The last actual cost above 0 paid to a supplier for a product, or
    // nothing. Throws db::DbError.
    std::optional<double> lastCost(const QString& supplierCode, const QString& productCode) const;
    // The same for many products in one statement, by product code as
    // given; products without one are left out. Throws db::DbError.
    QHash<QString, double> lastCosts(const QString& supplierCode, const QStringList& productCodes) const;

    // Ahead of a burst of new lines of known products (a data collector's
    // file): reads their last costs from the supplier chosen now at once,
    // and until forgetLastCosts a new line of one of them takes its cost
    // from there instead of a lookup of its own. Throws db::DbError.
    void readLastCostsAhead(const QStringList& productCodes);
    void forgetLastCosts() { ahead_.reset(); }

    // While a spreadsheet paste posts its burst of lines, new lines skip the
    // last-cost lookup.
    void setPasting(bool on) { pasting_ = on; }
    bool pasting() const { return pasting_; }

private:
    void beforePost();
    void fieldChanged(const QString& field);
    std::optional<double> lastCostOfNewLine(const QString& productCode) const;

    ui::MemTable& lines_;
    Document doc_;
    bool pasting_ = false;
    bool posting_ = false;  // the post rules are writing fields
    struct CostsAhead {
        QString supplierCode;
        QHash<QString, std::optional<double>> costs;  // by product code
    };
    std::optional<CostsAhead> ahead_;
};

}  // namespace purchasing
