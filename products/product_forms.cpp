#include "products/product_forms.h"
#include "products/jiage_form.h"

namespace products {

void createProductForms() {
    new TJiaGeForm;
}

}  // namespace products
