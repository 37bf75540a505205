#pragma once
#include "documents/document_list_logic.h"
#include <QDate>
#include <QString>

namespace db {
class Query;
}

// The list of saved sales documents without its window: the list statement
// from the filters, the figures of the totals panel, and posting and
// deleting one document.
namespace sales {

// The tables of a sales document and its customer ledger.
inline constexpr shell::DocumentTables kSalesTables = shell::kSalesDocumentTables;

// Partners that are not suppliers.
inline constexpr const char* kCustomerOpening = "客户类型<>'供应商'";

struct SalesListOptions {
    // 已付金额 is the sum of the ledger rows paying the document instead of
    // the header's own figure.
    bool paidFromPayments = false;
    // 参考利润 is selected at all: whoever may not see profits gets a list
    // without it, so no layout or export can show it.
    bool withProfit = false;
};

// Opens `q` on one row per document header with its total, profit and
// quantity from its lines (empty for a document without lines) and its
// debt, ordered by number. The filter's staff is the salesman, its partner
// the customer. Throws db::DbError.
void openSalesList(db::Query& q, const QString& connStr, const documents::DocumentListFilter& filter,
                   const SalesListOptions& options);

// Throws db::DbError.
documents::ListTotals salesListTotals(const QString& connStr, QDate from, QDate to);

// Above this many posted documents the list recommends a year-end close.
inline constexpr int kLargeDocumentCount = 5000;

// Marks the document's header and lines posted in one transaction. Throws
// db::DbError; then nothing is changed.
documents::DocumentChange postSalesDocument(const QString& connStr, const QString& number);

// Deletes the document in one transaction: its header, its lines (the kept
// stock totals follow), its after-sales reminders and the ledger rows of
// `customerName` written with it or paying it. Missing (nothing deleted)
// when no header carries the number. Throws db::DbError; then nothing is
// deleted.
documents::DocumentChange deleteSalesDocument(const QString& connStr, const QString& number, const QString& customerName);

}  // namespace sales
