#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace ui {
class MemTable;
}

// The end of an operator's shift: the figures of the sales not yet settled,
// and the settlement that closes the shift, records it in 结算表 and marks
// the sales it counted, all or nothing.
namespace cashier {

struct ShiftFigures {
    QString shiftStart;        // the open shift's 上班时间; empty when none is open
    double salesTotal = 0;     // the lines' 实价 × 数量 (the sale discount not deducted)
    double receivedTotal = 0;  // the payment rows recorded under the sales' numbers
    int salesCount = 0;
    std::vector<qint64> counted;  // the 编号 of the sales summed
};

// The operator's open shift and the figures of every posted sale of the
// operator not yet settled, whenever it was made; held sales take no part.
// Throws db::DbError.
ShiftFigures countShift(const QString& connStr, const QString& operatorName);

struct Settlement {
    ShiftFigures figures;  // as recorded: the counted sales still unsettled
    QDateTime end;
};

// In one write transaction: closes every open shift of the operator at
// `now`, writes the 结算表 row, logs "下班登记" and marks settled exactly
// the sales of `counted` that are still posted and unsettled, whose figures
// the row records. A sale committed after the count is left for the next
// shift. Nothing when the operator has no open shift any more. Throws
// db::DbError, and then nothing is written.
std::optional<Settlement> settleShift(const QString& connStr, const QString& operatorName,
                                      const std::vector<qint64>& counted, const QDateTime& now);

// The settlement receipt for a receipt printer, GBK, each line ending CR LF,
// without printer commands. Its amount, as the question's, is said to the
// fen: the sales total sums lines at prices of four decimals (the discount
// amount, with the rounding of the total, not deducted).
QByteArray settlementReceipt(const QString& operatorName, const Settlement& settlement);

// The settled sales `counted`, one row per line (a sale without lines once),
// as the settlement template's data set SalesMainDB: a column both tables
// have keeps the sale's value; amounts and quantities stay numbers, as the
// template computes with them. Throws db::DbError.
void readSettledLines(const QString& connStr, const std::vector<qint64>& counted, ui::MemTable& lines);

// The question before the shift ends, with the figures.
QString shiftEndQuestion(const ShiftFigures& figures);

}  // namespace cashier
