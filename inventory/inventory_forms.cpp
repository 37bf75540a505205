#include "inventory/inventory_forms.h"

namespace inventory {

void createInventoryForms() {
    // Top-level windows without a parent: each registers itself and lives until exit.
}

}  // namespace inventory
