/*
 * Hands a window's combo boxes the lookup lists that match them, one list per box, and passes over
 * the unit box when it is null.
 */
#include "products/product_lists.h"
#include "platform/ui/named_controls.h"
#include "shell/app_context.h"

namespace products {

void offerProductLists(const ProductListBoxes& boxes, const shell::LookupLists& lookups) {
    ui::setItems(boxes.names, lookups.productNames);
    ui::setItems(boxes.specs, lookups.specs);
    ui::setItems(boxes.remarks, lookups.remarks);
    ui::setItems(boxes.brands, lookups.brands);
    if (boxes.units) ui::setItems(boxes.units, lookups.units);
}

}  // namespace products
