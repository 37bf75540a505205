#include "platform/ui/pasted_cells.h"
#include <gtest/gtest.h>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

}  // namespace

TEST(PastedCells, SpreadsheetRowsSplitIntoCells) {
    using Rows = std::vector<QStringList>;
    const struct {
        const char* text;
        Rows rows;
    } cases[] = {
        {"", {}},
        {"甲\r\n乙\r\n", {{u("甲")}, {u("乙")}}},
        {"甲\n乙", {{u("甲")}, {u("乙")}}},
        {"a\t\tc\r\n", {{u("a"), u(""), u("c")}}},
        {"\r\n", {{u("")}}},
        {"\"two\r\nlines\"\tx\r\n", {{u("two\r\nlines"), u("x")}}},
        {"\"say \"\"hi\"\"\"\r\n", {{u("say \"hi\"")}}},
        {"5\"\r\n", {{u("5\"")}}},  // a quote inside a cell is plain text
    };
    for (const auto& c : cases) EXPECT_EQ(ui::pastedRows(u(c.text)), c.rows) << c.text;
}

TEST(PastedCells, ClipKeepsWholeCharactersWithinTheGbkBytes) {
    EXPECT_EQ(ui::clipToGbkBytes(u("ab区域"), 5), u("ab区"));
    EXPECT_EQ(ui::clipToGbkBytes(u("ab区域"), 6), u("ab区域"));
    EXPECT_EQ(ui::clipToGbkBytes(u("区"), 1), u(""));
}
