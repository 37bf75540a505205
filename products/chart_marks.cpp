/*
 * Draws the value texts over a chart as one graphics item. setMarks measures each text, boxes it
 * beside its point and keeps those that do not overlap, and paint only draws what was kept. The
 * font must be set before the marks, as the boxes are measured with it.
 */
#include "products/chart_marks.h"
#include "products/chart_logic.h"
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

namespace {

constexpr double gap = 3;  // between a mark and the point it names

QRectF boxAt(const QSizeF& size, const ChartMarks::Mark& mark, const QRectF& within) {
    // Without a left or right flag the text is centred on the point. With the top flag, a text 12
    // high at y 100 starts at 100 - 3 - 12 = 85.
    const double x = mark.side & Qt::AlignLeft    ? mark.at.x() - gap - size.width()
                     : mark.side & Qt::AlignRight ? mark.at.x() + gap
                                                  : mark.at.x() - size.width() / 2;
    const double y = mark.side & Qt::AlignTop      ? mark.at.y() - gap - size.height()
                     : mark.side & Qt::AlignBottom ? mark.at.y() + gap
                                                   : mark.at.y() - size.height() / 2;
    const auto inside = [](double at, double length, double low, double high) {
        // A text longer than the space would put the upper limit below the lower, which clamp does
        // not allow, so it starts at the near edge instead.
        return std::clamp(at, low, std::max(low, high - length));
    };
    return {QPointF(inside(x, size.width(), within.left(), within.right()),
                    inside(y, size.height(), within.top(), within.bottom())),
            size};
}

}  // namespace

ChartMarks::ChartMarks(QGraphicsItem* parent) : QGraphicsItem(parent) {
    setZValue(100);  // over the series
}

void ChartMarks::setFont(const QFont& font) {
    font_ = font;
    update();
}

void ChartMarks::setMarks(const std::vector<Mark>& marks, const QRectF& within) {
    const QFontMetricsF metrics(font_);
    std::vector<QRectF> boxes;
    boxes.reserve(marks.size());
    for (const Mark& mark : marks)
        boxes.push_back(boxAt(QSizeF(metrics.horizontalAdvance(mark.text), metrics.height()), mark, within));
    // Must come before bounds_ changes, so that the scene can still clear the old area.
    prepareGeometryChange();
    drawn_.clear();
    bounds_ = QRectF();
    for (size_t i : products::marksShown(boxes)) {
        drawn_.push_back({marks[i].text, boxes[i]});
        bounds_ |= boxes[i];
    }
    update();
}

QRectF ChartMarks::boundingRect() const { return bounds_; }

void ChartMarks::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->setFont(font_);
    painter->setPen(Qt::black);
    for (const Drawn& mark : drawn_) painter->drawText(mark.box, Qt::AlignCenter, mark.text);
}
