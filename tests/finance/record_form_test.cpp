#include "finance/fixed_assets.h"
#include "platform/os/program_folder.h"
#include "products/dropdown_form.h"
#include "tests/finance/asset_fixture.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

namespace {

class RecordFormTest : public AssetTest {
protected:
    QLineEdit* edit(QWidget* form, const char* name) const { return form->findChild<QLineEdit*>(u(name)); }
    QComboBox* combo(QWidget* form, const char* name) const { return form->findChild<QComboBox*>(u(name)); }
};

// The add form lays out one line per field, 30 pixels apart from top 10,
// starts a new asset with its generated code and the first value of each
// list, and writes what was typed, quotes and all, into the columns named.
TEST_F(RecordFormTest, AddFormBuildsItsLinesAndSavesWhatWasTyped) {
    pf.exec(u("insert into 属性设置表 (类别,下拉值) values ('资产名称','电脑'),('资产名称','打印机')"));
    list->ToolButton3Click();
    ASSERT_TRUE(add->controls);
    EXPECT_EQ(add->windowTitle(), u("新建固定资产"));
    EXPECT_EQ(add->controls->fields().size(), 13u);
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(add->controls->control(i)->y(), 10 + 30 * i) << i;
        EXPECT_EQ(add->controls->control(i)->property("tag").toInt(), i + 1);
    }
    EXPECT_EQ(add->height(), 92 + 13 * 30);
    EXPECT_EQ(edit(add.get(), "资产编号")->text(), u("001"));
    // A list line's "设定" opens the window that edits that list.
    TTypeForm lists(form1);
    add->controls->setButton(1)->click();
    EXPECT_TRUE(lists.isVisible());
    EXPECT_EQ(lists.Leibie, u("资产名称"));
    EXPECT_FALSE(add->controls->setButton(0));
    QComboBox* name = combo(add.get(), "资产名称");
    EXPECT_EQ(name->currentText(), u("电脑"));
    EXPECT_EQ(name->count(), 2);
    EXPECT_EQ(edit(add.get(), "资产数量")->text(), u("0"));
    EXPECT_EQ(edit(add.get(), "资产原价")->text(), u("0.0"));
    EXPECT_EQ(add->findChild<QDateEdit*>(u("购置日期"))->date(), os::now().date());

    name->setEditText(u("O'Brien的\"台式机\""));
    combo(add.get(), "资产备注")->setEditText(u("旧', 资产数量=99 --"));
    edit(add.get(), "资产数量")->setText(u("3"));
    add->findChild<QDateEdit*>(u("购置日期"))->setDate(QDate(2024, 3, 5));
    add->FlatButton6Click();
    EXPECT_EQ(script.lastText(), u("保存成功!"));
    EXPECT_EQ(rows("select 资产编号,资产名称,资产数量,资产原价,购置日期,资产备注,已报废 from 固定资产表"),
              u("001/O'Brien的\"台式机\"/3/0/2024-03-05/旧', 资产数量=99 --/0"));
    EXPECT_EQ(lastLog(), u("新建固定资产"));
    EXPECT_EQ(edit(add.get(), "资产编号")->text(), u("002"));
    EXPECT_EQ(name->currentText(), u("O'Brien的\"台式机\""));

    // The first two lines identify an asset: blank or already kept, the
    // save stops on them and writes nothing.
    struct Case {
        const char *code, *name, *message;
    };
    asset("003", "扫描枪");
    const Case refused[] = {
        {"002", "O'Brien的\"台式机\"", "该资产名称已经存在！"},
        {"  ", "新电脑", "请输入资产编号"},
        {"002", " ", "资产名称不能为空!"},
        {"003", "新电脑", "该资产编号已经存在！"},
    };
    for (const Case& c : refused) {
        edit(add.get(), "资产编号")->setText(u(c.code));
        name->setEditText(u(c.name));
        add->FlatButton6Click();
        EXPECT_EQ(script.lastText(), u(c.message)) << c.message;
    }
    EXPECT_EQ(scalar(u("select count(*) from 固定资产表")).asInteger(), 2);

