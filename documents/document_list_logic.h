#pragma once
#include "shell/document_totals.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantHash>
#include <optional>
#include <vector>

namespace db {
class Query;
}

// What the lists of saved sales and purchase documents share without their
// windows: the filter conditions with every typed value bound, the figures
// of the totals panel, and posting and deleting one document in one
// transaction.
namespace documents {

// The filters as the operator left them. Every text is trimmed; one that is
// empty after trimming adds no condition.
struct DocumentListFilter {
    QDate from, to;     // 日期, both days included
    QString warehouse;  // equal to it
    QString staff;      // the salesman or purchaser, equal to it
    QString partner;    // the partner's name containing it
    QString note;       // 附加说明 containing it
    QString summary;    // 摘要 containing it
    QString number;     // 单号 containing it, or equal to it with exactNumber
    QString cleared;    // "已清款" or "未清款"; any other text: either state
    bool posted = true; // posted documents only, else unposted only
    // A caller that drives the list for one document: the number must match
    // whole, so "JH01" never finds "JH010001".
    bool exactNumber = false;
};

// The header columns the filters test, qualified by the header's alias.
struct FilterColumns {
    const char* warehouse;
    const char* staff;
    const char* partner;
};

// The where clause (without "where") and its bound values for `filter` on
// the header aliased `h`: posted state, dates (:d1, :d2), cleared state and
// the texts.
struct ListConditions {
    QString where;
    QVariantHash params;
    void bindTo(db::Query& q) const;
};
ListConditions listConditions(const DocumentListFilter& filter, const FilterColumns& columns);

// A column summed over each document's lines (aliased l), less the
// header's (aliased h) discount where it is an amount of the document.
struct LineSum {
    const char* expression;
    const char* name;
    bool lessDiscount;
};

// What one kind of list selects besides the filters.
struct ListSelect {
    const char* header;               // the header's own columns, each "h.列"
    FilterColumns filters;
    std::vector<LineSum> furtherSums;  // after 本次总额 and 件数
    bool paidFromPayments;            // 已付金额 is the sum of the ledger rows paying the document
};

// Opens `q` on one row per document header that passes the filter, with its
// total (lines less discount) and quantity from its lines (empty for a
// document without lines), its paid amount and debt, ordered by number.
// Throws db::DbError.
void openDocumentList(db::Query& q, const QString& connStr, const shell::DocumentTables& tables,
                      const ListSelect& columns, const DocumentListFilter& filter);

// The figures of the totals panel that the list itself does not give.
struct ListTotals {
    double periodPaid = 0;     // ledger rows dated in the range
    double periodReturns = 0;  // negative lines dated in the range, posted or not
    int allCount = 0;          // posted documents
    double allPaid = 0;        // the whole ledger
    double allAmount = 0;      // posted lines less the posted documents' discounts
    double allReturns = 0;     // posted negative lines
    double allDiscount = 0;    // discounts of posted documents
    double allOpening = 0;     // opening balances of the partners `openingCondition` picks
};

// The all-time figures come from 单据汇总表, which triggers keep. Throws
// db::DbError.
ListTotals listTotals(const QString& connStr, const shell::DocumentTables& tables, const QString& openingCondition,
                      QDate from, QDate to);

// A totals figure as the panel shows it: plain decimal, no separators.
QString totalsText(double value);

enum class DocumentChange { Done, Missing };

// Marks the document's header and lines posted. Missing (nothing changed)
// when the number is blank or no header carries it. Runs in a transaction
// of its own, or as a part of the caller's. Throws db::DbError; then
// nothing is changed.
DocumentChange postDocument(const QString& connStr, const shell::DocumentTables& tables, const QString& number);

// Deletes the document in one transaction: its header, its lines (the kept
// stock totals follow), the ledger rows written with it or paying it (only
// those of `partnerName` when it is given) and the rows of `alsoDelete`
// (tables with a 单号 column). Missing (nothing deleted) when the number is
// blank or no header carries it: a blank number would otherwise match the
// ledger rows that belong to no document. Throws db::DbError; then nothing
// is deleted.
DocumentChange deleteDocument(const QString& connStr, const shell::DocumentTables& tables, const QString& number,
                              const std::optional<QString>& partnerName = {},
                              const QStringList& alsoDelete = {});

}  // namespace documents
