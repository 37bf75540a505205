#pragma once
#include "products/purchase_lines_entry.h"
#include <QDateTime>
#include <QString>
#include <QVariantMap>
#include <optional>
#include <vector>

// What the new-product window does without its screen: the SKU row rules,
// the price formulas, the checks and the save. Functions that read or write
// the database throw db::DbError.
namespace products {

// One SKU row as the grid holds it: texts as typed.
struct SkuLine {
    QString yanse, chima, tiaoma, pici;
    QString qcNumber, qcCangku, qcJinjia;
};

// A new row: no colour or size, the code as barcode, nothing in stock, the
// cost box's text as opening cost, the operator's warehouse.
SkuLine defaultSkuLine(const QString& code, const QString& costText, const QString& warehouse);

// Applied before a row is kept: stock entered at no cost takes the cost box's
// text; blank quantities and costs become 0.
void settleSkuLine(SkuLine& line, const QString& costText);

// The rows of a style (款式表), in table order, with nothing in stock: a
// row without a barcode gets the code; `withoutColour` leaves the colour empty.
std::vector<SkuLine> styleSkuLines(const QString& connStr, const QString& style, const QString& code,
                                   bool withoutColour, const QString& warehouse);
QStringList styleNames(const QString& connStr);

// The mnemonic code of a product name, in lower case.
QString mnemonicOf(const QString& name);
// True when the name is long enough (4 GBK bytes) for a mnemonic as it is typed; a
// shorter one has none.
bool mnemonicWorthUpdating(const QString& name);

// The code prefix of a category: its trimmed 类别码, empty when it has none.
QString categoryPrefix(const QString& connStr, const QString& category);
// True when a product already carries this 品名.
bool productNameUsed(const QString& connStr, const QString& name);

// The three price formulas and the number part of the 单价 one.
struct PriceFormulas {
    QString danjia, pifajia, huiyuanjia;
    QString danjiaNumber;
};
// What a change of the cost box does to the price boxes: a message to show,
// or a new text for each price whose formula applies.
struct PriceUpdate {
    QString message;
    std::optional<QString> danjia, pifajia, huiyuanjia;
};
PriceUpdate pricesForCost(const QString& costText, const PriceFormulas& formulas);

// The boxes of the window, as typed.
struct NewProduct {
    QString category, code, pinming, mnemonic, guige, danwei, beizhu, pinpai;
    QString jinjia, danjia, pifajia, huiyuanjia, discount;
    bool special = false;
    QString stockTop, stockBottom, description, auxUnit, auxFactor, afterSalesDays;
    std::vector<SkuLine> skus;
};

// The first check the product fails, as the message to show; nothing when
// every box holds what its column can take.
std::optional<QString> checkNewProduct(const NewProduct& p);

// Which shared lists the save added a value to.
struct AddedValues {
    bool category = false, pinming = false, guige = false, danwei = false, pinpai = false, beizhu = false;
};
struct NewProductSaveResult {
    QString refusal;  // a code already taken: nothing was written
    AddedValues added;
};
// Writes the product in one transaction: a new category, product name and
// dropdown values, the SKU rows and the product row. A failure leaves none
// of them. Expects a product that passed checkNewProduct.
NewProductSaveResult saveNewProduct(const QString& connStr, const NewProduct& p, const QDateTime& now);

// The purchase lines the new product gives the open purchase document: one
// per SKU row, quantity 1, at the cost box's cost.
std::vector<PurchaseLine> purchaseLines(const NewProduct& p);

}  // namespace products
