/*
 * Drives the product chart window from a query to drawn series and saved picture, against a
 * temporary database holding a few sale lines. A test hands over a products::ChartQuery through
 * open(), which sets it as dynamic properties, shows the window and generates. It then reads back
 * the points, the kind, the Qt series and the value marks. Switching kind works on points already
 * read, while generating reads anew and returns to bars. Marks are laid out only once events run,
 * so tests fetch them through drawnMarks().
 */
#include "platform/ui/form_registry.h"
#include "products/chart_form.h"
#include "products/chart_marks.h"
#include "products/product_file_logic.h"
#include "shell/main_window.h"
#include "tests/fixtures/program_folder.h"
#include "tests/fixtures/scripted_dialogs.h"
#include <QAbstractBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QFile>
#include <QPieSeries>
#include <QXYSeries>
#include <gtest/gtest.h>
#include "tests/fixtures/main_window_on_context.h"
#include "tests/fixtures/utf8.h"

namespace {

class ChartTest : public ::testing::Test {
protected:
    void SetUp() override {
        form1.ConnStr = pf.connectionString();
        // Two A1 lines share 2024-03-01, so that day must come out as 10 + 5 = 15. The line at 99
        // has 有效 0 and the B2 line is another product, so letting either in would change the
        // expected points.
        pf.exec(u("insert into 销售记录明细表(商品编号,实价,数量,短日期,有效) values "
                  "('A1',10,1,'2024-03-01',-1),('A1',5,1,'2024-03-01',-1),('A1',8,1,'2024-03-02',-1),"
                  "('A1',99,1,'2024-03-03',0),('B2',7,1,'2024-03-01',-1)"));
    }
    void TearDown() override { ui::FormRegistry::clear(); }

    // The calling protocol of the product file.
    void open(const products::ChartQuery& query) {
        // Closed first because a test may call open() more than once, and show() on a window
        // already visible would not count as showing it again.
        chart.close();
        chart.setProperty("SQLText", query.sql);
        chart.setProperty("SQLParams", query.params);
        chart.setProperty("LabelField", query.labelField);
        chart.setProperty("ValueField", query.valueField);
        chart.show();
        chart.FlatButton5Click();
    }
    // The chart laid out as the event loop does once the window shows.
    const std::vector<ChartMarks::Drawn>& drawnMarks() const {
        // Without this the marks would still be those of the previous layout. The result refers to
        // the chart's own list, not a copy, so ask again after each change of kind.
        QCoreApplication::processEvents();
        return chart.marks().drawn();
    }
    static QStringList texts(const std::vector<ChartMarks::Drawn>& marks) {
        QStringList all;
        for (const auto& m : marks) all << m.text;
        return all;
    }
    // With no series, value(0) yields null instead of failing, and the casts in the tests then
    // give null for ASSERT_NE to catch.
    QAbstractSeries* series() const { return chart.YGChart1->chart()->series().value(0); }
    static QStringList pointTexts(const std::vector<products::ChartPoint>& points) {
        QStringList texts;
        for (const auto& p : points) texts << p.label + u("=") + QString::number(p.value);
        return texts;
    }

    // Declaration order matters: the chart is built on form1 and so is destroyed before it, and
    // the folder with the database goes last.
    ProgramFolder pf;
    ScriptedDialogs script;
    MainWindowOnContext form1;
    TChart_Form chart{form1};
};

}  // namespace

TEST_F(ChartTest, SalePricesOfPostedLinesAreDrawnAsBarsOnePerDay) {
    open(products::salePriceChart(u("A1")));
    EXPECT_EQ(pointTexts(chart.points()), QStringList({u("2024-03-01=15"), u("2024-03-02=8")}));
    EXPECT_EQ(chart.kind(), TChart_Form::Kind::Bar);
    EXPECT_TRUE(chart.N72->isChecked());
    auto* bars = qobject_cast<QAbstractBarSeries*>(series());
    ASSERT_NE(bars, nullptr);
    // One set holding two values means one bar per day, not one set per day.
    ASSERT_EQ(bars->barSets().size(), 1);
    EXPECT_EQ(bars->barSets()[0]->count(), 2);
    EXPECT_FALSE(chart.YGChart1->chart()->legend()->isVisible());
    EXPECT_TRUE(script.texts().isEmpty());
}

TEST_F(ChartTest, NoRowsOrAStatementThatFailsGiveAnEmptyChartWithoutAWord) {
    // No purchase lines were inserted, so this statement runs but returns no rows.
    open(products::purchasePriceChart(u("A1")));
    EXPECT_TRUE(chart.points().empty());
    open({u("select nothing from nowhere"), {}, u("短日期"), u("售价")});
    EXPECT_TRUE(chart.points().empty());
    // Here the statement itself is valid, but its result has no column of the label's name.
    open({u("select 实价 as 售价 from 销售记录明细表"), {}, u("没有的列"), u("售价")});
    EXPECT_TRUE(chart.points().empty());
    EXPECT_TRUE(script.texts().isEmpty());
}

