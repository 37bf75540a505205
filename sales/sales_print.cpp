/*
 * Answers the variables of a sales print template from the document's header, its line table and
 * the set-up, and runs the preview or print. A variable's name is first looked up in a table that
 * maps synonyms to one Var, and a switch then turns the Var into a value. Printing goes through
 * prepareSalesReport, which loads the template and then attaches the value callback. The callback
 * reads the line table by reference, so that table has to outlive the report. Only the cumulative
 * sales figure needs the database, and it is read when a template first asks for it.
 */
#include "sales/sales_print.h"
#include "documents/document_templates.h"
#include "platform/db/query.h"
#include "platform/os/debug_log.h"
#include "platform/text/money.h"
#include "platform/text/number_format.h"
#include "platform/ui/mem_table.h"
#include "shell/text_helpers.h"
#include <QHash>
#include <memory>
#include <optional>

namespace sales {

namespace {

// The variables a sales template may ask for, grouped by the value they get.
enum class Var {
    Number, Date, Warehouse, Shipping, Salesperson, Account, CustomerCode, Points, PriceType,
    CustomerName, Contact, Address, Phone, Empty, Total, DiscountAmount, Paid, Unpaid, Zero,
    Saving, Discount, TotalWithFreight, Capitals, CompanyName, CompanyAddress, CompanyPhone,
    CompanyNote, Owed, Balance, OwedTotal, Note, Summary, Freight, Operator, Quantity,
    Subtotal, ListSubtotal, EarnedPoints, Cumulative,
};

// Built once, on the first call, and shared by every callback afterwards. Names are matched
// exactly, so a new spelling in a template needs its own entry here.
const QHash<QString, Var>& variables() {
    static const QHash<QString, Var> table = [] {
        QHash<QString, Var> t;
        // insert replaces an existing key: a name listed under two groups would answer with the
        // later one.
        const auto add = [&t](std::initializer_list<const char16_t*> names, Var v) {
            for (const char16_t* n : names) t.insert(QString::fromUtf16(n), v);
        };
        add({u"单号"}, Var::Number);
        add({u"日期"}, Var::Date);
        add({u"发货仓库"}, Var::Warehouse);
        add({u"发运方式"}, Var::Shipping);
        add({u"业务员"}, Var::Salesperson);
        add({u"收款账户", u"付款方式"}, Var::Account);
        add({u"卡号", u"客户编号"}, Var::CustomerCode);
        add({u"积分"}, Var::Points);
        add({u"价格类型", u"客户类型"}, Var::PriceType);
        add({u"购买单位", u"客户名称"}, Var::CustomerName);
        add({u"联系人"}, Var::Contact);
        add({u"客户地址"}, Var::Address);
        add({u"联系方式"}, Var::Phone);
        // These names are known but have no value here, so they print as an empty text; a name
        // absent from the table gets an invalid QVariant instead.
        add({u"应收金额", u"原价总额", u"累计积分", u"付款日期"}, Var::Empty);
        add({u"实收金额", u"客户支付", u"应付总额", u"应付金额", u"本次总额", u"实收总额"}, Var::Total);
        add({u"优惠金额", u"实际优惠"}, Var::DiscountAmount);
        add({u"已付金额", u"本次支付"}, Var::Paid);
        add({u"未付金额", u"本单欠款"}, Var::Unpaid);
        add({u"应找金额", u"找零", u"剩余余额"}, Var::Zero);
        add({u"优惠"}, Var::Saving);
        add({u"折扣", u"总折"}, Var::Discount);
        add({u"总额运费"}, Var::TotalWithFreight);
        add({u"大写金额"}, Var::Capitals);
        add({u"公司名称"}, Var::CompanyName);
        add({u"公司地址"}, Var::CompanyAddress);
        add({u"公司电话"}, Var::CompanyPhone);
        add({u"公司备注"}, Var::CompanyNote);
        add({u"欠款余额"}, Var::Owed);
        add({u"往来余额", u"余额"}, Var::Balance);
        add({u"欠款总额"}, Var::OwedTotal);
        add({u"附加说明"}, Var::Note);
        add({u"摘要"}, Var::Summary);
        add({u"运费"}, Var::Freight);
        add({u"操作员"}, Var::Operator);
        add({u"数量", u"件数"}, Var::Quantity);
        add({u"单价小计"}, Var::Subtotal);
        add({u"原价小计"}, Var::ListSubtotal);
        add({u"本次积分"}, Var::EarnedPoints);
        add({u"累计消费"}, Var::Cumulative);
        return t;
    }();
    return table;
}

// The footer sum of a line field over every line.
double linesTotal(const ui::MemTable& lines, const QString& field) { return money::currency(lines.sum(field)); }

// The listing, the path lookup and the loading all use this one folder name, so a name from the
// list can be passed to the other two.
const QString kSalesFolder = QStringLiteral("销售单格式");

}  // namespace

// Sums in two steps because the discount belongs to the document and not to its lines. The inner
// select makes one row per document, its lines' value less the header's discount, and the outer
// one adds these rows up. Two documents with lines of 100+50 less 10 and 80 less 0 give 140+80 =
// 220. Subtracting the discount in a single join over the lines would take it once per line.
double cumulativeSales(const QString& connStr, const QString& customerCode) {
    db::Query q(connStr);
    q.setSql(QStringLiteral(
        "select 客户名称,客户编号,sum(付款金额) as 余额 from (select sum(实价*数量)-优惠金额 as 付款金额,"
        "销售记录明细表.客户名 as 客户名称,销售记录明细表.客户编号 from 销售记录明细表 "
        "LEFT JOIN 销售记录表 ON 销售记录表.单号=销售记录明细表.单号 "
        "where 销售记录明细表.有效=-1 and 销售记录明细表.客户编号=:code "
        "group by 销售记录明细表.单号,销售记录明细表.客户名,销售记录明细表.客户编号,销售记录表.优惠金额) t "
        "group by 客户名称,客户编号"));
    // The code travels as a bound parameter, so quotes in it cannot change the statement.
    q.bind(QStringLiteral("code"), customerCode);
    q.open();
    return q.eof() ? 0 : q.field(QStringLiteral("余额")).asNumber();
}

// The header and the set-up are copied into the callback, but the lines are held by reference:
// sums are worked out at each request and follow later edits of the table.
report::ValueCallback salesDocumentValues(const SalesPrintHeader& h, const ui::MemTable& lines,
                                          const PrintSetup& setup) {
    // The cache sits behind a shared pointer so that copies of the callback share one read, and so
    // that the non-mutable lambda can still fill it. An empty optional means not read yet.
    auto cumulative = std::make_shared<std::optional<double>>();
    return [h, &lines, setup, cumulative](const QString& name) -> QVariant {
        const auto it = variables().constFind(name);
        if (it == variables().constEnd()) return {};
        const double total = h.total;
        const double paid = h.paid;
        switch (*it) {
        case Var::Number: return h.number;
        case Var::Date: return h.date;
        case Var::Warehouse: return h.warehouse;
        case Var::Shipping: return h.shippingMethod;
        case Var::Salesperson: return h.salesperson;
        case Var::Account: return h.account;
        case Var::CustomerCode: return h.customerCode;
        case Var::Points: return h.pointsText;
        case Var::PriceType: return h.priceType;
        case Var::CustomerName: return h.customerName;
        case Var::Contact: return h.contact;
        case Var::Address: return h.address;
        case Var::Phone: return h.phone;
        case Var::Empty: return QString();
        case Var::Total: return h.totalText;
        case Var::DiscountAmount: return h.discountAmountText;
        case Var::Paid: return h.paidText;
        // The same difference as Owed, but given as text in the 0.000 pattern rather than as a
        // number.
        case Var::Unpaid: return text::formatFloat(QStringLiteral("0.000"), total - paid);
        case Var::Zero: return QStringLiteral("0");
        // Actual subtotal less list subtotal, so goods sold below list price give a negative
        // figure: 80 against 100 gives -20.
        case Var::Saving:
            return money::currency(linesTotal(lines, QStringLiteral("xiaoji")) - linesTotal(lines, QStringLiteral("yuanxiaoji")));
        case Var::Discount: return h.discountText;
        case Var::TotalWithFreight: return money::currency(total + h.freight);
        case Var::Capitals: return shell::MaxtoMin(total);
        case Var::CompanyName: return setup.companyName;
        case Var::CompanyAddress: return setup.companyAddress;
        case Var::CompanyPhone: return setup.companyPhone;
        case Var::CompanyNote: return QStringLiteral("无");
        case Var::Owed: return money::currency(total - paid);
        case Var::Balance: return h.balanceText;
        // A negative balance counts as debt, hence the sign change: balance -200, total 100 and
        // paid 30 give 200+70 = 270.
        case Var::OwedTotal: return money::currency(-h.balance + (total - paid));
        case Var::Note: return h.note;
        case Var::Summary: return h.summary;
        case Var::Freight: return h.freightText;
        case Var::Operator: return setup.operatorName;
        case Var::Quantity: return linesTotal(lines, QStringLiteral("shuliang"));
        case Var::Subtotal: return linesTotal(lines, QStringLiteral("xiaoji"));
        case Var::ListSubtotal: return linesTotal(lines, QStringLiteral("yuanxiaoji"));
        // Points are earned on the amount paid, not on the total: 200 paid at a rate of 0.1 gives
        // 20.
        case Var::EarnedPoints: return money::currency(paid * setup.pointsRate);
        case Var::Cumulative:
            // A template without this variable never causes the query. A failed read stores 0, so
            // it is neither repeated nor logged again for further uses in the same report.
            if (!*cumulative) {
                try {
                    *cumulative = cumulativeSales(setup.connStr, h.customerCode);
                } catch (const db::DbError& e) {
                    os::debugLog(QStringLiteral("cumulative sales of %1 not read: %2").arg(h.customerCode, e.message()));
                    *cumulative = 0.0;
                }
            }
            return money::currency(**cumulative + total);
        }
        // The switch has no default, which lets the compiler warn when a new Var lacks a case;
        // this return only satisfies the paths after it.
        return {};
    };
}

QStringList salesTemplateNames() { return documents::documentTemplateNames(kSalesFolder); }

QString salesTemplatePath(const QString& fileName) { return documents::documentTemplatePath(kSalesFolder, fileName); }

// The callback is attached only after the template has loaded, so a refused report is left without
// one. It keeps a reference to the lines, which must therefore live as long as the report is used.
QString prepareSalesReport(report::Report& report, ui::MemTable& lines, const SalesPrintHeader& header,
                           const QString& templateName, const PrintSetup& setup) {
    if (QString refused = documents::loadDocumentTemplate(report, lines, kSalesFolder, templateName);
        !refused.isEmpty())
        return refused;
    report.setValueCallback(salesDocumentValues(header, lines, setup));
    return {};
}

documents::PrintOutcome printSalesDocument(ui::MemTable& lines, const SalesPrintHeader& header,
                                           const QString& templateName, bool preview, const PrintSetup& setup,
                                           QWidget* parent) {
    report::Report report;
    if (QString refused = prepareSalesReport(report, lines, header, templateName, setup); !refused.isEmpty())
        return {false, {refused}};
    // A preview ends here and counts as done; neither the printer dialog nor the second printer
    // plays a part in it.
    if (preview) {
        report.showPreview(parent);
        return {true, {}};
    }
    const QString second = setup.secondPrinter.trimmed();
    // With a second printer the copies go out without asking, on both printers.
    const bool printed = report.print(setup.printDialog && second.isEmpty());
    // The second print stands left of the || so that it runs whatever the first one returned; the
    // other way round, a successful first copy would skip it. The outcome is true when at least
    // one copy printed.
    if (!second.isEmpty()) return {report.print(false, second) || printed, {}};
    return {printed, {}};
}

}  // namespace sales
