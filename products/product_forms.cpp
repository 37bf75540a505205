#include "products/product_forms.h"
#include "products/jiage_edit.h"

namespace products {

void createProductForms() {
    new TJiaGe_Edit;
}

}  // namespace products
