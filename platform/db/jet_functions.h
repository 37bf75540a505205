#pragma once
#include <QString>

struct sqlite3;

namespace db {

// Registers the functions and collation that give SQLite the meaning the SQL
// of this system was written for: local-time now() and date(), format(),
// datediff(), dateadd(), cdate(), isnull(), weekday(), int(), ccur() (a
// number at currency scale: money is compared as ccur(a) = ccur(b)), and
// the collation PINYIN (Chinese names in GBK order, which is pinyin order
// for common characters).
//
// SQLite parses a bare isnull(...) as its ISNULL operator: write "isnull"(x).
// format() with two arguments is this one; the engine's printf-style format
// is still there as printf().
void registerJetFunctions(sqlite3* db);

// In strict builds: throws DbError when `sql` still holds Jet syntax that
// SQLite would misread (a #date# literal, "delete *", "top N").
void checkTranslated(const QString& sql);

// In strict builds: throws DbError when `sql` compares a sum (sum, total or
// avg, alone or inside another expression next to the comparison) that is
// not taken through ccur(). Only aggregates are caught: the statement alone
// does not tell which columns hold money.
void checkRoundedComparisons(const QString& sql);

}  // namespace db
