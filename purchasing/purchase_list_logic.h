#pragma once
#include "documents/document_list_logic.h"
#include <QString>
#include <optional>

namespace db {
class Query;
}

// The list of saved purchase documents without its window: the list
// statement, posting, deleting, the cleared flag and the repairs of the
// purchase tables. Each change runs in one transaction (a failure leaves
// every row as it was) and throws db::DbError.
namespace purchasing {

// The tables of a purchase document and its supplier ledger.
inline constexpr shell::DocumentTables kPurchaseTables = shell::kPurchaseDocumentTables;

inline constexpr const char* kSupplierOpening = "客户类型='供应商'";

// Opens `q` on one row per document header with its total and quantity from
// its lines (empty for a document without lines), its paid amount (the sum
// of the ledger rows paying it with paidFromPayments) and its debt, ordered
// by number. The filter's staff is the purchaser, its partner the supplier.
void openPurchaseList(db::Query& q, const QString& connStr, const documents::DocumentListFilter& filter,
                      bool paidFromPayments);

// Posts the document: header and lines, and each line's product takes the
// line's 单价, 进价 (the cost before this purchase), 批发价 and 会员价 (a
// product on several lines ends with the last line's). Missing when the
// number is blank or no header carries it.
struct PostOutcome {
    documents::DocumentChange change = documents::DocumentChange::Missing;
    int products = 0;  // product rows whose prices were written
};
PostOutcome postPurchaseDocument(const QString& connStr, const QString& number);

// Deletes the document with its lines and every supplier ledger row written
// with it or paying it; with restoreCosts each line's product first takes
// back the line's 进价. Missing (nothing changed) when the number is blank
// or no header carries it, so ledger rows without a document (prepayments,
// settlement surpluses) are never touched.
documents::DocumentChange deletePurchaseDocument(const QString& connStr, const QString& number, bool restoreCosts);

// The code repair: every purchase header, purchase line and supplier ledger
// row of `supplierName` takes `code`.
struct CodeRepair {
    int headers = 0, lines = 0, payments = 0;
};
CodeRepair unifySupplierCode(const QString& connStr, const QString& supplierName, const QString& code);

}  // namespace purchasing
