/*
 * Copies the connection string, the operator, the company texts and the printer settings of an
 * AppContext field by field into a PrintSetup returned by value. The result is a snapshot, so a
 * setting changed afterwards reaches printing only through a fresh call.
 */
#include "sales/context_print_setup.h"
#include "shell/app_context.h"

namespace sales {

PrintSetup printSetupOf(const shell::AppContext& context) {
    PrintSetup setup;
    setup.connStr = context.ConnStr;
    setup.operatorName = context.CurUserName;
    setup.operatorRights = context.CurUserRights;
    setup.companyName = context.CompanyName;
    setup.companyAddress = context.CompanyAddress;
    setup.companyPhone = context.CompanyPhone;
    setup.pointsRate = context.PointsRate;
    setup.printDialog = context.PrintDialog;
    setup.secondPrinter = context.ReprintPrinter;
    setup.receiptPort = context.PrinterPort;
    setup.receiptTemplate = context.ReceiptFile;
    setup.receiptThroughTemplate = context.UseDefaultPrinter;
    setup.drawerAfterReceipt = context.DrawerAfterReceipt;
    setup.drawerCommand = context.DrawerCmd;
    return setup;
}

}  // namespace sales
