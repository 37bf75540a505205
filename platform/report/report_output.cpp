/*
 * Sends a laid-out document to a printer or a file. PDF export and printing share printOn(), which
 * sets the paper and paints page after page; JPEG paints the same pages into images. HTML and ODF
 * write the flowing body instead, and Excel, RTF and text go through a table built from the page
 * texts. While a PrintCapture is alive, printDocument() writes a PDF and records the job rather
 * than looking for a printer.
 */
#include "platform/report/report_output.h"
#include "platform/report/paged_document.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/printers.h"
#include "platform/ui/table_export.h"
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardItemModel>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <stdexcept>

namespace report {
namespace {

constexpr double kPictureDpi = 200;

// The living PrintCapture, not owned; null means real printing. Its destructor sets null, not an
// earlier capture, so captures must not overlap.
PrintCapture* g_capture = nullptr;

bool exportPictures(const PagedDocument& doc, const QString& path) {
    const QSizeF mm = doc.pageSizeMm();
    // Millimetres to pixels at 200 dpi: a page of 210 x 297 mm becomes 1654 x 2339.
    const QSize size(qRound(mm.width() / 25.4 * kPictureDpi),
                     qRound(mm.height() / 25.4 * kPictureDpi));
    const QFileInfo info(path);
    for (int p = 0; p < doc.pageCount(); ++p) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        doc.paintPage(painter, p, kPictureDpi);
        painter.end();
        // The first page takes the path as given; for "a.b.jpg" the second goes to "a.b_2.jpg" in
        // the same folder. A failed save ends the export, and pages saved before it stay on disk.
        const QString file = p == 0 ? path
                                    : info.dir().filePath(info.completeBaseName() + '_' +
                                                          QString::number(p + 1) + '.' +
                                                          info.suffix());
        if (!image.save(file, "JPEG", 90)) return false;
    }
    return true;
}

// The printed lines as a table: one row per line, a table row's cells in
// columns.
bool exportLines(const PagedDocument& doc, ui::TableFormat format, const QString& path) {
    QStandardItemModel model;
    int columns = 1;
    for (const QString& page : doc.pageTexts()) {
        for (const QString& line : page.split('\n')) {
            QList<QStandardItem*> row;
            for (const QString& cell : line.split('\t')) row << new QStandardItem(cell);
            // The widest line decides the column count: lines of 1, 4 and 2 cells give 4 columns,
            // and the shorter rows end in empty cells.
            columns = std::max(columns, int(row.size()));
            model.appendRow(row);
        }
    }
    model.setColumnCount(columns);
    QList<int> all;
    for (int c = 0; c < columns; ++c) {
        all << c;
        // Without a text of its own a column would report its number as its header, and the table
        // would gain a line the report does not have.
        model.setHeaderData(c, Qt::Horizontal, QString());
    }
    try {
        ui::writeTable(model, all, format, path);
    } catch (const std::runtime_error&) {
        return false;
    }
    return true;
}

}  // namespace

bool exportDocument(const PagedDocument& doc, ExportFormat format, const QString& path) {
    switch (format) {
    case ExportFormat::Pdf: {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return printOn(printer, doc) && QFileInfo::exists(path);
    }
    case ExportFormat::Jpeg: return exportPictures(doc, path);
    case ExportFormat::Html: {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) return false;
        return file.write(doc.body().toHtml().toUtf8()) >= 0;
    }
    case ExportFormat::Odf: {
        QTextDocumentWriter writer(path, "odf");
        return writer.write(&doc.body());
    }
    case ExportFormat::Excel: return exportLines(doc, ui::TableFormat::Excel, path);
    case ExportFormat::Rtf: return exportLines(doc, ui::TableFormat::Rtf, path);
    case ExportFormat::Text: return exportLines(doc, ui::TableFormat::Text, path);
    }
    return false;
}

QString exportFilter() {
    return QStringLiteral("PDF 文件|*.pdf|JPEG 图片|*.jpg|HTML 网页|*.html|"
                          "ODF 文档|*.odt|Excel 表格|*.xlsx|RTF 文档|*.rtf|文本文件|*.txt");
}

ExportFormat exportFormatAt(int filterEntry) {
    // Must keep the order of the entries in exportFilter(), because the dialog reports just a
    // position: 1 is PDF, 5 is Excel. Anything outside 1 to 7 falls back to PDF.
    static const ExportFormat order[] = {ExportFormat::Pdf,   ExportFormat::Jpeg,
                                         ExportFormat::Html,  ExportFormat::Odf,
                                         ExportFormat::Excel, ExportFormat::Rtf,
                                         ExportFormat::Text};
    return filterEntry >= 1 && filterEntry <= 7 ? order[filterEntry - 1] : ExportFormat::Pdf;
}

bool printOn(QPrinter& printer, const PagedDocument& doc) {
    // Paper wider than tall (a half sheet) is the portrait size turned.
    const QSizeF mm = doc.pageSizeMm();
    const bool landscape = mm.width() > mm.height();
    printer.setFullPage(true);
    // QPageLayout turns the sheet itself, so it wants the upright size: paper of 241 x 140 mm is
    // passed as 140 x 241 with Landscape. Margins are zero because the document is painted from
    // the corner of the paper. This has to be set before the painter begins.
    printer.setPageLayout(QPageLayout(QPageSize(landscape ? mm.transposed() : mm,
                                                QPageSize::Millimeter),
                                      landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      QMarginsF()));
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    for (int p = 0; p < doc.pageCount(); ++p) {
        // A new page is asked for between pages, not after the last, so no blank sheet follows.
        if (p > 0 && !printer.newPage()) return false;
        doc.paintPage(painter, p, printer.resolution());
    }
    return painter.end();
}

bool printDocument(const PagedDocument& doc, bool showDialog, const QString& printerName) {
    const QString name = printerName == QStringLiteral("预设") ? QString() : printerName;
    QPrinter printer(QPrinter::HighResolution);
    if (g_capture) {
        // Numbered by the jobs recorded so far, so the first is print-1.pdf. A cancelled or failed
        // job is not recorded, and the next one takes its number.
        const QString pdf = QDir(g_capture->folder_).filePath(
            QStringLiteral("print-%1.pdf").arg(g_capture->jobs.size() + 1));
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        if (showDialog && !ui::Dialogs::current().choosePrinter(printer)) return false;
        if (!printOn(printer, doc)) return false;
        g_capture->jobs.push_back({name, pdf, doc.pageTexts()});
        return true;
    }
    const std::optional<QPrinterInfo> info = ui::findPrinter(name);
    if (!info) return false;
    // Set before the dialog so that it starts from this printer. Cancelling there returns false
    // without a message; a failure while printing is told to the user.
    printer.setPrinterName(info->printerName());
    if (showDialog && !ui::Dialogs::current().choosePrinter(printer)) return false;
    if (!printOn(printer, doc)) {
        ui::sayPrinterFailed(info->printerName());
        return false;
    }
    return true;
}

PrintCapture::PrintCapture(const QString& folder) : folder_(folder) { g_capture = this; }
PrintCapture::~PrintCapture() { g_capture = nullptr; }

}  // namespace report
