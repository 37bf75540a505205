#include "platform/ui/grid_edit.h"
#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QShortcut>

namespace ui {

void commitPendingEdit(QAbstractItemView* grid) {
    const QModelIndex current = grid->currentIndex();
    if (!grid->indexWidget(current)) return;
    // Leaving the cell commits its editor.
    grid->setCurrentIndex(QModelIndex());
    grid->setCurrentIndex(current);
}

namespace {

class OpenCellFirst : public QObject {
public:
    OpenCellFirst(QWidget* window, QAbstractItemView* grid) : QObject(grid), grid_(grid) {
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
            if (!grid->isAncestorOf(button))
                connect(button, &QAbstractButton::pressed, this, [grid] { commitPendingEdit(grid); });
        for (QAction* action : window->findChildren<QAction*>()) action->installEventFilter(this);
        for (QShortcut* shortcut : window->findChildren<QShortcut*>()) shortcut->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Shortcut) commitPendingEdit(grid_);
        return QObject::eventFilter(watched, event);
    }

private:
    QAbstractItemView* grid_;
};

// It watches the whole application because in a cell editor the Enter must
// become a Tab before the editor's delegate sees it: the delegate commits an
// Enter later, after the move has already closed the editor.
class EnterAsTab : public QObject {
public:
    explicit EnterAsTab(QAbstractItemView* view) : QObject(view), view_(view) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || (widget != view_ && !view_->isAncestorOf(widget))) return false;
        // The cell editor (a child of the viewport), else the grid itself.
        QWidget* target = widget;
        while (target != view_ && target->parentWidget() != view_->viewport()) target = target->parentWidget();
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &tab);
        return true;
    }

private:
    QAbstractItemView* view_;
};

}  // namespace

void enterMovesLikeTab(QAbstractItemView* view) { new EnterAsTab(view); }

void takeOpenCellFirst(QWidget* window, QAbstractItemView* grid) { new OpenCellFirst(window, grid); }

EditGrid::EditGrid(QWidget* parent)
    : FooterTableView([this](int column) { return GridFooter::Cell{footerText(column)}; }, parent) {}

void EditGrid::setModel(QAbstractItemModel* model) {
    QTableView::setModel(model);
    if (model) footer_->follow(model);
}

void EditGrid::setFooterText(int column, const QString& text) {
    if (text.isEmpty()) footerTexts_.remove(column);
    else footerTexts_.insert(column, text);
    updateGeometries();
    // A sum grows with the lines: its column grows with it, never narrowing,
    // as the cells' columns do (ui::keepCellTextsWhole). A column that
    // stretches with the view is left as it is.
    if (horizontalHeader()->sectionResizeMode(column) == QHeaderView::Interactive &&
        footerWidth(column) > columnWidth(column))
        setColumnWidth(column, footerWidth(column));
    footer_->update();
}

}  // namespace ui
