/*
 * Runs the report templates installed in a program folder through the report engine and checks
 * what comes out: text, paper size, amounts and column spacing. Each test installs the templates
 * into a fresh folder, loads one by its path under data/, attaches a data set named SalesMainDB
 * and, where document values matter, a callback that answers names. The results are read as page
 * text, as an exported PDF or from the laid-out document itself. The data sets are held by the
 * tests while the reports get bare pointers, so a set must live as long as its report is being
 * prepared.
 */
#include "platform/report/paged_document.h"
#include "tests/fixtures/printers.h"
#include "tests/fixtures/program_folder.h"
#include "tests/platform/report/report_test_support.h"
#include <QAbstractTextDocumentLayout>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include <gtest/gtest.h>

namespace {

// What is expected of one template: where it lies and the paper it must come out on.
struct Shipped {
    const char* path;  // under data/
    double widthMm;
    double heightMm;  // 0: continuous paper
};

// The first test walks this whole table. The paths are UTF-8 and go through fromUtf8() before use.
const Shipped kShipped[] = {
    {"销售单格式/销售单-简单.fr3", 210, 297},
    {"销售单格式/收银小票-58MM.fr3", 58, 0},
    {"销售单格式/收银小票-小.fr3", 58, 0},
    {"销售单格式/订货单.fr3", 210, 297},
    {"进货单格式/进货单-简单.fr3", 210, 297},
    {"进货单格式/采购退货单.fr3", 210, 297},
    {"进货月报表格式/进货月报表.fr3", 210, 297},
    {"盘点单格式/盘点单.fr3", 210, 297},
    {"收支单格式/收支单.fr3", 241, 140},
    {"销售日报表格式/销售日报表.fr3", 210, 297},
    {"销售对账单格式/客户对账单.fr3", 210, 297},
    {"进货对账单格式/供应商交易表.fr3", 210, 297},
    {"调拨单格式/调拨单.fr3", 241, 140},
    {"拆装单格式/拆装单.fr3", 241, 140},
    {"其他格式/销售单-收银结算小票.fr3", 58, 0},
    {"其他格式/商品标签.fr3", 60, 40},
    {"其他格式/会员充值凭证.fr3", 80, 0},
};

}  // namespace

// Loads each listed template with three sales lines and a callback that answers every name it is
// asked for. A bracket left in the text is then a placeholder that was not filled.
TEST(DefaultTemplates, EveryTemplateIsInstalledFillsEveryBracketAndKeepsItsPaper) {
    ProgramFolder folder;
    folder.installDefaultTemplates();
    const auto lines = salesLines(3);
    for (const Shipped& s : kShipped) {
        const QString path = folder.file(QStringLiteral("data/") + QString::fromUtf8(s.path));
        report::Report r;
        ASSERT_TRUE(r.loadFromFile(path)) << s.path;
        r.setDataSet(QStringLiteral("SalesMainDB"), lines.get());
        // Echoes the name in 〈〉 instead of square brackets: [单号] would come out as 〈单号〉. An answer
        // therefore cannot be mistaken for an unfilled placeholder.
        r.setValueCallback([](const QString& name) { return QVariant(QStringLiteral("〈%1〉").arg(name)); });
        const auto doc = r.prepare();
        ASSERT_TRUE(doc) << s.path;
        const QString text = doc->pageTexts().join('\n');
        EXPECT_FALSE(text.contains('[') || text.contains(']')) << s.path << ": " << text.toStdString();
        // At least one echoed name must appear; without this a template that printed nothing would
        // pass the bracket check.
        EXPECT_TRUE(text.contains(QStringLiteral("〈"))) << s.path;
        EXPECT_DOUBLE_EQ(doc->pageSizeMm().width(), s.widthMm) << s.path;
        // Fixed paper must match its height to within 0.01 mm. Continuous paper has no height of
        // its own, so with three lines it only has to stay shorter than an A4 page.
        if (s.heightMm > 0) EXPECT_NEAR(doc->pageSizeMm().height(), s.heightMm, 0.01) << s.path;
        else EXPECT_LT(doc->pageSizeMm().height(), 297) << s.path;
    }
}

