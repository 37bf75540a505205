#include "platform/ui/pick_list.h"
#include <QAbstractItemView>
#include <QComboBox>
#include <QStyledItemDelegate>

namespace ui {

namespace {

class PickListDelegate : public QStyledItemDelegate {
public:
    PickListDelegate(const QStringList* choices, bool blankFirst, QObject* parent)
        : QStyledItemDelegate(parent), choices_(choices), blankFirst_(blankFirst) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* box = new QComboBox(parent);
        box->setEditable(true);
        if (blankFirst_) box->addItem(QString());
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
    bool blankFirst_;
};

}  // namespace

void offerPickList(QAbstractItemView* grid, int column, const QStringList* choices, bool blankFirst) {
    grid->setItemDelegateForColumn(column, new PickListDelegate(choices, blankFirst, grid));
}

}  // namespace ui
