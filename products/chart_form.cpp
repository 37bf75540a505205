/*
 * Shows the rows of a caller's statement as a chart and lays its own value marks over it. Showing
 * the window copies the statement and its parameters; the generate button then runs them into
 * points_, and every change of kind redraws from points_ without going back to the database. Each
 * redraw replaces series and axes, settles the value scale in low_ and high_, and ends by placing
 * the marks, which use that same scale. The marks are placed again whenever the plot area changes,
 * so they follow a resize.
 */
#include "products/chart_form.h"
#include "platform/db/error.h"
#include "platform/os/debug_log.h"
#include "platform/text/number_format.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/named_controls.h"
#include "products/chart_marks.h"
#include "shell/app_context.h"
#include <QActionGroup>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QLineSeries>
#include <QLinearGradient>
#include <QPieSeries>
#include <QPieSlice>
#include <QPixmap>
#include <QScatterSeries>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QtMath>
#include <QValueAxis>

namespace {

using ui::button;

// In bounding mode the coordinates run from 0 to 1 over the painted shape, so the colours go from
// top to bottom whatever its size. The background and the bars can thus share it.
QLinearGradient blueToWhite() {
    QLinearGradient gradient(0, 0, 0, 1);
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, QColor(0x40, 0x70, 0xd0));
    gradient.setColorAt(1, Qt::white);
    return gradient;
}

// A mark shows the value as the shop's amounts are shown.
QString mark(double value) { return text::formatFloat(QStringLiteral("0.##"), value); }

}  // namespace

TChart_Form::TChart_Form(shell::AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
    setObjectName(QStringLiteral("Chart_Form"));
    setWindowTitle(QStringLiteral("分析图"));
    auto* chart = new QChart;
    chart->setTitle(QStringLiteral("数据统计图"));
    QFont titleFont(QStringLiteral("楷体_GB2312"));
    titleFont.setBold(true);
    titleFont.setPointSize(14);
    chart->setTitleFont(titleFont);
    chart->setTitleBrush(Qt::blue);
    // The marks are put at the final positions at once, so series that grew into place would be
    // out of step with them.
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundBrush(blueToWhite());
    YGChart1 = new QChartView(chart, this);
    YGChart1->setObjectName(QStringLiteral("YGChart1"));
    YGChart1->setRenderHint(QPainter::Antialiasing);
    // The marks are a child item of the chart, which therefore owns them. They must exist before
    // the first redraw and before the connection below, since placeMarks uses them
    // unconditionally.
    marks_ = new ChartMarks(chart);
    marks_->setFont(YGChart1->font());
    connect(chart, &QChart::plotAreaChanged, this, &TChart_Form::placeMarks);

    FlatButton5 = button("生成图形", "FlatButton5", this);
    FlatButton3 = button("饼状图", "FlatButton3", this);
    FlatButton1 = button("柱状图", "FlatButton1", this);
    FlatButton2 = button("点阵图", "FlatButton2", this);
    FlatButton4 = button("折线图", "FlatButton4", this);
    StatusBar1 = new QLabel(QStringLiteral("提示：本窗口支持最大化。"), this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));

    PopupMenu1 = new QMenu(this);
    auto* kinds = new QActionGroup(this);
    auto kindItem = [this, kinds](const char* text, const char* name, Kind kind) {
        QAction* item = PopupMenu1->addAction(QString::fromUtf8(text));
        item->setObjectName(QString::fromLatin1(name));
        item->setCheckable(true);
        kinds->addAction(item);
        // Connected to triggered, not toggled: setChecked from code does not emit triggered, so
        // showAs can tick an item without being called again.
        connect(item, &QAction::triggered, this, [this, kind] { showAs(kind); });
        return item;
    };
    N70 = kindItem("饼状图", "N70", Kind::Pie);
    N72 = kindItem("柱状图", "N72", Kind::Bar);
    N75 = kindItem("点阵图", "N75", Kind::Point);
    N73 = kindItem("折线图", "N73", Kind::Line);
    N72->setChecked(true);
    PopupMenu1->addSeparator();
    N76 = PopupMenu1->addAction(QStringLiteral("背景"));
    N76->setObjectName(QStringLiteral("N76"));
    N76->setCheckable(true);
    N76->setChecked(true);
    N20 = PopupMenu1->addAction(QStringLiteral("导出分析图片"));
    N20->setObjectName(QStringLiteral("N20"));
    PopupMenu1->addAction(QStringLiteral("取消"));
    YGChart1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(YGChart1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(YGChart1->mapToGlobal(at)); });
    connect(N76, &QAction::triggered, this, &TChart_Form::N76Click);
    connect(N20, &QAction::triggered, this, &TChart_Form::N20Click);
    connect(FlatButton5, &QPushButton::clicked, this, &TChart_Form::FlatButton5Click);
    connect(FlatButton3, &QPushButton::clicked, this, [this] { showAs(Kind::Pie); });
    connect(FlatButton1, &QPushButton::clicked, this, [this] { showAs(Kind::Bar); });
    connect(FlatButton2, &QPushButton::clicked, this, [this] { showAs(Kind::Point); });
    connect(FlatButton4, &QPushButton::clicked, this, [this] { showAs(Kind::Line); });

    auto* bar = new QHBoxLayout;
    for (QPushButton* b : {FlatButton5, FlatButton3, FlatButton1, FlatButton2, FlatButton4}) bar->addWidget(b);
    bar->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(YGChart1, 1);
    layout->addWidget(StatusBar1);
    resize(720, 480);
    // Needs the view and the marks built above. There are no points yet, so it draws an empty
    // chart.
    redraw();
    ui::FormRegistry::add(QStringLiteral("TChart_Form"), this);
}

