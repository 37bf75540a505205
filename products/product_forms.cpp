#include "products/product_forms.h"
#include "products/add_product3.h"
#include "products/add_product_form.h"
#include "products/cangku_add.h"
#include "products/cangku_form.h"
#include "products/chart_form.h"
#include "products/jiage_edit.h"
#include "products/kuanshi_form.h"
#include "products/jiage_form.h"
#include "products/kehu_quyu_excel.h"
#include "products/leibie_add.h"
#include "products/leibie_edit.h"
#include "products/leibie_form.h"
#include "products/pinming_form.h"
#include "products/sales_select_pro.h"
#include "products/type_form.h"

namespace products {

void createProductForms() {
    // Top-level windows without a parent: each registers itself and lives until exit.
    new TTypeForm;
    new TAdd_product_Form;
    new TKehuQuyuEXCEL;
    new TJiaGeForm;
    new TSales_SelectPro;
    new TJiaGe_Edit;
    new TLeibie_Form;
    new TPinMing_Form;
    new Tleibie_add;
    new Tleibie_edit;
    new TChart_Form;
    new TCangku;
    new TCangku_Add;
    new TAdd_product3;
    new TKuanshiForm;
}

}  // namespace products
