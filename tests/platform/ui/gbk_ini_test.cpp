/*
 * Covers reading and writing of INI files in GBK. One test parses hand-written bytes with awkward
 * lines, the other fills an empty file object, compares the written bytes exactly and reads them
 * back. Both work in a temporary directory of their own.
 */
#include "platform/files/gbk_ini.h"
#include "platform/text/gbk.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString writeBytes(const QTemporaryDir& dir, const QByteArray& bytes) {
    const QString path = dir.filePath(QStringLiteral("x.ini"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    // The file is closed, and so flushed, as f leaves scope here; the caller can read the path at
    // once.
    return path;
}

}  // namespace

TEST(GbkIni, ReadsSectionsAndKeysRegardlessOfCase) {
    QTemporaryDir dir;
    const QByteArray bytes = text::toGbk(
        u"stray=before any section\r\n"
        u"[Kucun1]\r\n"
        u"; a comment\r\n"
        u" 商品编号 = 0,80,1 \r\n"
        u"品名=1,120,0\r\n"
        u"品名=9,9,9\r\n"
        u"no equals sign\r\n"
        u"\r\n"
        u"[Other]\n"
        u"a=\n");
    const auto ini = files::GbkIni::read(writeBytes(dir, bytes));
    // The line before the first header belongs to no section and adds none.
    EXPECT_EQ(ini.sections(), QStringList({"Kucun1", "Other"}));
    EXPECT_TRUE(ini.hasSection(QStringLiteral("KUCUN1")));
    EXPECT_EQ(ini.keys(QStringLiteral("kucun1")), QStringList({"商品编号", "品名"}));
    EXPECT_EQ(ini.value(QStringLiteral("kucun1"), QStringLiteral("商品编号")), "0,80,1");
    // The key stands twice in the file: the first value wins, and keys() above names it once.
    EXPECT_EQ(ini.value(QStringLiteral("Kucun1"), QStringLiteral("品名")), "1,120,0");
    // An empty value counts as present, so the default x is given only for the missing key b.
    EXPECT_EQ(ini.value(QStringLiteral("Other"), QStringLiteral("A"), QStringLiteral("x")), "");
    EXPECT_EQ(ini.value(QStringLiteral("Other"), QStringLiteral("b"), QStringLiteral("x")), "x");
    EXPECT_TRUE(ini.keys(QStringLiteral("none")).isEmpty());
}

TEST(GbkIni, WritesWholeInGbkAndReadsBackWhatWasSet) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.ini"));
    files::GbkIni ini = files::GbkIni::read(path);  // missing: empty
    EXPECT_TRUE(ini.sections().isEmpty());
    ini.setValue(QStringLiteral("日志"), QStringLiteral("操作员"), QStringLiteral("1,66,1"));
    ini.setValue(QStringLiteral("Gone"), QStringLiteral("k"), QStringLiteral("v"));
    ini.setValue(QStringLiteral("日志"), QStringLiteral("操作"), QStringLiteral("2,333,1"));
    // Setting a key again keeps its place: 操作员 still precedes 操作 in the bytes below.
    ini.setValue(QStringLiteral("日志"), QStringLiteral("操作员"), QStringLiteral("0,70,0"));
    ini.removeSection(QStringLiteral("GONE"));
    ASSERT_TRUE(ini.write(path));

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), text::toGbk(u"[日志]\r\n操作员=0,70,0\r\n操作=2,333,1\r\n"));
    const auto back = files::GbkIni::read(path);
    EXPECT_EQ(back.sections(), QStringList({"日志"}));
    EXPECT_EQ(back.value(QStringLiteral("日志"), QStringLiteral("操作")), "2,333,1");
}
