#include "platform/ui/column_fit.h"
#include "platform/ui/data_grid.h"
#include <QAbstractItemDelegate>
#include <QApplication>
#include <QHeaderView>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <algorithm>

namespace ui {
namespace {

constexpr char kCellTextsFilterName[] = "ui_cellTextsWhole";

// Follows one view's model as rows come and change, and widens the view's
// columns for them.
class Follower : public QObject {
public:
    static constexpr char kName[] = "ui_cellTextsFollower";

    explicit Follower(QTableView* view) : QObject(view), view_(view) { setObjectName(QLatin1String(kName)); }

    void follow() {
        QAbstractItemModel* model = view_->model();
        if (model != model_) {
            if (model_) disconnect(model_, nullptr, this, nullptr);
            model_ = model;
            if (!model) return;
            connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& parent, int first, int last) {
                if (!parent.isValid()) widen(first, last);
            });
            connect(model, &QAbstractItemModel::dataChanged, this,
                    [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                        if (!topLeft.parent().isValid()) widen(topLeft.row(), bottomRight.row());
                    });
            connect(model, &QAbstractItemModel::modelReset, this, [this] { widen(0, kMeasuredRows - 1); });
        }
        widen(0, kMeasuredRows - 1);
    }

private:
    void widen(int first, int last) {
        const QAbstractItemModel* model = view_->model();
        if (!model || model->rowCount() == 0) return;
        first = std::max(first, 0);
        last = std::min({last, first + kMeasuredRows - 1, model->rowCount() - 1});
        QHeaderView* header = view_->horizontalHeader();
        for (int c = 0; c < model->columnCount(); ++c) {
            if (view_->isColumnHidden(c) || header->sectionResizeMode(c) != QHeaderView::Interactive) continue;
            const int needed = neededWidth(view_, c, first, last);
            if (needed > view_->columnWidth(c)) view_->setColumnWidth(c, needed);
        }
    }

    QTableView* view_;
    QPointer<QAbstractItemModel> model_;
};

class CellTextsWhole : public QObject {
public:
    explicit CellTextsWhole(QObject* parent) : QObject(parent) { setObjectName(QLatin1String(kCellTextsFilterName)); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A view is shown with the model it works on.
        if (event->type() != QEvent::Show) return false;
        auto* view = qobject_cast<QTableView*>(watched);
        if (!view || qobject_cast<DataGrid*>(view)) return false;
        // The follower is the view's child of that name: the class has no
        // meta-object of its own to find it by.
        auto* follower = static_cast<Follower*>(
            view->findChild<QObject*>(QLatin1String(Follower::kName), Qt::FindDirectChildrenOnly));
        (follower ? follower : new Follower(view))->follow();
        return false;
    }
};

}  // namespace

int neededWidth(const QTableView* view, int column, int first, int last) {
    // A table paints its cells in its own font, which the option does not
    // take from the viewport: measured in the program's font, the till's
    // larger cells showed "9999…" in columns widened for them.
    QStyleOptionViewItem option;
    option.initFrom(view->viewport());
    option.font = view->font();
    option.widget = view;
    const int margins = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    const int widest = view->fontMetrics().horizontalAdvance(QString(kWidestUncut, u'0')) + margins;
    const QAbstractItemModel* model = view->model();
    int cells = 0;
    for (int r = first; r <= last && r < model->rowCount(); ++r) {
        const QModelIndex index = model->index(r, column);
        cells = std::max(cells, view->itemDelegateForIndex(index)->sizeHint(option, index).width());
    }
    // A table draws its grid line inside the column, so a cell is painted
    // that much narrower than the column: a column just as wide as its text
    // cut the text's last digit ("69200000000…").
    const int gridLine = view->showGrid() ? 1 : 0;
    // A footer's sum reads whole whatever its width: a figure cut short
    // reads as another figure.
    const auto* footed = qobject_cast<const FooterTableView*>(view);
    const int footer = footed ? footed->footerWidth(column) : 0;
    return std::max({view->horizontalHeader()->sectionSizeHint(column), std::min(cells, widest) + gridLine, footer});
}

void keepCellTextsWhole(QApplication& app) {
    if (app.findChild<QObject*>(QLatin1String(kCellTextsFilterName), Qt::FindDirectChildrenOnly)) return;
    app.installEventFilter(new CellTextsWhole(&app));
}

}  // namespace ui
