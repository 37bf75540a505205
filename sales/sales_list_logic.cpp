#include "sales/sales_list_logic.h"
#include "platform/db/query.h"

namespace sales {

namespace {

// The header's own columns that the list shows or hands to the saved
// document's window.
constexpr const char* kHeaderColumns =
    "h.发运方式,h.优惠金额,h.时间,h.客户支付,h.付款单号,h.已清款,h.已对账,h.单号,h.收款账户,h.价格类型,h.客户名称,"
    "h.客户编号,h.业务员,h.部门,h.附加说明,h.摘要,h.操作员,h.日期,h.付款日期,h.客户地址,h.联系方式,h.仓库,h.运费,"
    "h.折扣,h.客户联系人,h.已结算,h.快递名称,h.快递单号,h.有效,h.备注";

}  // namespace

void openSalesList(db::Query& q, const QString& connStr, const documents::DocumentListFilter& filter,
                   const SalesListOptions& options) {
    std::vector<documents::LineSum> profit;
    if (options.withProfit) profit.push_back({"(l.实价-l.进价)*l.数量", "参考利润", true});
    documents::openDocumentList(q, connStr, kSalesTables,
                                {kHeaderColumns, {"h.仓库", "h.业务员", "h.客户名称"}, profit, options.paidFromPayments},
                                filter);
}

documents::ListTotals salesListTotals(const QString& connStr, QDate from, QDate to) {
    return documents::listTotals(connStr, kSalesTables, QString::fromUtf8(kCustomerOpening), from, to);
}

documents::DocumentChange postSalesDocument(const QString& connStr, const QString& number) {
    return documents::postDocument(connStr, kSalesTables, number);
}

documents::DocumentChange deleteSalesDocument(const QString& connStr, const QString& number, const QString& customerName) {
    // Its after-sales reminders would go on reminding of goods never sold.
    return documents::deleteDocument(connStr, kSalesTables, number, customerName, {QStringLiteral("售后记录表")});
}

}  // namespace sales
