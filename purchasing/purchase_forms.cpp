#include "purchasing/purchase_forms.h"
#include "purchasing/gongying_jz.h"
#include "purchasing/purchase_dan.h"
#include "purchasing/purchase_dan_look.h"
#include "purchasing/purchase_manger.h"
#include "purchasing/purchase_select_product.h"
#include "purchasing/jinhuo_huizong.h"
#include "purchasing/jinhuo_report.h"

namespace purchasing {

void createPurchaseForms() {
    // Top-level windows without a parent: each registers itself and lives until exit.
    new TJinHuoDan;
    new TJinhuo_SelectProduct;
    new TJinHuoDan_Look;
    new TJinHuoManger;
    new TGongyingJZ;
    new TJinhuohuizong;
    new TJinhuoReport;
}

}  // namespace purchasing
