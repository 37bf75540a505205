#include "products/product_forms.h"
#include "products/add_product_form.h"
#include "products/leibie_add.h"
#include "products/leibie_edit.h"
#include "products/leibie_form.h"
#include "products/pinming_form.h"

namespace products {

void createProductForms() {
    // Top-level windows without a parent: each registers itself and lives until exit.
    new TAdd_product_Form;
    new TLeibie_Form;
    new Tleibie_add;
    new Tleibie_edit;
    new TPinMing_Form;
}

}  // namespace products
