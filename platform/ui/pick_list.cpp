/*
 * Gives grid columns drop-down editors through two item delegates. One reads a list the caller
 * keeps and accepts typed text; the other asks a function for the cell's choices and accepts
 * nothing else. In both, the view calls createEditor, then setEditorData, and setModelData on
 * commit, and the casts rely on createEditor making nothing but combo boxes.
 */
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
        // In an editable box this sets the text itself, so a value missing from the list is still
        // shown and survives the edit.
        static_cast<QComboBox*>(editor)->setCurrentText(index.data().toString());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        model->setData(index, static_cast<QComboBox*>(editor)->currentText());
    }

private:
    // Points at the caller's list rather than a copy, so entries added later appear at the next
    // edit.
    const QStringList* choices_;
    bool blankFirst_;
};

class CellChoicesDelegate : public QStyledItemDelegate {
public:
    CellChoicesDelegate(CellChoices choices, QObject* parent)
        : QStyledItemDelegate(parent), choices_(std::move(choices)) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
        const QStringList choices = choices_(index);
        if (choices.isEmpty()) return nullptr;
        auto* box = new QComboBox(parent);
        box->addItems(choices);
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* box = static_cast<QComboBox*>(editor);
        const int at = box->findText(index.data().toString());
        // A value the list lacks leaves the box on its first entry, which a commit then writes.
        if (at >= 0) box->setCurrentIndex(at);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        const QString chosen = static_cast<QComboBox*>(editor)->currentText();
        // Opening a cell and leaving it with the same choice does not touch the model.
        if (chosen != index.data().toString()) model->setData(index, chosen);
    }

private:
    CellChoices choices_;
};

}  // namespace

void offerCellChoices(QAbstractItemView* grid, int column, CellChoices choices) {
    // A view does not take ownership of its delegates, so the grid is made the parent to free it.
    grid->setItemDelegateForColumn(column, new CellChoicesDelegate(std::move(choices), grid));
}

void offerPickList(QAbstractItemView* grid, int column, const QStringList* choices, bool blankFirst) {
    grid->setItemDelegateForColumn(column, new PickListDelegate(choices, blankFirst, grid));
}

}  // namespace ui
