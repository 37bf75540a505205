/*
 * Drives the style template window through its grid and buttons and compares what it shows with
 * what the database holds. The fixture stores three templates and opens the window before each
 * test. shown() reads the grid's model and stored() reads 款式表, both as style/colour/size, so a
 * test can tell a row that exists just in the grid from one already written. Messages the window
 * raises are read back from ScriptedDialogs.
 */
#include "platform/db/query.h"
#include "platform/ui/form_registry.h"
#include "products/style_form.h"
#include "shell/main_window.h"
#include "tests/fixtures/program_folder.h"
#include "tests/fixtures/scripted_dialogs.h"
#include <QCoreApplication>
#include <gtest/gtest.h>
#include "tests/fixtures/main_window_on_context.h"
#include "tests/fixtures/utf8.h"

namespace {

class KuanshiTest : public ::testing::Test {
protected:
    // The form is a member and so already constructed when this runs. The connection, the colour
    // caption and the rows must be in place before show().
    void SetUp() override {
        form1.ConnStr = pf.connectionString();
        form1.CurUserName = u("管理员");
        form1.YanseCaption = u("色");
        // 童装 goes in first although it sorts last, so the expected order cannot come from
        // insertion order.
        pf.exec(u("insert into 款式表(款式,颜色,尺码,条码,批次) values('童装','','S','',''),('女装','红','M','',''),"
                  "('女装','蓝','M','','')"));
        form.show();
    }
    // The registry is static and would otherwise carry its entries into the next test.
    void TearDown() override { ui::FormRegistry::clear(); }
    // Rows of one style are ordered by 编号, so an added row comes after the older ones of its
    // style.
    QStringList stored() const {
        return db::Query::firstColumn(pf.connectionString(),
                                      u("select 款式||'/'||颜色||'/'||尺码 from 款式表 order by 款式,编号"));
    }
    QStringList shown() const {
        QStringList rows;
        for (int r = 0; r < form.Rows->rowCount(); ++r)
            rows << form.Rows->item(r, 0)->text() + u("/") + form.Rows->item(r, 1)->text() + u("/") +
                        form.Rows->item(r, 2)->text();
        return rows;
    }

    // Members are built in this order and destroyed in reverse: form refers to form1, and the
    // folder with the database has to outlive both.
    ProgramFolder pf;
    ScriptedDialogs script;
    MainWindowOnContext form1;
    TKuanshiForm form{form1};
};

}  // namespace

TEST_F(KuanshiTest, ShowsTheTemplatesByStyle) {
    // The double slash in 童装//S is the empty colour.
    EXPECT_EQ(shown(), (QStringList{u("女装/红/M"), u("女装/蓝/M"), u("童装//S")}));
    EXPECT_EQ(form.Rows->headerData(1, Qt::Horizontal).toString(), u("色"));
    EXPECT_EQ(db::Query::firstColumn(pf.connectionString(), u("select 操作 from 日志表")), QStringList{u("进入款式设定")});
    // The grid's own footer row says 合计 under the size column alone, below the rows.
    for (int c = 0; c < TKuanshiForm::ColumnCount; ++c)
        EXPECT_EQ(form.DBGridEh1->footerText(c), c == TKuanshiForm::Chima ? u("合计") : QString()) << c;
    // Pending events are handled first so that the footer's visibility and position are those of
    // the finished layout.
    QCoreApplication::processEvents();
    auto* footer = form.DBGridEh1->findChild<QWidget*>(QStringLiteral("footer"));
    ASSERT_NE(footer, nullptr);
    EXPECT_TRUE(footer->isVisible());
    // QRect::bottom() is the last row of pixels inside the viewport, so one more means that the
    // footer touches it without gap or overlap.
    EXPECT_EQ(footer->geometry().top(), form.DBGridEh1->viewport()->geometry().bottom() + 1);
}

TEST_F(KuanshiTest, AnAddedRowCopiesTheCurrentOneAndIsStoredWhenPosted) {
    // Row 1 is 女装/蓝/M, the row that the new one has to copy.
    form.DBGridEh1->setCurrentIndex(form.Rows->index(1, TKuanshiForm::Chima));
    form.FlatButton3Click();
    EXPECT_EQ(shown().last(), u("女装/蓝/M"));
    EXPECT_EQ(stored().size(), 3);  // not yet
    // The added row is index 3, after the three stored ones. Editing it changes the grid alone
    // until it is posted.
    form.Rows->item(3, TKuanshiForm::Chima)->setText(u("L"));
    EXPECT_EQ(stored().size(), 3);
    form.FlatButton1Click();
    EXPECT_EQ(stored(), (QStringList{u("女装/红/M"), u("女装/蓝/M"), u("女装/蓝/L"), u("童装//S")}));

    // A stored row is written as its cell changes; quotes are values.
    form.Rows->item(0, TKuanshiForm::Style)->setText(u("男'装"));
    // 男 sorts after 女, so the renamed row leaves first place to 女装/蓝/M.
    EXPECT_EQ(stored().first(), u("女装/蓝/M"));
    EXPECT_TRUE(stored().contains(u("男'装/红/M")));

    // Moving to another row posts an added one too.
    form.FlatButton3Click();
    form.DBGridEh1->setCurrentIndex(form.Rows->index(0, 0));
    // Four rows were stored before; the posted copy makes five.
    EXPECT_EQ(stored().size(), 5);
}

TEST_F(KuanshiTest, DeleteRemovesTheRowAndTooLongValuesAreRefused) {
    form.DBGridEh1->setCurrentIndex(form.Rows->index(2, 0));
    form.FlatButton2Click();
    EXPECT_EQ(stored(), (QStringList{u("女装/红/M"), u("女装/蓝/M")}));
    // 51 characters is one more than the limit.
    form.Rows->item(0, TKuanshiForm::Yanse)->setText(QString(51, u'红'));
    EXPECT_EQ(script.lastText(), u("颜色不能超过50个字符。"));
    EXPECT_EQ(stored(), (QStringList{u("女装/红/M"), u("女装/蓝/M")}));
    EXPECT_EQ(shown(), stored());  // the grid shows the table again
}