// Follows one filled sales document from template to page text and PDF. The expected strings pin
// the order of the fields, the tabs between cells and the number formats.
TEST(DefaultTemplates, SalesDocumentPrintsTheCompanyTheLinesAndTheTotalsOnOnePage) {
    ProgramFolder folder;
    folder.installDefaultTemplates();
    report::Report r;
    ASSERT_TRUE(r.loadFromFile(folder.file(QStringLiteral("data/销售单格式/销售单-简单.fr3"))));
    // Twenty lines with quantities 1 to 20 at 12.50 each: the quantities add up to 210 and the
    // amounts to 210 × 12.5 = 2625, the totals expected below.
    const auto lines = salesLines(20);
    r.setDataSet(QStringLiteral("SalesMainDB"), lines.get());
    const QHash<QString, QVariant> values{
        {QStringLiteral("公司名称"), QStringLiteral("星光百货")},
        {QStringLiteral("公司地址"), QStringLiteral("中山路8号")},
        {QStringLiteral("公司电话"), QStringLiteral("0571-8888")},
        {QStringLiteral("单号"), QStringLiteral("XS0012503050001")},
        {QStringLiteral("客户名称"), QStringLiteral("王五 & 子")},
        {QStringLiteral("本次总额"), QStringLiteral("2625")},
        {QStringLiteral("未付金额"), QStringLiteral("625.000")},
        {QStringLiteral("大写金额"), QStringLiteral("贰仟陆佰贰拾伍元整")}};
    // A name that is not in the table gives an invalid QVariant, so the template's other fields
    // count as unknown.
    r.setValueCallback([&](const QString& n) { return values.value(n); });
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("销售单.pdf"));
    ASSERT_TRUE(r.exportPdf(pdf));
    const QStringList pages = r.pageTexts();
    ASSERT_EQ(pages.size(), 1);
    const QString& page = pages[0];
    EXPECT_TRUE(page.startsWith(QStringLiteral("星光百货　销售单\n地址：中山路8号　电话：0571-8888\n"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("客户名称：王五 & 子\t单号：XS0012503050001"))) << page.toStdString();
    // The last line: quantity 20 at 12.50 makes 250.00. Finding it on the only page shows that the
    // lines were not cut short.
    EXPECT_TRUE(page.contains(QStringLiteral("20\t商品20\t红/XL\t件\t20\t12.50\t250.00"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("合计\t210\t2625.00"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("大写金额：贰仟陆佰贰拾伍元整\t本单欠款：625.000"))) << page.toStdString();
    EXPECT_TRUE(page.endsWith(QStringLiteral("第 1 页 / 共 1 页"))) << page.toStdString();
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Counts page objects in the raw PDF. [^s] leaves out "/Type /Pages", the node of the page
    // tree, which would otherwise count as one more page.
    EXPECT_EQ(QString::fromLatin1(f.readAll()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))), 1);
}

// Totals reach the report as text, so the template's own format has to turn them into amounts:
// "12345.5" must print as 12,345.50, with a thousands separator and two decimals.
TEST(DefaultTemplates, DocumentTotalsPrintAsAmounts) {
    ProgramFolder folder;
    folder.installDefaultTemplates();
    const struct {
        const char* path;
        const char* name;
    } cases[] = {{"销售单格式/销售单-简单.fr3", "本次总额"}, {"销售单格式/订货单.fr3", "本次总额"},
                 {"销售单格式/收银小票-58MM.fr3", "本次总额"}, {"销售单格式/收银小票-小.fr3", "本次总额"},
                 {"进货单格式/进货单-简单.fr3", "本次总额"}, {"进货单格式/采购退货单.fr3", "本次总额"},
                 {"收支单格式/收支单.fr3", "收入总额"}, {"收支单格式/收支单.fr3", "支出总额"}};
    const auto lines = salesLines(1);
    for (const auto& c : cases) {
        report::Report r;
        ASSERT_TRUE(r.loadFromFile(folder.file(QStringLiteral("data/") + QString::fromUtf8(c.path))));
        r.setDataSet(QStringLiteral("SalesMainDB"), lines.get());
        const QString total = QString::fromUtf8(c.name);
        // Answers only the total under test. The other names stay empty, so the expected amount
        // cannot come from another field.
        r.setValueCallback([&](const QString& n) { return n == total ? QVariant(QStringLiteral("12345.5")) : QVariant(); });
        EXPECT_TRUE(r.pageTexts().join('\n').contains(QStringLiteral("12,345.50"))) << c.path << " " << c.name;
    }
}

