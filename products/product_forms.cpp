#include "products/product_forms.h"
#include "products/sales_select_pro.h"

namespace products {

void createProductForms() {
    new TSales_SelectPro;
}

}  // namespace products
