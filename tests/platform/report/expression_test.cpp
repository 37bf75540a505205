/*
 * Evaluates report expressions against a small fixed set of names and checks the number, or its
 * absence when the text cannot be worked out. It also checks how plain names are told from
 * expressions and which names an expression mentions.
 */
#include "platform/report/expression.h"
#include <QHash>
#include <gtest/gtest.h>

namespace {

// Gives evaluate() its two callbacks: one for the value of a name, one for the total of what
// stands inside SUM().
std::optional<double> eval(const QString& text) {
    const QHash<QString, QString> names{{QStringLiteral("单价"), QStringLiteral("12.5")},
                                        {QStringLiteral("集.数量"), QStringLiteral("4")},
                                        {QStringLiteral("千"), QStringLiteral("1,234.5")},
                                        {QStringLiteral("空"), QString()},
                                        {QStringLiteral("名"), QStringLiteral("张三")}};
    return report::evaluate(
        text,
        [&](const QString& n) -> std::optional<double> {
            // An unknown name has no value, which differs from 空, a known name with empty text
            // that counts as 0 in the cases below.
            if (!names.contains(n)) return std::nullopt;
            return report::toNumber(names.value(n));
        },
        [](const QString& inner) -> std::optional<double> {
            // Differs from the single value 4 above, so SUM(集.数量)/2 gives 5 only if the sum
            // callback was used.
            if (inner == QStringLiteral("集.数量")) return 10.0;
            return std::nullopt;
        });
}

}  // namespace

TEST(ReportExpression, ArithmeticNamesAndSums) {
    const struct {
        const char* text;
        // Without a value, the expression must fail: division by zero, text that is no number, an
        // unknown name or broken syntax.
        std::optional<double> value;
    } cases[] = {
        {"1+2*3", 7},           {"(1+2)*3", 9},          {"-2*3", -6},
        {"10/4", 2.5},          {" 7 - 2 - 1 ", 4},      {"单价*集.数量", 50},
        {"千+0.5", 1235},       {"空+1", 1},             {"SUM(集.数量)/2", 5},
        {"sum(集.数量)", 10},   {"1/0", std::nullopt},   {"名*2", std::nullopt},
        {"未知+1", std::nullopt}, {"2*", std::nullopt},  {"(1+2", std::nullopt},
        {"SUM(别的)", std::nullopt}, {"1 2", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto v = eval(QString::fromUtf8(c.text));
        EXPECT_EQ(v.has_value(), c.value.has_value()) << c.text;
        // The values are compared only when both exist; the line above has already reported a
        // mismatch.
        if (v && c.value) {
            EXPECT_DOUBLE_EQ(*v, *c.value) << c.text;
        }
    }
}

TEST(ReportExpression, PlainNamesAndTheNamesAnExpressionUses) {
    EXPECT_TRUE(report::isPlainName(QStringLiteral(" 公司名称 ")));
    EXPECT_TRUE(report::isPlainName(QStringLiteral("SalesMainDB.pinming")));
    EXPECT_FALSE(report::isPlainName(QStringLiteral("a*b")));
    EXPECT_FALSE(report::isPlainName(QStringLiteral("SUM(a)")));
    // Names come in order of appearance; SUM and the number 2.5 are not among them.
    EXPECT_EQ(report::namesIn(QStringLiteral("SUM(集.a*集.b)+2.5-c")),
              (QStringList{QStringLiteral("集.a"), QStringLiteral("集.b"), QStringLiteral("c")}));
}
