/*
 * Gives the form registry a factory for each product window, keyed by the window's class name.
 * Opening a window by name can then build it without the caller including its header.
 */
#include "products/product_forms.h"
#include "platform/ui/form_registry.h"
#include "products/bulk_product_form.h"
#include "products/add_product_form.h"
#include "products/warehouse_add_form.h"
#include "products/warehouse_form.h"
#include "products/chart_form.h"
#include "products/product_record_form.h"
#include "products/style_form.h"
#include "products/product_file_form.h"
#include "products/customer_region_paste_form.h"
#include "products/category_add_form.h"
#include "products/category_edit_form.h"
#include "products/category_form.h"
#include "products/product_names_form.h"
#include "products/stock_picker_form.h"
#include "products/dropdown_form.h"

namespace products {

// Registers factories and constructs no window itself. Every factory keeps a reference to the
// context, not a copy, so the context must outlive any later opening of a window.
void createProductForms(shell::AppContext& context) {
    // Top-level windows without a parent, built when first opened (each
    // registers itself as it is built) and kept until exit.
    using ui::FormRegistry;
    // The key is a plain string that the compiler does not check against the class, so a renamed
    // class needs its key changed by hand.
    FormRegistry::addFactory(QStringLiteral("TTypeForm"), [&context] { return new TTypeForm(context); });
    FormRegistry::addFactory(QStringLiteral("TAdd_product_Form"),
                             [&context] { return new TAdd_product_Form(context); });
    FormRegistry::addFactory(QStringLiteral("TKehuQuyuEXCEL"), [&context] { return new TKehuQuyuEXCEL(context); });
    FormRegistry::addFactory(QStringLiteral("TJiaGeForm"), [&context] { return new TJiaGeForm(context); });
    FormRegistry::addFactory(QStringLiteral("TSales_SelectPro"), [&context] { return new TSales_SelectPro(context); });
    FormRegistry::addFactory(QStringLiteral("TJiaGe_Edit"), [&context] { return new TJiaGe_Edit(context); });
    FormRegistry::addFactory(QStringLiteral("TLeibie_Form"), [&context] { return new TLeibie_Form(context); });
    FormRegistry::addFactory(QStringLiteral("TPinMing_Form"), [&context] { return new TPinMing_Form(context); });
    // The key follows the class name letter for letter, including the lower-case l.
    FormRegistry::addFactory(QStringLiteral("Tleibie_add"), [&context] { return new Tleibie_add(context); });
    FormRegistry::addFactory(QStringLiteral("Tleibie_edit"), [&context] { return new Tleibie_edit(context); });
    FormRegistry::addFactory(QStringLiteral("TChart_Form"), [&context] { return new TChart_Form(context); });
    FormRegistry::addFactory(QStringLiteral("TCangku"), [&context] { return new TCangku(context); });
    FormRegistry::addFactory(QStringLiteral("TCangku_Add"), [&context] { return new TCangku_Add(context); });
    FormRegistry::addFactory(QStringLiteral("TAdd_product3"), [&context] { return new TAdd_product3(context); });
    // A further window needs its header included above and a factory line like these, or the
    // registry gets no way to build it from here.
    FormRegistry::addFactory(QStringLiteral("TKuanshiForm"), [&context] { return new TKuanshiForm(context); });
}

}  // namespace products
