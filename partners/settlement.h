#pragma once
#include "partners/partner_list_logic.h"
#include "platform/ui/mem_table.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

// Batch settlement: one payment received from a customer, or made to a
// supplier, spread over the partner's posted, uncleared documents. The
// unpaid documents are a working copy in memory (ticks and amounts edited
// there are never written back); the commit turns them into explicit
// statements in one transaction.
//
// Amounts are worked in whole ten-thousandths, the scale the database keeps
// (platform/text/money.h), so the shares allocated always add up to the
// amount paid.
namespace partners {

using Units = qint64;
Units toUnits(double amount);  // money::currency(amount), exactly, in ten-thousandths
double fromUnits(Units units);  // the amount at currency scale that toUnits gave the units of

// What tells the customer settlement and the supplier settlement apart.
struct SettlementLedger {
    QString headerTable;     // the documents' headers
    QString lineTable;       // their lines
    QString ledgerTable;     // the payment ledger
    QString documentColumn;  // the ledger's column naming the paid document
    QString headerCode;      // the header's partner code column
    QString nameField;       // the working copy's partner name and code
    QString codeField;
    QString payField;        // the working copy's 本次支付, carried by a header column
    QString clearedLog;      // log text before the number of a cleared document
    QString partialLog;      // … of a partly paid one
    QString doneLog;         // log text before the partner's name after a settlement
    QString emptyLog;        // … after a payment with no document listed
};
const SettlementLedger& customerLedger();
const SettlementLedger& supplierLedger();

// Opens the working copy: the partner's posted, uncleared documents dated
// from `from` to `to` (both included), by number, each with its total (the
// lines less the document's discount), its quantity and 本次支付 0, not
// ticked. Throws db::DbError.
void loadUnpaid(const QString& connStr, const SettlementLedger& ledger, const QString& code, QDate from, QDate to,
                ui::MemTable& copy);
// A statement over one partner's records of a date range: the parameters
// :code, :from and :to (both dates included) bound.
BoundSql partnerRange(const QString& sql, const QString& code, QDate from, QDate to);

// The same documents as one statement, for the one-row-per-document
// statement print.
BoundSql unpaidStatement(const SettlementLedger& ledger, const QString& code, QDate from, QDate to);

// The automatic allocation of `amount` over the rows in list order. `owed`
// is the partner's balance negated: the amount the shown balance says is
// owed. A row is ticked only when the remainder covers its outstanding
// amount (within 0.001); the first row not covered takes what remains; a
// return (negative outstanding amount) is always covered and adds to the
// remainder.
void allocate(ui::MemTable& copy, const QString& payField, Units amount, Units owed);

// A double-click: a row being paid is no longer, any other is paid in full.
void toggleRow(ui::MemTable& copy, const QString& payField);
// The tick of the current row was set by the operator: a ticked row is paid
// in full, an unticked one not at all.
void followTick(ui::MemTable& copy, const QString& payField);
// "列表全部清款": every row paid in full; the ticks stay as they are.
void payAll(ui::MemTable& copy, const QString& payField);

// One document of the working copy as the commit reads it.
struct SettlementRow {
    QString number;
    Units total = 0;  // T
    Units paid = 0;   // P
    Units pay = 0;    // X
    bool payEmpty = false;
    bool ticked = false;
    Units outstanding() const { return total - paid; }
};
std::vector<SettlementRow> settlementRows(const ui::MemTable& copy, const QString& payField);

// The sum of 本次支付; false when a row's is empty.
bool paySum(const std::vector<SettlementRow>& rows, Units& sum);

// The ticked rows whose 本次支付 differs from their outstanding amount by
// 0.001 or more: the commit would clear them anyway.
QStringList clearedWithoutFullPay(const std::vector<SettlementRow>& rows);

// The payment itself.
struct SettlementEntry {
    QString number;  // the reserved payment number
    QString partnerName, partnerCode;
    QString account, remark, operatorName, warehouse;
    QDate date;
    Units amount = 0;
};

struct CommitOutcome {
    enum Kind { Done, NumberTaken, DocumentGone, PaidChanged } kind = Done;
    QString document;  // the document no longer there, or paid meanwhile
    QStringList logs;  // what to log once committed, in order
};

// Writes the settlement in one transaction: claims the reserved number,
// marks ticked documents cleared (paid = total) and raises the paid amount
// of partly paid ones, and adds one ledger row per paid document and one
// with an empty document number for what exceeds the shares (all of it for
// an empty list). Nothing is written when the number is gone, a document is
// gone, a document's paid amount is no longer the one the rows were loaded
// with (another settlement paid it meanwhile), or the database fails
// (db::DbError).
CommitOutcome commitSettlement(const QString& connStr, const SettlementLedger& ledger,
                               const std::vector<SettlementRow>& rows, const SettlementEntry& entry);

}  // namespace partners
