/*
 * Covers exporting a table model to tab-separated text, CSV, Excel, HTML and RTF. The fixture
 * holds a header and two rows chosen to strain quoting, escaping and encoding, and the tests write
 * chosen columns to a temporary directory and check the resulting bytes. The workbook is unpacked
 * with the external unzip program, and the last test checks that a failed write throws.
 */
#include "platform/text/gbk.h"
#include "platform/ui/table_export.h"
#include <QFile>
#include <QProcess>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <stdexcept>

namespace {

using ui::TableFormat;

// Chinese text, a quote, a comma, markup, a code that must stay text, a
// number, and a column left out of the export.
class TableExport : public ::testing::Test {
protected:
    void SetUp() override {
        model.setHorizontalHeaderLabels({QStringLiteral("名称"), QStringLiteral("隐藏"),
                                         QStringLiteral("说明"), QStringLiteral("编码"),
                                         QStringLiteral("数量")});
        addRow(QStringLiteral("中文"), QStringLiteral("say \"hi\", ok"), QStringLiteral("0012"), 12.5);
        // The full-width comma is not a separator, so CSV must leave this field without quotes.
        addRow(QStringLiteral("，全角"), QStringLiteral("<b>&"), QStringLiteral("A1"), 3);
    }

    void addRow(const QString& name, const QString& note, const QString& code, double amount) {
        QList<QStandardItem*> row{new QStandardItem(name), new QStandardItem(QStringLiteral("x")),
                                  new QStandardItem(note), new QStandardItem(code),
                                  new QStandardItem};
        // Stored as a number rather than text, so that the workbook can tell it from codes such as
        // 0012.
        row.last()->setData(amount, Qt::DisplayRole);
        model.appendRow(row);
    }

    // Writes the fixture's table in the given format and returns the file's raw bytes, leaving any
    // decoding to the caller.
    QByteArray write(TableFormat format, const QString& name) {
        const QString path = dir.filePath(name);
        ui::writeTable(model, columns, format, path);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        return file.readAll();
    }

    QTemporaryDir dir;
    QStandardItemModel model;
    // Model column 1, headed 隐藏, is left out, so the amount in model column 4 is the fourth column
    // exported.
    const QList<int> columns{0, 2, 3, 4};
};

// The -p option sends the member's contents alone to standard output, so nothing is extracted to
// disk.
QByteArray unzipMember(const QString& zip, const QString& member) {
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, member});
    EXPECT_TRUE(unzip.waitForFinished()) << "unzip must be installed (scripts/setup.sh)";
    EXPECT_EQ(unzip.exitCode(), 0) << member.toStdString();
    return unzip.readAllStandardOutput();
}

TEST_F(TableExport, TextIsTabSeparatedGbkWithCrLf) {
    const QByteArray bytes = write(TableFormat::Text, QStringLiteral("t.txt"));
    EXPECT_TRUE(bytes.startsWith("\xC3\xFB\xB3\xC6\t"));  // 名称 in GBK
    // Quotes and commas need no escaping here, since only tabs part the fields.
    EXPECT_EQ(bytes, text::toGbk(QStringLiteral("名称\t说明\t编码\t数量\r\n"
                                                "中文\tsay \"hi\", ok\t0012\t12.5\r\n"
                                                "，全角\t<b>&\tA1\t3\r\n")));
}

TEST_F(TableExport, CsvQuotesFieldsWithCommasOrQuotes) {
    const QByteArray bytes = write(TableFormat::Csv, QStringLiteral("t.csv"));
    EXPECT_TRUE(bytes.contains("\r\n\xD6\xD0\xCE\xC4,"));  // 中文 in GBK
    // A field with a comma or a quote is wrapped in quotes and its own quotes are doubled; 0012
    // keeps its zeros.
    EXPECT_EQ(bytes, text::toGbk(QStringLiteral("名称,说明,编码,数量\r\n"
                                                "中文,\"say \"\"hi\"\", ok\",0012,12.5\r\n"
                                                "，全角,<b>&,A1,3\r\n")));
}