// On 58 mm paper a long name must not squeeze the numbers together: between
// the text of one number column and the next stays at least a millimetre.
TEST(DefaultTemplates, ReceiptNumberColumnsStayApart) {
    // Measures the laid-out table and not the page text, since text alone does not show how close
    // two columns stand.
    ProgramFolder folder;
    folder.installDefaultTemplates();
    std::vector<QVariantList> rows;
    // Long names with four-digit prices make the columns tight: the first row has quantity 11,
    // price 1235.5 and amount 13590.5.
    for (int i = 1; i <= 3; ++i)
        rows.push_back({QStringLiteral("纯棉圆领短袖T恤衫加厚款%1").arg(i), QStringLiteral("XS0012503050001"),
                        double(10 + i), 1234.5 + i, (1234.5 + i) * (10 + i)});
    const auto lines = dataSet({QStringLiteral("pinming"), QStringLiteral("单号"), QStringLiteral("数量"),
                                QStringLiteral("实价"), QStringLiteral("xiaoji")},
                               rows);
    // The other two receipts expect a specification as the third field. The set built above has
    // its own items, so changing the rows here leaves it as it was.
    for (auto& row : rows) row.insert(2, QStringLiteral("红/XL"));
    const auto sales = dataSet({QStringLiteral("pinming"), QStringLiteral("单号"), QStringLiteral("guige"),
                                QStringLiteral("shuliang"), QStringLiteral("shijia"), QStringLiteral("xiaoji")},
                               rows);
    const struct {
        const char* path;
        const QStandardItemModel* data;
    } receipts[] = {{"销售单格式/收银小票-58MM.fr3", sales.get()},
                    {"销售单格式/收银小票-小.fr3", sales.get()},
                    {"其他格式/销售单-收银结算小票.fr3", lines.get()}};
    // One millimetre in document pixels at 96 to the inch, about 3.78.
    const double millimetre = 96 / 25.4;
    for (const auto& receipt : receipts) {
        report::Report r;
        ASSERT_TRUE(r.loadFromFile(folder.file(QStringLiteral("data/") + QString::fromUtf8(receipt.path))));
        r.setDataSet(QStringLiteral("SalesMainDB"), receipt.data);
        const auto doc = r.prepare();
        ASSERT_TRUE(doc) << receipt.path;
        const QTextDocument& body = doc->body();
        QTextTable* table = nullptr;
        // Takes the last top-level table with more than one row, which passes over single-row
        // tables used for layout.
        for (QTextFrame* frame : body.rootFrame()->childFrames())
            if (auto* t = qobject_cast<QTextTable*>(frame); t && t->rows() > 1) table = t;
        ASSERT_TRUE(table) << receipt.path;
        // The text's extent in a cell: its single line, in document pixels.
        const auto extent = [&](int row, int column) {
            // The block's rectangle places the cell's paragraph in the document; the line's
            // natural rectangle then gives where the text itself begins, which depends on its
            // alignment.
            const QTextBlock block = table->cellAt(row, column).firstCursorPosition().block();
            const QRectF rect = body.documentLayout()->blockBoundingRect(block);
            // A wrapped cell would make the measured extent meaningless, since only the first line
            // is measured.
            EXPECT_EQ(block.layout()->lineCount(), 1) << receipt.path << " " << block.text().toStdString();
            const QTextLine line = block.layout()->lineAt(0);
            const double left = rect.left() + line.naturalTextRect().left();
            return std::make_pair(left, left + line.naturalTextWidth());
        };
        // Row 0 is skipped, and so is the gap after column 0. With four columns the pairs compared
        // are 1–2 and 2–3, each from the end of one text to the start of the next.
        for (int row = 1; row < table->rows(); ++row)
            for (int column = 1; column + 1 < table->columns(); ++column)
                EXPECT_GE(extent(row, column + 1).first - extent(row, column).second, millimetre)
                    << receipt.path << " row " << row << " column " << column;
    }
}
