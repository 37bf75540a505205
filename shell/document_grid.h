#pragma once
#include "platform/ui/column_layout.h"
#include <QString>
#include <QStringList>
#include <vector>

class QTableView;
namespace ui {
class MemTable;
}

// What the line grids of the document windows share: the layout each user
// gave a grid, the columns an installation lets them edit, and the lists of
// a line's colour and size cells.
namespace shell {

// The column order, widths and visibility of a document's line grid over
// `lines`, kept by the line table's field names in data/dbgirdset.ini under
// `section`. Restoring a missing section changes nothing; saving replaces
// the section and says whether the file was written.
void restoreLineGrid(QTableView* grid, const ui::MemTable& lines, const QString& section);
bool saveLineGrid(const QTableView* grid, const ui::MemTable& lines, const QString& section);

// A line grid laid out as designed (ui::layOutAsDesigned), and the kept
// order and widths restored over the design, for a grid that offers no
// choice of columns: which columns show stays the design's.
void layOutLineGrid(QTableView* grid, const ui::MemTable& lines, const std::vector<ui::DesignedColumn>& design);
void restoreLineGrid(QTableView* grid, const ui::MemTable& lines, const QString& section,
                     const std::vector<ui::DesignedColumn>& design);

// The columns of a line grid that show what goods cost.
struct CostColumns {
    QStringList costs;    // shown again to an operator with the cost right
    QStringList figures;  // figures drawn from costs, left to the layout
};
// Restores the kept layout of a grid with cost columns. An operator with the
// cost right gets `costs` shown before the layout applies, so a column an
// earlier operator could not see comes back (the layout may still hide it);
// one without it sees none of the cost columns, whatever the layout says.
void restoreLineGrid(QTableView* grid, const ui::MemTable& lines, const QString& section, const CostColumns& columns,
                     bool costRight);
// Saves it; without the cost right the cost columns keep what the file
// held, so the next operator with the right finds them as they were.
bool saveLineGrid(const QTableView* grid, const ui::MemTable& lines, const QString& section,
                  const CostColumns& columns, bool costRight);

// With data/yingzhang.ini in the program folder, a line's unit, product
// name, category and 规格 (model) may be edited in the grid, the first
// three offering these lists.
bool productColumnsEditable();
struct ProductColumnChoices {
    QStringList units, names, categories;
};
ProductColumnChoices productColumnChoices(const QString& connStr);  // throws db::DbError

// The colours of a product's SKUs, and the sizes of one of its colours, each
// once in table order. Throw db::DbError.
QStringList skuColours(const QString& connStr, const QString& code);
QStringList skuSizes(const QString& connStr, const QString& code, const QString& colour);

}  // namespace shell
