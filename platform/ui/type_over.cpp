/*
 * Gives a usable box the focus and selects its text; a list box without a line editor only gets
 * focus.
 */
#include "platform/ui/type_over.h"
#include <QComboBox>
#include <QLineEdit>

namespace ui {

void focusToTypeOver(QWidget* box) {
    if (!box || !box->isEnabled()) return;
    box->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(box)) line->selectAll();
    else if (auto* list = qobject_cast<QComboBox*>(box); list && list->lineEdit()) list->lineEdit()->selectAll();
}

}  // namespace ui
