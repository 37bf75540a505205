/*
 * Resolves the variable names found in a print template to the values printed in their place. A
 * name is looked up in a fixed table that maps its spellings to one enumerator, and a switch then
 * takes the value from the sale, from the till's setup, from sums over the line table or from a
 * database query. The callback holds no cache, so a name used twice in a template is worked out
 * twice. A database error ends in the shared fallback at the bottom of the callback, which lets
 * the rest of the receipt still be laid out.
 */
#include "cashier/receipt_values.h"
#include "cashier/receipt.h"
#include "platform/db/query.h"
#include "platform/os/program_folder.h"
#include "platform/os/debug_log.h"
#include "platform/text/money.h"
#include "platform/text/number_format.h"
#include "platform/ui/mem_table.h"
#include "sales/sales_print.h"
#include "shell/stock.h"
#include "shell/text_helpers.h"
#include <QHash>
#include <cmath>

namespace cashier {
namespace {

// A new enumerator needs both a name in variables() and a case in receiptValues. Without the name
// it is never reached, and without the case the variable falls through to the empty value.
enum class Var {
    Number, Date, Operator, Salesperson, CustomerCode, CustomerName, Contact, Address, Phone, PriceType,
    Warehouse, Account, HeadText, FootText, Gross, Due, Paid, Change, PaidOrCredit, BalanceOrCredit, Balance,
    OwedOrCredit, Remaining, OwedTotal, Saving, DiscountAmount, Discount, Note, Summary, Points, EarnedPoints,
    TotalPoints, Quantity, Subtotal, Capitals, CompanyName, CompanyAddress, CompanyPhone, CompanyNote, Shipping,
    Freight, ShiftStart, ShiftEnd, Stock, Cumulative, ShiftSales,
};

// Built once, on the first call, and shared by all later ones. Names must match exactly.
// QHash::insert replaces an existing key, so a name listed under two enumerators would silently
// keep the later one.
const QHash<QString, Var>& variables() {
    static const QHash<QString, Var> table = [] {
        QHash<QString, Var> t;
        const auto add = [&t](std::initializer_list<const char16_t*> names, Var v) {
            for (const char16_t* n : names) t.insert(QString::fromUtf16(n), v);
        };
        add({u"单号"}, Var::Number);
        add({u"日期", u"付款日期"}, Var::Date);
        add({u"操作员"}, Var::Operator);
        add({u"业务员"}, Var::Salesperson);
        add({u"会员卡", u"卡号", u"客户编号"}, Var::CustomerCode);
        add({u"购买单位", u"客户名称"}, Var::CustomerName);
        add({u"联系人"}, Var::Contact);
        // The customer panel shows no type: its address stands there.
        add({u"客户地址", u"客户类型"}, Var::Address);
        add({u"联系方式"}, Var::Phone);
        add({u"价格类型"}, Var::PriceType);
        add({u"发货仓库"}, Var::Warehouse);
        add({u"收款账户", u"付款方式"}, Var::Account);
        add({u"顶部文字"}, Var::HeadText);
        add({u"底部文字"}, Var::FootText);
        add({u"原价总额"}, Var::Gross);
        // Close spellings part ways here: 实收总额 yields the amount due, while 实收金额 on the next line
        // yields what the customer paid.
        add({u"本次总额", u"应收金额", u"实收总额", u"应收总额"}, Var::Due);
        add({u"客户支付", u"实收金额"}, Var::Paid);
        add({u"应找金额", u"找零"}, Var::Change);
        // 已付金额 differs from 客户支付 in that it gives way to the credit text when the customer has a
        // prepaid balance. The pairs 往来余额 and 余额 differ in the same way.
        add({u"已付金额"}, Var::PaidOrCredit);
        add({u"往来余额"}, Var::BalanceOrCredit);
        add({u"余额"}, Var::Balance);
        add({u"欠款余额"}, Var::OwedOrCredit);
        add({u"剩余余额"}, Var::Remaining);
        add({u"欠款总额"}, Var::OwedTotal);
        add({u"优惠"}, Var::Saving);
        add({u"实际优惠", u"优惠金额"}, Var::DiscountAmount);
        add({u"折扣", u"总折"}, Var::Discount);
        add({u"附加说明", u"备注"}, Var::Note);
        add({u"摘要", u"桌号"}, Var::Summary);
        add({u"积分"}, Var::Points);
        add({u"本次积分"}, Var::EarnedPoints);
        add({u"累计积分"}, Var::TotalPoints);
        add({u"件数", u"数量"}, Var::Quantity);
        add({u"单价小计"}, Var::Subtotal);
        add({u"大写金额"}, Var::Capitals);
        add({u"公司名称"}, Var::CompanyName);
        add({u"公司地址"}, Var::CompanyAddress);
        add({u"公司电话"}, Var::CompanyPhone);
        add({u"公司备注"}, Var::CompanyNote);
        add({u"发运方式"}, Var::Shipping);
        add({u"运费"}, Var::Freight);
        add({u"上班时间"}, Var::ShiftStart);
        add({u"下班时间"}, Var::ShiftEnd);
        add({u"库存数"}, Var::Stock);
        add({u"累计消费"}, Var::Cumulative);
        add({u"当班单数"}, Var::ShiftSales);
        return t;
    }();
    return table;
}

// Returns formatted text, not a number, so the template receives the figure already laid out as
// currency.
QString sumText(const ui::MemTable& lines, const char* field) {
    return money::formatCurrency(lines.sum(QString::fromUtf8(field)));
}

// Wraps the stock statement as a subquery and adds up its 库存数. The figure covers what that
// statement selects and does not depend on the sale being printed.
QVariant totalStock(const QString& connStr) {
    const shell::StockStatement s = shell::KucunQuery(shell::StockGrouping::ProductWarehouse).stockOnly().statement();
    db::Query q(connStr);
    q.setSql(QStringLiteral("select sum(库存数) from (") + s.sql + u')');
    // The inner statement's placeholders are still in the combined text, so its parameters have to
    // be bound on the outer query.
    for (auto it = s.params.begin(); it != s.params.end(); ++it) q.bind(it.key(), it.value());
    q.open();
    return money::formatTwoDecimals(q.field(0).asNumber());
}

// The operator's posted sales since the start of the open shift; none, with
// `tell` told why, without an open shift.
QVariant shiftSales(const QString& connStr, const QString& operatorName, const Tell& tell) {
    const db::Field start =
        db::Query::scalar(connStr, QStringLiteral("select 上班时间 from 上班表 where 操作员=:op and 下班时间 is null order by 编号"),
                          {{QStringLiteral("op"), operatorName}});
    // A null start is taken as no open shift, and the count is then not run. `tell` may be an
    // empty function, hence the test before calling it.
    if (start.isNull()) {
        if (tell) tell(QStringLiteral("您还没有进行上班登记，无法执行下班操作。"));
        return {};
    }
    // Up to 0.02 day ahead, so a sale stamped by a clock a little ahead counts.
    const QString end = os::now().addSecs(1728).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Both bounds are strict, so a sale stamped exactly at the start of the shift is not counted.
    // The upper bound is 1728 seconds ahead, 28 minutes 48 seconds: asked at 18:00:00, it counts
    // sales before 18:28:48.
    return db::Query::scalar(connStr,
                             QStringLiteral("select count(编号) from 销售记录表 where 操作员=:op and 有效=-1 "
                                            "and 时间>:strtime and 时间<:endtime"),
                             {{QStringLiteral("op"), operatorName},
                              {QStringLiteral("strtime"), start.value()},
                              {QStringLiteral("endtime"), end}})
        .asInteger();
}

}  // namespace

report::ValueCallback receiptValues(const ReceiptSale& sale, const ui::MemTable& lines, const ReceiptSetup& setup,
                                    const Tell& tell) {
    // The sale, the setup and `tell` are copied into the callback, but the lines are held by
    // reference. The line table must therefore outlive the callback, and changes made to it before
    // a variable is asked for show in the sums.
    return [sale, &lines, setup, tell](const QString& name) -> QVariant {
        const auto it = variables().constFind(name);
        // An unknown name yields an invalid QVariant and leaves no log entry, unlike a database
        // failure.
        if (it == variables().constEnd()) return {};
        const double balance = sale.balance;
        const QString balanceText = money::formatCurrency(balance);
        // A positive balance is prepaid credit and a negative one is debt. The sign is tested
        // after money::currency, so the choice follows the amount as currency and not the raw
        // double.
        const bool credit = money::currency(balance) > 0;
        const QString kCredit = QStringLiteral("有预存");
        // With 200 due and a rate of 0.05 the sale earns 10 points; a customer who had 30 then
        // sees 40 as the total.
        const double earned = money::currency(sale.due * setup.print.pointsRate);
        const QString& connStr = setup.print.connStr;
        try {
            switch (*it) {
            case Var::Number: return sale.number;
            case Var::Date: return sale.date;
            case Var::Operator: return setup.print.operatorName;
            case Var::Salesperson: return sale.salesperson;
            case Var::CustomerCode: return sale.customerCode;
            case Var::CustomerName: return sale.customerName;
            case Var::Contact: return sale.contact;
            case Var::Address: return sale.address;
            case Var::Phone: return sale.phone;
            case Var::PriceType: return sale.priceType;
            case Var::Warehouse: return sale.warehouse;
            case Var::Account: return sale.account;
            case Var::HeadText: return setup.headText;
            case Var::FootText: return setup.footText;
            case Var::Gross: return sale.gross;
            case Var::Due: return sale.due;
            case Var::Paid: return sale.paid;
            // With credit the change prints as an empty string. Both arms are wrapped in QVariant
            // because a text and a number have no common type for the conditional.
            case Var::Change: return credit ? QVariant(QString()) : QVariant(sale.change);
            case Var::PaidOrCredit: return credit ? QVariant(kCredit) : QVariant(sale.paid);
            case Var::BalanceOrCredit: return credit ? kCredit : balanceText;
            case Var::Balance: return balanceText;
            // Without credit this is the open part of this sale alone: 120 due and 100 paid give
            // 20, whatever older debt the balance holds.
            case Var::OwedOrCredit: return credit ? QVariant(kCredit) : QVariant(money::currency(sale.due - sale.paid));
            case Var::Remaining:
                // A zero balance prints "0" and ignores the payment. Otherwise the payment is
                // taken off the balance: 100 with 20 paid leaves 80.
                return money::sameCurrency(balance, 0) ? QVariant(QStringLiteral("0"))
                                                : QVariant(money::currency(balance - sale.paid));
            // Subtracting the balance adds older debt to what this sale leaves open: 120 due, 100
            // paid and a balance of -30 give 50.
            case Var::OwedTotal: return money::currency(sale.due - sale.paid - balance);
            case Var::Saving:
                // The difference is taken as xiaoji minus yuanxiaoji, so sums of 90 and 100 yield
                // -10.
                return money::currency(lines.sum(QStringLiteral("xiaoji")) - lines.sum(QStringLiteral("yuanxiaoji")));
            case Var::DiscountAmount: return sale.discountAmount;
            case Var::Discount: return sale.discountText;
            case Var::Note: return sale.note;
            case Var::Summary: return sale.summary;
            case Var::Points: return money::formatCurrency(sale.points);
            case Var::EarnedPoints: return earned;
            case Var::TotalPoints: return money::currency(sale.points + earned);
            case Var::Quantity: return sumText(lines, "shuliang");
            case Var::Subtotal: return sumText(lines, "xiaoji");
            case Var::Capitals: return shell::MaxtoMin(sale.due);
            case Var::CompanyName: return setup.print.companyName;
            case Var::CompanyAddress: return setup.print.companyAddress;
            case Var::CompanyPhone: return setup.print.companyPhone;
            case Var::CompanyNote: return QString();
            // This and the next are fixed texts, the same for any sale, so that templates naming
            // them still get a value.
            case Var::Shipping: return QStringLiteral(" ");
            case Var::Freight: return QStringLiteral("0");
            case Var::ShiftStart: return setup.shiftStart;
            // The end of the shift is the clock at the moment the variable is asked for, not a
            // stored time.
            case Var::ShiftEnd: return os::now();
            case Var::Stock: return totalStock(connStr);
            // Rounded to a whole number, so 1234.56 prints as 1235.
            case Var::Cumulative: return std::round(sales::cumulativeSales(connStr, sale.customerCode));
            case Var::ShiftSales: return shiftSales(connStr, setup.print.operatorName, tell);
            }
        } catch (const db::DbError& e) {
            // Only db::DbError is caught here; another exception passes through to the code laying
            // out the receipt.
            os::debugLog(QStringLiteral("receipt variable %1 not read: %2").arg(name, e.message()));
        }
        return {};
    };
}

}  // namespace cashier
