#pragma once
#include "shell/trigger_text.h"
#include <QString>
#include <QStringList>
#include <vector>

// The all-time figures of the lists of saved sales and purchase documents,
// kept in 单据汇总表 (one row per kind, named by its header table) by
// triggers on the header, line and ledger tables. What each kind's row sums
// is stated once, in document_totals.cpp: the delivered triggers
// (data/schema.sql) are generated from it.
namespace shell {

// The tables of one kind of document.
struct DocumentTables {
    const char* header;         // one row per document
    const char* lines;          // its lines: 单号, 数量, 实价, 有效, 短日期
    const char* ledger;         // the partner ledger: 单号, 付款金额, 付款日期
    const char* ledgerDocument; // the ledger column naming a document it pays
};

// The two kinds of document.
inline constexpr DocumentTables kSalesDocumentTables{"销售记录表", "销售记录明细表", "客户余额明细账", "销售单号"};
inline constexpr DocumentTables kPurchaseDocumentTables{"采购明细表", "采购明细记录表", "供应商余额明细账", "进货单号"};
inline constexpr DocumentTables kDocumentKinds[] = {kSalesDocumentTables, kPurchaseDocumentTables};

// A trigger that keeps 单据汇总表 and its statement, as the delivered
// database holds it.
struct TotalsTrigger {
    QString name;
    QString sql;
};

// Every one of them, in the delivered order: per kind, those of its header,
// line and ledger tables, each after an insert, a delete and an update.
std::vector<TotalsTrigger> documentTotalsTriggers(TriggerDialect dialect = TriggerDialect::File);

// Sums the all-time figures of one kind of document afresh from its rows
// into its row of 单据汇总表, for a database that had none. Throws
// db::DbError.
void fillDocumentTotals(const QString& connStr, const DocumentTables& tables);

}  // namespace shell
