/*
 * Puts the operator's messages around draws that drawNumber and productCode do: a busy notice
 * during a number draw, then a message box if the draw reports something.
 */
#include "shell/number_draws.h"
#include "platform/ui/busy_progress.h"
#include "platform/ui/dialogs.h"

namespace shell {

QString Makenewdanhao(const Numbering& n, const QString& table, QDate date, const QString& markerColumn,
                      const QString& dateColumn) {
    // The lambda limits the life of the busy notice: it is destroyed before the draw's own message
    // box opens, so the two never stand on screen together.
    const DrawnNumber drawn = [&] {
        // The draw writes: a new document, or the next after a save, says
        // what it waits for behind another program's save.
        const ui::BusyProgress busy(QStringLiteral("正在取新单号……"), 0, n.connStr);
        return drawNumber(n, table, date, markerColumn, dateColumn);
    }();
    if (!drawn.notice.isEmpty()) ui::showMessage(drawn.notice);
    return drawn.number;
}

void redrawTakenNumber(const Numbering& n, const QString& table, QString& number, QDate date,
                       const QString& markerColumn, const QString& dateColumn) {
    ui::showMessage(kNumberTaken);
    number = Makenewdanhao(n, table, date, markerColumn, dateColumn);
}

QString GetNewProBianhao(const Numbering& n, const QString& table, const QString& prefix, const QString& keyColumn,
                         const QString& category) {
    const ProductCode made = productCode(n, table, prefix, keyColumn, category);
    // The code is returned even when the search gave up; the message is all that tells the two
    // cases apart.
    if (made.gaveUp) ui::showMessage(kNoFreeProductCode);
    return made.code;
}

}  // namespace shell
