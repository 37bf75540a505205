#pragma once
#include <QString>

namespace db {
class Query;
}

// The keyword searches of the lists and pickers: a keyword is matched as a
// literal substring of the searched columns, always as a bound value.
namespace shell {

// Opens `q` on "select * from `table`" where the first column, or any of the
// other columns that are not blank, contains the trimmed keyword taken
// literally, in table order (the order the rows were written), on a server
// too.
void likesearch(db::Query& q, const QString& table, const QString& keyword, const QString& c1,
                const QString& c2 = {}, const QString& c3 = {}, const QString& c4 = {},
                const QString& c5 = {}, const QString& c6 = {});

// Every keyword search is built of these two: the condition that `column`
// contains the value bound to the parameter `param`, and the value to bind
// for a keyword, with the wildcards % and _ escaped so they are literal (a
// keyword is cut at 255 characters, the widest searched column).
QString containsCondition(const QString& column, const QString& param);
QString likeLiteral(const QString& keyword);

}  // namespace shell
