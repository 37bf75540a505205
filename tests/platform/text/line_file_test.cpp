/*
 * Checks that lists of lines are written as GBK text with CR LF after each line, and read back
 * from files with mixed line breaks. Each test works in its own QTemporaryDir. The two helpers go
 * through plain QFile, so the expected bytes are stated apart from the code under test and a
 * mistake shared by reader and writer cannot cancel itself out.
 */
#include "platform/files/line_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so compare only with
// non-empty bytes.
QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE needs a void function and returns from this helper only; the calling test goes on.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

}  // namespace

TEST(LineFile, WritesGbkLinesEndedByCrLf) {
    QTemporaryDir dir;
    const QString path = dir.filePath("shop.ini");
    // The empty last string must survive: it becomes a bare CR LF, so the file ends in two breaks
    // and still reads as three lines.
    const QStringList lines = {QStringLiteral("商品"), QStringLiteral("abc"), QString()};
    ASSERT_TRUE(files::writeGbkLines(path, lines));
    EXPECT_EQ(readBytes(path), QByteArray("\xC9\xCC\xC6\xB7\r\nabc\r\n\r\n"));
    EXPECT_EQ(files::readGbkLines(path), lines);
}

TEST(LineFile, ReadsEveryKindOfLineBreak) {
    QTemporaryDir dir;
    const QString path = dir.filePath("lines.txt");
    struct Case {
        QByteArray bytes;
        QStringList lines;
    };
    // A break ends a line and does not open another: "a\r\n" is one line, "\r\n" one empty line,
    // and no bytes no lines.
    const Case cases[] = {
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"a\r\n", {"a"}},
        {"a\n\nb\r\n", {"a", "", "b"}},
        {"\r\n", {""}},
        {"", {}},
        {"\xD6\xD0\r\n\xCE\xC4", {QStringLiteral("中"), QStringLiteral("文")}},
    };
    for (const Case& c : cases) {
        writeBytes(path, c.bytes);
        EXPECT_EQ(files::readGbkLines(path), c.lines) << c.bytes.toHex().constData();
    }
}

TEST(LineFile, MissingFileReadsAsNoLines) {
    QTemporaryDir dir;
    EXPECT_TRUE(files::readGbkLines(dir.filePath("absent.ini")).isEmpty());
}

TEST(LineFile, WriteIntoMissingFolderFails) {
    QTemporaryDir dir;
    EXPECT_FALSE(files::writeGbkLines(dir.filePath("no/such/folder/x.ini"), {"a"}));
}

TEST(LineFile, RewriteReplacesTheWholeFileAndLeavesNoTemporary) {
    QTemporaryDir dir;
    const QString path = dir.filePath("shop.ini");
    // The first text is the longer one, so bytes left over from it would show after the rewrite.
    ASSERT_TRUE(files::writeGbkLines(path, {"a long first line", "second", "third"}));
    ASSERT_TRUE(files::writeGbkLines(path, {"x"}));
    EXPECT_EQ(readBytes(path), QByteArray("x\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"shop.ini"});
}
