#pragma once
#include "sales/sales_print.h"

class QWidget;

// Printing a saved sales document as its window shows it (unsaved edits
// included): through a page template, or as a receipt (raw or through the
// receipt template) with the cash drawer opened after it where set.
namespace sales {

struct SavedDocumentPrint {
    // The boxes of the saved document, with its amounts; totalText is the
    // total as its box shows it.
    SalesPrintHeader header;
    QString operatorName;     // the document's operator
    double customerPaid = 0;  // what the customer handed over
};

// The customer figures a saved document prints, for the code of its
// customer box: the points unscaled (each document's discount subtracted
// once), the balance of the posted lines at their price (no document
// discount credited), the payment ledger and the opening balance, each "0"
// without a row; and the cumulative sales, to the whole unit. Throws
// db::DbError.
struct SavedCustomerFigures {
    QString points = QStringLiteral("0");
    QString balance = QStringLiteral("0");
    double cumulative = 0;
};
SavedCustomerFigures savedCustomerFigures(const QString& connStr, const QString& customerCode);

// Answers the variables of a template printing the saved document; the
// values are taken when it is called (after a line being edited is posted).
report::ValueCallback savedDocumentValues(const SavedDocumentPrint& doc, const ui::MemTable& lines,
                                          const PrintSetup& setup, const SavedCustomerFigures& figures);

// Prints or previews the document through the page template `templateName`
// of the sales folder, with the printer dialog when the set-up asks for
// it. Needs right 39 of the set-up's operator; for a refusal, a missing
// template or an unreadable customer figure nothing prints and the
// outcome's notice says why.
documents::PrintOutcome printSavedDocument(ui::MemTable& lines, const SavedDocumentPrint& doc,
                                           const QString& templateName, bool preview, const PrintSetup& setup,
                                           QWidget* parent = nullptr);

// The receipt: through the receipt template when the set-up says so, else
// raw to the receipt printer's port. A receipt that did not go out has
// the outcome's notice.
documents::PrintOutcome printSavedReceipt(ui::MemTable& lines, const SavedDocumentPrint& doc,
                                          const PrintSetup& setup);

// The drawer after a receipt, when the set-up opens it then: empty when it
// opened or is not to open, else what the person is to be told. Kept apart
// from the receipt so that the window says a receipt's failure before the
// drawer opens.
[[nodiscard]] QString openDrawerAfterReceipt(const PrintSetup& setup);

}  // namespace sales
