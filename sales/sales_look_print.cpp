/*
 * Prints a saved document through a page template, as a template receipt or as raw receipt bytes.
 * The template routes meet in prepareSaved, which reads the customer figures, prepares the report
 * and then attaches a callback answering the template's variables from a fixed set of values. The
 * raw route builds its bytes from the header and lines alone, so an unreadable customer balance
 * does not stop it.
 */
#include "sales/sales_look_print.h"
#include "partners/partner_balance.h"
#include "platform/db/error.h"
#include "platform/text/money.h"
#include "platform/text/number_format.h"
#include "platform/os/debug_log.h"
#include "platform/ui/mem_table.h"
#include "sales/sales_receipt.h"
#include "shell/login_logic.h"
#include "shell/pos_devices.h"
#include "shell/text_helpers.h"
#include <QHash>

namespace sales {

namespace {

// Reads the customer figures before anything prints, so that a failure
// stops the print instead of printing wrong figures. Empty when the report
// is ready; else what the person is to be told.
QString prepareSaved(report::Report& report, ui::MemTable& lines, const SavedDocumentPrint& doc,
                     const QString& templateName, const PrintSetup& setup) {
    SavedCustomerFigures figures;
    try {
        figures = savedCustomerFigures(setup.connStr, doc.header.customerCode);
    } catch (const db::DbError& e) {
        return os::loggedFailure(QStringLiteral("读取客户余额失败。"), e.message());
    }
    if (QString refused = prepareSalesReport(report, lines, doc.header, templateName, setup); !refused.isEmpty())
        return refused;
    // The callback takes its sums from `lines` while it is being built, so it comes last; a line
    // changed afterwards does not reach these variables.
    report.setValueCallback(savedDocumentValues(doc, lines, setup, figures));
    return {};
}

}  // namespace

// Any of the reads can throw, so a caller gets the full set of figures or none. The cumulative
// sales are rounded with halves away from zero: 1234.5 becomes 1235.
SavedCustomerFigures savedCustomerFigures(const QString& connStr, const QString& code) {
    SavedCustomerFigures f;
    f.points = partners::balanceText(partners::customerPointsPerDocument(connStr, code));
    f.balance = partners::balanceText(partners::customerLineBalance(connStr, code));
    f.cumulative = text::roundHalfAway(cumulativeSales(connStr, code), 0);
    return f;
}

report::ValueCallback savedDocumentValues(const SavedDocumentPrint& doc, const ui::MemTable& lines,
                                          const PrintSetup& setup, const SavedCustomerFigures& figures) {
    const SalesPrintHeader& h = doc.header;
    const double total = h.total;
    const double paid = h.paid;
    const auto sum = [&lines](const char* field) { return money::currency(lines.sum(QString::fromUtf8(field))); };
    // 欠款余额 and 未付金额 differ in what they subtract: with a total of 100, 60 paid and 100 handed
    // over, the first is 40 and the second 0. Some names are entered with a fixed empty text or 0,
    // whatever the document holds.
    QHash<QString, QVariant> values;
    // Enters one value under several names, so that synonyms such as 客户编号 and 会员卡 cannot drift
    // apart.
    const auto set = [&values](std::initializer_list<const char16_t*> names, const QVariant& value) {
        for (const char16_t* n : names) values.insert(QString::fromUtf16(n), value);
    };
    set({u"单号"}, h.number);
    set({u"日期"}, h.date);
    set({u"卡号", u"客户编号", u"会员卡"}, h.customerCode);
    set({u"购买单位", u"客户名称"}, h.customerName);
    set({u"发货仓库"}, h.warehouse);
    set({u"客户地址"}, h.address);
    set({u"联系方式"}, h.phone);
    set({u"联系人"}, h.contact);
    set({u"业务员"}, h.salesperson);
    set({u"收款账户", u"付款方式"}, h.account);
    set({u"发运方式"}, h.shippingMethod);
    set({u"附加说明"}, h.note);
    set({u"摘要"}, h.summary);
    set({u"运费"}, h.freightText);
    set({u"操作员"}, doc.operatorName);
    set({u"客户类型"}, h.priceType);
    set({u"顶部文字", u"底部文字", u"总折", u"折扣", u"付款日期", u"原价总额", u"累计积分", u"余额", u"剩余余额"},
        QString());
    set({u"应付总额", u"应找金额", u"客户支付", u"找零"}, QStringLiteral("0"));
    set({u"已付金额", u"本次支付"}, paid);
    set({u"实际优惠", u"优惠金额"}, h.discountAmount);
    set({u"本次总额", u"实收总额", u"应收金额"}, h.totalText);
    set({u"欠款余额"}, money::currency(total - paid));
    set({u"未付金额"}, money::currency(total - doc.customerPaid));
    set({u"大写金额"}, shell::MaxtoMin(total));
    set({u"公司名称"}, setup.companyName);
    set({u"公司地址"}, setup.companyAddress);
    set({u"公司电话"}, setup.companyPhone);
    set({u"公司备注"}, QStringLiteral("无"));
    set({u"优惠"}, money::currency(sum("xiaoji") - sum("yuanxiaoji")));
    set({u"数量", u"件数"}, sum("shuliang"));
    set({u"单价小计"}, sum("xiaoji"));
    set({u"原价小计"}, sum("yuanxiaoji"));
    set({u"本次积分"}, money::currency(total * setup.pointsRate));
    set({u"积分"}, figures.points);
    set({u"往来余额", u"欠款总额"}, figures.balance);
    set({u"累计消费"}, figures.cumulative);
    // The map is captured by value, so the callback stays usable after `doc`, `figures` and this
    // function's locals are gone. An unknown name gives an invalid QVariant.
    return [values](const QString& name) { return values.value(name); };
}

documents::PrintOutcome printSavedDocument(ui::MemTable& lines, const SavedDocumentPrint& doc,
                                           const QString& templateName, bool preview, const PrintSetup& setup,
                                           QWidget* parent) {
    if (!shell::hasRight(setup.operatorRights, 39)) return {false, {QStringLiteral("您没有权限!")}};
    report::Report report;
    if (QString refused = prepareSaved(report, lines, doc, templateName, setup); !refused.isEmpty())
        return {false, {refused}};
    // The result of the print is passed on without a notice; a preview counts as done once it has
    // been shown.
    if (!preview) return {report.print(setup.printDialog), {}};
    report.showPreview(parent);
    return {true, {}};
}

documents::PrintOutcome printSavedReceipt(ui::MemTable& lines, const SavedDocumentPrint& doc,
                                          const PrintSetup& setup) {
    // What prints is what the window shows, a line being edited included.
    if (lines.state() != ui::MemTable::State::Browse) lines.post();
    if (setup.receiptThroughTemplate) {
        report::Report report;
        if (QString refused = prepareSaved(report, lines, doc, setup.receiptTemplate, setup); !refused.isEmpty())
            return {false, {refused}};
        return {report.print(setup.printDialog), {}};
    }
    // sendRawReceipt answers with the failure text, empty when the receipt went out. The time
    // handed over is that of this printing, not the document's date.
    const QString failure =
        sendRawReceipt(rawReceiptBytes(doc.header, lines, QDateTime::currentDateTime()), setup.receiptPort);
    if (!failure.isEmpty()) return {false, {failure}};
    return {true, {}};
}

QString openDrawerAfterReceipt(const PrintSetup& setup) {
    // The drawer is driven through the receipt's port, so both depend on the one setting. With the
    // drawer off, the empty string reads as success.
    return setup.drawerAfterReceipt ? shell::OpenMoneyBox(setup.receiptPort, setup.drawerCommand) : QString();
}

}  // namespace sales
