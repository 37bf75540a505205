/*
 * Drives reports from the date dialog to the result window against a real database. A caller gives
 * the dialog a title, the parts of a statement and perhaps a filter column; its button joins them
 * with the chosen dates, logs the title and has the result window run the statement. The tests
 * then read the grid, footers, status text and log. Properties have to be set before a window is
 * shown, because showing is what fills the filter list or runs the statement. The last groups
 * check the statement builder alone.
 */
#include "platform/db/query.h"
#include "platform/os/program_folder.h"
#include "platform/text/gbk.h"
#include "platform/ui/form_registry.h"
#include "shell/main_window.h"
#include "shell/pub_date_search.h"
#include "shell/pub_date_search_logic.h"
#include "shell/show_sql_table.h"
#include "tests/fixtures/program_folder.h"
#include "tests/fixtures/scripted_dialogs.h"
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include "tests/fixtures/main_window_on_context.h"

namespace {

// Ends in "and " so that the date condition can follow directly; the tail starts with a blank for
// the same reason.
const QString kSalesHead = QStringLiteral(
    "select 商品编号,品名,sum(数量) as 数量,sum(数量*实价) as 金额 from 销售记录明细表 where 有效=-1 and ");
const QString kSalesTail = QStringLiteral(" group by 商品编号,品名 order by 商品编号 ");

// Holds both windows over one small set of sales lines, whose quantities 2, 1, 3, 5 and 7 all
// differ, so a wrong total shows which line was let in or left out.
class ReportForms : public ::testing::Test {
protected:
    void SetUp() override {
        // The dialog's default period depends on the clock, so the time is fixed before anything
        // is shown; 2025-03-20 gives an end date of 2025-03-21.
        os::setFixedNow(QDateTime(QDate(2025, 3, 20), QTime(10, 0, 0)));
        form1.ConnStr = pf.connectionString();
        form1.CurUserName = QStringLiteral("管理员");
        // The doubled quote is SQL's escape: the stored name is O'Brien仓, which would break any
        // statement that pasted it in unescaped.
        pf.exec(QStringLiteral("insert into 仓库表(仓库) values ('总仓'), ('O''Brien仓')"));
        // Posted lines in and around the default period 2025-01-01 .. 2025-03-21,
        // one unposted line.
        sale("A001", "衬衫", 2, 10, "总仓", "2025-01-05", -1);
        sale("A001", "衬衫", 1, 10, "O'Brien仓", "2025-02-10", -1);
        sale("B002", "裤子", 3, 20, "O'Brien仓", "2025-03-21", -1);
        sale("B002", "裤子", 5, 20, "O'Brien仓", "2024-12-31", -1);
        sale("B002", "裤子", 7, 20, "O'Brien仓", "2025-03-01", 0);
    }
    // The fixed time is not tied to this object, so it is cleared for the tests that follow.
    void TearDown() override { os::setFixedNow({}); }

    // All values are bound, so names with a quote can be passed as they are. For `posted`, -1 is
    // what the reports select and 0 marks a line they must leave out.
    void sale(const char* code, const char* name, double qty, double price, const char* store,
              const char* day, int posted) {
        pf.exec(QStringLiteral("insert into 销售记录明细表(商品编号,品名,数量,实价,发货仓库,短日期,有效) "
                               "values (:c,:n,:q,:p,:s,:d,:v)"),
                {{QStringLiteral("c"), QString::fromUtf8(code)},
                 {QStringLiteral("n"), QString::fromUtf8(name)},
                 {QStringLiteral("q"), qty},
                 {QStringLiteral("p"), price},
                 {QStringLiteral("s"), QString::fromUtf8(store)},
                 {QStringLiteral("d"), QString::fromUtf8(day)},
                 {QStringLiteral("v"), posted}});
    }

    // What a report menu hands the dialog before showing it.
    void prepareSalesReport(const QString& filterField) {
        search.TitleText->setText(QStringLiteral("商品销售汇总表"));
        search.setProperty("SQLHead", kSalesHead);
        // The leading blank is deliberate: the builder has to cope with a column name given this
        // way.
        search.setProperty("DateField", QStringLiteral(" 短日期"));
        search.setProperty("SQLTail", kSalesTail);
        search.setProperty("FilterField", filterField);
    }

