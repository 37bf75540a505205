/*
 * Sends small reports to each kind of output and checks what arrives: PDF, pictures, document and
 * table files, printers and the preview window. SmallPages supplies the report; PrintCapture
 * collects print jobs and ScriptedDialogs answers the dialogs, so nothing needs a person or a real
 * printer. The answers must be queued before the call that opens the dialog. Page counts are taken
 * from the report's own page texts and compared with what each output produced.
 */
#include "platform/report/paged_document.h"
#include "platform/report/preview_window.h"
#include "tests/fixtures/printers.h"
#include "tests/fixtures/scripted_dialogs.h"
#include "tests/platform/report/report_test_support.h"
#include <QApplication>
#include <QImageReader>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Returns the number of page objects found in the raw file, or -1 if it cannot be opened, which no
// expected count equals.
int pdfPages(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    return int(QString::fromLatin1(f.readAll())
                   .count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

// A report of `lines` sales lines on small pages (two pages from about 20 lines).
struct SmallPages {
    QTemporaryDir dir;
    report::Report report;
    std::unique_ptr<QStandardItemModel> lines;
    explicit SmallPages(int count) : lines(salesLines(count)) {
        report.loadFromFile(writeTemplate(
            dir, QStringLiteral("t.fr3"),
            QStringLiteral("<h3>[公司名称]</h3><table><tr data-band=\"SalesMainDB\"><td>[SalesMainDB.pinming]"
                           "</td><td>[SalesMainDB.xiaoji|0.00]</td></tr></table>"),
            QStringLiteral("width:100mm; height:80mm; margins:5mm")));
        // The report gets a bare pointer to the model held here, so the rows can be changed
        // through `lines` while the report is in use.
        report.setDataSet(QStringLiteral("SalesMainDB"), lines.get());
        report.setValueCallback([](const QString& n) {
            return n == QStringLiteral("公司名称") ? QVariant(QStringLiteral("测试商店")) : QVariant();
        });
    }
    QString file(const QString& name) const { return dir.filePath(name); }
};

// Finds the preview among the application's top-level windows, since showPreview() is not asked
// for a pointer. Hidden windows are passed over, so one closed by an earlier test is not taken for
// the new one.
report::PreviewWindow* openPreview() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<report::PreviewWindow*>(w); p && p->isVisible()) return p;
    return nullptr;
}

}  // namespace

TEST(ReportOutput, PdfAndOnePicturePerPage) {
    SmallPages r(40);
    const int pages = int(r.report.pageTexts().size());
    // At least two pages are needed, or the numbering of the further pictures would go unchecked.
    ASSERT_GE(pages, 2);
    ASSERT_TRUE(r.report.exportPdf(r.file(QStringLiteral("单据.pdf"))));
    EXPECT_EQ(pdfPages(r.file(QStringLiteral("单据.pdf"))), pages);

    ASSERT_TRUE(r.report.exportTo(r.file(QStringLiteral("单据.jpg")), report::ExportFormat::Jpeg));
    QImageReader first(r.file(QStringLiteral("单据.jpg")));
    EXPECT_EQ(first.format(), "jpeg");
    // 100 / 25.4 × 200 is about 787.4, so one pixel of tolerance covers the rounding.
    EXPECT_NEAR(first.size().width(), 100 / 25.4 * 200, 1);  // 100 mm at 200 dpi
    // The first page keeps the plain file name and numbering starts at _2: three pages give
    // 单据.jpg, 单据_2.jpg and 单据_3.jpg.
    for (int p = 2; p <= pages; ++p)
        EXPECT_TRUE(QFile::exists(r.file(QStringLiteral("单据_%1.jpg").arg(p)))) << p;
    // One number further must not exist, so no surplus picture is written.
    EXPECT_FALSE(QFile::exists(r.file(QStringLiteral("单据_%1.jpg").arg(pages + 1))));
}

TEST(ReportOutput, DocumentAndTableFormats) {
    SmallPages r(3);
    const struct {
        report::ExportFormat format;
        const char* name;
    } cases[] = {{report::ExportFormat::Html, "r.html"}, {report::ExportFormat::Odf, "r.odt"},
                 {report::ExportFormat::Excel, "r.xlsx"}, {report::ExportFormat::Rtf, "r.rtf"},
                 {report::ExportFormat::Text, "r.txt"}};
    for (const auto& c : cases) {
        const QString path = r.file(QString::fromLatin1(c.name));
        EXPECT_TRUE(r.report.exportTo(path, c.format)) << c.name;
        EXPECT_GT(QFileInfo(path).size(), 0) << c.name;
    }
    QFile html(r.file(QStringLiteral("r.html")));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    // The last of the three lines is in the file, so the data reached it and not just the layout.
    EXPECT_TRUE(QString::fromUtf8(html.readAll()).contains(QStringLiteral("商品3")));
    // The directory does not exist, and the export must report that by its return value.
    EXPECT_FALSE(r.report.exportTo(r.file(QStringLiteral("无此目录/r.pdf")), report::ExportFormat::Pdf));
}

