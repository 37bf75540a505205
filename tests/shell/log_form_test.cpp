/*
 * Drives the log window on a program folder's database and reads its grid back as text. The clock
 * stands at 2025-03-20 10:00, which sets the default date range and stamps new entries. Tests that
 * read the list insert five rows first and then show the form, which logs the viewing itself as
 * row 6; swapping the two would shift the expected numbers. Showing lists nothing, so a range
 * query or a search has to run before there are rows to export or print.
 */
#include "platform/db/query.h"
#include "platform/os/program_folder.h"
#include "platform/text/gbk.h"
#include "platform/ui/form_registry.h"
#include "shell/log_form.h"
#include "shell/main_window.h"
#include "shell/oplog.h"
#include "tests/fixtures/delivered_staff.h"
#include "tests/fixtures/program_folder.h"
#include "tests/fixtures/scripted_dialogs.h"
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include "tests/fixtures/main_window_on_context.h"

namespace {

class LogFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must precede the making of the form: its default range runs from 31 days before this
        // date, 2025-02-17, to the day after it, 2025-03-21.
        os::setFixedNow(QDateTime(QDate(2025, 3, 20), QTime(10, 0, 0)));
        form1.ConnStr = pf.connectionString();
        form1.CurUserName = kAdmin;
        form = std::make_unique<TLogForm>(form1);
    }
    void TearDown() override { os::setFixedNow({}); }

    void log(const QString& who, const QString& what, const QString& when) {
        pf.exec(QStringLiteral("insert into 日志表(操作员,操作,时间) values (:a,:b,:c)"),
                {{QStringLiteral("a"), who},
                 {QStringLiteral("b"), what},
                 {QStringLiteral("c"), when}});
    }

    // Rows 1 to 5 around the default range 2025-02-17 .. 2025-03-21.
    void logAroundTheRange() {
        // One second before the range starts; the next row sits on its very first moment and must
        // be listed.
        log(kAdmin, QStringLiteral("登录系统"), QStringLiteral("2025-02-16 23:59:59"));
        log(QStringLiteral("张三"), QStringLiteral("修改商品档案"),
            QStringLiteral("2025-02-17 00:00:00"));
        log(QStringLiteral("李四"), QStringLiteral("删除客户"), QStringLiteral("2025-03-19 18:00:00"));
        log(QStringLiteral("张三"), QStringLiteral("50%折扣 'VIP'"), QStringLiteral("2025-03-20 09:00:00"));
        log(QStringLiteral("王五"), QStringLiteral("登录系统"), QStringLiteral("2025-03-22 08:00:00"));
    }

    QStringList listed(const QString& field = QStringLiteral("编号")) const {
        QStringList texts;
        const int c = form->DBGrid1->columnOf(field);
        for (int r = 0; r < form->DBGrid1->model()->rowCount(); ++r)
            texts << form->DBGrid1->model()->index(r, c).data().toString();
        return texts;
    }

    QStringList search(const QString& keyword) {
        form->FlatComboBox2->setEditText(keyword);
        form->FlatButton7Click();
        return listed();
    }

    ProgramFolder pf;
    ScriptedDialogs script;
    MainWindowOnContext form1;
    // Declared last and so destroyed first, before the main window it was built on.
    std::unique_ptr<TLogForm> form;
};

}  // namespace

TEST_F(LogFormTest, AnActionLongerThanTheColumnIsCutAndItsRowKept) {
    // With 254 units in front, the two-unit character would fill places 255 and 256. A plain cut
    // at 255 would split it, so the expected text stops at 254.
    const QString head(254, u'操');
    const QString outside = QString::fromUcs4(U"\U0001F600");  // two UTF-16 units
    struct Case {
        QString action, stored;
    };
    const Case cases[] = {
        {QString(255, u'x'), QString(255, u'x')},
        {QString(300, u'长'), QString(255, u'长')},
        {head + outside + QStringLiteral("尾"), head},  // never half a character
    };
    for (const Case& c : cases) {
        shell::AddLog(pf.connectionString(), kAdmin, c.action);
        EXPECT_EQ(db::Query::scalar(pf.connectionString(),
                                    QStringLiteral("select 操作 from 日志表 order by 编号 desc limit 1"))
                      .asString(),
                  c.stored);
    }
    // Three calls leave three rows: no long action was dropped, and making the form in SetUp
    // logged nothing.
    EXPECT_EQ(db::Query::scalar(pf.connectionString(), QStringLiteral("select count(*) from 日志表")).asString(),
              QStringLiteral("3"));
}

TEST_F(LogFormTest, IsMadeWithAMonthBackToTomorrowAndFourDesignedColumns) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("操作日志"));
    EXPECT_EQ(ui::FormRegistry::find(QStringLiteral("TLogForm")), form.get());
    EXPECT_EQ(form->DateTimePicker3->date(), QDate(2025, 2, 17));
    EXPECT_EQ(form->DateTimePicker4->date(), QDate(2025, 3, 21));
    EXPECT_EQ(form->DateTimePicker3->displayFormat(), QStringLiteral("yyyy-MM-dd"));
    const auto* header = form->DBGrid1->model();
    QStringList titles;
    for (int c = 0; c < header->columnCount(); ++c)
        titles << header->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles, QStringList({"编号", "操作员", "操作", "时间"}));
    EXPECT_EQ(form->DBGrid1->selectionBehavior(), QAbstractItemView::SelectRows);

    // Showing again keeps the dates the operator chose.
    form->DateTimePicker3->setDate(QDate(2025, 1, 1));
    form->show();
    form->hide();
    form->show();
    EXPECT_EQ(form->DateTimePicker3->date(), QDate(2025, 1, 1));
}

