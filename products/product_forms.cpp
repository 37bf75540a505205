#include "products/product_forms.h"
#include "platform/ui/form_registry.h"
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

void createProductForms(shell::AppContext& /*context*/) {
    // Top-level windows without a parent, built when first opened (each
    // registers itself as it is built) and kept until exit.
    using ui::FormRegistry;
    FormRegistry::addFactory(QStringLiteral("TTypeForm"), [] { return new TTypeForm; });
    FormRegistry::addFactory(QStringLiteral("TAdd_product_Form"), [] { return new TAdd_product_Form; });
    FormRegistry::addFactory(QStringLiteral("TKehuQuyuEXCEL"), [] { return new TKehuQuyuEXCEL; });
    FormRegistry::addFactory(QStringLiteral("TJiaGeForm"), [] { return new TJiaGeForm; });
    FormRegistry::addFactory(QStringLiteral("TSales_SelectPro"), [] { return new TSales_SelectPro; });
    FormRegistry::addFactory(QStringLiteral("TJiaGe_Edit"), [] { return new TJiaGe_Edit; });
    FormRegistry::addFactory(QStringLiteral("TLeibie_Form"), [] { return new TLeibie_Form; });
    FormRegistry::addFactory(QStringLiteral("TPinMing_Form"), [] { return new TPinMing_Form; });
    FormRegistry::addFactory(QStringLiteral("Tleibie_add"), [] { return new Tleibie_add; });
    FormRegistry::addFactory(QStringLiteral("Tleibie_edit"), [] { return new Tleibie_edit; });
    FormRegistry::addFactory(QStringLiteral("TChart_Form"), [] { return new TChart_Form; });
    FormRegistry::addFactory(QStringLiteral("TCangku"), [] { return new TCangku; });
    FormRegistry::addFactory(QStringLiteral("TCangku_Add"), [] { return new TCangku_Add; });
    FormRegistry::addFactory(QStringLiteral("TAdd_product3"), [] { return new TAdd_product3; });
    FormRegistry::addFactory(QStringLiteral("TKuanshiForm"), [] { return new TKuanshiForm; });
}

}  // namespace products
