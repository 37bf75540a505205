#pragma once
#include <sqlite3.h>

// The date functions of the old engine's SQL, on the date texts the programs
// write. Dates are wall-clock local time, as the shop reads its clock.
namespace db::jet {

void now(sqlite3_context* ctx, int argc, sqlite3_value** argv);      // as jetDateText writes it
void date(sqlite3_context* ctx, int argc, sqlite3_value** argv);     // "yyyy-MM-dd"
void format(sqlite3_context* ctx, int argc, sqlite3_value** argv);   // format(value, picture)
void dateDiff(sqlite3_context* ctx, int argc, sqlite3_value** argv); // datediff(interval, a, b)
void dateAdd(sqlite3_context* ctx, int argc, sqlite3_value** argv);  // dateadd(interval, n, date)
void cdate(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void weekday(sqlite3_context* ctx, int argc, sqlite3_value** argv);  // 1 = Sunday .. 7 = Saturday

}  // namespace db::jet