void TChart_Form::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimised window is restored.
    // They must not take the statement anew.
    if (!event->spontaneous()) FormShow();
}

// The statement is taken when the window is shown and run by the generate
// button.
void TChart_Form::FormShow() {
    // Setting SQLText or SQLParams while the window is open has no effect until it is shown again.
    // LabelField and ValueField are not copied and are read at the time of drawing.
    statement_ = SQLText;
    params_ = SQLParams;
}

void TChart_Form::FlatButton5Click() { draw(); }

void TChart_Form::draw() {
    // Cleared before reading, so a failed statement does not leave the previous chart's points on
    // view.
    points_.clear();
    try {
        points_ = products::readChartPoints(context_.ConnStr, statement_, params_, LabelField, ValueField);
    } catch (const db::DbError& e) {
        // A statement that cannot run gives an empty chart.
        os::debugLog(QStringLiteral("chart: ") + e.message());
    }
    YGChart1->chart()->legend()->hide();
    N72->setChecked(true);
    // Each generation starts with bars, whichever kind was chosen before.
    showAs(Kind::Bar);
}

void TChart_Form::showAs(Kind kind) {
    kind_ = kind;
    // The buttons and the menu both come through here, so the ticked item agrees with the kind
    // drawn. The action group is exclusive and unticks the others.
    const std::pair<Kind, QAction*> items[] = {{Kind::Pie, N70}, {Kind::Bar, N72}, {Kind::Point, N75}, {Kind::Line, N73}};
    for (const auto& [k, item] : items)
        if (k == kind) item->setChecked(true);
    redraw();
}

void TChart_Form::redraw() {
    QChart* chart = YGChart1->chart();
    // The chart deletes the series it removes, but removeAxis hands the axis back to the caller,
    // hence the delete below. Without it, each redraw would leave axes behind.
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    QAbstractSeries* series = nullptr;
    switch (kind_) {
    case Kind::Pie: {
        auto* pie = new QPieSeries;
        // The slice's label is the value text, not the point's label. placeMarks reads it back
        // from the slice.
        for (const products::ChartPoint& p : points_) pie->append(mark(p.value), p.value);
        series = pie;
        break;
    }
    case Kind::Bar: {
        auto* set = new QBarSet(ValueField);
        QLinearGradient gradient = blueToWhite();
        set->setBrush(gradient);
        QList<qreal> values;
        values.reserve(qsizetype(points_.size()));
        for (const products::ChartPoint& p : points_) values << p.value;
        set->append(values);
        auto* bars = new QBarSeries;
        bars->append(set);
        series = bars;
        break;
    }
    case Kind::Point:
    case Kind::Line: {
        QXYSeries* xy = kind_ == Kind::Point ? static_cast<QXYSeries*>(new QScatterSeries) : new QLineSeries;
        QList<QPointF> xyPoints;
        xyPoints.reserve(qsizetype(points_.size()));
        // The horizontal position is the row's index, so points are evenly spaced in row order
        // whatever their labels say.
        for (size_t i = 0; i < points_.size(); ++i) xyPoints << QPointF(double(i), points_[i].value);
        xy->append(xyPoints);
        series = xy;
        break;
    }
    }
    chart->addSeries(series);
    if (kind_ != Kind::Pie) {
        // The axes are kept for the scale only; the marks name the values.
        QStringList labels;
        for (const products::ChartPoint& p : points_) labels << p.label;
        QAbstractAxis* x = nullptr;
        if (kind_ == Kind::Bar) {
            auto* categories = new QBarCategoryAxis;
            categories->append(labels);
            x = categories;
        } else {
            auto* positions = new QValueAxis;
            // Half a step is left at each end, giving every point the middle of its own strip:
            // four points range from -0.5 to 3.5. With no points the range is -0.5 to 0.5, as the
            // formula alone would give it no width.
            positions->setRange(-0.5, points_.empty() ? 0.5 : double(points_.size()) - 0.5);
            x = positions;
        }
        auto* scale = new QValueAxis;
        // Both start at nought, so the scale always includes the zero line.
        double low = 0, high = 0;
        for (const products::ChartPoint& p : points_) {
            low = std::min(low, p.value);
            high = std::max(high, p.value);
        }
        low_ = low;
        // A tenth is added above the highest value: 5 and 20 give 0 to 22. With only negative
        // values, say -4 and -2, the range is -4 to 0. When there are no points or all are nought
        // it is 0 to 1, so placeMarks never divides by a zero height.
        high_ = high > low ? high * 1.1 : low + 1;
        scale->setRange(low_, high_);
        QAbstractAxis* y = scale;
        // An axis must belong to the chart before a series can be attached to it, and the series
        // itself was added above. Hidden axes still scale the series.
        for (QAbstractAxis* axis : {x, y}) {
            chart->addAxis(axis, axis == x ? Qt::AlignBottom : Qt::AlignLeft);
            series->attachAxis(axis);
            axis->setVisible(false);
        }
    }
    placeMarks();
}

