/*
 * Writes small templates, prepares them and compares the page text, the page size or the painted
 * pixels with exact expectations. The first tests cover placeholders, bands and sums, the later
 * ones file encodings, page descriptions, page breaks and the rules that close a broken table.
 * Most go the same way: load the template, attach data set and callback, then ask for the pages.
 * In page text the cells of a row are separated by tabs and the rows and paragraphs by line
 * breaks, which is what the expected strings spell out.
 */
#include "platform/report/paged_document.h"
#include "platform/text/gbk.h"
#include "tests/fixtures/printers.h"
#include "tests/platform/report/report_test_support.h"
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// The lambda holds its own copy of the table, so a temporary may be passed in. A name that is not
// listed gives an invalid QVariant.
report::ValueCallback values(const QHash<QString, QVariant>& table) {
    return [table](const QString& name) { return table.value(name); };
}

// Shared by several tests. The band row repeats for each record, while the sums and the first-row
// line stand outside it. PinMing and pinming are spelled differently to show that case in field
// names does not matter.
const QString kLinesTable = QStringLiteral(
    "<p>单号：[单号]</p>"
    "<table><tr><td>序</td><td>品名</td><td>金额</td></tr>"
    "<tr data-band=\"SalesMainDB\"><td>[LINE#]</td><td>[SalesMainDB.PinMing]</td>"
    "<td>[SalesMainDB.shijia*SalesMainDB.shuliang|0.00]</td></tr></table>"
    "<p>合计：[SUM(SalesMainDB.shijia*SalesMainDB.shuliang)|#,##0.00] 件数：[SUM(SalesMainDB.shuliang)]</p>"
    "<p>首行：[SalesMainDB.pinming]</p>");

}  // namespace

// Covers values from the callback alone, without a data set: a plain name, an unknown one, a
// formatted one and a sum of two names.
TEST(ReportTemplate, VariablesUnknownNamesAndEscaping) {
    QTemporaryDir dir;
    report::Report r;
    ASSERT_TRUE(r.loadFromFile(writeTemplate(
        dir, QStringLiteral("a.fr3"),
        QStringLiteral("<p>公司：[公司名称]</p><p>未知：[没有的名字]。</p><p>金额：[已付金额|0.00] "
                       "[日期|0.00] [运费 + 已付金额]</p><p>日期：[日期]</p>"))));
    // The company name contains markup and a bracketed name; both must print as they stand. 已付金额
    // is text and 运费 a number, yet they add up: 2.5 + 30 = 32.5.
    r.setValueCallback(values({{QStringLiteral("公司名称"), QStringLiteral("<b>甲&乙</b> [单号]")},
                               {QStringLiteral("已付金额"), QStringLiteral("30")},
                               {QStringLiteral("运费"), 2.5},
                               {QStringLiteral("日期"), QDate(2025, 3, 5)}}));
    // The unknown name leaves nothing between its neighbours. A number format applied to a date
    // has no effect, so the date prints the same with and without it.
    EXPECT_EQ(r.pageTexts(),
              QStringList{QStringLiteral("公司：<b>甲&乙</b> [单号]\n未知：。\n"
                                         "金额：30.00 2025-03-05 32.5\n日期：2025-03-05")});
}

// Checks the repeated row together with the sums over the whole data set.
TEST(ReportTemplate, BandRepeatsPerRecordWithArithmeticAndSums) {
    QTemporaryDir dir;
    report::Report r;
    ASSERT_TRUE(r.loadFromFile(writeTemplate(dir, QStringLiteral("b.fr3"), kLinesTable)));
    const auto lines = salesLines(3);
    r.setDataSet(QStringLiteral("SalesMainDB"), lines.get());
    r.setValueCallback(values({{QStringLiteral("单号"), QStringLiteral("XS001")}}));
    // Each amount is price times quantity, up to 12.5 × 3 = 37.50. The total is 12.50 + 25.00 +
    // 37.50 = 75.00 and the quantities make 6. Outside the band a field takes the first record's
    // value.
    EXPECT_EQ(r.pageTexts(),
              QStringList{QStringLiteral("单号：XS001\n序\t品名\t金额\n"
                                         "1\t商品1\t12.50\n2\t商品2\t25.00\n3\t商品3\t37.50\n"
                                         "合计：75.00 件数：6\n首行：商品1")});
}

