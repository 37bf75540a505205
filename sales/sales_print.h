#pragma once
#include "documents/document_templates.h"
#include "platform/report/report.h"
#include "sales/print_setup.h"
#include <QString>
#include <QStringList>

class QWidget;
namespace ui {
class MemTable;
}

// Printing an open sales document through a report template of the folder
// data/销售单格式/: the variables the templates read, the check of the
// template name, and the print with its second copy.
namespace sales {

// The header of the document as its boxes show it, with the amounts the
// variables compute from as the document keeps them.
struct SalesPrintHeader {
    QString number;          // 单号
    QString date;            // the date box's text
    QString warehouse;       // 发货仓库
    QString shippingMethod;  // 发运方式
    QString salesperson;     // 业务员
    QString account;         // 付款方式 / 收款账户
    QString customerCode;    // the hidden customer code
    QString customerName;
    QString priceType;       // the price type label
    QString contact;
    QString address;
    QString phone;
    QString pointsText;      // the customer's points label
    QString balanceText;     // the customer's balance label
    QString totalText;       // 本次总额
    QString discountAmountText;  // 优惠金额
    QString paidText;        // 已付金额
    QString freightText;     // 运费
    double total = 0;
    double discountAmount = 0;
    double paid = 0;
    double freight = 0;
    double balance = 0;      // the customer's balance
    QString discountText;    // the document discount (总折)
    QString note;            // 附加说明
    QString summary;         // 摘要
};

// The customer's posted sales value, each document less its discount amount;
// 0 when the customer has none. Throws db::DbError.
double cumulativeSales(const QString& connStr, const QString& customerCode);

// Answers the variables of a sales document template. The customer's
// cumulative sales are read once, on first use; a failing read prints the
// document's own total and is logged. The operator, the company's texts and
// the points rate come from `setup`.
report::ValueCallback salesDocumentValues(const SalesPrintHeader& header, const ui::MemTable& lines,
                                          const PrintSetup& setup);

// The template files of the sales folder, by file name.
QStringList salesTemplateNames();
// The path of the template named `fileName`, which must be one of the files
// the sales folder lists (a bare name: no folder part can lead elsewhere).
// Empty when there is no such file.
QString salesTemplatePath(const QString& fileName);

// Loads the template `templateName` of the sales folder into `report` and
// gives it the document: its variables and its lines (a line being edited
// is posted first). Empty when loaded; for a template that is not there,
// the refusal to say.
[[nodiscard]] QString prepareSalesReport(report::Report& report, ui::MemTable& lines, const SalesPrintHeader& header,
                                         const QString& templateName, const PrintSetup& setup);

// Prints (or previews) the document through the template `templateName`:
// a line being edited is posted first; the printer dialog shows when the
// set-up asks for it and no second printer is set; with a second printer
// set, a second copy goes there without a dialog. For a template that is
// not there nothing prints and the refusal is the outcome's notice.
documents::PrintOutcome printSalesDocument(ui::MemTable& lines, const SalesPrintHeader& header,
                                           const QString& templateName, bool preview, const PrintSetup& setup,
                                           QWidget* parent = nullptr);

}  // namespace sales
