#include "inventory/inventory_forms.h"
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

void createInventoryForms() {
    // Top-level windows without a parent: each registers itself and lives until exit.
    new TKuCunForm;
    new TSelectProForm;
    new TTiXingorm;
    new TDiaobo_ADD;
    new TDiaobo_Look;
    new TDiaoboManger;
    new TCaiZhuangForm;
    new TCaiZhuang_LOOK;
    new TCaiZhuangMange;
    new TPandian_add;
    new TPandian_Look;
    new TPandianManger;
}

}  // namespace inventory
