#pragma once
#include <QString>

// What printing a sales document takes from the program that prints it
// rather than from the document: the database, the operator, the company's
// texts and this computer's print settings. Each program builds it from its
// own state, so the printing code reads no window.
namespace sales {

struct PrintSetup {
    QString connStr;
    QString operatorName;
    QString operatorRights;  // the operator's rights string, one character a right
    QString companyName, companyAddress, companyPhone;
    double pointsRate = 1;   // points earned per unit paid

    bool printDialog = false;     // ask for the printer before a page print
    QString secondPrinter;        // a printer that gets a second copy; empty = none
    QString receiptPort;          // "COM1" … "LPT4" or "USB"
    QString receiptTemplate;      // the receipt template's file name
    bool receiptThroughTemplate = false;  // the receipt prints through its template, not raw to the port
    bool drawerAfterReceipt = false;
    QString drawerCommand;        // a drawer command name (shell::drawerCommandNames)
};

}  // namespace sales