// Separates two cases that both print no band rows: no data set at all, and a data set without
// records.
TEST(ReportTemplate, BandWithoutRecordsOrDataSetPrintsNoRows) {
    QTemporaryDir dir;
    report::Report r;
    ASSERT_TRUE(r.loadFromFile(writeTemplate(dir, QStringLiteral("c.fr3"), kLinesTable)));
    // Without a data set the sums have no value and print as nothing.
    EXPECT_EQ(r.pageTexts(), QStringList{QStringLiteral("单号：\n序\t品名\t金额\n合计： 件数：\n首行：")});
    const auto none = salesLines(0);
    r.setDataSet(QStringLiteral("SalesMainDB"), none.get());
    // An empty data set can be summed: the total is 0, printed as 0.00 by its format and as plain
    // 0 without one.
    EXPECT_EQ(r.pageTexts(),
              QStringList{QStringLiteral("单号：\n序\t品名\t金额\n合计：0.00 件数：0\n首行：")});
}

// A record's text may contain brackets, & and tags. The callback does know 公司名称, so a second pass
// over filled-in values would show up as its answer.
TEST(ReportTemplate, ValuesOfRecordsAreNotReadAsPlaceholders) {
    QTemporaryDir dir;
    report::Report r;
    ASSERT_TRUE(r.loadFromFile(writeTemplate(
        dir, QStringLiteral("d.fr3"),
        QStringLiteral("<table><tr data-band=\"集\"><td>[集.名称]</td></tr></table>"))));
    const auto set = dataSet({QStringLiteral("名称")}, {{QStringLiteral("[公司名称] & <i>")}});
    r.setDataSet(QStringLiteral("集"), set.get());
    r.setValueCallback(values({{QStringLiteral("公司名称"), QStringLiteral("不该出现")}}));
    EXPECT_EQ(r.pageTexts(), QStringList{QStringLiteral("[公司名称] & <i>")});
}

