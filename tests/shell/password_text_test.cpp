#include "shell/scrambled_text.h"
#include "shell/login_logic.h"

#include "platform/text/gbk.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>

namespace {

QString md5Hex(const QString& text) { return shell::passwordDigest(text); }

QString oracle(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

}  // namespace

TEST(Md5, Rfc1321TestSuite) {
    struct Case {
        const char* text;
        const char* digest;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    // The expected texts are lower case: an upper-case digest would not match.
    for (const Case& c : cases)
        EXPECT_EQ(md5Hex(QString::fromLatin1(c.text)), QString::fromLatin1(c.digest)) << c.text;
}

TEST(Md5, LengthsAroundTheLastBlockMatchTheStandard) {
    // 55 bytes still take the length in the same block; 56 to 63 need one more.
    for (const int length : {55, 56, 63, 64, 65, 119, 120, 1000}) {
        QByteArray bytes(length, '\0');
        for (int i = 0; i < length; ++i)
            bytes[i] = static_cast<char>('!' + i % 90);
        EXPECT_EQ(md5Hex(QString::fromLatin1(bytes)), oracle(bytes)) << length << " bytes";
    }
}

TEST(Md5, ChineseTextIsDigestedAsItsGbkBytes) {
    const QString password = QStringLiteral("密码123");
    EXPECT_EQ(md5Hex(password), oracle(text::toGbk(password)));
    EXPECT_NE(md5Hex(password), oracle(password.toUtf8()));
}

TEST(Md5, StoredPasswordDigestsStayAsDatabasesHoldThem) {
    // Databases in use hold these texts: a digest that changed form would
    // lock every operator and partner out.
    struct Case {
        const char16_t* password;
        const char* digest;
    };
    const Case cases[] = {
        {u"486", "7d04bbbe5494ae9d2f5a76aa1c00fa2f"},  // the delivered administrator's
        {u"管理员密码", "d8f08d40678479367b7a984527f064df"},
        {u"密码123", "023b1f07f0a78fc82f15fc1cebe93524"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(md5Hex(QString::fromUtf16(c.password)), QString::fromLatin1(c.digest))
            << QString::fromUtf16(c.password).toStdString();
}

TEST(Getstr, TheStoredConstantGivesTheDatabasePassword) {
    EXPECT_EQ(shell::databasePassword(), QStringLiteral("qazpelmoku"));
}

TEST(Getstr, HandComputedCases) {
    // Empty text, empty result.
    EXPECT_EQ(shell::getstr(QString(), QStringLiteral("AB")), QString());
    // Seed 0x10; key "AB" runs out after two pairs and starts over at 'A':
    //   0xC9^'A'=0x88 > 0x10 -> 0x78 'x'
    //   0x01^'B'=0x43 <= 0xC9 -> 0x43-0xC9+255 = 0x79 'y'
    //   0x3A^'A'=0x7B > 0x01 -> 0x7A 'z'
    EXPECT_EQ(shell::getstr(QStringLiteral("10C9013A"), QStringLiteral("AB")), QStringLiteral("xyz"));
    // The wrap adds 255, not 256: 0x49^'k'=0x22 <= 0xE0 -> 0x22-0xE0+255 = 0x41.
    EXPECT_EQ(shell::getstr(QStringLiteral("E049"), QStringLiteral("k")), QStringLiteral("A"));
    EXPECT_EQ(shell::getstr(QStringLiteral("e049"), QStringLiteral("k")), QStringLiteral("A"));
    // The bytes form GBK text, so Chinese texts descramble too: D6 D0 is 中.
    EXPECT_EQ(shell::getstr(QStringLiteral("108D35"), QStringLiteral("k")), QStringLiteral("中"));
}
