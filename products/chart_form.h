#pragma once
#include "products/chart_logic.h"
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVariantMap>
#include <QWidget>

namespace shell {
struct AppContext;
}

class ChartMarks;
class QChartView;

// "分析图": draws one series from the rows of a caller's statement, as
// bars, a pie, points or a line, and saves it as a picture.
//
// Callers close the window, set SQLText (then SQLParams when the statement
// has named parameters), LabelField and ValueField, show it and call
// FlatButton5Click.
class TChart_Form : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString SQLText MEMBER SQLText)
    Q_PROPERTY(QVariantMap SQLParams MEMBER SQLParams)
    Q_PROPERTY(QString LabelField MEMBER LabelField)
    Q_PROPERTY(QString ValueField MEMBER ValueField)
public:
    explicit TChart_Form(shell::AppContext& context, QWidget* parent = nullptr);

    QString SQLText;
    QVariantMap SQLParams;
    QString LabelField;
    QString ValueField;

    enum class Kind { Pie, Bar, Point, Line };

    QChartView* YGChart1;
    QPushButton* FlatButton5;  // "生成图形"
    QPushButton* FlatButton3;  // "饼状图"
    QPushButton* FlatButton1;  // "柱状图"
    QPushButton* FlatButton2;  // "点阵图"
    QPushButton* FlatButton4;  // "折线图"
    QMenu* PopupMenu1;
    QAction* N70;  // 饼状图
    QAction* N72;  // 柱状图
    QAction* N75;  // 点阵图
    QAction* N73;  // 折线图
    QAction* N76;  // 背景
    QAction* N20;  // 导出分析图片
    QLabel* StatusBar1;

    void FormShow();
    void FlatButton5Click();
    void N76Click();
    void N20Click();
    // Redraws the same points as another kind of series.
    void showAs(Kind kind);

    Kind kind() const { return kind_; }
    const std::vector<products::ChartPoint>& points() const { return points_; }
    const ChartMarks& marks() const { return *marks_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void redraw();
    // Puts the value marks where the points are drawn now.
    void placeMarks();

    QString statement_;  // the statement as it was when the window was shown
    QVariantMap params_;
    std::vector<products::ChartPoint> points_;
    Kind kind_ = Kind::Pie;
    ChartMarks* marks_;
    double low_ = 0, high_ = 1;  // the value scale of bars, points and lines
    shell::AppContext& context_;
};
