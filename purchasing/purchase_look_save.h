#pragma once
#include "documents/edit_result.h"
#include "platform/ui/mem_table.h"
#include <QString>

// Writing an edited saved purchase document back under its number, without
// its window.
namespace purchasing {

// The header as the window holds it; amounts already read as numbers.
struct EditedPurchaseHeader {
    QString number;
    QString date;  // yyyy-MM-dd
    QString supplierName, supplierCode, address, phone, contact;
    QString warehouse, purchaser, account, note, summary;
    double freight = 0;
    double discountAmount = 0;
    double paid = 0;        // P
    double loadedPaid = 0;  // 已付金额 as the window read the document
    double total = 0;       // T
    bool posted = true;
};

// What the save needs beyond the document.
struct EditedSaveOptions {
    bool pricesChanged = false;   // a line's cost or sale price was changed while editing
    bool keepSalePrices = false;  // a purchase changes only the cost of its products
    QString openingWarehouse;     // the operator's default warehouse, for new SKU rows
    QString operatorName;
};

// Rewrites the document in one transaction: its header; its own payment rows
// (those under its number) follow its supplier; its lines are written anew
// from `lines` (a line without a product is dropped) under the header's
// warehouse, those it had keeping their time; missing SKU rows are created.
// After a price edit a product takes this document's prices when no other
// purchase line of it is stored, or when the document is posted and dated
// after the product's latest purchase line. Stock follows through the kept
// totals. DocumentGone (nothing written) when the document is no longer
// there, PaidChanged (nothing written) when its 已付金额 is no longer the
// one the window read: a settlement or another window paid it meanwhile,
// and the window's figure would undo that payment. Throws db::DbError; then
// the document is as it was.
documents::EditResult saveEditedPurchaseDocument(const QString& connStr, const EditedPurchaseHeader& h,
                                                  const ui::MemTable& lines, const EditedSaveOptions& options);

}  // namespace purchasing
