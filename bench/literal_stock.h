#pragma once
#include <QString>

// The stock statements in their first, straightforward form: one union of
// every movement row of every product, summed and joined to 商品表, then
// filtered. Kept as the reference the derived-stock statements must equal
// and as the baseline their speed is measured against; no screen runs them.
namespace shopgen {

// Stock per warehouse and product (columns 仓库, 商品编号, 进价, 单价, the
// eight partial sums and 库存数).
QString literalWarehouseStock();

// Stock per warehouse and SKU (仓库, 商品编号, 颜色, 尺码, 条码, 批次, the
// partial sums and 库存数).
QString literalSkuStock();

// One product's total 库存总数 over all warehouses, the product code bound
// as :code.
QString literalProductTotal();

}  // namespace shopgen
