#pragma once
#include <QString>
#include <QStringList>

class QAbstractItemModel;

namespace products {

// What the SKU grids offer in their colour, size and opening-warehouse
// columns: the 属性设置表 values of '颜色' and '尺码' and the warehouses.
struct SkuPickLists {
    QStringList colours, sizes, warehouses;
};

// A list that cannot be read stays empty; its cells still take typed values.
SkuPickLists loadSkuPickLists(const QString& connStr, const QStringList& warehouses);

// A quantity column's footer: the sum of its cells, a cell that holds no
// number counting 0.
QString columnSum(const QAbstractItemModel& model, int column);

}  // namespace products
