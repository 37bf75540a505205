/*
 * Finds the printer for a job and tells the person when there is none or when it fails to start. A
 * file-wide flag, set by NoPrinters, makes the lookup come up empty whatever the system has.
 */
#include "platform/ui/printers.h"
#include "platform/ui/dialogs.h"

namespace ui {
namespace {

bool g_noPrinters = false;

}  // namespace

std::optional<QPrinterInfo> findPrinter(const QString& name) {
    const QPrinterInfo info = g_noPrinters      ? QPrinterInfo()
                              : name.isEmpty() ? QPrinterInfo::defaultPrinter()
                                               : QPrinterInfo::printerInfo(name);
    // One test covers the flag, an unknown name and a missing default, as each gives a null info.
    if (!info.isNull()) return info;
    showMessage(name.isEmpty() ? QStringLiteral("没有找到默认打印机，无法打印。")
                               : QStringLiteral("没有找到打印机：") + name);
    return std::nullopt;
}

void sayPrinterFailed(const QString& printerName) {
    showMessage(QStringLiteral("打印机无法开始打印：") + printerName);
}

NoPrinters::NoPrinters() { g_noPrinters = true; }
NoPrinters::~NoPrinters() { g_noPrinters = false; }

}  // namespace ui
