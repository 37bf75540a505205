#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <span>
#include <utility>

class QComboBox;
class QFrame;
class QPushButton;
class QToolButton;
class QWidget;
namespace db {
class Query;
}
namespace ui {
class DataGrid;
class MemTable;
}

// What the saved sales and purchase documents share: walking the list they
// were opened from, reading their stored lines, and the payment rows of
// their partner ledger with the panel that lists them.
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

// The payment panel of a saved document, hidden: the buttons "添加付款",
// "修改金额", "删除所选", "刷  新" and "关闭(&C)" over a grid of the payment
// rows with the sum of their amounts.
struct PaymentPanel {
    QFrame* frame;
    ui::DataGrid* grid;
    QPushButton *add, *change, *remove, *refresh, *close;
};
PaymentPanel buildPaymentPanel(QWidget* parent);

// How a saved document's window is arranged, top to bottom: the caption
// (when there is one), the tool buttons with the print format box, the header
// panel, the payment panel, the line grid, its footer line, and the row of
// buttons at the right with `beside` (when there is one) at its left.
struct SavedDocumentParts {
    QString caption;
    QList<QToolButton*> tools;
    QComboBox* templates;
    QWidget *header, *payments, *lines, *footer, *beside;
    QList<QPushButton*> buttons;
};
void layOutSavedDocument(QWidget* window, const SavedDocumentParts& parts);

}  // namespace documents
