#pragma once
#include "platform/ui/grid_print.h"
#include <QString>

class QTableView;
namespace db {
class Query;
}

namespace shell {

// How the back office prints a list: the title centred above in 黑体 14
// points, the columns fitted to the page width, page numbers and the date
// below.
ui::GridPrintOptions listPrintOptions(const QString& title);

// Saves the grid's shown columns, every row, to a file the user names, as an
// Excel workbook, text, CSV, HTML or RTF by the chosen filter entry. A name
// without extension gets the format's; a name with another extension is
// refused with a message, so a file never holds a format its name belies.
void ExportDBGrid(QTableView* grid, const QString& defaultName);

// Opens `q` on "select * from `table`" where the first column, or any of the
// other columns that are not blank, contains the trimmed keyword taken
// literally. No ordering: the rows come in table order.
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
