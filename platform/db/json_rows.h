#pragma once
#include <QJsonArray>
#include <QString>

namespace db {

// The text bound to :rows for an INSERT of many rows at once
// (jsonRowsInsert): `rows`, an array of arrays of values. A text value
// holding NUL is refused as any bound text is (nulInText): escaped inside
// the JSON it would pass the check of bound texts, and the file would keep
// the text cut off at it while a server refuses it.
QString jsonRows(const QJsonArray& rows);

}  // namespace db