TEST_F(TableExport, ExcelIsAWorkbookWithNumbersAsNumbers) {
    const QString path = dir.filePath(QStringLiteral("t.xlsx"));
    ui::writeTable(model, columns, TableFormat::Excel, path);
    const QString sheet = QString::fromUtf8(unzipMember(path, QStringLiteral("xl/worksheets/sheet1.xml")));
    const QString strings = QString::fromUtf8(unzipMember(path, QStringLiteral("xl/sharedStrings.xml")));
    // Row 1 holds the headers, so the first data row is row 2; D is the fourth exported column,
    // the amount.
    EXPECT_TRUE(sheet.contains(QStringLiteral("<c r=\"D2\"><v>12.5</v></c>"))) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(QStringLiteral("<c r=\"D3\"><v>3</v></c>")));
    // The type s marks an index into the shared strings, which is why the texts are looked up in
    // that member below.
    EXPECT_TRUE(sheet.contains(QStringLiteral("<c r=\"C2\" t=\"s\">")));  // the code stays text
    for (const char* text : {"名称", "说明", "编码", "数量", "中文", "0012", "，全角", "&lt;b&gt;&amp;",
                             "say \"hi\", ok"})
        EXPECT_TRUE(strings.contains(QString::fromUtf8(text))) << text;
    EXPECT_FALSE(strings.contains(QStringLiteral("隐藏")));
}

TEST_F(TableExport, HtmlIsAnEscapedUtf8Table) {
    const QString html = QString::fromUtf8(write(TableFormat::Html, QStringLiteral("t.htm")));
    EXPECT_TRUE(html.contains(QStringLiteral("<meta charset=\"utf-8\">")));
    EXPECT_TRUE(html.contains(QStringLiteral(
        "<tr><th>名称</th><th>说明</th><th>编码</th><th>数量</th></tr>\n"
        "<tr><td>中文</td><td>say &quot;hi&quot;, ok</td><td>0012</td><td>12.5</td></tr>\n"
        "<tr><td>，全角</td><td>&lt;b&gt;&amp;</td><td>A1</td><td>3</td></tr>")))
        << html.toStdString();
}

TEST_F(TableExport, RtfIsATableWithUnicodeEscapes) {
    const QByteArray rtf = write(TableFormat::Rtf, QStringLiteral("t.rtf"));
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    EXPECT_TRUE(rtf.trimmed().endsWith('}'));
    // One header row and two data rows make three, and four columns in each make twelve cells.
    EXPECT_EQ(rtf.count("\\trowd"), 3);
    EXPECT_EQ(rtf.count("\\row\r\n"), 3);
    EXPECT_EQ(rtf.count("\\cell "), 12);
    // 中 is U+4E2D, 文 U+6587; the full-width comma U+FF0C and 角 U+89D2 are
    // above 0x7FFF, so their numbers are negative.
    EXPECT_TRUE(rtf.contains("\\pard\\intbl \\u20013?\\u25991?\\cell say \"hi\", ok\\cell "));
    // RTF writes these as signed 16-bit numbers: 0xFF0C is 65292, less 65536 gives -244, and
    // 0x89D2 is 35282, which gives -30254. The question mark is the substitute for readers without
    // Unicode support.
    EXPECT_TRUE(rtf.contains("\\u-244?\\u20840?\\u-30254?\\cell "));
    EXPECT_TRUE(std::all_of(rtf.begin(), rtf.end(), [](char c) { return c >= 0; })) << "7-bit";
}

TEST_F(TableExport, FailureToWriteThrowsAMessage) {
    for (TableFormat format : {TableFormat::Excel, TableFormat::Text, TableFormat::Csv,
                               TableFormat::Html, TableFormat::Rtf}) {
        // The directory missing is never created, so the file cannot be opened in any of the
        // formats.
        const QString path = dir.filePath(QStringLiteral("missing/t.out"));
        try {
            ui::writeTable(model, columns, format, path);
            ADD_FAILURE() << "no error for format " << int(format);
        } catch (const std::runtime_error& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("无法写入文件")))
                << e.what();
        }
        // A failed export leaves no file behind at the path.
        EXPECT_FALSE(QFile::exists(path));
    }
}

}  // namespace
