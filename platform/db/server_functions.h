#pragma once
#include <QString>
#include <QStringList>

// The functions the programs' SQL calls, given to a PostgreSQL server with
// the results the file engine gives: the old engine's functions (now(),
// date(), format(), datediff(), dateadd(), cdate(), weekday(), "isnull"(),
// int(), ccur()) and the file engine's own that the server lacks or gives
// differently (ifnull, iif, instr, round, total, group_concat, typeof,
// printf, julianday, strftime, date, datetime, json_extract, and max/min of
// several values). Each is named sq_<name>; json_each is sq_json_each (rows
// with the columns key and value), GLOB is the operators #~# and #!~#, and
// the PINYIN order is ORDER BY sq_pinyin_key(x). LIKE (the translator's
// ILIKE) of a number matches the number's text as the file engine writes it.
namespace db {

// A script that creates (or replaces) them in schema public, with the
// extension citext; running it again changes nothing.
QString serverFunctionsScript();

// The lower-case names a call is renamed for: name( becomes sq_name(.
const QStringList& serverFunctionNames();

}  // namespace db
