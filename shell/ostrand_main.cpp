/*
 * Sets up the process, the Qt application and its translations, then hands control to
 * shell::runOstrand, passing the creation of the five window groups as a callback for it to run.
 */
#include "inventory/inventory_forms.h"
#include "partners/partner_forms.h"
#include "platform/os/process_setup.h"
#include "products/product_forms.h"
#include "purchasing/purchase_forms.h"
#include "sales/sales_forms.h"
#include "shell/startup.h"
#include <QApplication>

int main(int argc, char** argv) {
    os::restrictNewFilesToOwner();
    QApplication app(argc, argv);
    os::installChineseTranslations(app);
    return shell::runOstrand(app, [] {
        products::createProductForms();
        partners::createPartnerForms();
        purchasing::createPurchaseForms();
        sales::createSalesForms();
        inventory::createInventoryForms();
    });
}
