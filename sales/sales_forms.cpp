#include "sales/sales_forms.h"
#include "sales/sales_dan.h"
#include "sales/sales_manger.h"
#include "sales/sales_dan_look.h"
#include "sales/lirun_form.h"
#include "sales/sale_huizong.h"
#include "sales/sales_day_report.h"

namespace sales {

void createSalesForms() {
    // Top-level windows without a parent: each registers itself and lives until exit.
    new TSales_Dan;
    new TSales_Manger;
    new TSales_Dan_Look;
    new TSaleHuizong;
    new TLiRun_form;
    new TSalesDayReport;
}

}  // namespace sales
