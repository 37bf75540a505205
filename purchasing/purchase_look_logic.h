#pragma once
#include "platform/db/query.h"
#include "platform/ui/mem_table.h"
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// A saved purchase document without its window: reading its header and
// lines, its supplier, its payment rows and the balance its print shows.
namespace purchasing {

// The fields of a saved purchase line table: those of a new document's
// lines, plus the line's stored warehouse (shown only) and discount rate.
std::vector<ui::MemField> savedPurchaseLineFields();

// Opens the header row of document `number`; no row when there is none.
void openSavedPurchaseHeader(db::Query& q, const QString& number);

// Appends the document's stored lines to `lines` in the order they were
// stored, posting each so that the table's rules run. Throws db::DbError or
// ui::MemTableError; then the table holds none of them.
void loadSavedPurchaseLines(const QString& connStr, ui::MemTable& lines, const QString& number);

// The sum of the payments of the document recorded under the supplier name;
// 0 when there are none. Throws db::DbError.
double supplierPaymentSum(const QString& connStr, const QString& supplierName, const QString& number);

// Opens the payment rows of the document recorded under the supplier name.
void openSupplierPayments(db::Query& q, const QString& supplierName, const QString& number);

// A supplier's row of 客户表 as the header boxes take it.
struct SupplierRow {
    QString code, address, phone, contact;
};
// The supplier of this name (partners of other kinds are not suppliers), or
// nothing. Throws db::DbError.
std::optional<SupplierRow> findSupplier(const QString& connStr, const QString& name);
// The names of every supplier, in table order. Throws db::DbError.
QStringList supplierNames(const QString& connStr);

// A payment to the supplier (negative: a refund received) added to the
// document from its window.
struct SupplierPayment {
    QString number, supplierName, supplierCode, account, warehouse, operatorName;
    double amount = 0;
};
// Stores it dated today under the document's number. Throws db::DbError.
void addSupplierPayment(const QString& connStr, const SupplierPayment& p);

// The supplier balance the printed document shows: the supplier's posted
// purchase lines (at their actual cost, no document discount), its payments
// and its opening balance, each matched by the supplier's name; empty when
// no row carries the name. Throws db::DbError.
QString printedSupplierBalance(const QString& connStr, const QString& supplierName);

}  // namespace purchasing
