/*
 * Builds the partner windows' length-limited text and combo boxes, fills their grids from bound
 * statements and refreshes list choices without losing typed text.
 */
#include "partners/partner_boxes.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/named_controls.h"

namespace partners {

QLineEdit* partnerEdit(QWidget* parent, const char* name, int width) {
    auto* e = ui::named(new QLineEdit(parent), name);
    e->setMaxLength(width);
    return e;
}

QComboBox* partnerCombo(QWidget* parent, const char* name, int width) {
    auto* c = ui::editableCombo(parent, name);
    c->lineEdit()->setMaxLength(width);
    return c;
}

bool fillGrid(const QString& connStr, ui::DataGrid* grid, const BoundSql& statement, const QString& failure) {
    try {
        db::Query q(connStr);
        openBound(q, statement);
        grid->setQuery(q);
        return true;
    } catch (const db::DbError& e) {
        // The grid is emptied before the message shows, so rows of an earlier statement are not
        // taken for this one's result.
        grid->setRows({}, {});
        ui::showFailure(e.forPerson(failure), e.message());
        return false;
    }
}

void fillKeepingText(QComboBox* box, const QStringList& values) {
    // Read first, since clear() and addItems() both change an editable box's text.
    const QString text = box->currentText();
    box->clear();
    box->addItems(values);
    box->setEditText(text);
}

}  // namespace partners
