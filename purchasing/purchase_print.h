#pragma once
#include "documents/document_templates.h"
#include "platform/report/report.h"
#include <QString>
#include <QStringList>

class QWidget;
namespace shell {
struct AppContext;
}
namespace ui {
class MemTable;
}

// Printing an open purchase document through a report template of the
// folder data/进货单格式/: the variables the templates read and the print.
namespace purchasing {

extern const QString kPurchaseTemplateFolder;  // "进货单格式"

// The header of the document as its window holds it.
struct PurchasePrintHeader {
    QString number;         // 单号
    QString date;           // the date box's text
    QString supplierCode;   // the hidden supplier code
    QString supplierName;
    QString address, phone, contact;
    QString warehouse;      // 收货仓库
    QString account;        // 付款账户
    QString purchaser;      // 经手人
    double total = 0;       // 本次总额
    double freight = 0;     // 运费
    double paid = 0;        // 已付金额
    double discount = 0;    // 优惠金额
    QString balanceText;    // the supplier's balance as shown
    QString note;           // 附加说明
    QString summary;        // 摘要
};

// What the print takes from the run rather than the document.
struct PurchasePrintContext {
    QString operatorName;
    QString companyName, companyAddress, companyPhone;
    bool printDialog = false;  // ask for the printer before printing
};
// The context of the run's logged-in operator.
PurchasePrintContext purchasePrintContext(const shell::AppContext& run);

// Answers the variables of a purchase document template; a name it does
// not know prints empty.
report::ValueCallback purchaseDocumentValues(const PurchasePrintHeader& header, const PurchasePrintContext& context);

// The template files of the purchase folder, by file name.
QStringList purchaseTemplateNames();

// Prints (or previews) the document through the template `templateName` of
// the purchase folder: a line being edited is posted first; the printer
// dialog shows when the context asks for it. For an empty or missing
// template nothing prints and the refusal is the outcome's notice. A saved
// document's context names the operator who entered it.
documents::PrintOutcome printPurchaseDocument(ui::MemTable& lines, const PurchasePrintHeader& header,
                                              const PurchasePrintContext& context, const QString& templateName,
                                              bool preview, QWidget* parent = nullptr);

}  // namespace purchasing
