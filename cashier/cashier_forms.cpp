/*
 * Ties six window class names to functions that create the matching form, so the form registry can
 * build one by name without its caller knowing the class.
 */
#include "cashier/cashier_forms.h"
#include "cashier/unlock_form.h"
#include "cashier/customer_add_form.h"
#include "cashier/held_sales_form.h"
#include "cashier/till_picker_form.h"
#include "cashier/customer_search_form.h"
#include "cashier/checkout_form.h"
#include "platform/ui/form_registry.h"

namespace cashier {

void createCashierForms() {
    // The name is a plain string that the compiler does not compare with the class, so renaming a
    // form means changing both.
    ui::FormRegistry::addFactory(QStringLiteral("TShowPrice"), [] { return new TShowPrice; });
    ui::FormRegistry::addFactory(QStringLiteral("TSales_SelectPro"), [] { return new TSales_SelectPro; });
    ui::FormRegistry::addFactory(QStringLiteral("TSelectKeHuForm"), [] { return new TSelectKeHuForm; });
    ui::FormRegistry::addFactory(QStringLiteral("TKessup_KehuADD"), [] { return new TKessup_KehuADD; });
    ui::FormRegistry::addFactory(QStringLiteral("TReadGuaDan"), [] { return new TReadGuaDan; });
    ui::FormRegistry::addFactory(QStringLiteral("Tjiesuo"), [] { return new Tjiesuo; });
}

}  // namespace cashier
