/*
 * Prints a sale's receipt in one of two ways: as raw GBK bytes written to a port, or through a
 * report template whose figures come from a callback. sendReceipt chooses by
 * setup.print.receiptThroughTemplate. The reprint rebuilds the sale and its lines from the stored
 * rows and then takes the same route as a fresh receipt. Failures to load a template or write the
 * port come back as notices in the PrintOutcome for the caller to show, while database errors are
 * thrown.
 */
#include "cashier/receipt.h"
#include "cashier/receipt_values.h"
#include "cashier/sale_list.h"
#include "documents/document_templates.h"
#include "platform/db/query.h"
#include "platform/os/locale_formats.h"
#include "platform/os/program_folder.h"
#include "platform/report/report.h"
#include "platform/text/gbk.h"
#include "platform/text/money.h"
#include "platform/ui/mem_table.h"
#include "sales/sales_line_rules.h"
#include "sales/sales_receipt.h"
#include "shell/oplog.h"
#include "shell/pos_devices.h"

namespace cashier {
namespace {

const QByteArray kLineEnd("\r\n");
const QString kSalesFolder = QStringLiteral("销售单格式");

// Wraps the cell in a db::Field so that it becomes text by the same conversion as a database
// column.
QString lineText(const ui::MemTable& lines, int row, const char* field) {
    return db::Field(lines.value(row, QString::fromUtf8(field))).asString();
}

// The stored lines of the sale `number`, in the order they were sold, as
// the sale list held them: the subtotals by the till's rule, as the
// receipt showed them.
void readStoredLines(const QString& connStr, const QString& number, const sales::PricingSettings& pricing,
                     ui::MemTable& lines) {
    // The rules must be attached to `lines` before the first row is appended: the columns copied
    // below include no xiaoji, yet sendLastSaleAgain sums that field afterwards. The lambdas hold
    // `pricing` and `connStr` by reference, which is sound because `rules` ends with this
    // function.
    sales::SalesLineRules::Document document{[&pricing] { return pricing; }, [] { return QString(); },
                                             [] { return QString(); }, [&connStr] { return connStr; }};
    document.saved = true;
    document.policy = sales::kTillLines;
    sales::SalesLineRules rules(lines, std::move(document));
    rules.setHandingOver(true);
    db::Query q(connStr);
    q.setSql(QStringLiteral("select * from 销售记录明细表 where 单号=:n order by 编号"));
    q.bind(QStringLiteral("n"), number);
    q.open();
    // Each pair is a field of the line table and the column it is filled from. The stored row has
    // one price, so 单价 fills both danjia and yuanjia.
    static const std::pair<const char*, const char*> fields[] = {
        {"商品编号", "商品编号"}, {"pinming", "品名"},    {"guige", "规格"},       {"danwei", "单位"},
        {"tiaoma", "条码"},      {"danjia", "单价"},     {"yuanjia", "单价"},     {"jinjia", "进价"},
        {"shuliang", "数量"},    {"shijia", "实价"},     {"pifajia", "批发价"},   {"huiyuanjia", "会员价"},
        {"leibie", "商品类别"},  {"zjma", "助记码"},     {"pinpai", "品牌"},      {"SPbeizhu", "商品备注"},
        {"beizhu", "备注"},      {"cangku", "发货仓库"}, {"zhekou", "折扣"},      {"tejia", "特价"},
        {"yanse", "颜色"},       {"chima", "尺码"},      {"beizhu2", "备注行二"}, {"pici", "批次"}};
    for (; !q.eof(); q.next()) {
        lines.append();
        for (const auto& [field, column] : fields)
            lines.setValue(QString::fromUtf8(field), q.field(QString::fromUtf8(column)).value());
        lines.post();
    }
}

// The operator's sale committed last, which a held sale taken back is
// although its number is older. The sales no shift end has counted yet
// are few (an index holds them): the others are searched only when there
// are none.
void openLastPostedSale(db::Query& header, const QString& operatorName) {
    // The first pass looks only at unsettled sales, the second at all of the operator's valid
    // ones. Equal times are decided by the higher 编号: of 41 and 42 stamped alike, 42 is taken.
    for (const QString& unsettled : {QStringLiteral(" and 已结算=0"), QString()}) {
        header.setSql(QStringLiteral("select * from 销售记录表 where 操作员=:op and 有效=-1") + unsettled +
                      QStringLiteral(" order by 时间 desc, 编号 desc limit 1"));
        header.bind(QStringLiteral("op"), operatorName);
        header.open();
        // Returns with the query still open on the sale, whose columns the caller reads. If both
        // passes find nothing, the query is left at its end, which the caller tests.
        if (!header.eof()) return;
    }
}

// Loads the set-up's receipt template with the sale's figures; the
// refusal, empty when loaded.
QString loadReceiptTemplate(report::Report& report, ui::MemTable& lines, const ReceiptSale& sale,
                            const ReceiptSetup& setup, const Tell& tell) {
    // The callback is set only on a loaded template; after a refusal the report must not be
    // printed or previewed.
    const QString refused = documents::loadDocumentTemplate(report, lines, kSalesFolder, setup.print.receiptTemplate);
    if (refused.isEmpty()) report.setValueCallback(receiptValues(sale, lines, setup, tell));
    return refused;
}

// The receipt through the set-up's template, with the printer dialog when
// asked for and no second printer is set; a second printer gets a second
// copy without a dialog.
documents::PrintOutcome sendReceiptThroughTemplate(ui::MemTable& lines, const ReceiptSale& sale,
                                                   const ReceiptSetup& setup, const Tell& tell) {
    report::Report report;
    const QString refused = loadReceiptTemplate(report, lines, sale, setup, tell);
    if (!refused.isEmpty()) return {false, {refused}};
    const QString second = setup.print.secondPrinter.trimmed();
    // A second printer suppresses the dialog for the first copy too, so both copies go out
    // unattended.
    const bool printed = report.print(setup.print.printDialog && second.isEmpty());
    // The second print stands left of || on purpose: the other way round, a successful first copy
    // would short-circuit it and the second copy would never be sent. One copy out is enough to
    // count as printed.
    if (!second.isEmpty()) return {report.print(false, second) || printed, {}};
    return {printed, {}};
}

}  // namespace

// Only builds the bytes and sends nothing. The printing time is passed in, so the clock is not
// read here.
QByteArray rawReceipt(const ReceiptSale& sale, const ReceiptSetup& setup, const ui::MemTable& lines,
                      const QDateTime& printedAt) {
    QByteArray out("\x1B\x40\x1C\x26");  // reset, then Chinese characters
    // Text added through this helper is converted to GBK and ended with CR LF; text appended to
    // `out` directly must see to both itself.
    const auto line = [&out](const QString& text) { out += text::toGbk(text) + kLineEnd; };
    const QString dashes(31, u'-');
    line(setup.headText);
    line(QStringLiteral("单号：") + sale.number);
    line(dashes);
    line(QStringLiteral("品名      规格 单位 数量 单价 小计"));
    for (int r = 0; r < lines.recordCount(); ++r) {
        line(lineText(lines, r, "pinming"));
        // The detail line is appended as it comes, without toGbk, and so needs its line end added
        // here.
        out += sales::receiptDetailLine(lines, r) + kLineEnd;
    }
    line(dashes);
    line(QStringLiteral("客户支付：") + sale.paidText + QStringLiteral(" 元"));
    line(QStringLiteral("应找总额：") + sale.changeText + QStringLiteral(" 元"));
    line(QStringLiteral("打印时间：") + os::formatDateTime(printedAt));
    line(setup.footText);
    for (int i = 0; i < 4; ++i) line(QStringLiteral("  "));
    return out;
}

// The amount goes to the pole display before the receipt is sent, so a printer port that fails
// does not keep it from the customer. A blank display port skips that step.
documents::PrintOutcome sendReceiptToPort(const ui::MemTable& lines, const ReceiptSale& sale,
                                          const ReceiptSetup& setup) {
    if (!setup.displayPort.trimmed().isEmpty())
        shell::ShowMoney(setup.displayPort, money::formatCurrency(sale.due));
    const QByteArray bytes = rawReceipt(sale, setup, lines, os::now());
    const QString failed = QStringLiteral("打印小票出错，错误号：");
    // Hands over both possible failure texts, for instance "打印小票出错，错误号：1" for the first, and gets
    // back the one that applies, or an empty text when the bytes went out.
    const QString failure = sales::sendRawReceipt(bytes, setup.print.receiptPort, {failed + u'1', failed + u'2'});
    if (!failure.isEmpty()) return {false, {failure}};
    return {true, {}};
}

// `tell` serves the template route only; the raw route reports through its outcome alone.
documents::PrintOutcome sendReceipt(ui::MemTable& lines, const ReceiptSale& sale, const ReceiptSetup& setup,
                                    const Tell& tell) {
    return setup.print.receiptThroughTemplate ? sendReceiptThroughTemplate(lines, sale, setup, tell)
                                              : sendReceiptToPort(lines, sale, setup);
}

// Here a true outcome means that the preview was opened, not that paper came out.
documents::PrintOutcome openReceiptPreview(ui::MemTable& lines, const ReceiptSale& sale, const ReceiptSetup& setup,
                                           const Tell& tell, QWidget* parent) {
    if (!setup.print.receiptThroughTemplate)
        return {false, {QStringLiteral("此打印方式无法打印预览，只能直接打印。")}};
    report::Report report;
    const QString refused = loadReceiptTemplate(report, lines, sale, setup, tell);
    if (!refused.isEmpty()) return {false, {refused}};
    report.showPreview(parent);
    return {true, {}};
}

// Rebuilds the sale in the order its figures depend on: the header row, then the lines, then the
// amounts summed from those lines.
documents::PrintOutcome sendLastSaleAgain(const ReceiptSetup& setup, const sales::PricingSettings& pricing,
                                          const Tell& tell) {
    const QString& connStr = setup.print.connStr;
    db::Query header(connStr);
    // This query stays open while the lines are read through one of their own, because the
    // discount and the payment are still taken from it afterwards.
    openLastPostedSale(header, setup.print.operatorName);
    if (header.eof()) return {false, {QStringLiteral("没有上一单数据。")}};
    const auto text = [&header](const char* column) { return header.field(QString::fromUtf8(column)).asString(); };
    ReceiptSale sale;
    sale.number = text("单号");
    sale.date = text("日期");
    sale.customerCode = text("客户编号");
    sale.customerName = text("客户名称");
    sale.contact = text("客户联系人");
    sale.address = text("客户地址");
    sale.phone = text("联系方式");
    sale.priceType = text("价格类型");
    sale.warehouse = text("仓库");
    sale.account = text("收款账户");
    sale.salesperson = text("业务员");
    sale.note = text("附加说明");
    sale.summary = text("摘要");
    sale.discountText = text("折扣");
    sale.balance = 0;  // the stored rows keep no balance
    ui::MemTable lines;
    // The fields must exist before readStoredLines writes its values into them.
    lines.setFields(saleLineFields());
    readStoredLines(connStr, sale.number, pricing, lines);
    // The total charged is what the books hold: the lines at their prices
    // less the kept discount amount; the discount shown took the rounded
    // subtotals down to it.
    sale.gross = money::currency(lines.sum(QStringLiteral("xiaoji")));
    // Say the rounded subtotals sum to 100.00, the lines at their prices come to 99.80 and 优惠金额 is
    // 4.80: due is 95.00, and the discount shown is 100.00 - 95.00 = 5.00, not the stored 4.80.
    sale.due = money::currency(sales::amountAtPrices(lines) - header.field(QStringLiteral("优惠金额")).asNumber());
    sale.discountAmount = money::currency(sale.gross - sale.due);
    sale.paid = header.field(QStringLiteral("客户支付")).asNumber();
    // The change is worked out again from the stored payment and the amount due.
    sale.change = changeOf(sale.paid, sale.due);
    // The raw receipt prints these texts rather than the numbers, so both must be filled before
    // sendReceipt.
    sale.paidText = money::formatCurrency(sale.paid);
    sale.changeText = money::formatCurrency(sale.change);
    const documents::PrintOutcome outcome = sendReceipt(lines, sale, setup, tell);
    shell::AddLog(connStr, setup.print.operatorName, QStringLiteral("Kessup,打印上单"));
    return outcome;
}

}  // namespace cashier
