#pragma once
#include <QString>
#include <QStringList>
#include <QVariantHash>
#include <QVariantMap>
#include <limits>
#include <vector>

namespace db {
class Query;
}

// What the product file does to the database, apart from the window: the
// statements of its list and searches, the deletes and the regeneration of
// sale prices and search codes. Every typed value is bound.
namespace products {

// A statement of the product list with its bound values.
struct ListStatement {
    QString sql;
    QVariantHash params;
};

// Opens `q` on a list statement, reading its first `rows` rows (see
// db::Query::openFirst); the rest stay to be read.
void openList(db::Query& q, const ListStatement& statement, int rows = std::numeric_limits<int>::max());

// Every product, by code: the list as the window first shows it.
ListStatement allProductsStatement();
// The 30 newest products, newest first.
ListStatement newestProductsStatement();
// The products of one category, by code; the category "所有类别" (or empty)
// lists every product. The category must match exactly.
ListStatement categoryStatement(const QString& category);
// Exactly the product(s) of one code, oldest row first.
ListStatement exactCodeStatement(const QString& code);

// The search panel's filters. Texts are taken as typed; blank ones are left
// out. The category matches exactly, the others where the column contains
// the trimmed text literally (% and _ match themselves).
struct ProductFilter {
    QString category;
    QString code;
    QString name;
    QString guige;
    QString mnemonic;
    QString remark;
    QString brand;
    // Set by a barcode: the product of that barcode, matched exactly.
    QString exactCode;
};
// With no filter: every product in table order.
ListStatement searchStatement(const ProductFilter& filter);

// The 商品表 row of `id` as it is stored now (column name to value), empty
// when there is no such row (or no id).
QVariantMap productRowById(const QString& connStr, const QVariant& id);

// The product code a barcode belongs to.
struct BarcodeMatch {
    QString code;         // empty when no SKU row carries the barcode
    bool several = false;  // more than one SKU row carries it
};
BarcodeMatch findBarcode(const QString& connStr, const QString& barcode);

enum class DeleteOutcome {
    Missing,            // no product of that code (any more)
    Deleted,            // the product and its SKU rows
    DuplicatesRemoved,  // the code occurs more than once: every duplicated
                        // code keeps only its oldest row
};
// Deletes one product with its SKU rows in one transaction, logged by
// `operatorName`. Throws db::DbError (nothing is deleted then).
DeleteOutcome deleteProduct(const QString& connStr, const QString& operatorName,
                            const QString& code);

// Deletes every listed product with its SKU rows, each logged, and the log
// row "删除列表商品档案", all in one transaction.
void deleteListedProducts(const QString& connStr, const QString& operatorName,
                          const QStringList& codes);

// Sets every product's sale price to its last posted sale price, else to the
// price of its last purchase line, else leaves it as it is. Runs in short
// transactions of a few hundred products each, so other programs save in
// between; a failure leaves the products before it done and the rest as
// they were, and running it again completes it.
void regenerateSalePrices(const QString& connStr);

// A listed product row for the search-code regeneration.
struct NamedProduct {
    qint64 id = 0;
    QString name;
};
// Sets 助记码 of each row to the lower-case search code of its name, in one
// transaction.
void regenerateMnemonics(const QString& connStr, const std::vector<NamedProduct>& rows);

// The purchase-price history report of one product, for the date-range
// dialog: the code is bound as ":code".
struct DateReport {
    QString head;
    QString dateField;
    QString tail;
    QVariantMap params;
};
DateReport purchaseHistoryReport(const QString& code);

// A chart of one product's daily prices: purchase prices (cost) or sale
// prices of posted lines, the code bound as ":code".
struct ChartQuery {
    QString sql;
    QVariantMap params;
    QString labelField;
    QString valueField;
};
ChartQuery purchasePriceChart(const QString& code);
ChartQuery salePriceChart(const QString& code);

}  // namespace products
