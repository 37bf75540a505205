/*
 * Prints or previews a purchase document by letting a report template ask for its header values by
 * name. printPurchaseDocument loads the template together with the document's lines, then attaches
 * the callback from purchaseDocumentValues, which looks each name up in a fixed table of small
 * functions. Those functions read only the header and the context passed in, so nothing is fetched
 * from the database here for them.
 */
#include "purchasing/purchase_print.h"
#include "documents/document_templates.h"
#include "platform/db/query.h"
#include "platform/text/money.h"
#include "platform/ui/mem_table.h"
#include "shell/app_context.h"
#include "shell/text_helpers.h"
#include <QHash>

namespace purchasing {

// The header's extern declaration gives this constant external linkage; a const at namespace scope
// would otherwise be private to this file.
const QString kPurchaseTemplateFolder = QStringLiteral("进货单格式");

namespace {

using Header = PurchasePrintHeader;
using Context = PurchasePrintContext;
using Answer = QString (*)(const Header&, const Context&);

// Each variable a purchase template may ask for and where its value comes
// from.
const QHash<QString, Answer>& variables() {
    // Built on first use and then shared. The lambdas capture nothing, which lets them be stored
    // as plain function pointers, so whatever an entry needs must come in through the header or
    // the context. Some names are synonyms: 往来余额 and 欠款余额 give the same balance text, 采购员 and 经手人
    // the same person.
    static const QHash<QString, Answer> table{
        {QStringLiteral("单号"), [](const Header& h, const Context&) { return h.number; }},
        {QStringLiteral("日期"), [](const Header& h, const Context&) { return h.date; }},
        {QStringLiteral("商号"), [](const Header& h, const Context&) { return h.supplierCode; }},
        {QStringLiteral("商名"), [](const Header& h, const Context&) { return h.supplierName; }},
        {QStringLiteral("供应商地址"), [](const Header& h, const Context&) { return h.address; }},
        {QStringLiteral("供应商联系方式"), [](const Header& h, const Context&) { return h.phone; }},
        {QStringLiteral("供应商联系人"), [](const Header& h, const Context&) { return h.contact; }},
        {QStringLiteral("收货仓库"), [](const Header& h, const Context&) { return h.warehouse; }},
        {QStringLiteral("付款账户"), [](const Header& h, const Context&) { return h.account; }},
        {QStringLiteral("大写金额"),
         [](const Header& h, const Context&) { return shell::MaxtoMin(h.total); }},
        {QStringLiteral("公司名称"), [](const Header&, const Context& c) { return c.companyName; }},
        {QStringLiteral("公司地址"), [](const Header&, const Context& c) { return c.companyAddress; }},
        {QStringLiteral("公司电话"), [](const Header&, const Context& c) { return c.companyPhone; }},
        {QStringLiteral("公司备注"), [](const Header&, const Context&) { return QStringLiteral("无"); }},
        {QStringLiteral("运费"), [](const Header& h, const Context&) { return money::formatCurrency(h.freight); }},
        {QStringLiteral("已付金额"), [](const Header& h, const Context&) { return money::formatCurrency(h.paid); }},
        {QStringLiteral("优惠金额"), [](const Header& h, const Context&) { return money::formatCurrency(h.discount); }},
        {QStringLiteral("往来余额"), [](const Header& h, const Context&) { return h.balanceText; }},
        {QStringLiteral("欠款余额"), [](const Header& h, const Context&) { return h.balanceText; }},
        {QStringLiteral("本次总额"), [](const Header& h, const Context&) { return money::formatCurrency(h.total); }},
        {QStringLiteral("采购员"), [](const Header& h, const Context&) { return h.purchaser; }},
        {QStringLiteral("经手人"), [](const Header& h, const Context&) { return h.purchaser; }},
        {QStringLiteral("操作员"), [](const Header&, const Context& c) { return c.operatorName; }},
        {QStringLiteral("附加说明"), [](const Header& h, const Context&) { return h.note; }},
        {QStringLiteral("摘要"), [](const Header& h, const Context&) { return h.summary; }},
    };
    return table;
}

}  // namespace

PurchasePrintContext purchasePrintContext(const shell::AppContext& run) {
    // The values are matched by position, so their order must follow the fields of
    // PurchasePrintContext; swapping two of the strings would still compile.
    return {run.CurUserName, run.CompanyName, run.CompanyAddress, run.CompanyPhone, run.PrintDialog};
}

report::ValueCallback purchaseDocumentValues(const PurchasePrintHeader& header, const PurchasePrintContext& context) {
    // Header and context are captured by copy, so the callback stays valid after the caller's own
    // objects are gone and does not see later changes to them.
    return [header, context](const QString& name) -> QVariant {
        // For an unknown name value() gives a null pointer, which has to be tested before the
        // call.
        const Answer answer = variables().value(name);
        return answer ? QVariant(answer(header, context)) : QVariant();
    };
}

QStringList purchaseTemplateNames() {
    // Reads the same folder that printPurchaseDocument loads from, so a name listed here can be
    // passed to it.
    return documents::documentTemplateNames(kPurchaseTemplateFolder);
}

documents::PrintOutcome printPurchaseDocument(ui::MemTable& lines, const PurchasePrintHeader& header,
                                              const PurchasePrintContext& context, const QString& templateName,
                                              bool preview, QWidget* parent) {
    report::Report report;
    // An empty text means the template was loaded; otherwise the text is the reason, and the
    // function leaves before the report is shown or printed.
    if (QString refused = documents::loadDocumentTemplate(report, lines, kPurchaseTemplateFolder, templateName);
        !refused.isEmpty())
        return {false, {refused}};
    // Has to come before the preview or print, which is when the template's variables need their
    // answers.
    report.setValueCallback(purchaseDocumentValues(header, context));
    if (preview) {
        report.showPreview(parent);
        return {true, {}};
    }
    // Here the outcome carries what print() returns, whereas a preview answers true without
    // looking at a result.
    return {report.print(context.printDialog), {}};
}

}  // namespace purchasing