    // The grid's rows, cells joined by "|".
    QStringList rows() const {
        // Takes the edit values rather than the display texts, and includes hidden columns, unlike
        // titles().
        const QAbstractItemModel* m = result.DBGridEh1->model();
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < m->columnCount(); ++c) cells << m->index(r, c).data(Qt::EditRole).toString();
            out << cells.join(u'|');
        }
        return out;
    }

    QStringList titles() const {
        QStringList out;
        const QAbstractItemModel* m = result.DBGridEh1->model();
        for (int c = 0; c < m->columnCount(); ++c)
            if (!result.DBGridEh1->isColumnHidden(c)) out << m->headerData(c, Qt::Horizontal).toString();
        return out;
    }

    // One entry per field in field order, with an empty text where a column has no footer.
    QStringList footers() const {
        QStringList out;
        for (const QString& f : result.DBGridEh1->fieldNames()) out << result.DBGridEh1->footerValue(f);
        return out;
    }

    // Title and statement go in first, since bringing the window up runs whatever statement it
    // holds at that moment.
    void showStatement(const QString& title, const QString& sql) {
        result.RzPanel1->setText(title);
        result.setProperty("SQLText", sql);
        ui::bringUp(&result);
    }

    QString lastLog() const {
        // Only the first row is taken, so the descending order makes it the newest entry.
        return db::Query::scalar(pf.connectionString(),
                                 QStringLiteral("select 操作员 || '|' || 操作 from 日志表 order by 编号 desc"))
            .asString();
    }

    ProgramFolder pf;
    ScriptedDialogs script;
    MainWindowOnContext form1;
    // Both windows are built on form1, so it has to be declared before them and outlive them. The
    // tests never join the two directly, yet a report started in the dialog appears in `result`.
    TShowSQLTable result{form1};
    TPubDateSearch search{form1};
};

}  // namespace

TEST_F(ReportForms, DialogOffersTheFilterValuesAndRunsTheReportWithAQuotedValueBound) {
    prepareSalesReport(QStringLiteral("发货仓库"));
    search.show();
    EXPECT_EQ(search.windowTitle(), QStringLiteral("商品销售汇总表"));
    EXPECT_EQ(search.RzDateTimeEdit1->date(), QDate(2025, 1, 1));
    EXPECT_EQ(search.RzDateTimeEdit2->date(), QDate(2025, 3, 21));
    EXPECT_TRUE(search.FlatComboBox10->isVisible());
    EXPECT_EQ(search.FilterTicket->text(), QStringLiteral("发货仓库："));
    // With the filter row shown the dialog is 280 high; without it, 235, as the next test expects.
    EXPECT_EQ(search.height(), 280);
    QStringList items;
    for (int i = 0; i < search.FlatComboBox10->count(); ++i) items << search.FlatComboBox10->itemText(i);
    EXPECT_EQ(items, QStringList({"全部", "总仓库", "总仓", "O'Brien仓"}));  // 总仓库 is delivered
    EXPECT_EQ(search.FlatComboBox10->currentText(), QStringLiteral("全部"));

    // Index 3 is O'Brien仓, the value with the quote. Within the period it has 1 × 10 for A001 and
    // 3 × 20 for B002; the 5 pieces fall before the start date and the 7 are not posted.
    search.FlatComboBox10->setCurrentIndex(3);
    QTest::mouseClick(search.FlatButton89, Qt::LeftButton);

    // The end date's own rows count: 短日期 holds bare dates.
    EXPECT_EQ(rows(), QStringList({"A001|衬衫|1|10", "B002|裤子|3|60"}));
    EXPECT_EQ(result.RzPanel1->text(), QStringLiteral("商品销售汇总表"));
    EXPECT_EQ(result.StatusPanels[0]->text(), QStringLiteral("记录总数：2"));
    EXPECT_EQ(lastLog(), QStringLiteral("管理员|商品销售汇总表"));
    EXPECT_TRUE(result.isVisible());
    // The dialog closed and forgot the report.
    EXPECT_FALSE(search.isVisible());
    // Since the dialog drops its report on closing, it has to be prepared afresh before each
    // showing.
    EXPECT_TRUE(search.sqlHead().isEmpty());
    EXPECT_TRUE(search.FilterField.isEmpty());
    EXPECT_TRUE(script.shown.empty()) << script.texts().join('\n').toStdString();

    // Again without a filter value: every posted line of the period.
    prepareSalesReport(QStringLiteral("发货仓库"));
    search.show();
    // 全部 stands for no filter, so both stores count: A001 has 2 + 1 = 3 pieces for 30.
    search.FlatComboBox10->setEditText(QStringLiteral("全部"));
    search.FlatButton89Click();
    EXPECT_EQ(rows(), QStringList({"A001|衬衫|3|30", "B002|裤子|3|60"}));
}

