#pragma once
#include "platform/ui/grid_footer.h"
#include <QHash>

class QAbstractItemView;

namespace ui {

// Closes an open cell editor of `grid` and writes its text back to the
// model, so that re-reading, saving or closing loses no typing. Without an
// open editor it leaves the grid, its selection included, alone.
void commitPendingEdit(QAbstractItemView* grid);

// Every command of `window` started by a button (a click, its Alt key) or by
// a shortcut of an action or a QShortcut first takes what the open cell of
// `grid` holds (commitPendingEdit): such a key leaves the focus in the cell,
// and the command would read or change the lines as they were before the
// typing. The cell's own editor's buttons are left alone. Called once the
// window has built its buttons, actions and shortcuts; a command run by a
// key the window handles itself commits the cell in that handler.
void takeOpenCellFirst(QWidget* window, QAbstractItemView* grid);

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
