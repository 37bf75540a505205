#pragma once
#include <QString>

// Document numbers: a document window reserves its number by a header row
// holding only date, number and operator, with the table's marker column
// empty; saving fills the row.
namespace shell {

// Releases the operator's unfilled reservations in one header table.
// Errors go to the debug log: releasing never stops the operator's work.
// Without a connection (before the first login) it does nothing.
void ClearEmptyDan(const QString& connStr, const QString& operatorName, const QString& table,
                   const QString& markerColumn);

}  // namespace shell
