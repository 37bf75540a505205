#pragma once
#include <QString>
#include <QStringList>

// The writers of the server probes (bench/server_probes.sh): each runs as a
// process of its own, as the shop's programs do, on the server database
// `conn` until `until` (milliseconds since the epoch), and logs what it
// committed (bench/probe_log.h). A failure of the database is logged with
// the message a person would read, and the operation is tried again, as the
// person does once the server answers again: the process never ends on it.
namespace probe {

// The partners the probes write for, made by preparePartners: customers
// who buy on credit, suppliers who deliver on credit, and members holding
// a prepaid credit that the tills and the finance clerk spend.
const QStringList& creditCustomers();
const QStringList& creditSuppliers();
const QStringList& prepaidMembers();
// Each member's top-up: no more is put in during a probe, so a balance
// below zero at the end was overspent.
constexpr double kTopUp = 2000;

void preparePartners(const QString& conn);

// A till: sales of one to three lines through the till's commit, a third
// of them paid from a member's credit when it covers them; one every
// `periodMs` (0: one after another). Logs "sale <number> <lines> <amount>
// <ms>", the commit's own time.
int till(const QString& conn, const QString& name, qint64 until, int periodMs);

// The back office: sales documents to the credit customers (paid in full,
// in part or not at all) and, with `purchases`, purchase documents from the
// suppliers in turn, through their saves. Logs "sales"/"purchase" lines as
// the till does.
int backOffice(const QString& conn, const QString& name, qint64 until, int periodMs, bool purchases);

// The finance clerk: settlements of the credit customers' and suppliers'
// unpaid documents, and sales paid from a member's credit through the
// till's commit. Logs "settle <ledger> <number> <amount>" and "sale" lines.
int financeClerk(const QString& conn, const QString& name, qint64 until);

}  // namespace probe