// Follows one report through failed loads, a good one and clear(). A failed load, with a missing
// file or an empty name, must leave the earlier layout in place, so the old text still prints.
TEST(ReportTemplate, MissingFileKeepsTheLayoutAndClearEmptiesIt) {
    QTemporaryDir dir;
    report::Report r;
    EXPECT_TRUE(r.isEmpty());
    EXPECT_FALSE(r.loadFromFile(dir.filePath(QStringLiteral("无.fr3"))));
    // The first load failed with nothing loaded before, so there are no pages at all, not one
    // blank page.
    EXPECT_TRUE(r.pageTexts().isEmpty());
    ASSERT_TRUE(r.loadFromFile(writeTemplate(dir, QStringLiteral("e.fr3"), QStringLiteral("<p>旧格式</p>"))));
    EXPECT_FALSE(r.loadFromFile(dir.filePath(QStringLiteral("无.fr3"))));
    EXPECT_FALSE(r.loadFromFile(QString()));
    EXPECT_EQ(r.pageTexts(), QStringList{QStringLiteral("旧格式")});
    r.clear();
    EXPECT_TRUE(r.isEmpty());
    EXPECT_TRUE(r.pageTexts().isEmpty());
    // With no layout, printing and exporting fail by their return value, and no PDF file is left
    // behind.
    EXPECT_FALSE(r.print(false));
    EXPECT_FALSE(r.exportPdf(dir.filePath(QStringLiteral("x.pdf"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("x.pdf"))));
}

// The same template as plain UTF-8, as UTF-8 with a byte order mark and as GBK must give the same
// page.
TEST(ReportTemplate, ReadsUtf8WithAMarkAndGbkFiles) {
    QTemporaryDir dir;
    const QByteArray html = QStringLiteral("<p>[公司名称]：销售单</p>").toUtf8();
    const struct {
        const char* name;
        QByteArray bytes;
    } files[] = {{"utf8.fr3", html},
                 {"bom.fr3", QByteArray("\xEF\xBB\xBF") + html},
                 {"gbk.fr3", text::toGbk(QStringLiteral("<p>[公司名称]：销售单</p>"))}};
    for (const auto& f : files) {
        QFile out(dir.filePath(QString::fromLatin1(f.name)));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(f.bytes);
        // Closing writes out what is buffered, so the report reads the complete file.
        out.close();
        report::Report r;
        ASSERT_TRUE(r.loadFromFile(out.fileName()));
        r.setValueCallback(values({{QStringLiteral("公司名称"), QStringLiteral("星光")}}));
        // An exact comparison, so a byte order mark left in the text would fail as well as wrongly
        // decoded characters.
        EXPECT_EQ(r.pageTexts(), QStringList{QStringLiteral("星光：销售单")}) << f.name;
    }
}

// Margins are read in CSS order: top, right, bottom, left. The four values differ so that a mix-up
// shows, and the 6 without a unit counts as millimetres.
TEST(ReportPage, SizeAndMarginsFromTheHead) {
    const auto page = report::parsePageSpec(QStringLiteral(
        "<head><meta name=\"page\" content=\"width:241mm; height:140mm; margins:5mm 6 7mm 8mm\"></head>"));
    EXPECT_DOUBLE_EQ(page.widthMm, 241);
    EXPECT_DOUBLE_EQ(page.heightMm, 140);
    EXPECT_DOUBLE_EQ(page.marginTop, 5);
    EXPECT_DOUBLE_EQ(page.marginRight, 6);
    EXPECT_DOUBLE_EQ(page.marginBottom, 7);
    EXPECT_DOUBLE_EQ(page.marginLeft, 8);
    // Without a page description the size is A4.
    const auto a4 = report::parsePageSpec(QStringLiteral("<head></head>"));
    EXPECT_DOUBLE_EQ(a4.widthMm, 210);
    EXPECT_DOUBLE_EQ(a4.heightMm, 297);
    // An automatic height is given as 0, the mark of continuous paper.
    EXPECT_DOUBLE_EQ(report::parsePageSpec(QStringLiteral(
                         "<meta name=\"page\" content=\"width:58mm;height:auto\">")).heightMm, 0);
}

// Continuous paper holds everything on one page: its width stays fixed and its height follows the
// content.
TEST(ReportPage, ContinuousPaperGrowsWithTheLines) {
    QTemporaryDir dir;
    report::Report r;
    ASSERT_TRUE(r.loadFromFile(writeTemplate(dir, QStringLiteral("f.fr3"), kLinesTable,
                                             QStringLiteral("width:80mm; height:auto; margins:2mm"))));
    const auto few = salesLines(2), many = salesLines(40);
    r.setDataSet(QStringLiteral("SalesMainDB"), few.get());
    const auto short_ = r.prepare();
    // The document prepared above stands on its own; giving the report another data set does not
    // change its size.
    r.setDataSet(QStringLiteral("SalesMainDB"), many.get());
    const auto long_ = r.prepare();
    EXPECT_EQ(short_->pageCount(), 1);
    EXPECT_EQ(long_->pageCount(), 1);
    EXPECT_DOUBLE_EQ(short_->pageSizeMm().width(), 80);
    // The second document has 38 more lines, which must add more than 50 mm.
    EXPECT_GT(long_->pageSizeMm().height(), short_->pageSizeMm().height() + 50);
}

// Checks header, footer and page numbers on every page, and that the break loses no rows.
TEST(ReportPage, PagesBreakAndNumberThemselves) {
    QTemporaryDir dir;
    report::Report r;
    ASSERT_TRUE(r.loadFromFile(writeTemplate(
        dir, QStringLiteral("g.fr3"),
        QStringLiteral("<div data-page=\"header\">销售清单 [单号]</div>") + kLinesTable +
            QStringLiteral("<p>末页：[PAGE#]/[TOTALPAGES#]</p>"
                           "<div data-page=\"footer\">第 [PAGE#] 页 共 [TOTALPAGES#] 页</div>"),
        QStringLiteral("width:140mm; height:100mm; margins:5mm"))));
    const auto lines = salesLines(60);
    r.setDataSet(QStringLiteral("SalesMainDB"), lines.get());
    r.setValueCallback(values({{QStringLiteral("单号"), QStringLiteral("XS9")}}));
    const QStringList pages = r.pageTexts();
    // Three pages or more, so that there is at least one page that is neither first nor last.
    ASSERT_GE(pages.size(), 3);
    const int n = int(pages.size());
    for (int p = 0; p < n; ++p) {
        EXPECT_TRUE(pages[p].startsWith(QStringLiteral("销售清单 XS9\n"))) << pages[p].toStdString();
        // The loop index starts at 0 and the printed number at 1: with three pages the first
        // footer reads 第 1 页 共 3 页.
        EXPECT_TRUE(pages[p].endsWith(QStringLiteral("第 %1 页 共 %2 页").arg(p + 1).arg(n))) << pages[p].toStdString();
    }
    EXPECT_TRUE(pages[0].contains(QStringLiteral("1\t商品1\t12.50")));
    // The last row is 60 × 12.5 = 750.00 and has to be on the last page.
    EXPECT_TRUE(pages[n - 1].contains(QStringLiteral("60\t商品60\t750.00")));
    // Page placeholders work in the body too; this paragraph follows the table, so both numbers
    // equal the page count.
    EXPECT_TRUE(pages[n - 1].contains(QStringLiteral("末页：%1/%1").arg(n)));
    // Each row must appear exactly once over all pages. The tab in front leaves out the 首行 line,
    // which names 商品1 without one.
    EXPECT_EQ(QStringList(pages).join('\n').count(QStringLiteral("\t商品")), 60);
}

// Full-width spaces align Chinese layouts; plain spaces still fold as in HTML.
TEST(ReportTemplate, FullWidthSpacesKeepTheirWidth) {
    QTemporaryDir dir;
    report::Report r;
    // Full-width spaces stand in an attribute, between placeholders, in a value and in the footer.
    // The one inside the tag must not turn up in the text.
    ASSERT_TRUE(r.loadFromFile(writeTemplate(
        dir, QStringLiteral("w.fr3"),
        QStringLiteral("<p title=\"　\">件数：[数量]　　应收：[总额]</p><p>甲  乙</p>"
                       "<div data-page=\"footer\"><p>审核：　　　签字</p></div>"))));
    r.setValueCallback(values({{QStringLiteral("数量"), QStringLiteral("3")},
                               {QStringLiteral("总额"), QStringLiteral("王　五")}}));
    const auto doc = r.prepare();
    ASSERT_TRUE(doc);
    // The runs of two and three full-width spaces survive in number, while the two plain spaces
    // between 甲 and 乙 fold into one.
    EXPECT_EQ(doc->pageTexts(),
              QStringList{QStringLiteral("件数：3　　应收：王　五\n甲 乙\n审核：　　　签字")});
}

// A bordered table that runs on to the next page is closed by a rule under
// the last row of each page, from one outer edge of the table to the other.
TEST(ReportTemplate, ATableBrokenOverPagesIsClosedAtThePageBottom) {
    QTemporaryDir dir;
    std::vector<QVariantList> rows;
    // Forty rows are more than a page 80 mm high can take, which forces the break under test.
    for (int i = 1; i <= 40; ++i) rows.push_back({QStringLiteral("商品%1").arg(i), i});
    const auto lines = dataSet({QStringLiteral("pinming"), QStringLiteral("shuliang")}, rows);
    // Width, alignment, border and padding all vary, so the closing rule cannot rely on one
    // position or thickness.
    const char* const tables[] = {
        "width=\"100%\" border=\"1\" cellpadding=\"2\"",
        "width=\"60%\" align=\"center\" border=\"2\" cellpadding=\"4\"",
        "width=\"70%\" align=\"right\" border=\"3\" cellpadding=\"0\""};
    for (const char* attributes : tables) {
        report::Report r;
        ASSERT_TRUE(r.loadFromFile(writeTemplate(
            dir, QStringLiteral("t.fr3"),
            QStringLiteral("<table %1 cellspacing=\"0\" style=\"border-collapse: collapse\">"
                           "<tr data-band=\"SalesMainDB\"><td>[SalesMainDB.pinming]</td>"
                           "<td>[SalesMainDB.shuliang]</td></tr></table>")
                .arg(QString::fromUtf8(attributes)),
            QStringLiteral("width:100mm; height:80mm; margins:0mm"))));
        r.setDataSet(QStringLiteral("SalesMainDB"), lines.get());
        const auto doc = r.prepare();
        ASSERT_GE(doc->pageCount(), 2) << attributes;
        const double dpi = 96;
        const QSizeF mm = doc->pageSizeMm();
        // The paper in pixels at the painting resolution: 100 mm by 80 mm becomes 378 by 302.
        const QSize size(qRound(mm.width() / 25.4 * dpi), qRound(mm.height() / 25.4 * dpi));
        // The last page is left out, since the table ends there by itself and not at the page
        // bottom.
        for (int p = 0; p + 1 < doc->pageCount(); ++p) {
            QImage image(size, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            doc->paintPage(painter, p, dpi);
            painter.end();
            // Anything clearly darker than the white background counts as ink, which takes in grey
            // borders and smoothed edges.
            const auto inked = [&](int x, int y) { return qGray(image.pixel(x, y)) < 200; };
            // The table's outer edges, on a line through its middle.
            int left = -1, right = -1;
            // The first and last inked pixels on the middle row are the side borders. This needs
            // the table to reach across the middle of the page, which it does on every page it
            // runs on from.
            for (int x = 0; x < image.width(); ++x) {
                if (!inked(x, image.height() / 2)) continue;
                if (left < 0) left = x;
                right = x;
            }
            // Stops if the middle row is blank, as the scan below would have no edges to work
            // from.
            ASSERT_GE(left, 0) << attributes;
            int lowestRule = -1;
            // Looks for pixel rows inked without a gap from edge to edge. The scan runs downwards
            // and overwrites its result, so the lowest such row remains; text alone does not fill
            // a row.
            for (int y = 0; y < image.height(); ++y) {
                bool whole = true;
                for (int x = left; x <= right && whole; ++x) whole = inked(x, y);
                if (whole) lowestRule = y;
            }
            // The rule must lie within the last 8 pixels, about 2 mm: on an image 302 high, at row
            // 294 or below.
            EXPECT_GE(lowestRule, image.height() - 8) << attributes << " page " << p;
            if (lowestRule >= 0) {
                // The pixel beyond each end must be blank, so the rule is no wider than the table.
                EXPECT_FALSE(inked(left - 1, lowestRule)) << attributes << " page " << p;
                EXPECT_FALSE(inked(right + 1, lowestRule)) << attributes << " page " << p;
            }
        }
    }
}
