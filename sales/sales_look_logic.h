#pragma once
#include "platform/db/query.h"
#include "platform/ui/mem_table.h"
#include <QString>

// A saved sales document without its window: reading its header and its
// lines with the average cost of each line, and its payment rows.
namespace sales {

// Opens the header row of document `number`; no row when there is none.
void openSavedHeader(db::Query& q, const QString& number);

// Opens the document's line rows in their saved order, each with 均价进价:
// the moving-average cost of the line's SKU (product, colour, size, barcode
// and batch) at the line's 时间, from the posted purchase lines and the
// SKU's opening stock (dated 2001-01-01 01:01:01) up to that moment,
// rounded to 2 decimals; 0 when there are none, the line is not posted, or
// `averageCosts` is false.
void openSavedLines(db::Query& q, const QString& number, bool averageCosts);

// Appends the rows of an opened line query to `lines` (a saved sales line
// table), posting each, so that the table's rules run for every line.
void loadSavedLines(ui::MemTable& lines, db::Query& rows);

// The sum of the payments of the document recorded for the customer
// `customerName`; 0 when there are none.
double paymentSum(const QString& connStr, const QString& customerName, const QString& number);

// Opens the payment rows of the document for the customer code.
void openPayments(db::Query& q, const QString& customerCode, const QString& number);

// What a payment added to a saved document carries.
struct PaymentTarget {
    QString number, customerName, customerCode, account, warehouse, operatorName;
    double total = 0;  // the document total shown
    double paid = 0;   // the paid amount shown
};

// Adds a payment (negative: a refund) dated today, in one transaction. A
// payment of exactly the outstanding amount (total − paid, compared in
// cents) marks the document cleared and paid in full; returns whether it
// did. Throws db::DbError; then nothing is written.
bool addPayment(const QString& connStr, const PaymentTarget& target, double amount);

// A payment row of the panel: a document's own payment, or its share of a
// batch settlement (another 单号), which only the settlement may change.
bool isOwnPayment(const QString& paymentNumber, const QString& documentNumber);

}  // namespace sales
