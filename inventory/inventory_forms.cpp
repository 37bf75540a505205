/*
 * Makes the stock windows available by class name and connects the plain product picker to the
 * hook that other subsystems call. Nothing is built here: each factory is a lambda that creates
 * its window when it is run. The picker hook finds its window through the same registry, by the
 * name registered for it here.
 */
#include "inventory/inventory_forms.h"
#include "platform/ui/form_registry.h"
#include "inventory/assembly_form.h"
#include "inventory/assembly_look.h"
#include "inventory/assembly_list.h"
#include "inventory/stock_view_form.h"
#include "inventory/plain_picker_form.h"
#include "inventory/stocktake_list.h"
#include "inventory/stocktake_look.h"
#include "inventory/stocktake_sheet.h"
#include "inventory/reminders_form.h"
#include "inventory/transfer_add.h"
#include "inventory/transfer_look.h"
#include "inventory/transfer_list.h"

namespace inventory {

// The lambdas keep a reference to the context, not a copy, so the context must outlive the
// registry's use of them.
void createInventoryForms(shell::AppContext& context) {
    // Top-level windows without a parent, built when first opened (each
    // registers itself as it is built) and kept until exit.
    using ui::FormRegistry;
    // The string must be the one under which the constructor registers the window, as
    // TSelectProForm and TCaiZhuang_LOOK do with their own class names. A differing spelling would
    // give the factory and the built window separate entries.
    FormRegistry::addFactory(QStringLiteral("TKuCunForm"), [&context] { return new TKuCunForm(context); });
    FormRegistry::addFactory(QStringLiteral("TSelectProForm"), [&context] { return new TSelectProForm(context); });
    FormRegistry::addFactory(QStringLiteral("TTiXingorm"), [&context] { return new TTiXingorm(context); });
    FormRegistry::addFactory(QStringLiteral("TDiaobo_ADD"), [&context] { return new TDiaobo_ADD(context); });
    FormRegistry::addFactory(QStringLiteral("TDiaobo_Look"), [&context] { return new TDiaobo_Look(context); });
    FormRegistry::addFactory(QStringLiteral("TDiaoboManger"), [&context] { return new TDiaoboManger(context); });
    FormRegistry::addFactory(QStringLiteral("TCaiZhuangForm"), [&context] { return new TCaiZhuangForm(context); });
    FormRegistry::addFactory(QStringLiteral("TCaiZhuang_LOOK"), [&context] { return new TCaiZhuang_LOOK(context); });
    FormRegistry::addFactory(QStringLiteral("TCaiZhuangMange"), [&context] { return new TCaiZhuangMange(context); });
    FormRegistry::addFactory(QStringLiteral("TPandian_add"), [&context] { return new TPandian_add(context); });
    FormRegistry::addFactory(QStringLiteral("TPandian_Look"), [&context] { return new TPandian_Look(context); });
    FormRegistry::addFactory(QStringLiteral("TPandianManger"), [&context] { return new TPandianManger(context); });

    // The window is fetched anew for each request instead of being held in the lambda, so offering
    // the picker does not build it. If the registry returns null, the request is dropped and the
    // callback in the choice is not called.
    documents::chooseProduct.offer([](const documents::ProductChoice& choice) {
        if (auto* picker = FormRegistry::get<TSelectProForm>(QStringLiteral("TSelectProForm"))) picker->chooseFor(choice);
    });
}

}  // namespace inventory
