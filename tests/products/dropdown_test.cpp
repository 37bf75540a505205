/*
 * Tests the two windows that maintain the dropdown lists kept in 属性设置表: TTypeForm, which edits one
 * list at a time, and TKehuQuyuEXCEL, which takes regions pasted from a spreadsheet. Rows are put
 * in directly or through a form, then the table, the grid, the log and the scripted messages are
 * compared. TTypeForm writes each change at once and refreshes the main window's combo boxes on
 * closing. The paste window holds its rows in the grid until they are saved.
 */
#include "platform/db/query.h"
#include "platform/ui/form_registry.h"
#include "products/customer_region_paste_form.h"
#include "products/dropdown_form.h"
#include "shell/main_window.h"
#include "tests/fixtures/program_folder.h"
#include "tests/fixtures/scripted_dialogs.h"
#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>
#include "tests/fixtures/main_window_on_context.h"
#include "tests/fixtures/utf8.h"

namespace {

class DropdownTest : public ::testing::Test {
protected:
    void SetUp() override {
        form1.ConnStr = pf.connectionString();
        form1.CurUserName = u("管理员");
    }
    void TearDown() override { ui::FormRegistry::clear(); }

    QStringList column(const QString& sql) const { return db::Query::firstColumn(pf.connectionString(), sql); }
    // Ordering by rowid gives the order of insertion, so the tests can check sequence as well as
    // content, duplicates included.
    QStringList list(const char* name) const {
        return db::Query::firstColumn(pf.connectionString(),
                                      u("select 下拉值 from 属性设置表 where 类别=:l order by rowid"),
                                      {{u("l"), u(name)}});
    }
    // Writes to the table behind the form's back, so no log entry arises and the main window's
    // combo boxes stay as they were until something reloads them.
    void value(const char* listName, const char* v) {
        pf.exec(u("insert into 属性设置表(类别,下拉值) values(:l,:v)"), {{u("l"), u(listName)}, {u("v"), u(v)}});
    }
    static QStringList items(const QComboBox* box) {
        QStringList texts;
        for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
        return texts;
    }
    static QStringList gridValues(const QStandardItemModel* rows) {
        QStringList texts;
        for (int r = 0; r < rows->rowCount(); ++r) texts << rows->item(r)->text();
        return texts;
    }
    // Opens the editor on a list the way the menu does.
    void open(TTypeForm& form, const char* listName) {
        // The list name and the bare caption must be in place before the form activates, since
        // activation reads the list and turns 规格 into [规格]下拉选项设定.
        form.setProperty("Leibie", u(listName));
        form.Panel2->setText(u(listName));
        // show() does nothing on a window already visible, so a switch of list while it is open
        // has to activate the form by hand.
        if (form.isVisible())
            form.FormActivate();
        else
            form.show();
    }

    ProgramFolder pf;
    ScriptedDialogs script;
    MainWindowOnContext form1;
};

}  // namespace

TEST_F(DropdownTest, AddStoresTheValueAsTypedAndLogsIt) {
    TTypeForm form(form1);
    open(form, "规格");
    EXPECT_EQ(form.Panel2->text(), u("[规格]下拉选项设定"));
    // Nothing is normalised: the empty value, the second XL and the trailing space are all stored,
    // and the apostrophe must not end the SQL text.
    for (const char* typed : {"XL", "", "XL", "O'Neil "}) {
        form.FlatEdit6->setText(u(typed));
        form.FlatButton7Click();
    }
    form.FlatEdit6->setText(u("S"));
    emit form.FlatEdit6->returnPressed();  // Enter in the box adds too

    const QStringList expected{u("XL"), u(""), u("XL"), u("O'Neil "), u("S")};
    EXPECT_EQ(list("规格"), expected);
    EXPECT_EQ(gridValues(form.Rows), expected);
    EXPECT_EQ(form.FlatEdit6->text(), u("S"));  // the box keeps its text
    EXPECT_EQ(column(u("select 操作 from 日志表 order by 编号")).mid(0, 2),
              QStringList({u("添加[规格]下拉选项设定，下拉值：XL"), u("添加[规格]下拉选项设定，下拉值：")}));
    EXPECT_TRUE(script.texts().isEmpty());

    // 256 characters is one over the limit. The value is refused with a message and the list keeps
    // its five entries.
    form.FlatEdit6->setText(QString(256, u'长'));
    form.FlatButton7Click();
    EXPECT_EQ(script.texts(), QStringList({u("下拉值不能超过255个字符。")}));
    EXPECT_EQ(list("规格").size(), 5);
}

