#pragma once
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

}  // namespace shell