    add->close();
    EXPECT_FALSE(add->controls);
    EXPECT_TRUE(add->Panel18->findChildren<QWidget*>().isEmpty());
    EXPECT_EQ(add->height(), 92);
}

// A field list that names an unknown type, a column outside the table's
// fixed list, or a table no record form keeps is refused before anything is
// built; the statements never see such a name.
TEST_F(RecordFormTest, AFieldListItCannotBuildIsRefused) {
    struct Case {
        const char* table;
        QStringList lines;
    };
    const Case cases[] = {
        {"固定资产表", {u("资产编号=string"), u("资产名称=blob")}},
        {"固定资产表", {u("资产编号")}},
        {"固定资产表", {u("ID=integer")}},
        {"固定资产表", {u("资产名称\" = '' --=string")}},
        {"客户表", {u("客户编号=string")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.join(u';').toStdString());
        EXPECT_THROW(finance::parseFieldList(u(c.table), c.lines), finance::FieldListError);
        add->close();
        add->TableName = u(c.table);
        add->FieldList = c.lines;
        script.shown.clear();
        add->show();
        EXPECT_EQ(script.lastText(), u("窗口的字段设置有误，无法打开。"));
        EXPECT_FALSE(add->controls);
        EXPECT_TRUE(add->Panel18->findChildren<QWidget*>().isEmpty());
    }
    add->FlatButton6Click();
    EXPECT_EQ(scalar(u("select count(*) from 固定资产表")).asInteger(), 0);
}

// The view form shows the list's current asset, steps through the list
// (staying put at its ends), and writes the asset it shows; a date the row
// lacks stays absent.
TEST_F(RecordFormTest, ViewFormStepsThroughTheListAndWritesTheRowShown) {
    const qint64 first = asset("001", "电脑", "2024-01-01");
    pf.exec(u("insert into 固定资产表 (资产编号,资产名称,资产数量,资产原价,资产现价) values ('002','打印机',1,0,0)"));
    const qint64 second = scalar(u("select max(ID) from 固定资产表")).asInteger();
    list->show();
    list->DBGrideh1->selectRow(0);
    list->FlatButton7Click();
    ASSERT_TRUE(look->controls);
    EXPECT_EQ(look->windowTitle(), u("固定资产信息"));
    EXPECT_EQ(look->RecordID, second);
    EXPECT_EQ(combo(look.get(), "资产名称")->currentText(), u("打印机"));
    EXPECT_EQ(look->controls->text(7), QString());
    EXPECT_TRUE(combo(look.get(), "厂家电话"));

    look->FlatButton7Click();
    EXPECT_EQ(look->RecordID, first);
    EXPECT_EQ(edit(look.get(), "资产编号")->text(), u("001"));
    EXPECT_EQ(look->controls->text(7), u("2024-01-01"));
    look->FlatButton7Click();
    EXPECT_EQ(look->RecordID, first);
    look->FlatButton6Click();
    EXPECT_EQ(look->RecordID, second);

    EXPECT_EQ(look->printLines().value(1), u("资产名称: 打印机").leftJustified(80));
    EXPECT_EQ(look->printLines().size(), 13);

    combo(look.get(), "资产名称")->setEditText(u(""));
    look->FlatButton1Click();
    EXPECT_EQ(script.lastText(), u("资产名称不能为空!"));
    combo(look.get(), "资产名称")->setEditText(u("激光打印机"));
    combo(look.get(), "资产规格")->setEditText(u("A4 'L'"));
    look->findChild<QCheckBox*>(u("已报废"))->setChecked(true);
    look->FlatButton1Click();
    EXPECT_EQ(script.lastText(), u("保存成功,请稍候，数据缓冲3-5秒才会刷新。"));
    EXPECT_EQ(rows("select 资产名称,资产规格,coalesce(购置日期,'无'),已报废 from 固定资产表 order by ID"),
              u("电脑//2024-01-01/0 激光打印机/A4 'L'/无/-1"));
    EXPECT_FALSE(look->controls);
}

// The add and view forms refuse, naming the field, what its column cannot
// hold, and write nothing: a number box without a number (blank included),
// a fraction where a whole number goes, a text longer than its column.
TEST_F(RecordFormTest, WhatTheTableCannotHoldIsRefusedByItsName) {
    list->ToolButton3Click();
    ASSERT_TRUE(add->controls);
    const auto reset = [&] {
        combo(add.get(), "资产名称")->setEditText(u("电脑"));
        combo(add.get(), "资产规格")->setEditText(QString());
        edit(add.get(), "厂家电话")->setText(QString());
        for (const char* box : {"资产数量", "资产原价", "资产现价"}) edit(add.get(), box)->setText(u("1"));
    };
    const struct Case {
        const char* box;
        QString typed;
        const char* message;
    } cases[] = {
        {"资产原价", u(""), "资产原价必须为数字。"},
        {"资产原价", u("-"), "资产原价必须为数字。"},
        {"资产原价", u("."), "资产原价必须为数字。"},
        {"资产原价", QString(400, u'9'), "资产原价超出范围，只能在-1,000,000,000,000到1,000,000,000,000之间。"},
        {"资产现价", u("1,5"), "资产现价必须为数字。"},
        {"资产数量", u(" "), "资产数量必须为数字。"},
        {"资产数量", u("1.5"), "资产数量必须为整数。"},
        {"资产名称", QString(300, u'名'), "资产名称不能超过255个字符。"},
        {"资产规格", QString(256, u'a'), "资产规格不能超过255个字符。"},
        {"厂家电话", QString(256, u'1'), "厂家电话不能超过255个字符。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        reset();
        if (QComboBox* box = combo(add.get(), c.box)) box->setEditText(c.typed);
        else edit(add.get(), c.box)->setText(c.typed);
        add->FlatButton6Click();
        EXPECT_EQ(script.lastText(), u(c.message));
    }
    EXPECT_EQ(scalar(u("select count(*) from 固定资产表")).asInteger(), 0);
    reset();
    combo(add.get(), "资产名称")->setEditText(QString(255, u'名'));
    add->FlatButton6Click();
    EXPECT_EQ(script.lastText(), u("保存成功!"));

    // The view form refuses the same way and leaves the row as it was.
    list->ToolButton14Click();
    list->DBGrideh1->selectRow(0);
    list->FlatButton7Click();
    ASSERT_TRUE(look->controls);
    edit(look.get(), "资产现价")->setText(u("-"));
    look->FlatButton1Click();
    EXPECT_EQ(script.lastText(), u("资产现价必须为数字。"));
    ASSERT_TRUE(look->controls);  // still open on the asset
    edit(look.get(), "资产现价")->setText(u("2"));
    combo(look.get(), "资产名称")->setEditText(QString(256, u'名'));
    look->FlatButton1Click();
    EXPECT_EQ(script.lastText(), u("资产名称不能超过255个字符。"));
    EXPECT_EQ(rows("select length(资产名称),资产现价 from 固定资产表"), u("255/1"));
}

TEST_F(RecordFormTest, RepairRecordIsWrittenAsTyped) {
    const qint64 id = asset("001", "电脑");
    pf.exec(u("update 固定资产表 set 维修记录='换过风扇' where ID=:id"), {{u("id"), id}});
    list->show();
    list->FlatButton5Click();
    EXPECT_EQ(memo->windowTitle(), u("维修记录"));
    EXPECT_EQ(memo->FlatDBMemo1->toPlainText(), u("换过风扇"));
    memo->FlatDBMemo1->setPlainText(u("换过风扇\n2024-05-01 换了'电源'"));
    memo->FlatButton6Click();
    EXPECT_EQ(script.lastText(), u("修改成功，请稍候，数据缓冲3-5秒才会刷新。"));
    EXPECT_EQ(scalar(u("select 维修记录 from 固定资产表 where ID=:id"), {{u("id"), id}}).asString(),
              u("换过风扇\n2024-05-01 换了'电源'"));
}

}  // namespace