TEST_F(LogFormTest, ShowingLogsTheViewAndTheRangeListsNewestFirstWithoutTheEndDay) {
    logAroundTheRange();
    form->show();
    EXPECT_EQ(db::Query::scalar(pf.connectionString(),
                                QStringLiteral("select 操作员 || '|' || 操作 || '|' || 时间 "
                                               "from 日志表 where 编号=6"))
                  .asString(),
              QStringLiteral("管理员|查看系统日志|2025-03-20 10:00:00"));
    EXPECT_TRUE(listed().isEmpty());  // showing runs no query

    QTest::mouseClick(form->SpeedButton2, Qt::LeftButton);
    // Row 1 falls before the range and row 5 after it. Row 6 leads since its 10:00 is later than
    // the 09:00 of row 4.
    EXPECT_EQ(listed(), QStringList({"6", "4", "3", "2"}));
    EXPECT_EQ(listed(QStringLiteral("时间")).first(), QStringLiteral("2025-03-20 10:00:00"));

    form->DateTimePicker4->setDate(QDate(2025, 3, 20));
    form->SpeedButton2Click();
    // The end date is exclusive: with 2025-03-20 as the end, rows 4 and 6 of that day drop out,
    // while row 3 from the evening before stays.
    EXPECT_EQ(listed(), QStringList({"3", "2"}));
    EXPECT_TRUE(script.shown.empty()) << script.texts().join('\n').toStdString();
}

TEST_F(LogFormTest, SearchFindsByOperatorTextOrNumberTakingTheKeywordLiterally) {
    logAroundTheRange();
    form->show();
    EXPECT_EQ(search(QStringLiteral("张三")), QStringList({"2", "4"}));
    EXPECT_EQ(search(QStringLiteral(" 客户 ")), QStringList({"3"}));
    // Row 5 dates from 2025-03-22, outside the range, so a search does not apply the date pickers.
    // Its results come in ascending number order, unlike the range list.
    EXPECT_EQ(search(QStringLiteral("5")), QStringList({"4", "5"}));  // "50%" and number 5
    EXPECT_EQ(search(QStringLiteral("'VIP'")), QStringList({"4"}));
    EXPECT_EQ(search(QStringLiteral("%")), QStringList({"4"}));
    EXPECT_EQ(search(QString()).size(), 6);

    // Enter in the box searches too.
    form->FlatComboBox2->setEditText(QStringLiteral("李四"));
    QTest::keyClick(form->FlatComboBox2->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(listed(), QStringList({"3"}));
    // An editable combo box by default adds typed text to its list on Return; here the list must
    // stay empty.
    EXPECT_EQ(form->FlatComboBox2->count(), 0);
    EXPECT_TRUE(script.shown.empty()) << script.texts().join('\n').toStdString();
}

TEST_F(LogFormTest, ExportWritesTheListedRowsAndReports) {
    logAroundTheRange();
    form->show();
    form->SpeedButton2Click();
    QTemporaryDir dir;
    // The answers must be queued before the click, since the export asks for them while handling
    // it.
    script.files.push_back(dir.filePath(QStringLiteral("log.csv")));
    script.filterChoices.push_back(3);
    QTest::mouseClick(form->FlatButton1, Qt::LeftButton);
    EXPECT_EQ(script.savedNames, QStringList({"操作日志"}));
    EXPECT_EQ(script.lastText(), QStringLiteral("导出操作完毕"));
    QFile f(dir.filePath(QStringLiteral("log.csv")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.contains(text::toGbk(u"操作员")));
    EXPECT_TRUE(bytes.contains(text::toGbk(u"查看系统日志")));
    // 王五 belongs to row 5, outside the range; its absence shows that the export follows the list
    // and not the table.
    EXPECT_FALSE(bytes.contains(text::toGbk(u"王五")));
}

TEST_F(LogFormTest, PreviewShowsTheListedRowsOnPages) {
    logAroundTheRange();
    form->show();
    form->SpeedButton2Click();
    // Stays -1 if the timer finds no preview, so the page check fails.
    int pages = -1;
    QString title;
    // Scheduled before the button handler runs because the preview is modal: the handler does not
    // return until the dialog closes, and the timer fires inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        if (!preview) return;
        title = preview->windowTitle();
        if (auto* widget = preview->findChild<QPrintPreviewWidget*>()) {
            widget->updatePreview();
            pages = widget->pageCount();
        }
        // Ends the modal loop, which lets FlatButton89Click return and the checks run.
        preview->reject();
    });
    form->FlatButton89Click();
    EXPECT_EQ(title, QStringLiteral("打印预览"));
    EXPECT_EQ(pages, 1);
}
