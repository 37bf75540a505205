/*
 * Checks the product rules without a window: which codes are acceptable, how numbers and price
 * formulas are read, and when a chosen picture reaches the disk. The code rule ties them together,
 * because a product's code becomes the name of its picture file. Picture changes are first staged
 * in an object and then applied under a code, so a save can finish its rows before it touches
 * files.
 */
#include "products/product_rules.h"
#include "platform/os/program_folder.h"
#include "platform/text/number_format.h"
#include "tests/fixtures/program_folder.h"
#include <QFile>
#include <gtest/gtest.h>

using namespace products;

// The two functions have to agree: a code is refused exactly where no picture path is made for it.
// Blanks inside a code are fine, as in "A-12 b", but a code of blanks alone is not.
TEST(ProductRules, CodesThatWouldLeaveThePictureFolderAreRefused) {
    struct Case { const char* code; bool safe; };
    const Case cases[] = {{"01001", true}, {"A-12 b", true}, {"", false},   {"  ", false},
                          {"a'b", false},  {"a\"b", false},  {"../x", false}, {"..", false},
                          {"a/b", false},  {"a\\b", false},  {"c:x", false},  {"a*", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(isSafeProductCode(QString::fromUtf8(c.code)), c.safe) << c.code;
        EXPECT_EQ(picturePath(QString::fromUtf8(c.code)).isEmpty(), !c.safe) << c.code;
    }
}

TEST(ProductRules, NumbersAreReadWhole) {
    // Blanks around the number are ignored, and the optional result compares equal to the plain
    // value when parsing succeeded.
    EXPECT_EQ(text::parseNumber(" 12.5 "), 12.5);
    EXPECT_EQ(text::parseNumber("-3"), -3.0);
    // 1e12 itself is still accepted while -1e13 below is refused, so the limit belongs to the
    // range.
    EXPECT_EQ(text::parseNumber("1e12"), 1e12);
    // Infinity and NaN would be stored (or turn into NULL) and poison every
    // sum built on them; magnitudes past any shop's figures are refused too.
    for (const char* bad : {"", "12a", "1,5", "abc", " ", "inf", "-inf", "nan", "NaN", "infinity",
                            "1e308", "-1e13", "1e400"})
        EXPECT_FALSE(text::parseNumber(QString::fromUtf8(bad))) << bad;
}

// The rule returns no value for an acceptable code and otherwise the message to show. An empty
// refusal in the table stands for acceptance.
TEST(ProductRules, OneCodeRuleWithItsMessages) {
    const QString special = QStringLiteral("商品编号不能含有特殊符号，请修改。");
    const struct {
        QString code;
        QString refusal;
    } cases[] = {
        {QStringLiteral(" A001 "), {}},
        {QString(50, u'9'), {}},
        {QStringLiteral("  "), QStringLiteral("商品编号不能为空。")},
        {QStringLiteral("A'B"), special},
        {QStringLiteral("a/b"), special},
        {QStringLiteral(".."), special},
        {QStringLiteral("x:y"), special},
        {QStringLiteral("*"), special},
        {QStringLiteral("a\\b"), special},
        {QStringLiteral("P1/2"), special},
        {QString(QChar(0)) + QStringLiteral("x"), special},
        {QString(51, u'9'), QStringLiteral("商品编号不能超过50个字符。")},
    };
    // The lengths meet at the limit: 50 digits pass and 51 are refused.
    for (const auto& c : cases)
        EXPECT_EQ(productCodeRefusal(c.code).value_or(QString()), c.refusal) << c.code.toStdString();
}

// A formula is an operator followed by a number and is applied to the base price: "*1.3" on 10
// gives 13. Without an operator, or without a readable number after it, there is no result.
TEST(ProductRules, PriceFormulas) {
    EXPECT_DOUBLE_EQ(*applyPriceFormula("*1.3", 10), 13.0);
    EXPECT_DOUBLE_EQ(*applyPriceFormula("+5", 10), 15.0);
    EXPECT_FALSE(applyPriceFormula("1.3", 10));
    EXPECT_FALSE(applyPriceFormula("", 10));
    EXPECT_FALSE(applyPriceFormula("*x", 10));
}

// Walks one picture through copy, rename and removal; each step starts from the file the one
// before it left.
TEST(ProductRules, StagedPictureTouchesTheFileOnlyWhenApplied) {
    // Picture paths lead into the program folder, so the temporary one has to exist for the whole
    // test.
    ProgramFolder folder;
    const QString source = folder.file("chosen.jpg");
    QFile f(source);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("jpeg");
    // Closing writes out the buffered bytes before the picture is copied from this file.
    f.close();

    StagedPicture picture;
    picture.choose(source);
    EXPECT_FALSE(QFile::exists(picturePath("001")));
    EXPECT_TRUE(picture.apply("001"));
    EXPECT_TRUE(QFile::exists(picturePath("001")));
    // Applying uses up the staged change, so a second save would not copy the same picture again.
    EXPECT_FALSE(picture.pending());

    EXPECT_TRUE(movePicture("001", "002"));
    EXPECT_FALSE(QFile::exists(picturePath("001")));
    EXPECT_TRUE(QFile::exists(picturePath("002")));

    // Clearing is staged like a choice: the file survives until the apply below removes it.
    picture.clear();
    EXPECT_TRUE(QFile::exists(picturePath("002")));
    EXPECT_TRUE(picture.apply("002"));
    EXPECT_FALSE(QFile::exists(picturePath("002")));

    picture.choose(source);
    // An unacceptable code makes the apply fail instead of forming a path outside the picture
    // folder.
    EXPECT_FALSE(picture.apply("../evil"));
}
