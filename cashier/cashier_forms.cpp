#include "cashier/cashier_forms.h"
#include "cashier/show_price_form.h"
#include "cashier/sales_select_pro.h"
#include "platform/ui/form_registry.h"

namespace cashier {

void createCashierForms() {
    ui::FormRegistry::addFactory(QStringLiteral("TShowPrice"), [] { return new TShowPrice; });
    ui::FormRegistry::addFactory(QStringLiteral("TSales_SelectPro"), [] { return new TSales_SelectPro; });
}

}  // namespace cashier
