#include "platform/ui/typed_cells.h"
#include "platform/text/number_format.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/numeric_value.h"
#include <QAbstractItemView>
#include <QLineEdit>
#include <QStyledItemDelegate>

namespace ui {

namespace {

// The text a number cell's editor starts from, to tell an unchanged cell.
constexpr const char* kShownProperty = "shownText";

class TypedCells : public QStyledItemDelegate {
public:
    TypedCells(QObject* parent, OwnRange ownRange) : QStyledItemDelegate(parent), ownRange_(std::move(ownRange)) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        if (!isNumericValue(index.data(Qt::EditRole))) return QStyledItemDelegate::createEditor(parent, option, index);
        auto* box = new QLineEdit(parent);
        box->setFrame(false);
        return box;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* box = qobject_cast<QLineEdit*>(editor);
        if (!box || !isNumericValue(index.data(Qt::EditRole))) return QStyledItemDelegate::setEditorData(editor, index);
        const QString shown = index.data(Qt::DisplayRole).toString();
        box->setText(shown);
        box->setProperty(kShownProperty, shown);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        auto* box = qobject_cast<QLineEdit*>(editor);
        if (!box) return QStyledItemDelegate::setModelData(editor, model, index);
        const QString typed = box->text();
        const QVariant shown = box->property(kShownProperty);
        // The number as shown may be rounded: written back, it would change.
        if (shown.isValid() && shown.toString() == typed) return;
        // A refusal's message takes the focus, which may end the editing
        // again: that second end must find nothing to write.
        box->setText(shown.toString());
        // A number cell reads what was typed as every amount box does; a
        // cleared cell goes to the model as no value.
        if (shown.isValid() && !typed.trimmed().isEmpty() && !text::parseWrittenNumber(typed)) {
            showMessage(text::writtenNumberRefusal(
                model->headerData(index.column(), Qt::Horizontal, Qt::DisplayRole).toString(), typed, {},
                ownRange_ ? ownRange_(index) : QString()));
            return;
        }
        // What the line then refuses (a subtotal it cannot hold, a rule) is
        // said by the model, which knows why; the cell keeps its value.
        model->setData(index, typed, Qt::EditRole);
    }

private:
    OwnRange ownRange_;
};

}  // namespace

void typeCellsAsText(QAbstractItemView* grid, OwnRange ownRange) {
    grid->setItemDelegate(new TypedCells(grid, std::move(ownRange)));
}

}  // namespace ui
