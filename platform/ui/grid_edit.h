#pragma once
#include "platform/ui/grid_footer.h"
#include <QHash>

class QAbstractItemView;

namespace ui {

// Closes an open cell editor of `grid` and writes its text back to the
// model, so that re-reading, saving or closing loses no typing.
void commitPendingEdit(QAbstractItemView* grid);

// Enter in a row grid moves to the next cell, as Tab does, so rows can be
// typed in from the keyboard or a scanner that ends each code with Enter;
// leaving the cell writes it back, which posts the row being edited.
void enterMovesLikeTab(QAbstractItemView* view);

// The editing grid of the windows that keep rows in a grid: a table view
// with a footer row under its columns.
class EditGrid : public FooterTableView {
    Q_OBJECT
public:
    explicit EditGrid(QWidget* parent = nullptr);
    // A fixed text in the footer under the model column `column`; the footer
    // shows while any column has one.
    void setFooterText(int column, const QString& text);
    QString footerText(int column) const { return footerTexts_.value(column); }
    void setModel(QAbstractItemModel* model) override;
    // A cell's editor is open.
    bool editing() const { return state() == EditingState; }

protected:
    bool footerShown() const override { return !footerTexts_.isEmpty(); }

private:
    QHash<int, QString> footerTexts_;
};

}  // namespace ui
