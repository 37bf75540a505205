#include "inventory/inventory_forms.h"
#include "inventory/stocktake_list.h"
#include "inventory/stocktake_look.h"
#include "inventory/stocktake_sheet.h"

namespace inventory {

void createInventoryForms() {
    // Top-level windows without a parent: each registers itself and lives until exit.
    new TPandian_add;
    new TPandian_Look;
    new TPandianManger;
}

}  // namespace inventory
