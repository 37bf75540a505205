#include "cashier/cashier_forms.h"
#include "platform/ui/form_registry.h"

namespace cashier {

void createCashierForms() {
}

}  // namespace cashier
