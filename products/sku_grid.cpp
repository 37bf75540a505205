/*
 * Reads the pick lists that the SKU grids offer and totals a quantity column for its footer; a
 * database error while reading is logged and not passed on.
 */
#include "platform/text/number_format.h"
#include "products/sku_grid.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/os/debug_log.h"
#include "products/product_rules.h"
#include "shell/lookup_lists.h"

namespace products {

SkuPickLists loadSkuPickLists(const QString& connStr, const QStringList& warehouses) {
    SkuPickLists lists;
    lists.warehouses = warehouses;
    // Both reads share one try, so a failure on 颜色 skips 尺码 as well, while the warehouses set
    // above remain.
    try {
        lists.colours = shell::dropdownValues(connStr, QStringLiteral("颜色"));
        lists.sizes = shell::dropdownValues(connStr, QStringLiteral("尺码"));
    } catch (const db::DbError& e) {
        os::debugLog(QStringLiteral("SKU pick lists not loaded: ") + e.message());
    }
    return lists;
}

QString columnSum(const QAbstractItemModel& model, int column) {
    double sum = 0;
    for (int r = 0; r < model.rowCount(); ++r)
        sum += text::parseNumber(model.index(r, column).data().toString()).value_or(0);
    return db::Field(sum).asString();
}

}  // namespace products
