#include "platform/ui/form_registry.h"
#include "products/chart_form.h"
#include "products/jiage_logic.h"
#include "shell/main_window.h"
#include "tests/fixtures/program_folder.h"
#include "tests/fixtures/scripted_dialogs.h"
#include <QAbstractBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFile>
#include <QPieSeries>
#include <QXYSeries>
#include <gtest/gtest.h>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

class ChartTest : public ::testing::Test {
protected:
    void SetUp() override {
        form1.ConnStr = pf.connectionString();
        pf.exec(u("insert into 销售记录明细表(商品编号,实价,数量,短日期,有效) values "
                  "('A1',10,1,'2024-03-01',-1),('A1',5,1,'2024-03-01',-1),('A1',8,1,'2024-03-02',-1),"
                  "('A1',99,1,'2024-03-03',0),('B2',7,1,'2024-03-01',-1)"));
    }
    void TearDown() override { ui::FormRegistry::clear(); }

    // The calling protocol of the product file.
    void open(const products::ChartQuery& query) {
        chart.close();
        chart.setProperty("SQLText", query.sql);
        chart.setProperty("SQLParams", query.params);
        chart.setProperty("LabelField", query.labelField);
        chart.setProperty("ValueField", query.valueField);
        chart.show();
        chart.FlatButton5Click();
    }
    QAbstractSeries* series() const { return chart.YGChart1->chart()->series().value(0); }
    static QStringList pointTexts(const std::vector<products::ChartPoint>& points) {
        QStringList texts;
        for (const auto& p : points) texts << p.label + u("=") + QString::number(p.value);
        return texts;
    }

    ProgramFolder pf;
    ScriptedDialogs script;
    TForm1 form1;
    TChart_Form chart;
};

}  // namespace

TEST_F(ChartTest, SalePricesOfPostedLinesAreDrawnAsBarsOnePerDay) {
    open(products::salePriceChart(u("A1")));
    EXPECT_EQ(pointTexts(chart.points()), QStringList({u("2024-03-01=15"), u("2024-03-02=8")}));
    EXPECT_EQ(chart.kind(), TChart_Form::Kind::Bar);
    EXPECT_TRUE(chart.N72->isChecked());
    auto* bars = qobject_cast<QAbstractBarSeries*>(series());
    ASSERT_NE(bars, nullptr);
    ASSERT_EQ(bars->barSets().size(), 1);
    EXPECT_EQ(bars->barSets()[0]->count(), 2);
    EXPECT_FALSE(chart.YGChart1->chart()->legend()->isVisible());
    EXPECT_TRUE(script.texts().isEmpty());
}

TEST_F(ChartTest, NoRowsOrAStatementThatFailsGiveAnEmptyChartWithoutAWord) {
    open(products::purchasePriceChart(u("A1")));
    EXPECT_TRUE(chart.points().empty());
    open({u("select nothing from nowhere"), {}, u("短日期"), u("售价")});
    EXPECT_TRUE(chart.points().empty());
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
    EXPECT_DOUBLE_EQ(pie->sum(), 23);
    EXPECT_TRUE(chart.N70->isChecked());

    chart.N73->trigger();
    auto* line = qobject_cast<QXYSeries*>(series());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->type(), QAbstractSeries::SeriesTypeLine);
    EXPECT_EQ(line->count(), 2);
    chart.FlatButton2->click();
    EXPECT_EQ(series()->type(), QAbstractSeries::SeriesTypeScatter);

    chart.FlatButton1->click();
    EXPECT_EQ(pointTexts(chart.points()), QStringList({u("2024-03-01=15"), u("2024-03-02=8")}));
    EXPECT_EQ(series()->type(), QAbstractSeries::SeriesTypeBar);
    chart.FlatButton3->click();
    chart.FlatButton5Click();
    EXPECT_EQ(chart.kind(), TChart_Form::Kind::Bar);
}

TEST_F(ChartTest, ThePictureIsAJpegUnderTheNameAsTyped) {
    open(products::salePriceChart(u("A1")));
    const QString path = pf.file("分析图");
    script.files.push_back(path);
    chart.N20Click();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(2).startsWith("\xFF\xD8"));
    EXPECT_EQ(script.fileDialogs.value(0).section(u'|', 2), u("JPG|*.jpg"));

    script.files.push_back(pf.file("没有的文件夹/图.jpg"));
    chart.N20Click();
    EXPECT_EQ(script.lastText(), u("图片保存失败：") + pf.file("没有的文件夹/图.jpg"));
}
