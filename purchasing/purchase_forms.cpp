#include "purchasing/purchase_forms.h"
#include "purchasing/purchase_dan.h"
#include "purchasing/purchase_select_product.h"
#include "purchasing/jinhuo_huizong.h"
#include "purchasing/jinhuo_report.h"

namespace purchasing {

void createPurchaseForms() {
    // Top-level windows without a parent: each registers itself and lives until exit.
    new TJinHuoDan;
    new TJinhuo_SelectProduct;
    new TJinhuohuizong;
    new TJinhuoReport;
}

}  // namespace purchasing
