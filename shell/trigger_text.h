#pragma once
#include <QString>
#include <QStringList>

// The pieces the generated triggers of the kept totals are written from, so
// that every kept table's triggers read alike: the stock totals
// (shell/stock_movements.h), the customer figures (shell/customer_figures.h)
// and the totals of the document lists (shell/document_totals.h).
namespace shell {

// A trigger that runs after `event` ("INSERT", "UPDATE OF …") on `table`,
// when `when` holds (empty: always), with `body` (its statements, each on
// lines of its own ending in ";\n").
QString triggerStatement(const QString& name, const QString& event, const QString& table, const QString& when,
                         const QString& body);

// `row` (OLD or NEW) "." the quoted column.
QString rowColumn(const QString& row, const QString& column);

// "UPDATE OF" the quoted columns.
QString updateOf(const QStringList& columns);

// The test that any of the columns differs between OLD and NEW.
QString anyChanged(const QStringList& columns);

}  // namespace shell
