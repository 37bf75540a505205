#include "cashier/cashier_window.h"
#include "platform/db/error.h"
#include "platform/ui/dialogs.h"
#include "shell/oplog.h"
#include "shell/pos_devices.h"
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace cashier {
namespace {
// The display takes a frame once its line has been up this long.
constexpr std::chrono::milliseconds kDisplaySettle{50};
}  // namespace

void Tform1::RzBitBtn12Click() {
    const QString failure = shell::OpenMoneyBox(PrinterPort, DrawerCmd);
    if (!failure.isEmpty()) ui::showMessage(failure);
    logDrawer();
    focusBarcode();
}

// A printer whose driver has the "Control" font turns these blanks into the
// drawer's pulse: the drawer of a printer the till cannot reach by port.
void Tform1::N5Click() {
    if (QPrinterInfo::defaultPrinter().isNull()) {
        ui::showMessage(QStringLiteral("没有找到默认打印机，无法通过打印方式开钱箱。"));
    } else {
        QPrinter printer;
        QPainter painter;
        if (painter.begin(&printer)) {
            painter.setFont(QFont(QStringLiteral("Control"), 9));
            painter.drawText(3, 3, QStringLiteral("       "));
            painter.end();
        } else {
            ui::showMessage(QStringLiteral("打印机无法打印，请检查打印机。"));
        }
    }
    logDrawer();
    focusBarcode();
}

void Tform1::logDrawer() {
    try {
        shell::AddLog(ConnStr, CurUserName,
                      QStringLiteral("开钱箱,") + CurUserName + QStringLiteral(",单号:") + RzEdit1->text(),
                      shell::LogFailure::Throw);
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("开钱箱的日志没有写入。")), e.message());
    }
}

void Tform1::ShowMoney(const QString& amount) {
    if (HasDisplay) shell::PoleDisplays::current().show(DisplayPort, amount, kDisplaySettle);
}

}  // namespace cashier