void TChart_Form::placeMarks() {
    const QRectF plot = YGChart1->chart()->plotArea();
    std::vector<ChartMarks::Mark> marks;
    marks.reserve(points_.size());
    // Goes by the series on the chart, not by kind_. With no series, value(0) is null and the
    // other branch is taken.
    if (auto* pie = qobject_cast<QPieSeries*>(YGChart1->chart()->series().value(0))) {
        // Around the pie, beside the middle of each slice.
        const QPointF centre = plot.center();
        // The pie's size is a share of the shorter side: a plot of 400 by 300 with a pie size of
        // 0.7 gives 150 * 0.7 = 105.
        const double radius = std::min(plot.width(), plot.height()) / 2 * pie->pieSize();
        for (const QPieSlice* slice : pie->slices()) {
            // Pie angles run clockwise from twelve o'clock, hence sine for x and minus cosine for
            // y, which grows downwards. A slice from 0 to 180 degrees has its middle at 90, which
            // lies straight to the right of the centre.
            const double angle = qDegreesToRadians(slice->startAngle() + slice->angleSpan() / 2);
            const QPointF at = centre + QPointF(std::sin(angle), -std::cos(angle)) * radius;
            const Qt::Alignment side = (at.x() < centre.x() ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
            marks.push_back({slice->label(), at, side});
        }
    } else {
        // Over the top of each bar or point (under it for a value below nought),
        // the points spread over the plot as the axes range them.
        const double count = double(points_.size());
        for (size_t i = 0; i < points_.size(); ++i) {
            const double value = points_[i].value;
            // With four points on a plot 400 wide, the first is at 50 from the left. On a scale of
            // 0 to 22, a value of 11 is halfway up. When there are no points the loop does not
            // run, so count is never a zero divisor.
            const QPointF at(plot.left() + (double(i) + 0.5) / count * plot.width(),
                             plot.bottom() - (value - low_) / (high_ - low_) * plot.height());
            marks.push_back({mark(value), at, (value < 0 ? Qt::AlignBottom : Qt::AlignTop) | Qt::AlignHCenter});
        }
    }
    // The limit is the whole chart, not the plot, so a mark may reach into the margin around it.
    marks_->setMarks(marks, YGChart1->chart()->rect());
}

void TChart_Form::N76Click() {
    // The action has already changed its tick when triggered arrives, so isChecked gives the new
    // state.
    YGChart1->chart()->setBackgroundBrush(N76->isChecked() ? QBrush(blueToWhite()) : QBrush(Qt::white));
}

void TChart_Form::N20Click() {
    const QString path = ui::Dialogs::current().saveFile(QStringLiteral("导出分析图片"), QString(),
                                                         QStringLiteral("JPG|*.jpg"), QString());
    // An empty path means that no file was chosen.
    if (path.isEmpty()) return;
    // Drawn on white, and written as the JPEG its file type promises.
    QChart* chart = YGChart1->chart();
    // Kept so that the background set through N76 comes back after the picture is taken. The grab
    // has the size of the view on screen, so a larger window gives a larger picture.
    const QBrush background = chart->backgroundBrush();
    chart->setBackgroundBrush(Qt::white);
    const QPixmap picture = YGChart1->grab();
    chart->setBackgroundBrush(background);
    if (!picture.save(path, "JPG")) ui::showMessage(QStringLiteral("图片保存失败：") + path);
}
