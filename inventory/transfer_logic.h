#pragma once
#include "platform/ui/mem_table.h"
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

namespace db {
class Query;
}
namespace shell {
struct SettingsState;
}

// Transfers between warehouses without their windows: the line table, the
// checks, saving a new transfer, rewriting, posting and deleting a saved one
// (each in one transaction) and the list statement. The stock of both
// warehouses follows through the kept totals: posted lines count, the source
// losing and the target gaining their moved quantity.
namespace inventory {

extern const QString kTransferTable;   // "调拨表"
extern const QString kTransferMarker;  // "件数": empty until the transfer is saved
extern const QString kTransferTemplateFolder;  // "调拨单格式"

// The fields of a transfer's line table. moveshuliang is the quantity moved;
// kcshuliang the source's stock when the line was picked; shuliang the stock
// the line records (数量).
std::vector<ui::MemField> transferLineFields();

// The line check of a transfer's line table: before each post `check` runs
// (the window's own part), then 辅助数量 follows the moved quantity and 小计
// and 进价小计 follow it too. A number typed into 辅助数量 counts auxiliary
// units and sets the moved quantity.
void watchTransferLines(ui::MemTable& lines, QObject* context, std::function<void()> check = {});

// The header as the window shows it.
struct TransferHeader {
    QString number;
    QDate date;
    QString target, source;
    QString reason, handler, note;
    bool posted = true;
};

// The first problem of the warehouses, as its message; empty when none.
// `checkSource`: an empty source is refused too (the view's save).
QString warehouseProblem(const QString& target, const QString& source, bool checkSource);

// The warnings that precede a save of a new transfer, one per line in table
// order: moving more than the line's stock, or a negative quantity.
QStringList stockWarnings(const ui::MemTable& lines);

// The first line the view's save refuses, as its message; empty when none.
// A negative quantity is no refusal but a warning (`negative` is set).
QString savedLineProblem(const ui::MemTable& lines, int row, bool* negative);

// The sum of the moved quantities, as the footer and 件数 show it.
double movedTotal(const ui::MemTable& lines);
QString movedTotalText(const ui::MemTable& lines);

// The report variables of a printed transfer, as its window shows it
// (`date` as the date box's text), with the company of `settings`.
QHash<QString, QString> transferPrintValues(const shell::SettingsState& settings, const TransferHeader& header,
                                            const QString& date, const QString& operatorName,
                                            const ui::MemTable& lines);

// The question before a save.
QString saveQuestion(const QString& target, const ui::MemTable& lines);

// The last positive price at which `code` was transferred into `target`;
// null when there is none. Throws db::DbError.
QVariant lastTransferPrice(const QString& connStr, const QString& target, const QString& code);

enum class TransferSave { Saved, NumberTaken, Empty };

// Fills the transfer's reserved header and writes its lines, in one
// transaction. NumberTaken (nothing written) when the reservation is gone;
// Empty (nothing written) when the table holds no line. Throws db::DbError;
// then nothing is written.
TransferSave saveNewTransfer(const QString& connStr, const TransferHeader& header, const ui::MemTable& lines);

enum class TransferChange { Done, Missing };

// Rewrites a saved transfer: its header, and its lines deleted and written
// again with the header's posted state, in one transaction. Missing when no
// saved header carries the number. Throws db::DbError; then nothing changed.
TransferChange rewriteTransfer(const QString& connStr, const TransferHeader& header, const ui::MemTable& lines);

// Posts the header and the lines in one transaction. Throws db::DbError.
TransferChange postTransfer(const QString& connStr, const QString& number);

// Deletes the lines and the header in one transaction. Throws db::DbError.
TransferChange deleteTransfer(const QString& connStr, const QString& number);

// Reads a saved transfer's lines, last entered first, into `lines` (emptied
// first) as the view shows them. Throws db::DbError.
void loadTransferLines(const QString& connStr, const QString& number, ui::MemTable& lines);

// The list's filters; a text that is empty after trimming adds nothing.
struct TransferListFilter {
    QDate from, to;
    QString target, source;         // equal
    QString reason, note, handler;  // containing
};
// Opens the headers of the range (reserved ones included) with the filters,
// by date and number. Throws db::DbError.
void openTransferList(db::Query& q, const QString& connStr, const TransferListFilter& filter);

// The two date-range reports over every line of the range; without the cost
// right they carry no cost column.
struct ReportPieces {
    QString head, tail;
};
ReportPieces transferRecordReport(bool costs);
ReportPieces transferSummaryReport(bool costs);

}  // namespace inventory