TEST_F(ChartTest, AnotherKindRedrawsTheSamePointsAndGenerateStartsAsBars) {
    open(products::salePriceChart(u("A1")));
    chart.FlatButton3->click();
    auto* pie = qobject_cast<QPieSeries*>(series());
    ASSERT_NE(pie, nullptr);
    EXPECT_EQ(pie->count(), 2);
    // 15 + 8 = 23, so the slices carry the same day totals as the bars did.
    EXPECT_DOUBLE_EQ(pie->sum(), 23);
    EXPECT_TRUE(chart.N70->isChecked());

    chart.N73->trigger();
    auto* line = qobject_cast<QXYSeries*>(series());
    ASSERT_NE(line, nullptr);
    // Line and scatter series both derive from QXYSeries, so the cast alone would not tell them
    // apart.
    EXPECT_EQ(line->type(), QAbstractSeries::SeriesTypeLine);
    EXPECT_EQ(line->count(), 2);
    chart.FlatButton2->click();
    EXPECT_EQ(series()->type(), QAbstractSeries::SeriesTypeScatter);

    chart.FlatButton1->click();
    EXPECT_EQ(pointTexts(chart.points()), QStringList({u("2024-03-01=15"), u("2024-03-02=8")}));
    EXPECT_EQ(series()->type(), QAbstractSeries::SeriesTypeBar);
    // Leaves bars first, so that the return to bars below must come from generating.
    chart.FlatButton3->click();
    chart.FlatButton5Click();
    EXPECT_EQ(chart.kind(), TChart_Form::Kind::Bar);
}

TEST_F(ChartTest, ThePictureIsAJpegUnderTheNameAsTyped) {
    open(products::salePriceChart(u("A1")));
    // The name has no extension, and the file is later opened under exactly this path, so a save
    // that appended .jpg would fail the test.
    const QString path = pf.file("分析图");
    script.files.push_back(path);
    chart.N20Click();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // FF D8 are the two bytes that start every JPEG stream, so the format is checked by content
    // and not by name.
    EXPECT_TRUE(file.read(2).startsWith("\xFF\xD8"));
    // The filter contains a bar of its own, so the section runs from the third piece to the end to
    // keep both halves.
    EXPECT_EQ(script.fileDialogs.value(0).section(u'|', 2), u("JPG|*.jpg"));

    script.files.push_back(pf.file("没有的文件夹/图.jpg"));
    chart.N20Click();
    EXPECT_EQ(script.lastText(), u("图片保存失败：") + pf.file("没有的文件夹/图.jpg"));
}

TEST(ChartMarksRule, AMarkIsSkippedOnlyWhenItWouldCoverTheLastOneDrawn) {
    // All boxes share one top and height, so only their horizontal extent decides. In the fourth
    // case the last box starts at 21, inside the drawn 12 to 22, and is skipped.
    const auto box = [](double left, double width) { return QRectF(left, 0, width, 10); };
    const struct {
        std::vector<QRectF> boxes;
        std::vector<size_t> shown;
    } cases[] = {
        {{}, {}},
        {{box(0, 10)}, {0}},
        {{box(0, 10), box(10, 10), box(20, 10)}, {0, 1, 2}},  // edges that touch do not overlap
        // the third is measured against the first, the one drawn, not the skipped second
        {{box(0, 10), box(5, 10), box(12, 10), box(21, 10)}, {0, 2}},
        {{box(0, 30), box(1, 30), box(2, 30), box(31, 30)}, {0, 3}},
    };
    for (const auto& c : cases) EXPECT_EQ(products::marksShown(c.boxes), c.shown);
}

TEST_F(ChartTest, AFewPointsShowEveryMarkOverItsPointInEveryKind) {
    open(products::salePriceChart(u("A1")));
    for (QPushButton* kind : {chart.FlatButton1, chart.FlatButton2, chart.FlatButton4, chart.FlatButton3}) {
        kind->click();
        EXPECT_EQ(texts(drawnMarks()), QStringList({u("15"), u("8")})) << kind->text().toStdString();
    }
    // Over the very point the series draws.
    chart.FlatButton4->click();
    const auto& marks = drawnMarks();
    ASSERT_EQ(marks.size(), 2u);
    for (size_t i = 0; i < marks.size(); ++i) {
        // Point i sits at x = i and y = its value. Chart coordinates grow downwards, so a bottom
        // edge at y - 3 is three units above the point.
        const QPointF point =
            chart.YGChart1->chart()->mapToPosition(QPointF(double(i), chart.points()[i].value), series());
        EXPECT_NEAR(marks[i].box.center().x(), point.x(), 0.5);
        EXPECT_NEAR(marks[i].box.bottom(), point.y() - 3, 0.5);
    }
}

TEST_F(ChartTest, OnALongSeriesTheMarksThatWouldOverlapAreLeftOut) {
    // The recursive query makes 500 rows without any table, with values from 1000.5 to 500000.5,
    // wide enough to crowd each other.
    open({u("with recursive n(i) as (select 1 union all select i+1 from n where i<500) "
            "select i as 短日期, i*1000+0.5 as 售价 from n"),
          {}, u("短日期"), u("售价")});
    ASSERT_EQ(chart.points().size(), 500u);
    for (QPushButton* kind : {chart.FlatButton1, chart.FlatButton4, chart.FlatButton3}) {
        kind->click();
        const auto& marks = drawnMarks();
        // Both bounds are needed: drawing almost nothing would also avoid overlaps, and 250 is
        // half of the points.
        ASSERT_GT(marks.size(), 5u) << kind->text().toStdString();
        EXPECT_LT(marks.size(), 250u) << kind->text().toStdString();
        EXPECT_EQ(marks.front().text, u("1000.5"));
        for (size_t i = 1; i < marks.size(); ++i) EXPECT_FALSE(marks[i].box.intersects(marks[i - 1].box));
    }
}
