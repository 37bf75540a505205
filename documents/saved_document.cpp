/*
 * Steps through a list of document numbers, copies stored rows into a line table, and changes or
 * deletes single ledger rows by their 编号.
 */
#include "documents/saved_document.h"
#include "platform/db/query.h"
#include "platform/ui/mem_table.h"

namespace documents {
namespace {

QString ledgerTable(Ledger ledger) {
    return ledger == Ledger::Customer ? QStringLiteral("客户余额明细账") : QStringLiteral("供应商余额明细账");
}

}  // namespace

std::optional<QString> neighbourNumber(const QStringList& numbers, const QString& current, int step) {
    const qsizetype at = numbers.indexOf(current);
    // The `at < 0` test is needed by itself: for an unknown number, -1 with step +1 gives 0 and
    // would return the first entry.
    if (at < 0 || at + step < 0 || at + step >= numbers.size()) return std::nullopt;
    return numbers.at(at + step);
}

void appendStoredLines(ui::MemTable& lines, db::Query& rows, std::span<const StoredColumn> columns,
                       const std::function<void()>& more) {
    lines.disableControls();
    try {
        for (rows.first(); !rows.eof(); rows.next()) {
            lines.append();
            for (const auto& [field, column] : columns)
                lines.setValue(QString::fromUtf8(field), rows.field(QString::fromUtf8(column)).value());
            // `more` is called without a check, so it must hold a function. It runs while the new
            // line is still unposted and `rows` still stands on its row.
            more();
            lines.post();
        }
    } catch (...) {
        // The unfinished line is dropped and the controls enabled again before the exception goes
        // on; lines posted earlier stay in the table.
        lines.cancel();
        lines.enableControls();
        throw;
    }
    lines.first();
    lines.enableControls();
}

bool changeLedgerPayment(const QString& connStr, Ledger ledger, qint64 id, double amount) {
    db::Query q(connStr);
    q.setSql(QStringLiteral("update %1 set 付款金额=:amount where 编号=:id").arg(ledgerTable(ledger)));
    q.bind(QStringLiteral("amount"), amount);
    q.bind(QStringLiteral("id"), id);
    // No row with this 编号 means a count of 0 and so false, which tells a vanished payment from a
    // database error, which throws.
    return q.exec() == 1;
}

bool deleteLedgerPayment(const QString& connStr, Ledger ledger, qint64 id) {
    db::Query q(connStr);
    q.setSql(QStringLiteral("delete from %1 where 编号=:id").arg(ledgerTable(ledger)));
    q.bind(QStringLiteral("id"), id);
    return q.exec() == 1;
}

}  // namespace documents
