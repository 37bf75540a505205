#include "inventory/inventory_forms.h"
#include "inventory/kucun_form.h"
#include "inventory/select_pro_form.h"
#include "inventory/tixing_form.h"

namespace inventory {

void createInventoryForms() {
    // Top-level windows without a parent: each registers itself and lives until exit.
    new TKuCunForm;
    new TSelectProForm;
    new TTiXingorm;
}

}  // namespace inventory
