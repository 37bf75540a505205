#include "sales/sales_receipt.h"
#include "platform/db/query.h"
#include "platform/os/debug_log.h"
#include "platform/os/locale_formats.h"
#include "platform/text/gbk.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/mem_table.h"
#include "platform/devices/device_file.h"
#include "shell/main_window.h"
#include "shell/pos_devices.h"

namespace sales {

namespace {

const QByteArray kLineEnd("\r\n");

// GBK `bytes`, padded with blanks to `width` bytes; a longer text stays whole.
QByteArray padded(QByteArray bytes, int width) {
    if (bytes.size() < width) bytes.append(width - bytes.size(), ' ');
    return bytes;
}

QString lineText(const ui::MemTable& lines, int row, const QString& field) {
    return db::Field(lines.value(row, field)).asString();
}

// The device file of a receipt printer port of the settings; empty for a
// port that is no device file here.
bool receiptFailed(const QString& detail) {
    os::debugLog(QStringLiteral("receipt not printed: ") + detail);
    ui::showMessage(QStringLiteral("打印出错，无法打印小票!"));
    return false;
}

}  // namespace

QByteArray rawReceiptBytes(const SalesPrintHeader& header, const ui::MemTable& lines, const QDateTime& printedAt) {
    QByteArray out;
    const auto line = [&out](const QByteArray& bytes) { out += bytes + kLineEnd; };
    const QByteArray dashes(31, '-');
    line(QByteArray("\x1B\x40"));
    line({});  // the head text: the back office has none
    line(text::toGbk(QStringLiteral("日期:") + header.date + QStringLiteral("  单号：") + header.number));
    line(dashes);
    line(text::toGbk(QStringLiteral("品名      规格 单位 数量 单价 小计")));
    for (int r = 0; r < lines.recordCount(); ++r) {
        const auto gbk = [&](const char* field) { return text::toGbk(lineText(lines, r, QString::fromUtf8(field))); };
        line(gbk("pinming"));
        const QByteArray guige = gbk("guige");
        // A long 规格 text starts nearer the edge so the columns stay in reach.
        QByteArray detail(guige.size() >= 8 ? 2 : 5, ' ');
        detail += padded(guige, 8) + ' ' + padded(gbk("danwei"), 3) + ' ' + padded(gbk("shuliang"), 2) + ' ' +
                  padded(gbk("shijia"), 5) + ' ' +
                  gbk("xiaoji");
        line(detail);
    }
    line(dashes);
    line(text::toGbk(QStringLiteral("实收总额：") + header.totalText + QStringLiteral(" 元")));
    line(text::toGbk(QStringLiteral("打印时间：") + os::formatDateTime(printedAt)));
    line({});  // the foot text: none either
    for (int i = 0; i < 4; ++i) line("  ");
    line(QByteArray("\x1D\x56\x42\x00", 4));
    return out;
}

bool writeReceiptTo(const QString& device, const QByteArray& bytes) {
    if (device.isEmpty()) return receiptFailed(QStringLiteral("no device for the receipt printer port"));
    if (!devices::writeToDevice(device, bytes)) return receiptFailed(device);
    return true;
}

bool sendRawReceipt(const QByteArray& bytes) {
    const QString port = Form1()->PrinterPort.trimmed();
    // A printer on USB takes the receipt as a raw job; it tells its own failure.
    if (port.compare(QLatin1String("USB"), Qt::CaseInsensitive) == 0)
        return shell::P_WriteToPrinter(shell::GetDefaultPrinterName(), bytes);
    return writeReceiptTo(shell::portDevice(port), bytes);
}

bool printTemplateReceipt(ui::MemTable& lines, const SalesPrintHeader& header) {
    report::Report report;
    if (!prepareSalesReport(report, lines, header, Form1()->ReceiptFile)) return false;
    return report.print(Form1()->PrintDialog);
}

}  // namespace sales
