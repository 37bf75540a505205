#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <span>
#include <utility>

namespace db {
class Query;
}
namespace ui {
class MemTable;
}

// What the saved sales and purchase documents share: walking the list they
// were opened from, reading their stored lines, and the payment rows of
// their partner ledger. Their windows' common layout is
// documents/saved_document_layout.h.
namespace documents {

// Appends every row of the opened query `rows` to `lines`: each field of
// `columns` (line field, stored column) takes its column, then `more` sets
// what a row adds beyond them, and the line is posted, so that the table's
// rules run for every line. Leaves the table at its first line. Throws what
// a row throws; then the line being added is dropped.
using StoredColumn = std::pair<const char*, const char*>;
void appendStoredLines(ui::MemTable& lines, db::Query& rows, std::span<const StoredColumn> columns,
                       const std::function<void()>& more);

// The number before (step −1) or after (step +1) `current` in the list a
// saved document was opened from; nothing at either end or when `current`
// is not in it.
std::optional<QString> neighbourNumber(const QStringList& numbers, const QString& current, int step);

// The ledger of a document's payments: the customers' 客户余额明细账 or the
// suppliers' 供应商余额明细账.
enum class Ledger { Customer, Supplier };

// Changes the amount of, or deletes, one payment row by its counter. False
// when the row is gone. Throw db::DbError; then nothing is changed.
bool changeLedgerPayment(const QString& connStr, Ledger ledger, qint64 id, double amount);
bool deleteLedgerPayment(const QString& connStr, Ledger ledger, qint64 id);

}  // namespace documents
