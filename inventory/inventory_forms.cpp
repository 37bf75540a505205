#include "inventory/inventory_forms.h"
#include "platform/ui/form_registry.h"
#include "inventory/assembly_form.h"
#include "inventory/assembly_look.h"
#include "inventory/assembly_manger.h"
#include "inventory/kucun_form.h"
#include "inventory/select_pro_form.h"
#include "inventory/stocktake_list.h"
#include "inventory/stocktake_look.h"
#include "inventory/stocktake_sheet.h"
#include "inventory/tixing_form.h"
#include "inventory/transfer_add.h"
#include "inventory/transfer_look.h"
#include "inventory/transfer_manger.h"

namespace inventory {

void createInventoryForms(shell::AppContext& /*context*/) {
    // Top-level windows without a parent, built when first opened (each
    // registers itself as it is built) and kept until exit.
    using ui::FormRegistry;
    FormRegistry::addFactory(QStringLiteral("TKuCunForm"), [] { return new TKuCunForm; });
    FormRegistry::addFactory(QStringLiteral("TSelectProForm"), [] { return new TSelectProForm; });
    FormRegistry::addFactory(QStringLiteral("TTiXingorm"), [] { return new TTiXingorm; });
    FormRegistry::addFactory(QStringLiteral("TDiaobo_ADD"), [] { return new TDiaobo_ADD; });
    FormRegistry::addFactory(QStringLiteral("TDiaobo_Look"), [] { return new TDiaobo_Look; });
    FormRegistry::addFactory(QStringLiteral("TDiaoboManger"), [] { return new TDiaoboManger; });
    FormRegistry::addFactory(QStringLiteral("TCaiZhuangForm"), [] { return new TCaiZhuangForm; });
    FormRegistry::addFactory(QStringLiteral("TCaiZhuang_LOOK"), [] { return new TCaiZhuang_LOOK; });
    FormRegistry::addFactory(QStringLiteral("TCaiZhuangMange"), [] { return new TCaiZhuangMange; });
    FormRegistry::addFactory(QStringLiteral("TPandian_add"), [] { return new TPandian_add; });
    FormRegistry::addFactory(QStringLiteral("TPandian_Look"), [] { return new TPandian_Look; });
    FormRegistry::addFactory(QStringLiteral("TPandianManger"), [] { return new TPandianManger; });
}

}  // namespace inventory
