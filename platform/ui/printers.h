#pragma once
#include <QPrinterInfo>
#include <QString>
#include <optional>

namespace ui {

// The printer a job goes to: the one named, or the system's default for an
// empty name. When there is none it says so ("没有找到默认打印机，无法打印。",
// "没有找到打印机：<name>") and gives nothing. Reports and grids find their
// printer here alike.
std::optional<QPrinterInfo> findPrinter(const QString& name);

// Says that a printer found could not start the job.
void sayPrinterFailed(const QString& printerName);

// While one lives the system has no printer, whatever the machine has: tests
// of what a person hears then.
class NoPrinters {
public:
    NoPrinters();
    ~NoPrinters();
    NoPrinters(const NoPrinters&) = delete;
    NoPrinters& operator=(const NoPrinters&) = delete;
};

}  // namespace ui