TEST(ReportPrint, GoesToTheNamedPrinterWithOrWithoutTheDialog) {
    SmallPages r(2);
    QTemporaryDir out;
    report::PrintCapture capture(out.path());
    ScriptedDialogs dialogs;
    EXPECT_TRUE(r.report.print(false));
    EXPECT_TRUE(r.report.print(false, QStringLiteral("预设")));
    EXPECT_TRUE(r.report.print(false, QStringLiteral("后厨打印机")));
    EXPECT_TRUE(dialogs.printerDialogs.isEmpty());
    // One answer for each dialog, in order: the first print is cancelled, the second accepted.
    dialogs.printerAnswers = {false, true};
    EXPECT_FALSE(r.report.print(true));
    EXPECT_TRUE(r.report.print(true));
    EXPECT_EQ(dialogs.printerDialogs.size(), 2);
    // Three jobs without a dialog and the one accepted. The cancelled print returned false and
    // left no job.
    ASSERT_EQ(capture.jobs.size(), 4u);
    EXPECT_EQ(capture.jobs[0].printerName, QString());
    // The name 预设 gives the same empty printer name as passing none.
    EXPECT_EQ(capture.jobs[1].printerName, QString());
    EXPECT_EQ(capture.jobs[2].printerName, QStringLiteral("后厨打印机"));
    EXPECT_EQ(capture.jobs[3].pageTexts, r.report.pageTexts());
    EXPECT_EQ(pdfPages(capture.jobs[3].pdfPath), 1);
    EXPECT_TRUE(dialogs.shown.empty());
}

// A wrong printer name must not fall back to another printer or to the dialog: print() fails and
// one message names the printer.
TEST(ReportPrint, AnUnknownPrinterIsToldAndNothingPrints) {
    SmallPages r(1);
    ScriptedDialogs dialogs;
    EXPECT_FALSE(r.report.print(false, QStringLiteral("不存在的打印机")));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("没有找到打印机：不存在的打印机")});
    EXPECT_TRUE(dialogs.printerDialogs.isEmpty());
}

TEST(ReportPreview, ShowsPagesZoomsPrintsAndExports) {
    SmallPages r(40);
    QTemporaryDir out;
    report::PrintCapture capture(out.path());
    ScriptedDialogs dialogs;
    QWidget form;
    form.setWindowTitle(QStringLiteral("销售日报表"));
    r.report.showPreview(&form);
    report::PreviewWindow* preview = openPreview();
    ASSERT_NE(preview, nullptr);
    // Counted before the rows are removed below, so it describes the report as the preview
    // received it.
    const int pages = int(r.report.pageTexts().size());
    EXPECT_EQ(preview->pageCount(), pages);
    const auto* label = preview->findChild<QLabel*>(QStringLiteral("pageLabel"));
    EXPECT_EQ(label->text(), QStringLiteral(" 第 1 页 / 共 %1 页 ").arg(pages));
    preview->showPage(1);
    EXPECT_EQ(preview->currentPage(), 1);
    // Page indexes start at 0, so the count itself is the first index past the end.
    preview->showPage(pages);  // past the end: stays
    EXPECT_EQ(preview->currentPage(), 1);
    preview->setZoom(2.0);
    EXPECT_DOUBLE_EQ(preview->zoom(), 2.0);

    // The preview keeps the report as prepared, whatever the form does next.
    r.lines->removeRows(0, 39);
    // One line is left in the model, which would fill a single page; the job must still hold all
    // the pages counted earlier.
    EXPECT_TRUE(preview->printReport());
    ASSERT_EQ(capture.jobs.size(), 1u);
    EXPECT_EQ(capture.jobs[0].pageTexts.size(), pages);
    EXPECT_EQ(dialogs.printerDialogs.size(), 1);

    // The first answer is a name without an extension, the second an empty one, which stands for
    // cancelling.
    dialogs.files = {out.filePath(QStringLiteral("预览")), QString()};
    // The chosen filter decides the format here: the files checked below have gained .jpg.
    dialogs.filterChoices = {2};
    EXPECT_TRUE(preview->exportReport());
    // The suggested file name comes from the title of the form that opened the preview.
    EXPECT_EQ(dialogs.savedNames, QStringList{QStringLiteral("销售日报表")});
    EXPECT_TRUE(QFile::exists(out.filePath(QStringLiteral("预览.jpg"))));
    EXPECT_TRUE(QFile::exists(out.filePath(QStringLiteral("预览_2.jpg"))));
    EXPECT_FALSE(preview->exportReport());  // cancelled
    preview->close();
}

// A report without a layout still opens its window, but it has no pages and printing it fails.
TEST(ReportPreview, AnEmptyReportPreviewsNoPage) {
    report::Report empty;
    empty.showPreview();
    report::PreviewWindow* preview = openPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->pageCount(), 0);
    EXPECT_FALSE(preview->printReport());
    preview->close();
}
