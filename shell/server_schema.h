#pragma once
#include <QHash>
#include <QString>
#include <QStringList>

// The delivered database (data/schema.sql, built into the program) as a
// PostgreSQL server holds it: the same tables, columns, defaults, checks,
// indexes and first rows, read from the file engine's own catalogue of the
// delivered script, and the same triggers as PL/pgSQL, the kept totals'
// ones generated from their catalogues. Identifiers are lower case on the
// server ("ID" is id); text columns that compare without regard to case are
// citext, which the database must hold before the script runs.
namespace shell {

// The script that makes the delivered layout in an empty server database.
// Throws std::logic_error for a part of the delivered schema it has no
// server form for.
QString serverSchemaScript();

// The triggers of the delivered database that no generator of the script
// gives as the file holds them: empty when the script covers every one.
QStringList triggersWithoutServerForm();

// What the upgrade adds to a server database, as the server states it.
// The tables and indexes a script of the file's SQL creates (the delivered
// statements of a table, jet_ddl.h's createTableStatement), each table with
// its row number, its yes/no and date rules and its counter.
QString serverFormOf(const QString& fileScript);
// The statement that adds a column to `table`, from its definition in the
// file's SQL (jet_ddl.h's columnDefinition).
QString serverAddColumn(const QString& table, const QString& fileDefinition);
// Each index a script of the file's SQL creates, by its name.
QHash<QString, QString> serverIndexes(const QString& fileScript);

// A table's yes/no rule and its date rule on a server, which do what the
// file's pairs of triggers (jet_ddl.h) do: their names (each the name of its
// trigger and of the function the trigger runs), and the script that drops
// the rule and makes it anew over `bits` or `dates` (none: no rule).
QString serverBitRuleName(const QString& table);
QString serverDateRuleName(const QString& table);
QString serverBitRule(const QString& table, const QStringList& bits);
QString serverDateRule(const QString& table, const QStringList& dates);

}  // namespace shell
