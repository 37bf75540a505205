#pragma once
#include <QString>
#include <QStringList>
#include <vector>

class QPrinter;

namespace report {

class PagedDocument;

// The formats a prepared report can be saved in.
enum class ExportFormat { Pdf, Jpeg, Html, Odf, Excel, Rtf, Text };

// Writes every page to `path`. JPEG writes one picture per page: the first
// at `path`, page n at "<name>_n.jpg" beside it. HTML and ODF keep the body
// as one flowing document; Excel, RTF and text keep the printed lines, a
// table row's cells in columns. False when the file cannot be written.
bool exportDocument(const PagedDocument& doc, ExportFormat format, const QString& path);

// The export formats as a file-dialog filter ("PDF 文件|*.pdf|…"), in the
// order of ExportFormat, and the format of the chosen 1-based entry.
QString exportFilter();
ExportFormat exportFormatAt(int filterEntry);

// Prints every page on `printer` (its page size is set from the document).
// False when the printer cannot start.
bool printOn(QPrinter& printer, const PagedDocument& doc);

// Prints to `printerName` (empty or "预设": the default printer), showing
// the printer dialog first when asked; false when cancelled or failed, the
// failure told to the user.
bool printDocument(const PagedDocument& doc, bool showDialog, const QString& printerName);

// While one lives, every print job goes to a PDF file in `folder` instead of
// a printer (tests check what was printed and for which printer).
class PrintCapture {
public:
    struct Job {
        QString printerName;  // as asked for; empty for the default printer
        QString pdfPath;
        QStringList pageTexts;
    };
    explicit PrintCapture(const QString& folder);
    ~PrintCapture();
    PrintCapture(const PrintCapture&) = delete;
    PrintCapture& operator=(const PrintCapture&) = delete;

    std::vector<Job> jobs;

private:
    friend bool printDocument(const PagedDocument&, bool, const QString&);
    QString folder_;
};

}  // namespace report
