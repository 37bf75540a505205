#pragma once
#include <QString>

namespace oldlayout {

// Turns the database `connStr`, of the current layout and without documents,
// into one of the earlier layout: no kept stock totals and no SKU-style,
// warehouse or partner-ledger tables; warehouses only in the dropdown list;
// suppliers, the old stock rows, the opening-stock ledger and the returns in
// tables of their own; customers with a stored balance and points; sales and
// purchase documents with stored totals and a posting flag.
void makeEarlierLayout(const QString& connStr);

}  // namespace oldlayout
