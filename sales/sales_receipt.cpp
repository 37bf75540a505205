/*
 * Builds a sales receipt as raw printer bytes and sends it, or prints it through the receipt
 * template instead. On the raw path rawReceiptBytes lays out the text and sendRawReceipt picks the
 * way out from the port's name. Failures there are logged with their technical detail, while the
 * caller gets back the text to show, empty meaning success.
 */
#include "sales/sales_receipt.h"
#include "platform/db/query.h"
#include "platform/os/debug_log.h"
#include "platform/os/locale_formats.h"
#include "platform/text/gbk.h"
#include "platform/ui/mem_table.h"
#include "platform/devices/device_file.h"
#include "shell/pos_devices.h"

namespace sales {

namespace {

const QByteArray kLineEnd("\r\n");

QString lineText(const ui::MemTable& lines, int row, const QString& field) {
    return db::Field(lines.value(row, field)).asString();
}

QString receiptFailed(const QString& detail, const QString& failureText) {
    os::debugLog(QStringLiteral("receipt not printed: ") + detail);
    return failureText;
}

}  // namespace

// The length is taken after the conversion because columns count bytes: 件 is one character but two
// GBK bytes, so a width of 3 adds one blank.
QByteArray gbkPadded(const QString& text, int width) {
    QByteArray bytes = text::toGbk(text);
    if (bytes.size() < width) bytes.append(width - bytes.size(), ' ');
    return bytes;
}

// The indent and the padded 规格 together decide where the unit starts: a short text takes 5+8 = 13
// bytes, and one of 11 bytes takes 2+11 = 13 as well. The subtotal comes last and needs no
// padding.
QByteArray receiptDetailLine(const ui::MemTable& lines, int row) {
    const auto field = [&](const char* name) { return lineText(lines, row, QString::fromUtf8(name)); };
    const QString guige = field("guige");
    // A long 规格 text starts nearer the edge so the columns stay in reach.
    QByteArray detail(text::toGbk(guige).size() >= 8 ? 2 : 5, ' ');
    detail += gbkPadded(guige, 8) + ' ' + gbkPadded(field("danwei"), 3) + ' ' +
              gbkPadded(field("shuliang"), 2) + ' ' + gbkPadded(field("shijia"), 5) + ' ' +
              text::toGbk(field("xiaoji"));
    return detail;
}

QByteArray rawReceiptBytes(const SalesPrintHeader& header, const ui::MemTable& lines, const QDateTime& printedAt) {
    QByteArray out;
    const auto line = [&out](const QByteArray& bytes) { out += bytes + kLineEnd; };
    const QByteArray dashes(31, '-');
    // The reset has to come first, since it would undo any mode set before it.
    line(QByteArray("\x1B\x40"));
    line({});  // the head text: the back office has none
    line(text::toGbk(QStringLiteral("日期:") + header.date + QStringLiteral("  单号：") + header.number));
    line(dashes);
    line(text::toGbk(QStringLiteral("品名      规格 单位 数量 单价 小计")));
    for (int r = 0; r < lines.recordCount(); ++r) {
        line(text::toGbk(lineText(lines, r, QStringLiteral("pinming"))));
        line(receiptDetailLine(lines, r));
    }
    line(dashes);
    // The total is the header's text as shown, not a sum over the lines printed above.
    line(text::toGbk(QStringLiteral("实收总额：") + header.totalText + QStringLiteral(" 元")));
    line(text::toGbk(QStringLiteral("打印时间：") + os::formatDateTime(printedAt)));
    line({});  // the foot text: none either
    for (int i = 0; i < 4; ++i) line("  ");
    // The length is given because the command ends in a zero byte. Without it the array would stop
    // after three bytes and the printer would take the following CR as the missing parameter.
    line(QByteArray("\x1D\x56\x42\x00", 4));
    return out;
}

QString writeReceiptTo(const QString& device, const QByteArray& bytes, const QString& failureText) {
    if (!devices::writeToDevice(device, bytes)) return receiptFailed(device, failureText);
    return {};
}

// The port is trimmed and USB matches in any letter case, so " usb " also goes to the default
// printer. Other ports have two separate failures, no device for the name and a failed write, each
// with its own text.
QString sendRawReceipt(const QByteArray& bytes, const QString& receiptPort, const ReceiptFailureTexts& texts) {
    const QString port = receiptPort.trimmed();
    // A printer on USB takes the receipt as a raw job; its failure is told as
    // the print system's error number.
    if (port.compare(QLatin1String("USB"), Qt::CaseInsensitive) == 0) {
        const QString failure = shell::P_WriteToPrinter(shell::GetDefaultPrinterName(), bytes);
        return failure.isEmpty() ? QString() : receiptFailed(QStringLiteral("raw job to the default printer"), failure);
    }
    const QString device = shell::portDevice(port);
    if (device.isEmpty()) return receiptFailed(QStringLiteral("no device for the port ") + port, texts.noDevice);
    return writeReceiptTo(device, bytes, texts.notWritten);
}

documents::PrintOutcome printTemplateReceipt(ui::MemTable& lines, const SalesPrintHeader& header,
                                             const PrintSetup& setup) {
    report::Report report;
    if (QString refused = prepareSalesReport(report, lines, header, setup.receiptTemplate, setup); !refused.isEmpty())
        return {false, {refused}};
    // The second printer of the set-up is not considered here: one copy is printed, and the dialog
    // depends on printDialog alone.
    return {report.print(setup.printDialog), {}};
}

}  // namespace sales