TEST_F(ReportForms, DialogWithoutOrWithAnUnknownFilterColumnHidesTheFilter) {
    // The second text is no column name. Had it reached the statement, its "or 1=1" would have
    // changed the rows, so the unchanged totals show that it was dropped.
    for (const QString& filter : {QString(), QStringLiteral("发货仓库='总仓' or 1=1 --")}) {
        prepareSalesReport(filter);
        search.show();
        EXPECT_FALSE(search.FlatComboBox10->isVisible());
        EXPECT_EQ(search.height(), 235);
        // A value left in the hidden box must not count: filtering by 总仓 would leave only A001
        // with 2 pieces for 20.
        search.FlatComboBox10->setEditText(QStringLiteral("总仓"));
        search.FlatButton89Click();
        EXPECT_EQ(rows(), QStringList({"A001|衬衫|3|30", "B002|裤子|3|60"}));
        EXPECT_FALSE(search.isVisible());
    }
}

TEST_F(ReportForms, OtherFilterColumnsOfferTheirDropdownList) {
    // The row for 单位 lies between the two wanted ones to show that only the values listed under
    // the filter column's own name are offered.
    pf.exec(QStringLiteral("insert into 属性设置表(类别,下拉值) values ('费用名称','房租'), ('单位','件'), "
                           "('费用名称','水电')"));
    search.TitleText->setText(QStringLiteral("其他收支明细表"));
    search.setProperty("FilterField", QStringLiteral("费用名称"));
    search.show();
    QStringList items;
    for (int i = 0; i < search.FlatComboBox10->count(); ++i) items << search.FlatComboBox10->itemText(i);
    EXPECT_EQ(items, QStringList({"全部", "房租", "水电"}));
}

TEST_F(ReportForms, AFailingReportSaysWhyKeepsTheDialogOpenAndLeavesTheGridEmpty) {
    // Fills the grid first; otherwise the empty grid at the end could not be told from one that
    // never had rows.
    showStatement(QStringLiteral("旧报表"), QStringLiteral("select 商品编号 from 销售记录明细表"));
    ASSERT_EQ(rows().size(), 5);
    search.TitleText->setText(QStringLiteral("坏报表"));
    // The column does not exist, so the engine rejects the statement when the report is run.
    search.setProperty("SQLHead", QStringLiteral("select 没有的列 from 销售记录明细表 where "));
    search.setProperty("DateField", QStringLiteral("短日期"));
    search.show();
    search.FlatButton89Click();
    ASSERT_EQ(script.shown.size(), 1u);
    // The person reads what failed; the engine's words and the SQL go to the debug log.
    EXPECT_EQ(script.lastText(), QStringLiteral("查询失败，没有得到结果。"));
    // The dialog stays up after a failure, in contrast to a successful run, which closes it and
    // clears the report.
    EXPECT_TRUE(search.isVisible());
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(result.StatusPanels[0]->text(), QStringLiteral("记录总数：0"));
    EXPECT_FALSE(result.lastRunSucceeded());
    EXPECT_EQ(lastLog(), QStringLiteral("管理员|坏报表"));  // logged before it ran
}

TEST_F(ReportForms, EveryShowRequestRunsTheStatementAlsoWhileOpen) {
    showStatement(QStringLiteral("报表甲"), QStringLiteral("select 商品编号 from 销售记录明细表 where 数量=2"));
    EXPECT_EQ(rows(), QStringList({"A001"}));
    result.RzPanel1->setText(QStringLiteral("报表乙"));
    result.setProperty("SQLText", QStringLiteral("select 品名 from 销售记录明细表 where 数量=:q"));
    // Parameters must be set after the statement, because assigning SQLText empties them. With q =
    // 3 only the line of three 裤子 matches.
    result.setProperty("SQLParams", QVariantMap{{QStringLiteral("q"), 3}});
    // The window is already visible here, so a run tied only to its becoming visible would still
    // show the old rows.
    ui::bringUp(&result);
    EXPECT_EQ(rows(), QStringList({"裤子"}));
    EXPECT_EQ(titles(), QStringList({"品名"}));
    EXPECT_TRUE(script.shown.empty()) << script.texts().join('\n').toStdString();
    // Setting a new statement forgets the parameters of the last one.
    result.setProperty("SQLText", QStringLiteral("select 1"));
    EXPECT_TRUE(result.SQLParams.isEmpty());
}

