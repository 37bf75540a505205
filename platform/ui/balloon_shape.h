#pragma once
#include <QColor>
#include <QPainterPath>
#include <QSize>

class QPainter;

namespace ui {

// Where a balloon's pointer sits: the side first, then the end of that side.
enum class BalloonPosition {
    TopLeft, LeftTop, TopRight, RightTop, BottomLeft, LeftBottom, BottomRight, RightBottom, None
};

// The shape of a hint balloon: a rounded body and a triangular pointer that
// takes a band of `indent` pixels on its side.
struct BalloonShape {
    BalloonPosition position = BalloonPosition::TopLeft;
    int ellips = 20;  // width and height of the rounded corners
    int indent = 15;  // the pointer's length
    QColor fill = Qt::white;
    QColor border = Qt::black;
    int borderWidth = 1;
};

// Body and pointer as one outline, for a widget of `size`.
QPainterPath balloonPath(QSize size, const BalloonShape& shape);
// Paints the outline and the fill; the widget's mask is the same path.
void paintBalloon(QPainter& painter, QSize size, const BalloonShape& shape);

}  // namespace ui
