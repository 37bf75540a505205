/*
 * Builds a balloon's outline as a single path and paints it. balloonPath shrinks the body on the
 * pointer's side by the indent, puts a triangle in the freed band and merges the two; paintBalloon
 * asks it for a slightly smaller path, so the pen's width fits too. Neither keeps any state
 * between calls.
 */
#include "platform/ui/balloon_shape.h"
#include <QPainter>
#include <QPolygonF>

namespace ui {

QPainterPath balloonPath(QSize size, const BalloonShape& shape) {
    const qreal w = size.width(), h = size.height();
    const qreal e = shape.ellips, i = shape.indent;
    QRectF body(0, 0, w, h);
    QPolygonF pointer;
    switch (shape.position) {
    case BalloonPosition::TopLeft:
        body.setTop(i);
        // With ellips 20 and indent 15 the tip is (20, 0) and the base runs from (20, 15) to (35,
        // 15), clear of the corner, whose radius is 10.
        pointer << QPointF(e, 0) << QPointF(e, i) << QPointF(e + i, i);
        break;
    case BalloonPosition::LeftTop:
        body.setLeft(i);
        pointer << QPointF(0, e) << QPointF(i, e) << QPointF(i, e + i);
        break;
    case BalloonPosition::TopRight:
        body.setTop(i);
        pointer << QPointF(w - e, 0) << QPointF(w - e, i) << QPointF(w - e - i, i);
        break;
    case BalloonPosition::RightTop:
        body.setRight(w - i);
        // The base goes one unit into the body: at width 200 and indent 15 the body ends at 185
        // and the base lies at 184.
        pointer << QPointF(w, e) << QPointF(w - i - 1, e) << QPointF(w - i - 1, e + i);
        break;
    case BalloonPosition::BottomLeft:
        body.setBottom(h - i);
        pointer << QPointF(e, h) << QPointF(e, h - i - 1) << QPointF(e + i, h - i - 1);
        break;
    case BalloonPosition::LeftBottom:
        body.setLeft(i);
        pointer << QPointF(0, h - e) << QPointF(i, h - e) << QPointF(i, h - e - i);
        break;
    case BalloonPosition::BottomRight:
        body.setBottom(h - i);
        pointer << QPointF(w - e, h) << QPointF(w - e, h - i - 1) << QPointF(w - e - i, h - i - 1);
        break;
    case BalloonPosition::RightBottom:
        body.setRight(w - i);
        pointer << QPointF(w, h - e) << QPointF(w - i - 1, h - e) << QPointF(w - i - 1, h - e - i);
        break;
    case BalloonPosition::None:
        break;
    }
    QPainterPath path;
    path.addRoundedRect(body, e / 2, e / 2);
    if (!pointer.isEmpty()) {
        QPainterPath tip;
        tip.addPolygon(pointer);
        tip.closeSubpath();
        path = path.united(tip);
    }
    return path.simplified();
}

void paintBalloon(QPainter& painter, QSize size, const BalloonShape& shape) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(shape.border, shape.borderWidth));
    painter.setBrush(shape.fill);
    // Half the pen inside the widget, so the mask does not cut the outline.
    const qreal inset = shape.borderWidth / 2.0;
    const QSizeF inner(size.width() - 2 * inset, size.height() - 2 * inset);
    // The shift, pen, brush and hint stay set on the painter afterwards; a caller that needs the
    // old ones saves and restores them.
    painter.translate(inset, inset);
    painter.drawPath(balloonPath(inner.toSize(), shape));
}

}  // namespace ui
