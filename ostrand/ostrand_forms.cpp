/*
 * Hands one shared context to each subsystem, products first and finance last. The calls run in
 * registration order, so a new subsystem goes in at its designed place.
 */
#include "ostrand/ostrand_forms.h"
#include "finance/finance_forms.h"
#include "inventory/inventory_forms.h"
#include "partners/partner_forms.h"
#include "products/product_forms.h"
#include "purchasing/purchase_forms.h"
#include "sales/sales_forms.h"

namespace ostrand {

void registerSubsystemForms(shell::AppContext& context) {
    products::createProductForms(context);
    partners::createPartnerForms(context);
    purchasing::createPurchaseForms(context);
    sales::createSalesForms(context);
    inventory::createInventoryForms(context);
    finance::createFinanceForms(context);
}

}  // namespace ostrand