TEST_F(ReportForms, FootersSumFiguresAverageTheAskedColumnsAndTotalTheFirst) {
    showStatement(QStringLiteral("合计"),
                  QStringLiteral("select 数量 as 件数, 商品编号, 数量, 实价 from 销售记录明细表 "
                                 "where 有效=-1 order by 编号"));
    // The four posted lines give 2 + 1 + 3 + 5 = 11 pieces and 10 + 10 + 20 + 20 = 60. The first
    // column carries the label even though 件数 is a figure, and the text column stays empty.
    EXPECT_EQ(footers(), QStringList({"合计：", "", "11", "60"}));
    // Columns count from 0, so 3 is 实价: its footer turns from the sum 60 into the average 60 / 4 =
    // 15.
    result.AvgCol2 = 3;
    ui::bringUp(&result);
    EXPECT_EQ(footers(), QStringList({"合计：", "", "11", "15"}));
    // Closing forgets the average columns.
    result.close();
    // 0 means that no average is asked for; column 0 holds the label anyway. The statement itself
    // survives closing, so showing the window again brings the plain sums back.
    EXPECT_EQ(result.AvgCol2, 0);
    result.show();
    EXPECT_EQ(footers(), QStringList({"合计：", "", "11", "60"}));
    // Once closed, the window comes back in front of the others.
    EXPECT_TRUE(result.windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(ReportForms, ColumnsTakeTheShopsNamesAndHiddenOnesStayOut) {
    form1.DanjiaCaption = QStringLiteral("零售价");
    form1.YanseCaption = QStringLiteral("色号");
    // These two captions equal the columns' own names, so they do not count as renamed and the
    // hide switches take both columns out. HideColorSize covers 颜色 too, but its new name 色号 keeps
    // it visible.
    form1.ChimaCaption = QStringLiteral("尺码");
    form1.PiciCaption = QStringLiteral("批次");
    form1.HideColorSize = true;
    form1.HideBatch = true;
    showStatement(QStringLiteral("商品"),
                  QStringLiteral("select 商品编号,单价,颜色,尺码,批次,条码 from 销售记录明细表"));
    // 颜色 was renamed, so it stays; 条码 has no name of its own set.
    EXPECT_EQ(titles(), QStringList({"商品编号", "零售价", "色号", "条码"}));
}

TEST_F(ReportForms, WideResultsOpenMaximisedWithOwnColumnWidths) {
    // Twelve columns are the most that still open at normal size; the thirteenth maximises the
    // window. Going back to twelve at the end shows that the maximised state is not carried over
    // to the next report.
    const QString twelve = QStringLiteral("select 1 a,2 b,3 c,4 d,5 e,6 f,7 g,8 h,9 i,10 j,11 k,12 l");
    showStatement(QStringLiteral("宽"), twelve);
    EXPECT_FALSE(result.isMaximized());
    showStatement(QStringLiteral("更宽"), twelve + QStringLiteral(",13 m"));
    EXPECT_TRUE(result.isMaximized());
    showStatement(QStringLiteral("宽"), twelve);
    EXPECT_FALSE(result.isMaximized());
}

TEST_F(ReportForms, ExportWritesTheRowsUnderTheTitleAsDefaultName) {
    showStatement(QStringLiteral("销售导出"),
                  QStringLiteral("select 商品编号,数量 from 销售记录明细表 where 有效=-1 and 数量<3 order by 编号"));
    QTemporaryDir dir;
    // The scripted answers must be queued before the click, as the save dialog uses them up. The
    // path has no extension; the chosen file type adds .csv.
    script.files.push_back(dir.filePath(QStringLiteral("out")));
    script.filterChoices.push_back(3);
    result.FlatButton89->click();
    EXPECT_EQ(script.savedNames, QStringList{QStringLiteral("销售导出")});
    QFile file(dir.filePath(QStringLiteral("out.csv")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is GBK text with a heading line, and every line ends in CR LF, the last one too.
    EXPECT_EQ(text::fromGbk(file.readAll()), QStringLiteral("商品编号,数量\r\nA001,2\r\nA001,1\r\n"));
}

TEST(DateRangeStatement, BindsTheDatesAndTheFilterValueAndKeepsTheCallersParameters) {
    // The head brings a parameter of its own, :code, which has to survive next to those the
    // builder adds. The filter value contains a quote and may appear only among the parameters,
    // never in the SQL.
    const shell::DateRangeStatement s = shell::dateRangeStatement(
        QStringLiteral("select * from 客户表 where 客户编号=:code and "), QStringLiteral(" 时间"),
        QStringLiteral(" order by 时间"), {{QStringLiteral("code"), QStringLiteral("K1")}},
        QDate(2025, 1, 1), QDate(2025, 3, 21), QStringLiteral("客户类型"), QStringLiteral("零售'客户"));
    // The double blanks come from the blank in front of the column name and the one opening the
    // tail; the parts are joined as given, without trimming.
    EXPECT_EQ(s.sql, QStringLiteral("select * from 客户表 where 客户编号=:code and  时间>=:pubDateFrom and  "
                                    "时间<=:pubDateTo  and 客户类型=:pubFilter  order by 时间"));
    EXPECT_EQ(s.params.value(QStringLiteral("pubFilter")).toString(), QStringLiteral("零售'客户"));
    EXPECT_EQ(s.params.value(QStringLiteral("code")).toString(), QStringLiteral("K1"));

    // An empty value and 全部 both mean no filter, even with a filter column named: neither the
    // condition nor its parameter may be left behind.
    for (const QString& all : {QString(), QStringLiteral("全部")}) {
        const auto none = shell::dateRangeStatement(QStringLiteral("select 1 where "), QStringLiteral("d"), {},
                                                    {}, QDate(2025, 1, 1), QDate(2025, 1, 2),
                                                    QStringLiteral("仓库"), all);
        EXPECT_EQ(none.sql, QStringLiteral("select 1 where d>=:pubDateFrom and d<=:pubDateTo "));
        EXPECT_FALSE(none.params.contains(QStringLiteral("pubFilter")));
    }
}

// The range runs from the first moment of the start date to the first
// moment of the end date, a midnight stored in either form included.
TEST(DateRangeStatement, EndsAtTheFirstMomentOfTheEndDateInEitherForm) {
    ProgramFolder pf;
    // As text, "2025-03-21" sorts before "2025-03-21 00:00:00". The lower bound must therefore not
    // exceed the bare date, while the upper one must reach the form with a time, or one spelling
    // of midnight would be lost.
    const struct {
        const char* stored;
        bool in;
    } cases[] = {
        {"2024-12-31 23:59:59", false}, {"2025-01-01", true},          {"2025-01-01 00:00:00", true},
        {"2025-02-10 12:00:00", true},  {"2025-03-20 23:59:59", true}, {"2025-03-21", true},
        {"2025-03-21 00:00:00", true},  {"2025-03-21 00:00:01", false}, {"2025-03-22", false},
    };
    QStringList rows, expected;
    for (const auto& c : cases) {
        rows << QStringLiteral("('%1')").arg(QLatin1String(c.stored));
        // The cases stand in ascending text order, so the list collected here matches the "order
        // by d" of the query.
        if (c.in) expected << QLatin1String(c.stored);
    }
    // No table is needed: the stored texts become a VALUES list, whose first column SQLite calls
    // column1.
    const auto s = shell::dateRangeStatement(
        QStringLiteral("select d from (select column1 as d from (values %1)) where ").arg(rows.join(u',')),
        QStringLiteral("d"), QStringLiteral(" order by d"), {}, QDate(2025, 1, 1), QDate(2025, 3, 21), {}, {});
    db::Query q(pf.connectionString());
    q.setSql(s.sql);
    for (auto it = s.params.cbegin(); it != s.params.cend(); ++it) q.bind(it.key(), it.value());
    q.open();
    QStringList found;
    for (; !q.eof(); q.next()) found << q.field(0).asString();
    EXPECT_EQ(found, expected);
}

TEST_F(ReportForms, EscClosesEitherWindowAndClosingTheDialogForgetsTheReport) {
    prepareSalesReport(QStringLiteral("发货仓库"));
    search.AvgCol1 = 2;
    search.show();
    search.activateWindow();
    // Key presses go by focus, so the test waits until the window is really active before sending
    // Esc.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&search));
    // Esc is sent to a field inside the dialog, not to the dialog itself, since that is where the
    // focus is in use; the grid below is treated the same way.
    QTest::keyClick(search.RzDateTimeEdit1, Qt::Key_Escape);
    EXPECT_FALSE(search.isVisible());
    EXPECT_TRUE(search.sqlHead().isEmpty() && search.DateField.isEmpty() && search.SQLTail.isEmpty());
    // The average columns belong to the report as well; left set, they would turn sums into
    // averages in the next one.
    EXPECT_EQ(search.AvgCol1, 0);

    showStatement(QStringLiteral("甲"), QStringLiteral("select 1"));
    result.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&result));
    QTest::keyClick(result.DBGridEh1, Qt::Key_Escape);
    EXPECT_FALSE(result.isVisible());
}
