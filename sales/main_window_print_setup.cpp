/*
 * Fills a PrintSetup from the main window's own fields, as the overload for AppContext does from
 * the context. A field added to PrintSetup needs a line in both functions, or it keeps its default
 * value for whoever uses the other one.
 */
#include "sales/main_window_print_setup.h"
#include "shell/main_window.h"

namespace sales {

PrintSetup printSetupOf(const TForm1& mainWindow) {
    PrintSetup setup;
    setup.connStr = mainWindow.ConnStr;
    setup.operatorName = mainWindow.CurUserName;
    setup.operatorRights = mainWindow.CurUserRights;
    setup.companyName = mainWindow.CompanyName;
    setup.companyAddress = mainWindow.CompanyAddress;
    setup.companyPhone = mainWindow.CompanyPhone;
    setup.pointsRate = mainWindow.PointsRate;
    setup.printDialog = mainWindow.PrintDialog;
    setup.secondPrinter = mainWindow.ReprintPrinter;
    setup.receiptPort = mainWindow.PrinterPort;
    setup.receiptTemplate = mainWindow.ReceiptFile;
    setup.receiptThroughTemplate = mainWindow.UseDefaultPrinter;
    setup.drawerAfterReceipt = mainWindow.DrawerAfterReceipt;
    setup.drawerCommand = mainWindow.DrawerCmd;
    return setup;
}

}  // namespace sales
