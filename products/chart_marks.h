#pragma once
#include <QFont>
#include <QGraphicsItem>
#include <vector>

// The value marks of a chart, painted by one item over the plot instead of
// one text item per point: a series of a thousand points opens without
// building a thousand text items, and a mark that would cover the one drawn
// before it is left out.
class ChartMarks : public QGraphicsItem {
public:
    // A mark's text and the point it names, in the chart's coordinates;
    // `side` tells where the text sits from that point (Qt::AlignTop above
    // it, Qt::AlignLeft left of it, centred on the other axis unless told).
    struct Mark {
        QString text;
        QPointF at;
        Qt::Alignment side;
    };

    explicit ChartMarks(QGraphicsItem* parent);

    void setFont(const QFont& font);
    // Marks near an edge are moved inside `within`, so none is cut off.
    void setMarks(const std::vector<Mark>& marks, const QRectF& within);

    // The marks drawn, with the boxes their texts fill.
    struct Drawn {
        QString text;
        QRectF box;
    };
    const std::vector<Drawn>& drawn() const { return drawn_; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QFont font_;
    std::vector<Drawn> drawn_;
    QRectF bounds_;
};
