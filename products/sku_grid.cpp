#include "products/sku_grid.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/os/debug_log.h"
#include "products/product_rules.h"
#include "shell/lookup_lists.h"
#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>

namespace products {
namespace {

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

SkuPickLists loadSkuPickLists(const QString& connStr, const QComboBox* warehouseList) {
    SkuPickLists lists;
    for (int i = 0; i < warehouseList->count(); ++i) lists.warehouses << warehouseList->itemText(i);
    try {
        lists.colours = shell::dropdownValues(connStr, QStringLiteral("颜色"));
        lists.sizes = shell::dropdownValues(connStr, QStringLiteral("尺码"));
    } catch (const db::DbError& e) {
        os::debugLog(QStringLiteral("SKU pick lists not loaded: ") + e.message());
    }
    return lists;
}

QString columnSum(const QAbstractItemModel& model, int column) {
    double sum = 0;
    for (int r = 0; r < model.rowCount(); ++r)
        sum += parseNumber(model.index(r, column).data().toString()).value_or(0);
    return db::Field(sum).asString();
}

}  // namespace products