TEST_F(DropdownTest, DeleteRemovesTheSelectedRowOnlyAndAnEmptyListLogsNothing) {
    value("颜色", "红");
    value("颜色", "红");
    value("颜色", "蓝");
    value("尺码", "红");
    TTypeForm form(form1);
    open(form, "颜色");
    // Row 1 is the second of two equal values. A delete by list and value would take both, and one
    // by value alone would also take the 红 of 尺码.
    form.DBGridEh1->setCurrentIndex(form.Rows->index(1, 0));
    form.FlatButton1Click();
    EXPECT_EQ(list("颜色"), QStringList({u("红"), u("蓝")}));
    EXPECT_EQ(list("尺码"), QStringList({u("红")}));
    EXPECT_EQ(gridValues(form.Rows), QStringList({u("红"), u("蓝")}));
    EXPECT_EQ(column(u("select 操作 from 日志表")), QStringList({u("删除[颜色]下拉选项设定，下拉值：红")}));

    // This list has no rows, so there is nothing to delete, and the log must still hold just the
    // entry from before.
    open(form, "质保期");
    form.FlatButton1Click();
    EXPECT_EQ(column(u("select count(*) from 日志表")), QStringList({u("1")}));
    EXPECT_TRUE(script.texts().isEmpty());
}

TEST_F(DropdownTest, EditsInTheGridAreWrittenAndTooLongOnesRefused) {
    value("单位", "件");
    value("单位", "箱");
    TTypeForm form(form1);
    open(form, "单位");
    // Changing the model's item is enough to store it; no save step follows.
    form.Rows->item(1)->setText(u("盒"));
    EXPECT_EQ(list("单位"), QStringList({u("件"), u("盒")}));

    form.Rows->item(0)->setText(QString(256, u'长'));
    EXPECT_EQ(script.lastText(), u("下拉值不能超过255个字符。"));
    // A refused edit is also undone in the grid, so the grid and the table go on showing the same
    // value.
    EXPECT_EQ(form.Rows->item(0)->text(), u("件"));
    EXPECT_EQ(list("单位"), QStringList({u("件"), u("盒")}));

    // A value being typed when the list is read again is written first.
    form.DBGridEh1->setCurrentIndex(form.Rows->index(0, 0));
    form.DBGridEh1->edit(form.Rows->index(0, 0));
    // The cell editor is a child widget of the grid, which is how it is found here. Its text has
    // not yet been committed to the model.
    auto* editor = form.DBGridEh1->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(u("只"));
    form.FormActivate();
    EXPECT_EQ(list("单位"), QStringList({u("只"), u("盒")}));
    EXPECT_EQ(gridValues(form.Rows), QStringList({u("只"), u("盒")}));
}

TEST_F(DropdownTest, ClosingReloadsOnlyTheMainWindowsCopyOfTheListEdited) {
    const struct {
        const char* list;
        QComboBox* TForm1::*box;  // null: no copy to reload
    } cases[] = {
        {"规格", &TForm1::FlatComboBox8},           {"单位", &TForm1::FlatComboBox11},
        {"品牌", &TForm1::FlatComboBox10},          {"备注", &TForm1::FlatComboBox9},
        {"进货单附加说明", &TForm1::FlatComboBox1}, {"进货单摘要", &TForm1::FlatComboBox3},
        {"销售单附加说明", &TForm1::FlatComboBox4}, {"销售单摘要", &TForm1::FlatComboBox7},
        {"质保期", nullptr},
    };
    TTypeForm form(form1);
    for (const auto& c : cases) {
        // Added directly, so the combo box can only learn of the value from the reload on closing.
        value(c.list, "新值");
        open(form, c.list);
        form.close();
        // 质保期 has no combo box, so for it the loop only shows that closing works without one.
        if (c.box) {
            EXPECT_EQ(items(form1.*c.box), QStringList({u("新值")})) << c.list;
        }
    }
    // Closing on 销售单摘要 also reloaded the four other lists of its group.
    value("备注", "再加");
    open(form, "销售单摘要");
    form.close();
    EXPECT_EQ(items(form1.FlatComboBox9), QStringList({u("新值"), u("再加")}));

    // Switched from 规格 to 单位 while open: only 单位 is reloaded.
    value("规格", "再加");
    // Both lists now hold a value their combo boxes lack. Afterwards 单位 shows it and 规格 does not,
    // which proves that the list open at closing decides, not the one opened first.
    value("单位", "再加");
    open(form, "规格");
    open(form, "单位");
    EXPECT_EQ(form.Panel2->text(), u("[单位]下拉选项设定"));
    EXPECT_EQ(gridValues(form.Rows), QStringList({u("新值"), u("再加")}));
    form.close();
    EXPECT_EQ(items(form1.FlatComboBox11), QStringList({u("新值"), u("再加")}));
    EXPECT_EQ(items(form1.FlatComboBox8), QStringList({u("新值")}));
}

