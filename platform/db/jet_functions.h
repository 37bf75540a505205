#pragma once
#include <QString>

struct sqlite3;

namespace db {

// Registers the functions and collation that give SQLite the meaning the SQL
// of this system was written for: local-time now() and date(), format(),
// datediff(), dateadd(), cdate(), isnull(), weekday(), int(), and the
// collation PINYIN (Chinese names in GBK order, which is pinyin order for
// common characters).
//
// SQLite parses a bare isnull(...) as its ISNULL operator: write "isnull"(x).
// format() with two arguments is this one; the engine's printf-style format
// is still there as printf().
void registerJetFunctions(sqlite3* db);

// In strict builds: throws DbError when `sql` still holds Jet syntax that
// SQLite would misread (a #date# literal, "delete *", "top N").
void checkTranslated(const QString& sql);

}  // namespace db
