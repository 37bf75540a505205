#include "products/sku_grid.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/os/debug_log.h"
#include "products/product_rules.h"
#include "shell/lookup_lists.h"
#include <QAbstractItemView>
#include <QComboBox>
#include <QStyledItemDelegate>

namespace products {

namespace {

class PickListDelegate : public QStyledItemDelegate {
public:
    PickListDelegate(const QStringList* choices, QObject* parent)
        : QStyledItemDelegate(parent), choices_(choices) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* box = new QComboBox(parent);
        box->setEditable(true);
        box->addItems(*choices_);
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        static_cast<QComboBox*>(editor)->setCurrentText(index.data().toString());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        model->setData(index, static_cast<QComboBox*>(editor)->currentText());
    }

private:
    const QStringList* choices_;
};

}  // namespace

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

void offerPickList(QAbstractItemView* grid, int column, const QStringList* choices) {
    grid->setItemDelegateForColumn(column, new PickListDelegate(choices, grid));
}

QString columnSum(const QAbstractItemModel& model, int column) {
    double sum = 0;
    for (int r = 0; r < model.rowCount(); ++r)
        sum += parseNumber(model.index(r, column).data().toString()).value_or(0);
    return db::Field(sum).asString();
}

}  // namespace products
