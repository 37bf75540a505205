#include "platform/ui/data_grid.h"
#include "platform/ui/grid_print.h"
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPrinter>
#include <QRawFont>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const ui::GridPrintOptions kLogOptions{
    QStringLiteral("用 户 操 作 日 志"), QStringLiteral("黑体"), 14, true,
    QStringLiteral("第 &[Page] 页  共 &[Pages] 页          &[date]"), {}};

// Prints the grid to a PDF file; returns the pages printed and the pages the
// file holds.
std::pair<int, int> printToPdf(const ui::DataGrid& grid, const QString& path) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    const int printed = grid.print(printer, kLogOptions);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {printed, -1};
    const QString pdf = QString::fromLatin1(f.readAll());
    return {printed, int(pdf.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))))};
}

std::vector<std::vector<QVariant>> logRows(int count, const QString& action) {
    std::vector<std::vector<QVariant>> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back({qint64(i + 1), QStringLiteral("管理员"), action,
                        QStringLiteral("2025-03-03 09:05:07")});
    return rows;
}

// Whether the font's own glyphs, none borrowed, write a Latin letter and a
// Chinese character.
bool writesLatinAndChinese(const QFont& font) {
    const QRawFont raw = QRawFont::fromFont(font);
    return raw.supportsCharacter(u'A') && raw.supportsCharacter(u'中');
}

}  // namespace

TEST(GridPrint, PageTextsNameThePageThePagesAndTheDate) {
    const QString date = QStringLiteral("2025-03-03");
    EXPECT_EQ(ui::expandPageText(kLogOptions.footer, 2, 5, date),
              "第 2 页  共 5 页          2025-03-03");
    EXPECT_EQ(ui::expandPageText(QStringLiteral("&[page]/&[PAGES] &[Date]"), 1, 1, date),
              "1/1 2025-03-03");
    EXPECT_EQ(ui::expandPageText(QStringLiteral("用 户 操 作 日 志"), 3, 4, date),
              "用 户 操 作 日 志");
}

TEST(GridPrint, PrintsEveryRowOnAsManyPagesAsItsTextNeeds) {
    QTemporaryDir dir;
    ui::DataGrid grid;
    grid.setColumns({"编号", "操作员", "操作", "时间"});
    grid.setColumnWidth(QStringLiteral("操作"), 333);

    const auto empty = printToPdf(grid, dir.filePath(QStringLiteral("empty.pdf")));
    EXPECT_EQ(empty, std::make_pair(1, 1));

    grid.setRows({"编号", "操作员", "操作", "时间"}, logRows(60, QStringLiteral("登录系统")));
    const auto shortRows = printToPdf(grid, dir.filePath(QStringLiteral("short.pdf")));
    EXPECT_GE(shortRows.first, 1);
    EXPECT_EQ(shortRows.second, shortRows.first);

    // Rows grow to hold their whole text, so the same rows with a long
    // action need more pages.
    grid.setRows({"编号", "操作员", "操作", "时间"},
                 logRows(60, QStringLiteral("修改商品档案 ").repeated(30)));
    const auto longRows = printToPdf(grid, dir.filePath(QStringLiteral("long.pdf")));
    EXPECT_GT(longRows.first, shortRows.first);
    EXPECT_EQ(longRows.second, longRows.first);
}

// A grid whose font borrows its Chinese glyphs, or its Latin ones, from
// another prints wholly in a font that writes both, keeping its size and
// weight; one that writes both itself keeps its own. Which other fonts are
// installed (a Chinese fallback font without Latin letters sorts first)
// changes nothing.
TEST(GridPrint, PrintsInAFontThatWritesChinese) {
    const QStringList chinese = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
    QStringList both;
    for (const QString& family : chinese)
        if (writesLatinAndChinese(QFont(family))) both << family;
    if (both.isEmpty() || !QFontDatabase::hasFamily(QStringLiteral("DejaVu Sans")))
        GTEST_SKIP() << "needs DejaVu Sans and a font that writes Latin and Chinese";
    QFont latin(QStringLiteral("DejaVu Sans"), 9);
    QFont bold(QStringLiteral("DejaVu Sans"), 12, QFont::Bold);
    QFont own(both.last(), 10);
    QList<QFont> fonts{latin, bold, own};
    for (const QString& family : chinese) fonts << QFont(family, 11);
    for (const QFont& font : fonts) {
        const QFont printed = ui::printFont(font);
        EXPECT_TRUE(writesLatinAndChinese(printed)) << font.family().toStdString();
        EXPECT_EQ(printed.pointSizeF(), font.pointSizeF());
        EXPECT_EQ(printed.weight(), font.weight());
    }
    EXPECT_EQ(QFontInfo(ui::printFont(own)).family(), QFontInfo(own).family());

    // Every glyph on the page, Chinese or not, comes from that one font.
    QTemporaryDir dir;
    ui::DataGrid grid;
    grid.setFont(latin);
    grid.setRows({"编号", "操作员", "操作", "时间"}, logRows(3, QStringLiteral("登录系统 Login")));
    const QString path = dir.filePath(QStringLiteral("fonts.pdf"));
    ASSERT_EQ(printToPdf(grid, path).first, 1);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString pdf = QString::fromLatin1(f.readAll());
    QStringList pageFonts;
    auto it = QRegularExpression(QStringLiteral("/BaseFont\\s*/([\\w+-]+)")).globalMatch(pdf);
    while (it.hasNext()) pageFonts << it.next().captured(1);
    pageFonts.removeDuplicates();
    EXPECT_EQ(pageFonts.size(), 1) << pageFonts.join(u' ').toStdString();
    for (const QString& name : pageFonts)
        EXPECT_FALSE(name.contains(QStringLiteral("DejaVu"))) << name.toStdString();
}

// Text lines print under the first page's header, before the grid: a report
// of lines alone runs over as many pages as the lines need, a long line wraps
// onto more of the page, and the grid follows the lines.
TEST(GridPrint, PrintsTextLinesBeforeTheGrid) {
    QTemporaryDir dir;
    const auto pages = [&](const ui::DataGrid& grid, const QStringList& lines) {
        ui::GridPrintOptions options = kLogOptions;
        options.textLines = lines;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString path = dir.filePath(QStringLiteral("lines.pdf"));
        printer.setOutputFileName(path);
        const int printed = grid.print(printer, options);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QString pdf = QString::fromLatin1(f.readAll());
        EXPECT_EQ(pdf.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))), printed);
        return printed;
    };
    const auto lines = [](int count, const QString& text) {
        QStringList out;
        for (int i = 0; i < count; ++i) out << text;
        return out;
    };
    const QString line = QStringLiteral("=====进货情况=====");

    ui::DataGrid textOnly;
    EXPECT_EQ(pages(textOnly, lines(3, line)), 1);
    const int many = pages(textOnly, lines(300, line));
    EXPECT_GE(many, 3);
    EXPECT_GT(pages(textOnly, lines(300, line.repeated(40))), many);

    ui::DataGrid grid;
    grid.setRows({"编号", "操作员", "操作", "时间"}, logRows(60, QStringLiteral("登录系统")));
    const int gridOnly = pages(grid, {});
    EXPECT_EQ(pages(grid, lines(3, line)), gridOnly);
    // The grid starts on the last page of text, or on the next when that
    // page is full.
    const int both = pages(grid, lines(300, line));
    EXPECT_GE(both, many + gridOnly - 1);
    EXPECT_LE(both, many + gridOnly);
}
