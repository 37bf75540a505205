#pragma once
#include <QDate>
#include <QString>

namespace db {
class Query;
}

// The list of saved sales documents without its window: the list statement
// from the filters, the figures of the totals panel, and posting and
// deleting one document.
namespace sales {

// The filters as the operator left them. Every text is trimmed here; one
// that is empty after trimming adds no condition.
struct SalesListFilter {
    QDate from, to;     // 日期, both days included
    QString warehouse;  // 仓库 equal to it
    QString salesman;   // 业务员 equal to it
    QString customer;   // 客户名称 containing it
    QString note;       // 附加说明 containing it
    QString summary;    // 摘要 containing it
    QString number;     // 单号 containing it
    QString cleared;    // "已清款" or "未清款"; any other text: either state
    bool posted = true; // posted documents only, else unposted only
};

struct SalesListOptions {
    // 已付金额 is the sum of the ledger rows paying the document instead of
    // the header's own figure.
    bool paidFromPayments = false;
    // 参考利润 is selected at all: whoever may not see profits gets a list
    // without it, so no layout or export can show it.
    bool withProfit = false;
};

// Opens `q` on one row per document header with its total, profit and
// quantity from its lines (empty for a document without lines) and its
// debt, ordered by number. Throws db::DbError.
void openSalesList(db::Query& q, const QString& connStr, const SalesListFilter& filter,
                   const SalesListOptions& options);

// The figures of the totals panel that the list itself does not give.
struct SalesListTotals {
    double periodReceived = 0;  // ledger payments dated in the range
    double periodReturns = 0;   // negative lines dated in the range, posted or not
    int allCount = 0;           // posted documents
    double allReceived = 0;     // the whole ledger
    double allSales = 0;        // posted lines less the posted documents' discounts
    double allReturns = 0;      // posted negative lines
    double allDiscount = 0;     // discounts of posted documents
    double allOpening = 0;      // opening balances of partners that are not suppliers
};

// Throws db::DbError.
SalesListTotals salesListTotals(const QString& connStr, QDate from, QDate to);

// Above this many posted documents the list recommends a year-end close.
inline constexpr int kLargeDocumentCount = 5000;

// A totals figure as the panel shows it: plain decimal, no separators.
QString totalsText(double value);

enum class DocumentChange { Done, Missing };

// Marks the document's header and lines posted in one transaction. Missing
// (nothing changed) when no header carries the number any more. Throws
// db::DbError; then nothing is changed.
DocumentChange postSalesDocument(const QString& connStr, const QString& number);

// Deletes the document in one transaction: its header, its lines (the kept
// stock totals follow), its after-sales reminders and the ledger rows of
// `customerName` written with it or paying it. Missing (nothing deleted)
// when no header carries the number any more. Throws db::DbError; then
// nothing is deleted.
DocumentChange deleteSalesDocument(const QString& connStr, const QString& number, const QString& customerName);

}  // namespace sales
