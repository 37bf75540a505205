/*
 * Checks the import of a barcode terminal's text file at two levels. The first test calls the
 * reader directly and compares the items and bad line numbers it returns; the others queue a file
 * in the scripted dialog, press the document's import button and look at the lines and messages
 * that result. An import is all or nothing for unreadable lines, while unknown barcodes are merely
 * reported.
 */
#include "documents/terminal_file.h"
#include "tests/purchasing/purchase_entry_fixture.h"

namespace {

using PurchaseImportTest = PurchaseEntryTest;

QString items(const documents::TerminalFile& file) {
    QStringList all;
    for (const auto& item : file.items)
        all << QStringLiteral("%1:%2x%3").arg(item.lineNumber).arg(item.barcode).arg(item.quantity);
    QStringList bad;
    for (int n : file.badLines) bad << QString::number(n);
    return all.join(u' ') + u'|' + bad.join(u' ');
}

TEST_F(PurchaseImportTest, TheFileIsReadWholeWithEveryLineEnd) {
    const struct {
        // A QByteArray with an explicit length can carry a NUL; the last case counts 12 bytes,
        // including the one between B and C.
        QByteArray bytes;
        const char* separator;
        const char* expected;
    } cases[] = {
        {"A\t5\r\nB\t3\r\n", "\t", "1:Ax5 2:Bx3|"},
        {"A\t5\nB\t3", "\t", "1:Ax5 2:Bx3|"},                   // LF, no break at the end
        {"A\t5\rB\t3\r", "\t", "1:Ax5 2:Bx3|"},                 // CR
        {"\r\nA\t5\r\n  \r\nB\t-2\r\n\r\n", "\t", "2:Ax5 4:Bx-2|"},  // blank lines skipped
        {"12\t100\r\n", "\t", "1:12x100|"},                      // the quantity longer than the code
        {" A \t 1.5 \r\n", "\t", "1: A x1.5|"},                  // the code untrimmed
        {text::toGbk(u"衬衫\t2\r\n"), "\t", "1:衬衫x2|"},        // GBK text
        {text::toGbk(u"A，4\r\n"), "，", "1:Ax4|"},              // the full-width comma
        {"A\t5\r\nB 3\r\nC\tx\r\n\t4\r\nD\t\r\n", "\t", "1:Ax5|2 3 4 5"},
        {"A\t5\r\n\x81\x20\t1\r\n", "\t", "1:Ax5|2"},            // no GBK character
        {QByteArray("A\t5\r\nB\0C\t1\r\n", 12), "\t", "1:Ax5|2"},  // NUL, which no database keeps
    };
    const QString path = pf.file(QStringLiteral("data/t.txt"));
    // Every case rewrites the same path. Blank lines yield no item but still count, which is why
    // the fourth case numbers its items 2 and 4.
    for (const auto& c : cases) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(c.bytes);
        out.close();
        const documents::TerminalFile file = documents::readTerminalFile(path, QString::fromUtf8(c.separator));
        EXPECT_TRUE(file.opened);
        EXPECT_EQ(items(file), QString::fromUtf8(c.expected)) << c.bytes.toStdString();
    }
    // A file that cannot be opened is told apart from an empty one by the opened flag, and the
    // problem text is derived from it.
    const documents::TerminalFile missing = documents::readTerminalFile(pf.file(QStringLiteral("data/无.txt")), "\t");
    EXPECT_FALSE(missing.opened);
    EXPECT_EQ(documents::terminalFileProblem(missing), "无法读取所选的文本文件，未导入任何商品。");
}

TEST_F(PurchaseImportTest, EachQuantityGoesToItsOwnLineAndUnknownBarcodesAreListed) {
    dan->show();
    enter(QStringLiteral("690002"));  // replaced by the file's lines
    // 690001 comes twice, 5 + 2 = 7. O'Neil matches P3 by name and joins 690004, 3 + 1 = 4. The
    // negative quantity of 690003 is kept as -2.
    const QString path = writeFile(text::toGbk(u"690001\t5\r\n690004\t3\r\n999\t1\r\n690001\t2\r\n"
                                               u"O'Neil\t1\r\n690003\t-2\r\n999\t4\r\nP\t1\r\n"));
    script.files.push_back(path);
    dan->ToolButton7Click();
    EXPECT_EQ(script.fileDialogs.value(0).section(u'|', 0, 0), "请选择文本文件，格式为：条码+TAB键+数量。");
    // A repeat adds to its line; a name that finds one product is its first SKU.
    EXPECT_EQ(lines(), (QStringList{"P1/黑x7", "P3/灰x4", "P2/蓝x-2"}));
    EXPECT_EQ(script.texts(), QStringList{"以下条码没有找到对应的商品，未导入：\n999\nP"})
        << "each unknown once; a text that finds several products is unknown too";
}

TEST_F(PurchaseImportTest, AFileWithABadLineChangesNothing) {
    dan->show();
    enter(QStringLiteral("690002"));
    const QString number = dan->RzEdit1->text();
    const char bytes[] = "690001\t5\r\n690004\tabc\r\n690003\r\n690\0" "001\t1\r\n";
    script.files.push_back(writeFile(QByteArray(bytes, sizeof bytes - 1)));
    dan->ToolButton7Click();
    EXPECT_EQ(script.texts(),
              QStringList{"文本文件第 2、3、4 行无法读取（格式应为：条码+分隔符+数量），未导入任何商品。"});
    EXPECT_EQ(lines(), QStringList{"P1/白x1"});
    EXPECT_EQ(dan->RzEdit1->text(), number) << "the document was not cleared";

    // An empty name from the file dialog means that nothing was chosen, so the document must keep
    // its line.
    script.files.push_back(QString());  // cancelled
    dan->ToolButton7Click();
    EXPECT_EQ(lines(), QStringList{"P1/白x1"});
}

}  // namespace
