/*
 * Sends finished bytes to a CUPS destination as a raw job, or into a RawPrintCapture while one is
 * set. g_capture switches between the two: the capture's constructor sets it, its destructor
 * clears it, and defaultPrinterName and printRaw look at it before they call CUPS. A real job is
 * created, started, written and finished in that order, and only its creation decides the number
 * returned.
 */
#include "platform/devices/raw_print.h"
#include "platform/os/debug_log.h"
#include <cups/cups.h>

namespace devices {

namespace {

RawPrintCapture* g_capture = nullptr;

QString lastCupsError() { return QString::fromUtf8(cupsLastErrorString()); }

}  // namespace

int printerNotFoundError() { return IPP_STATUS_ERROR_NOT_FOUND; }

QString defaultPrinterName() {
    if (g_capture) return g_capture->defaultPrinter;
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (!dest) return QString();
    const QString name = QString::fromUtf8(dest->name);
    cupsFreeDests(1, dest);
    return name;
}

int printRaw(const QString& printer, const QString& title, const QByteArray& bytes) {
    // Tested before the capture, so an empty name fails there too and records no job.
    if (printer.isEmpty()) return printerNotFoundError();
    if (g_capture) {
        g_capture->jobs.push_back({printer, title, bytes});
        return 0;
    }
    const QByteArray name = printer.toUtf8();
    const QByteArray jobTitle = title.toUtf8();
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), jobTitle.constData(), 0, nullptr);
    if (job == 0) {
        os::debugLog(QStringLiteral("raw job to %1 refused: %2").arg(printer, lastCupsError()));
        const int error = cupsLastError();
        // 0 means success to the caller, so a refusal that left no error status is reported as a
        // missing printer.
        return error != IPP_STATUS_OK ? error : printerNotFoundError();
    }
    // Once the job exists the printer has been reached; what follows is
    // logged, as a driver's own failure would be.
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, name.constData(), job, jobTitle.constData(),
                          CUPS_FORMAT_RAW, 1) != HTTP_STATUS_CONTINUE ||
        cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.constData(), size_t(bytes.size())) !=
            HTTP_STATUS_CONTINUE ||
        cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData()) != IPP_STATUS_OK)
        os::debugLog(QStringLiteral("raw job %1 to %2 did not finish: %3")
                         .arg(job)
                         .arg(printer, lastCupsError()));
    return 0;
}

// Captures do not nest: a later one takes over, and the end of either leaves none set.
RawPrintCapture::RawPrintCapture() { g_capture = this; }
RawPrintCapture::~RawPrintCapture() { g_capture = nullptr; }

}  // namespace devices
