#pragma once
#include <QString>
#include <QStringList>
#include <QVariantHash>

// The tools the schema upgrade and the conversion of old databases are built
// from. Column types are the old engine's type texts (shell/jet_ddl.h).
namespace shell {

// Reading the layout. These throw DbError when the database cannot be read
// (locked, damaged): only a readable database can say that something is
// missing.
QStringList columnsOf(const QString& connStr, const QString& table);  // empty: no such table
bool hasTable(const QString& connStr, const QString& table);
bool hasColumn(const QString& connStr, const QString& table, const QString& column);
// The yes/no columns of a table in table order: those declared INTEGER
// DEFAULT 0, the one declaration no other kind of column has.
QStringList bitColumns(const QString& connStr, const QString& table);
// Re-creates the table's pair of yes/no triggers over its yes/no columns.
void refreshBitTriggers(const QString& connStr, const QString& table);
// The date columns of a table in table order: those declared with the date
// check (columnDefinition's "datetime").
QStringList dateColumns(const QString& connStr, const QString& table);
// True when the table's pair of date triggers is the one its date columns
// call for (no triggers for a table without date columns).
bool dateTriggersCurrent(const QString& connStr, const QString& table);
// Re-creates the table's pair of date triggers over its date columns.
void refreshDateTriggers(const QString& connStr, const QString& table);

// Schema changes whose failure is harmless: the work is done already (the
// column or table exists, or is gone) or cannot be done on this layout. Such
// a failure goes to the debug log and undoes only the change (a savepoint of
// its own inside a transaction). A database that cannot be read or written
// (busy, read-only, the server away) is no such failure: it is thrown.
void runHarmless(const QString& connStr, const QString& sql, const QVariantHash& params = {});
void AddZiduan(const QString& connStr, const QString& table, const QString& column,
               const QString& jetType);
// Adds the new column, copies the old one into it and drops the old one; the
// old column stays when the copy fails, so no value is lost.
void changeziduanname(const QString& connStr, const QString& table, const QString& oldColumn,
                      const QString& newColumn, const QString& jetType);
void createTable(const QString& connStr, const QString& table, const QString& jetColumns);
void dropTable(const QString& connStr, const QString& table);
void dropColumn(const QString& connStr, const QString& table, const QString& column);

// The statements of the delivered database (data/schema.sql, built into the
// program) that create `table` and its indexes, in the delivered order. The
// triggers of the kept totals come from their descriptions
// (shell/stock_movements.h, shell/customer_figures.h,
// shell/document_totals.h).
QStringList deliveredStatementsFor(const QString& table);
// Creates each index of the delivered database that this one lacks. One
// whose table or columns are missing is skipped (the debug log says why).
void addDeliveredIndexes(const QString& connStr);

// The old engine's "UPDATE t LEFT JOIN s ON t.key = s.key SET t.column =
// s.value [WHERE condition]" as one statement: every row of t that meets the
// condition takes the value of its matching row of s, and NULL where no row
// matches. Where several rows match, the last one written gives the value.
QString leftJoinUpdate(const QString& target, const QString& column, const QString& source,
                       const QString& value, const QString& key, const QString& condition = {});

// Adds the settings row `key` with `defaultValue` when the key has none; an
// existing row is never changed. A database error propagates.
void AddSysSet(const QString& connStr, const QString& key, const QString& defaultValue);

}  // namespace shell
