#pragma once
#include <QTableView>
#include <QWidget>
#include <functional>

class QAbstractItemModel;
class QHeaderView;

namespace ui {

// The footer row of a grid: one cell under each shown column, kept aligned
// with the column header as columns move, resize and scroll.
class GridFooter : public QWidget {
    Q_OBJECT
public:
    // What the cell under a column (a model column) shows and how it aligns.
    struct Cell {
        QString text;
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    };
    using Cells = std::function<Cell(int column)>;

    GridFooter(QHeaderView* header, Cells cells, QWidget* parent);
    // Repaints whenever the rows of `model` change.
    void follow(const QAbstractItemModel* model);
    int rowHeight() const;
    // The width `column` needs for its text to read whole; 0 without one.
    // The footer writes its texts itself, and a sum wider than its column
    // lost its leading digits ("00000050" for 100000050).
    int neededWidth(int column) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QHeaderView* header_;
    Cells cells_;
};

// A table view with a footer row, shown while `footerShown()` says so.
class FooterTableView : public QTableView {
    Q_OBJECT
public:
    FooterTableView(GridFooter::Cells cells, QWidget* parent);
    // The width `column` needs for its footer text; 0 while no footer shows.
    int footerWidth(int column) const { return footerShown() ? footer_->neededWidth(column) : 0; }

protected:
    virtual bool footerShown() const = 0;
    void updateGeometries() override;
    GridFooter* footer_;
};

}  // namespace ui
