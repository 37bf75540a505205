#pragma once
#include <QString>

// The bulk corrections of the stock view. Each rewrites the rows that move
// goods in one transaction (the kept stock totals follow), so a failure
// changes nothing; each throws db::DbError. Callers back up the database
// first and do not run them when that fails.
namespace inventory {

// Every movement and opening quantity, posted or not, counts in `warehouse`.
void moveAllStockTo(const QString& connStr, const QString& warehouse);

// Every SKU row and line of product `code` carries `barcode`.
void unifyBarcode(const QString& connStr, const QString& code, const QString& barcode);

// Every SKU row and line of product `code` gets a single blank as its
// colour, size, batch and barcode: one SKU in each warehouse.
void blankSku(const QString& connStr, const QString& code);

// How many product records carry `code`.
int productRecordCount(const QString& connStr, const QString& code);

// Deletes the product record of `code` and its SKU rows; its document
// lines stay.
void deleteProduct(const QString& connStr, const QString& code);

// Of every code held by several product records keeps only the record with
// the lowest ID.
void deleteDuplicateProducts(const QString& connStr);

}  // namespace inventory
