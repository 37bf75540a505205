#include "platform/text/gbk.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(Gbk, RoundTripsAsciiAndChinese) {
    const QString text = QStringLiteral("Abc 中文 商品");
    const QByteArray bytes = text::toGbk(text);
    EXPECT_EQ(bytes, QByteArray("Abc \xD6\xD0\xCE\xC4 \xC9\xCC\xC6\xB7"));
    EXPECT_EQ(text::fromGbk(bytes), text);
}

TEST(Gbk, CharacterGbkLacksBecomesOneQuestionMark) {
    // U+20AD lies in the plane but not in GBK; the emoji lies outside the
    // plane (a surrogate pair), and a lone surrogate is no character at all.
    const QString text = QStringLiteral("a₭b😀c") + QChar(0xD800) + u'd';
    EXPECT_EQ(text::toGbk(text), QByteArray("a?b?c?d"));
}

TEST(Gbk, InvalidBytesDecodeAsReplacementCharacter) {
    // 0xFF starts nothing; a lead byte cut off at the end is incomplete.
    EXPECT_EQ(text::fromGbk(QByteArray("a\xFF" "b\xD6")), QStringLiteral("a\uFFFDb\uFFFD"));
    EXPECT_EQ(text::fromGbk(QByteArray()), QString());
}

TEST(Gbk, CompareSortsChineseNamesInPinyinOrder) {
    // In code point order 张 comes first and 陈 last; in GBK, pinyin order.
    QStringList names = {QStringLiteral("张三"), QStringLiteral("王五"), QStringLiteral("陈七"),
                         QStringLiteral("李四"), QStringLiteral("阿大"), QStringLiteral("八哥")};
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return text::compareGbk(a, b) < 0; });
    EXPECT_EQ(names, (QStringList{QStringLiteral("阿大"), QStringLiteral("八哥"), QStringLiteral("陈七"),
                                  QStringLiteral("李四"), QStringLiteral("王五"), QStringLiteral("张三")}));
}

TEST(Gbk, CompareFollowsTheBytes) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    const Case cases[] = {
        {"张三", "张三", 0},
        {"张三", "张三丰", -1},  // a prefix sorts first
        {"Z", "阿", -1},         // one-byte codes before two-byte codes
        {"abc", "abd", -1},
        {"B", "a", -1},          // byte order, not case-insensitive
        {"", "", 0},
        {"a", "", 1},
    };
    for (const Case& c : cases) {
        const int result = text::compareGbk(QString::fromUtf8(c.a), QString::fromUtf8(c.b));
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " vs " << c.b;
        const int reverse = text::compareGbk(QString::fromUtf8(c.b), QString::fromUtf8(c.a));
        EXPECT_EQ((reverse > 0) - (reverse < 0), -c.sign) << c.b << " vs " << c.a;
    }
}

TEST(Gbk, LeftBytesKeepsWholeCharacters) {
    struct Case {
        const char* text;
        int bytes;
        const char* kept;
    };
    const Case cases[] = {
        {"abc", 5, "abc"},
        {"衬衫ab", 4, "衬衫"},
        {"衬衫ab", 3, "衬"},   // the second character would be cut in half
        {"a衬衫", 4, "a衬"},
        {"a衬衫", 5, "a衬衫"},
        {"", 3, ""},
        {"衬", 1, ""},
        {"a\U0001F600b", 2, "a\U0001F600"},  // outside GBK: one byte, as '?'
    };
    for (const Case& c : cases)
        EXPECT_EQ(text::leftGbkBytes(QString::fromUtf8(c.text), c.bytes), QString::fromUtf8(c.kept))
            << c.text << " in " << c.bytes;
}
