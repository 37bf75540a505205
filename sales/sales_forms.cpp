#include "sales/sales_forms.h"
#include "sales/sales_dan.h"
#include "sales/sales_manger.h"
#include "sales/sales_dan_look.h"

namespace sales {

void createSalesForms() {
    // Top-level windows without a parent: each registers itself and lives until exit.
    new TSales_Dan;
    new TSales_Manger;
    new TSales_Dan_Look;
}

}  // namespace sales
