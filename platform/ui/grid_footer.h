#pragma once
#include <QWidget>

class QHeaderView;

namespace ui {

class GridModel;

// The footer row of a grid: one cell under each shown column, kept aligned
// with the column header as columns move, resize and scroll.
class GridFooter : public QWidget {
    Q_OBJECT
public:
    GridFooter(QHeaderView* header, const GridModel* model, QWidget* parent);
    int rowHeight() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QHeaderView* header_;
    const GridModel* model_;
};

}  // namespace ui
