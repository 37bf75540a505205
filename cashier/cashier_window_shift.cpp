#include "cashier/cashier_window.h"
#include "cashier/receipt_print.h"
#include "cashier/shift_end.h"
#include "platform/db/error.h"
#include "platform/os/program_folder.h"
#include "platform/report/preview_window.h"
#include "platform/report/report.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/mem_table.h"
#include "sales/sales_receipt.h"
#include "shell/report_templates.h"
#include <QAction>
#include <QPushButton>

// The end of the operator's shift in the cashier window: the figures and
// the question, the settlement, then its receipt and the till's close.
namespace cashier {
namespace {

const QString kNoShift = QStringLiteral("您还没有进行上班登记，无法执行下班操作。");
const QString kSettlementFolder = QStringLiteral("其他格式");

}  // namespace

void Tform1::connectShiftEnd() {
    connect(RzBitBtn3, &QPushButton::clicked, this, &Tform1::RzBitBtn3Click, Qt::UniqueConnection);
    connect(N4, &QAction::triggered, this, &Tform1::RzBitBtn3Click, Qt::UniqueConnection);
}

void Tform1::RzBitBtn3Click() {
    std::optional<Settlement> settlement;
    try {
        const ShiftFigures figures = countShift(ConnStr, CurUserName);
        if (figures.shiftStart.isEmpty()) return ui::showMessage(kNoShift);
        if (ui::Dialogs::current().message(QStringLiteral("提示"), shiftEndQuestion(figures), ui::Buttons::YesNo,
                                           ui::Icon::Question) != ui::Answer::Yes)
            return focusBarcode();
        settlement = settleShift(ConnStr, CurUserName, figures.counted, os::now());
    } catch (const db::DbError& e) {
        return ui::showFailure(e.forPerson(QStringLiteral("下班登记没有完成。")), e.message());
    }
    if (!settlement) return ui::showMessage(kNoShift);
    ShiftStart = settlement->figures.shiftStart;
    // The books are right from here on: what follows only prints, and the
    // till closes whatever the printer does, as its shift is over.
    if (shell::flagOn(SysSetFlags, 20)) {
        ui::showMessage(QStringLiteral("下班登记完成，点击确定关闭软件。"));
    } else if (ui::ask(QStringLiteral("下班登记完成，选[是]则打印或导出结算明细小票。")) == ui::Answer::Yes) {
        if (shell::flagOn(SysSetFlags, 19)) return previewSettlement(settlement->figures.counted);
        const QString portError = QStringLiteral("端口错误，无法打印小票!");
        ui::showMessages({sales::sendRawReceipt(settlementReceipt(CurUserName, *settlement), PrinterPort,
                                                {portError, portError})});
    }
    closeWithoutAsking();
}

// The settlement template's preview; the till closes once it is closed. A
// template that is not there previews empty.
void Tform1::previewSettlement(const std::vector<qint64>& counted) {
    ui::MemTable lines;
    report::Report report;
    try {
        readSettledLines(ConnStr, counted, lines);
    } catch (const db::DbError& e) {
        ui::showFailure(QStringLiteral("结算明细没有读出。"), e.message());
    }
    const QString file = SettleReceiptFile.trimmed();
    if (!shell::templateFiles(kSettlementFolder).contains(file) ||
        !report.loadFromFile(os::programPath(QStringLiteral("data/") + kSettlementFolder + u'/' + file)))
        report.clear();
    report.setDataSet(QStringLiteral("SalesMainDB"), &lines);
    report.setValueCallback(receiptValues(ReceiptSale{}, lines, receiptSetup()));
    hide();
    auto* preview = new report::PreviewWindow(report.prepare());
    preview->setAttribute(Qt::WA_DeleteOnClose);
    connect(preview, &QObject::destroyed, this, &Tform1::closeWithoutAsking);
    preview->show();
}

}  // namespace cashier
