/*
 * Covers searching a grid for text and hiding repeated values. The fixture shows a four-row model
 * in a table view, and the tests call the search directly or through Ctrl+F, with ScriptedDialogs
 * answering the prompt and recording the messages.
 */
#include "platform/ui/grid_find.h"
#include "platform/ui/repeat_hiding_delegate.h"
#include "tests/fixtures/scripted_dialogs.h"
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class GridFind : public ::testing::Test {
protected:
    void SetUp() override {
        const std::initializer_list<std::pair<const char*, const char*>> rows = {
            {"A1", "红衬衫"}, {"A1", "蓝衬衫"}, {"B2", "Red裤"}, {"C3", "帽子"}};
        // Rows 0 and 1 share a code but not a name, which the search and the repeat test both rely
        // on.
        for (const auto& [code, name] : rows)
            model.appendRow({new QStandardItem(QString::fromUtf8(code)),
                             new QStandardItem(QString::fromUtf8(name))});
        view.setModel(&model);
    }
    QStandardItemModel model;
    QTableView view;
    ScriptedDialogs script;
};

}  // namespace

TEST_F(GridFind, FindsTheNextRowWrappingRoundAndSkipsHiddenColumns) {
    EXPECT_EQ(ui::findRow(view, QStringLiteral("衬衫"), -1), 0);
    // The search starts after the given row, so -1 includes row 0; from row 1 it wraps round to
    // row 0.
    EXPECT_EQ(ui::findRow(view, QStringLiteral("衬衫"), 0), 1);
    EXPECT_EQ(ui::findRow(view, QStringLiteral("衬衫"), 1), 0);
    EXPECT_EQ(ui::findRow(view, QStringLiteral("red"), 0), 2);
    EXPECT_EQ(ui::findRow(view, QStringLiteral("鞋"), 0), -1);
    view.setColumnHidden(1, true);
    EXPECT_EQ(ui::findRow(view, QStringLiteral("衬衫"), -1), -1);
}

TEST_F(GridFind, CtrlFAsksAndMovesToTheRowOrSaysNoneHoldsIt) {
    ui::installFindShortcut(&view);
    view.show();
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    view.setFocus();
    // The current cell is in column 1, to show that a find changes the row and keeps the column.
    view.setCurrentIndex(model.index(0, 1));
    script.inputs = {QStringLiteral("帽"), QStringLiteral("鞋")};
    QTest::keyClick(&view, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(view.currentIndex().row(), 3);
    EXPECT_EQ(view.currentIndex().column(), 1);
    // The second prompt takes 鞋, which no row holds, so the current row stays at 3.
    QTest::keyClick(&view, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(view.currentIndex().row(), 3);
    EXPECT_EQ(script.texts(), QStringList{QStringLiteral("没有找到“鞋”。")});
}

TEST_F(GridFind, ARepeatedValueIsDrawnOnlyOnItsFirstRow) {
    EXPECT_FALSE(ui::repeatsAbove(model.index(0, 0)));
    EXPECT_TRUE(ui::repeatsAbove(model.index(1, 0)));
    EXPECT_FALSE(ui::repeatsAbove(model.index(2, 0)));
    EXPECT_FALSE(ui::repeatsAbove(model.index(1, 1)));
}
