#pragma once
#include "platform/ui/grid_print.h"
#include <QString>

class QTableView;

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

}  // namespace shell
