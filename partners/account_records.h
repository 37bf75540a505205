#pragma once
#include "partners/partner_list_logic.h"
#include "partners/settlement.h"
#include <QDate>
#include <QString>

// A partner's account records over a date range (both dates included), as
// the settlement windows show them, and the corrections an operator with the
// right may make. Every value is bound.
namespace partners {

enum class AccountView {
    Running,   // opening balance, each posted document, each payment, by time
    Payments,  // the opening balance and the payments
    Sales,     // per document, its sold lines less the document's discount
    Returns,   // per document, its returned lines, negated
};

// The statement of a view (parameters bound in it). The supplier ledger
// has the running account only.
BoundSql accountStatement(const SettlementLedger& ledger, AccountView view, const QString& code, QDate from,
                          QDate to);

// The posted, uncleared documents of a partner line by line, for the
// statement print: the customer's by name, the supplier's by code.
BoundSql statementLines(const SettlementLedger& ledger, const QString& partner, QDate from, QDate to);

// One ledger row's amount changed, or the row deleted; a document's
// discount changed. False when no row carries the id or number. Throw
// db::DbError, changing nothing then.
bool changeLedgerPayment(const QString& connStr, const SettlementLedger& ledger, qint64 id, double amount);
bool deleteLedgerPayment(const QString& connStr, const SettlementLedger& ledger, qint64 id);
bool changeDocumentDiscount(const QString& connStr, const SettlementLedger& ledger, const QString& number,
                            double discount);

}  // namespace partners
