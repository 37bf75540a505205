#pragma once
#include <QString>

namespace db {
class Query;
}

namespace purchasing {

// Opens `q` on the suppliers of 客户表 (no other partner type) whose name,
// code, contact, search code, phone, address or note contains the keyword
// (trimmed), by code; every supplier for an empty keyword. The keyword is
// bound and its wildcards are taken literally. Throws db::DbError.
void searchSuppliers(db::Query& q, const QString& connStr, const QString& keyword);

}  // namespace purchasing
