/*
 * Covers both directions of exchanging cells with a spreadsheet: splitting pasted text into rows
 * and cells, clipping text to a length in GBK bytes, and putting a grid's selected cells on the
 * clipboard. Rows end in CR LF and cells are parted by tabs, so copied text can be pasted back.
 */
#include "platform/ui/pasted_cells.h"
#include "tests/fixtures/utf8.h"
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <gtest/gtest.h>

TEST(PastedCells, SpreadsheetRowsSplitIntoCells) {
    using Rows = std::vector<QStringList>;
    // A final line break ends the last row and does not start another. A cell that opens with a
    // quote runs to its closing quote, with doubled quotes read as one; breaks, tabs and control
    // characters inside it are dropped.
    const struct {
        const char* text;
        Rows rows;
    } cases[] = {
        {"", {}},
        {"甲\r\n乙\r\n", {{u("甲")}, {u("乙")}}},
        {"甲\n乙", {{u("甲")}, {u("乙")}}},
        {"a\t\tc\r\n", {{u("a"), u(""), u("c")}}},
        {"\r\n", {{u("")}}},
        {"\r\n\r\n", {{u("")}, {u("")}}},  // two blank rows
        {"a\tb\r\nc\td\r\n", {{u("a"), u("b")}, {u("c"), u("d")}}},
        {"a\tb\nc", {{u("a"), u("b")}, {u("c")}}},  // LF alone, no break after the last row
        {"\"two\r\nlines\"\tx\r\n", {{u("twolines"), u("x")}}},  // a cell is one line
        {"\"a\tb\"\x01" "c\r\n", {{u("abc")}}},
        {"\"say \"\"hi\"\"\"\r\n", {{u("say \"hi\"")}}},
        {"5\"\r\n", {{u("5\"")}}},  // a quote inside a cell is plain text
    };
    for (const auto& c : cases) EXPECT_EQ(ui::pastedRows(u(c.text)), c.rows) << c.text;
}

TEST(PastedCells, ClipKeepsWholeCharactersWithinTheGbkBytes) {
    // A Chinese character takes two bytes in GBK, so the text is six bytes long; a limit of five
    // would split 域, which is left out whole.
    EXPECT_EQ(ui::clipToGbkBytes(u("ab区域"), 5), u("ab区"));
    EXPECT_EQ(ui::clipToGbkBytes(u("ab区域"), 6), u("ab区域"));
    EXPECT_EQ(ui::clipToGbkBytes(u("区"), 1), u(""));
}

// The copied cells go back in through the paste: what the grid shows, in
// the order it shows it.
TEST(CopiedCells, SelectedCellsInTheShownOrderWithoutHiddenColumns) {
    EXPECT_EQ(ui::spreadsheetText({{u("a"), u("b")}, {u("c")}}), u("a\tb\r\nc\r\n"));

    QStandardItemModel model(3, 4);
    // Each item's text is its row and column: 23 is row 2, column 3.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) model.setItem(r, c, new QStandardItem(QStringLiteral("%1%2").arg(r).arg(c)));
    QTableView grid;
    grid.setModel(&model);
    grid.setColumnHidden(1, true);
    grid.horizontalHeader()->moveSection(3, 0);  // shown: 3 0 (1) 2
    QItemSelectionModel& selection = *grid.selectionModel();
    const auto select = [&](int row, int column) { selection.select(model.index(row, column), QItemSelectionModel::Select); };

    QGuiApplication::clipboard()->setText(u("kept"));
    ui::copySelectedCells(grid);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u("kept")) << "nothing selected";

    // Row 2 is selected before row 0 and includes hidden column 1, yet row 0 comes out first and
    // 21 is missing.
    for (int column = 0; column < 4; ++column) select(2, column);
    select(0, 2);
    ui::copySelectedCells(grid);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u("02\r\n23\t20\t22\r\n"));

    model.item(0, 2)->setText(QString());
    EXPECT_EQ(ui::selectedCellsText(grid), u("\r\n23\t20\t22\r\n")) << "a selected empty cell keeps its row";
}
