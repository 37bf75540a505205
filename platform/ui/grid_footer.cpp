#include "platform/ui/grid_footer.h"

#include "platform/ui/grid_model.h"

#include <QHeaderView>
#include <QPainter>

namespace ui {

GridFooter::GridFooter(QHeaderView* header, const GridModel* model, QWidget* parent)
    : QWidget(parent), header_(header), model_(model) {
    setObjectName(QStringLiteral("footer"));
    const auto repaint = [this] { update(); };
    connect(header, &QHeaderView::sectionResized, this, repaint);
    connect(header, &QHeaderView::sectionMoved, this, repaint);
    connect(header, &QHeaderView::geometriesChanged, this, repaint);
    connect(model, &QAbstractItemModel::modelReset, this, repaint);
    connect(model, &QAbstractItemModel::rowsInserted, this, repaint);
    connect(model, &QAbstractItemModel::rowsRemoved, this, repaint);
    connect(model, &QAbstractItemModel::dataChanged, this, repaint);
}

int GridFooter::rowHeight() const {
    return fontMetrics().height() + 6;
}

void GridFooter::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().button());
    for (int c = 0; c < header_->count(); ++c) {
        if (header_->isSectionHidden(c)) continue;
        const QRect cell(header_->sectionViewportPosition(c), 0, header_->sectionSize(c),
                         height());
        if (cell.right() < 0 || cell.left() > width()) continue;
        painter.setPen(palette().mid().color());
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
        painter.setPen(palette().buttonText().color());
        painter.drawText(cell.adjusted(4, 0, -4, 0), int(model_->footerAlignment(c)),
                         model_->footerText(c));
    }
}

}  // namespace ui
