#pragma once
#include <QByteArray>
#include <QString>
#include <vector>

namespace devices {

// The system's default print destination; empty when there is none.
QString defaultPrinterName();

// Sends `bytes` unchanged to `printer` as one raw job titled `title`.
// Returns 0 when the printer took the job, otherwise the print system's
// error number (the destination cannot be found or refuses the job).
int printRaw(const QString& printer, const QString& title, const QByteArray& bytes);

// While one lives, raw jobs go into `jobs` instead of the print system and
// `defaultPrinter` stands for the system's default destination (tests see
// exactly what a printer would have received).
class RawPrintCapture {
public:
    struct Job {
        QString printer;
        QString title;
        QByteArray bytes;
    };
    RawPrintCapture();
    ~RawPrintCapture();
    RawPrintCapture(const RawPrintCapture&) = delete;
    RawPrintCapture& operator=(const RawPrintCapture&) = delete;

    QString defaultPrinter;
    std::vector<Job> jobs;
};

// The error number for a destination that does not exist (also an empty name).
int printerNotFoundError();

}  // namespace devices
