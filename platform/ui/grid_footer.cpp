/*
 * Draws a footer row under a table view and keeps room for it. The footer stores no texts: each
 * paint asks the cell callback and takes positions from the column header, so header signals and
 * scrolling need only trigger a repaint. The view sets the footer's place and visibility whenever
 * it recomputes its geometry.
 */
#include "platform/ui/grid_footer.h"
#include "platform/ui/model_watch.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>

namespace ui {
namespace {

constexpr int kTextInset = 4;  // a text's room inside its cell, from either side

}  // namespace

GridFooter::GridFooter(QHeaderView* header, Cells cells, QWidget* parent)
    : QWidget(parent), header_(header), cells_(std::move(cells)) {
    setObjectName(QStringLiteral("footer"));
    const auto repaint = [this] { update(); };
    connect(header, &QHeaderView::sectionResized, this, repaint);
    connect(header, &QHeaderView::sectionMoved, this, repaint);
    connect(header, &QHeaderView::geometriesChanged, this, repaint);
}

void GridFooter::follow(const QAbstractItemModel* model) {
    onContentChanged(model, this, [this] { update(); });
}

int GridFooter::rowHeight() const {
    return fontMetrics().height() + 6;
}

int GridFooter::neededWidth(int column) const {
    const QString text = cells_(column).text;
    return text.isEmpty() ? 0 : fontMetrics().horizontalAdvance(text) + 2 * kTextInset;
}

void GridFooter::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().button());
    for (int c = 0; c < header_->count(); ++c) {
        if (header_->isSectionHidden(c)) continue;
        // Sections are addressed by model column, while the position follows the visual order and
        // scroll offset, so a moved column keeps its own text.
        const QRect cell(header_->sectionViewportPosition(c), 0, header_->sectionSize(c),
                         height());
        if (cell.right() < 0 || cell.left() > width()) continue;
        painter.setPen(palette().mid().color());
        // The outline drawRect paints reaches one pixel beyond the given size, hence the one pixel
        // less.
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
        painter.setPen(palette().buttonText().color());
        const Cell shown = cells_(c);
        painter.drawText(cell.adjusted(kTextInset, 0, -kTextInset, 0), int(shown.alignment), shown.text);
    }
}

FooterTableView::FooterTableView(GridFooter::Cells cells, QWidget* parent)
    : QTableView(parent), footer_(new GridFooter(horizontalHeader(), std::move(cells), this)) {
    // footerShown() is pure virtual and can't be asked from this constructor, so the footer stays
    // hidden until updateGeometries() runs.
    footer_->hide();
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, footer_, qOverload<>(&QWidget::update));
}

void FooterTableView::updateGeometries() {
    QTableView::updateGeometries();
    // The table view gives the viewport all the room under the header; the
    // footer takes its row back from the bottom.
    const int height = footerShown() ? footer_->rowHeight() : 0;
    QMargins margins = viewportMargins();
    if (margins.bottom() != height) {
        margins.setBottom(height);
        setViewportMargins(margins);
    }
    const QRect area = viewport()->geometry();
    // QRect::bottom() is the last pixel row inside: a viewport with top 20 and height 100 has
    // bottom 119, so the footer starts at 120.
    footer_->setGeometry(area.left(), area.bottom() + 1, area.width(), height);
    footer_->setVisible(height > 0);
}

}  // namespace ui
