#pragma once
#include <QString>
#include <QStringList>

// A realistic shop in a database made from the delivered schema, for
// benchmarks and for tests that compare statements over many rows: master
// data (categories, products with their SKU rows, warehouses, customers,
// suppliers, staff, cash and bank accounts, fixed assets) and five years of
// purchase, sales, stocktake, transfer and assembly documents with their
// lines, paid through several accounts, some with freight and discounts,
// and of income and expense vouchers. The same size and seed always give
// the same rows.
namespace shopgen {

// The till's day at the end of the years, whatever the size: the cashier
// 张敏 and 管理员 have their shifts open since 08:00; 张敏 has kCashierUnsettledSales posted sales not yet settled (the other
// operator 60), kHeldSales held sales ("Kessup挂单", 有效 0), and the
// restaurant's tables (shopTableNames) have sales, half of each floor's
// tables seated now. Every earlier posted sale is settled.
inline constexpr int kCashierUnsettledSales = 3000;
inline constexpr int kHeldSales = 20;
inline constexpr int kTablesPerFloor = 40;
// The tables of the three floors: 101–140, 201–240, 301–340.
QStringList shopTableNames();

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
