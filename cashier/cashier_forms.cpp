#include "cashier/cashier_forms.h"
#include "cashier/show_price_form.h"
#include "platform/ui/form_registry.h"

namespace cashier {

void createCashierForms() {
    ui::FormRegistry::addFactory(QStringLiteral("TShowPrice"), [] { return new TShowPrice; });
}

}  // namespace cashier
