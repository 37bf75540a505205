#pragma once
#include "platform/ui/mem_table.h"
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QHash>
#include <vector>

namespace db {
class Query;
}

// The purchase documents' product picker without its window: the product
// search, the SKU rows of a product and which line is a SKU's. Every value
// is bound; a search text is taken literally.
namespace purchasing {

struct ProductSearch {
    QString text;      // trimmed here; empty lists every product
    QString category;  // empty: every category; otherwise exactly this one
    bool exact = false;  // the text is one product code, compared whole
};

// Opens `q` on the products of 商品表 that match, ordered by code, with the
// columns the picker shows and a line takes. Throws db::DbError.
void openProducts(db::Query& q, const QString& connStr, const ProductSearch& search);

// Opens `q` on the distinct SKUs (code, colour, size, batch, barcode) of the
// product `code`. Throws db::DbError.
void openSkus(db::Query& q, const QString& connStr, const QString& code);

// The product code of the first SKU carrying `barcode`; empty when none
// does. Throws db::DbError.
QString productOfBarcode(const QString& connStr, const QString& barcode);

// What many barcodes name, read in three statements however many there are:
// for each barcode that a SKU row carries (compared as the column compares),
// the product of the first such SKU (as openProducts with its code finds
// it; empty when no product has that code) and that product's distinct SKUs
// (as openSkus lists them). Barcodes no SKU carries are left out. Throws
// db::DbError.
struct BarcodeProduct {
    QVariantMap product;
    std::vector<QVariantMap> skus;
};
QHash<QString, BarcodeProduct> productsOfBarcodes(const QString& connStr, const QStringList& barcodes);

// Texts bound as one value, a JSON array that a statement reads with
// json_each: a list of any length in one statement.
QString jsonTextList(const QStringList& values);

// The current row of an open query, by column name.
QVariantMap currentRow(const db::Query& q);

// What tells one SKU line from another (the SKU fields of a purchase line,
// as text): of a line about to be added, and of a listed line.
QStringList skuKey(const QVariantMap& line);
QStringList skuKeyOfLine(const ui::MemTable& lines, int row);

}  // namespace purchasing
