#pragma once
#include <QString>

// A realistic shop in a database made from the delivered schema, for
// benchmarks and for tests that compare statements over many rows: master
// data (categories, products with their SKU rows, warehouses, customers,
// suppliers, staff, cash and bank accounts, fixed assets) and five years of
// purchase, sales, stocktake, transfer and assembly documents with their
// lines, paid through several accounts, some with freight and discounts,
// and of income and expense vouchers. The same size and seed always give
// the same rows.
namespace shopgen {

struct ShopSize {
    int products = 20000;
    int skuRows = 60000;          // 颜色尺码表 rows, each with its opening warehouse
    int movementLines = 2000000;  // lines over the five document kinds
    // With them: a voucher per 100 movement lines (posted and not), and a
    // fixed asset per 40 products.
};

// Fills the empty database that `connStr` names, in one transaction.
// Throws db::DbError.
void fillShop(const QString& connStr, const ShopSize& size, unsigned long long seed = 1);

// Builds a new file at `path` from `schemaText` and fills it.
void makeShopFile(const QString& path, const QString& schemaText, const ShopSize& size);

// The full-size shop kept in `folder`, built there first when missing. The
// file name carries a digest of the schema, so a changed schema (a new
// index) gets a new file.
QString cachedShopFile(const QString& folder, const QString& schemaText);

}  // namespace shopgen