TEST_F(DropdownTest, PastedRegionsAreSavedInOrderTrimmedAndLeaveTheGrid) {
    TKehuQuyuEXCEL form(form1);
    form.show();
    // Rows end in line breaks and cells in tabs. Only the first cell of a row is taken, so 备注 is
    // dropped, and the spaces round 华南 stay until the save.
    form.paste(u("华东\r\n 华南 \t备注\r\n\"华北\n一区\"\r\n"));
    // A quoted line break is no part of a value: a list item is one line.
    EXPECT_EQ(gridValues(form.Rows), QStringList({u("华东"), u(" 华南 "), u("华北一区")}));
    // From the current row on: overwrites, then appends; a value keeps 50 bytes.
    form.DBGridEh1->setCurrentIndex(form.Rows->index(2, 0));
    // Row 2 is overwritten by 西北 and the next value is appended. At two bytes a character, 26
    // characters make 52 bytes, so one is cut to leave 25.
    form.paste(u("西北\r\n") + QString(26, u'区') + u("\r\n"));
    EXPECT_EQ(gridValues(form.Rows), QStringList({u("华东"), u(" 华南 "), u("西北"), QString(25, u'区')}));

    form.FlatButton3Click();
    EXPECT_EQ(list("客户区域"), QStringList({u("华东"), u("华南"), u("西北"), QString(25, u'区')}));
    EXPECT_EQ(form.Rows->rowCount(), 0);
    EXPECT_EQ(script.texts(), QStringList({u("保存操作完毕。")}));
    // Unlike the list editor, this window writes no log entries.
    EXPECT_EQ(column(u("select count(*) from 日志表")), QStringList({u("0")}));
}

TEST_F(DropdownTest, ASaveFailureStopsAtItsRowAndKeepsTheRest) {
    // The trigger makes just the insert of 坏 fail, which puts the failure in the middle of the
    // three rows.
    pf.exec(u("create trigger 拒绝 before insert on 属性设置表 when new.下拉值='坏' "
              "begin select raise(abort, 'no'); end"));
    TKehuQuyuEXCEL form(form1);
    form.show();
    form.paste(u("甲\r\n坏\r\n乙\r\n"));
    form.FlatButton3Click();
    EXPECT_EQ(list("客户区域"), QStringList({u("甲")}));
    // Rows leave the grid as they are stored. 甲 is therefore gone, and saving again would not
    // store it twice, while 乙 was never tried.
    EXPECT_EQ(gridValues(form.Rows), QStringList({u("坏"), u("乙")}));
    EXPECT_EQ(script.texts(), QStringList({u("保存失败，未保存的行仍在表中。")}));
}

TEST_F(DropdownTest, PasteWindowDeletesAndClearsOnlyWhenConfirmed) {
    TKehuQuyuEXCEL form(form1);
    form.show();
    form.paste(u("甲\r\n乙\r\n丙\r\n"));
    // Rows 0 and 2 are not adjacent. Once one is removed the other may move up, so a delete that
    // ignored the shift would not leave 乙.
    form.DBGridEh1->selectionModel()->select(form.Rows->index(0, 0), QItemSelectionModel::Select);
    form.DBGridEh1->selectionModel()->select(form.Rows->index(2, 0), QItemSelectionModel::Select);
    // Answers are used up in order: the first click is declined and changes nothing, the second is
    // confirmed.
    script.answers = {ui::Answer::No, ui::Answer::Yes};
    form.FlatButton2Click();
    EXPECT_EQ(form.Rows->rowCount(), 3);
    form.FlatButton2Click();
    EXPECT_EQ(gridValues(form.Rows), QStringList({u("乙")}));
    // Adds an empty row at the end, without a question.
    form.FlatButton1Click();
    EXPECT_EQ(gridValues(form.Rows), QStringList({u("乙"), u("")}));
    script.answers = {ui::Answer::No, ui::Answer::Yes};
    form.FlatButton5Click();
    EXPECT_EQ(form.Rows->rowCount(), 2);
    form.FlatButton5Click();
    EXPECT_EQ(form.Rows->rowCount(), 0);
    EXPECT_EQ(script.texts(), QStringList({u("确定删除所选行的记录吗?"), u("确定删除所选行的记录吗?"),
                                           u("确定要清空这里的数据吗?"), u("确定要清空这里的数据吗?")}));
}
