#include "partners/partner_boxes.h"
#include "platform/ui/named_controls.h"
#include "shell/main_window.h"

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

void fillKeepingText(QComboBox* box, const QStringList& values) {
    const QString text = box->currentText();
    box->clear();
    box->addItems(values);
    box->setEditText(text);
}

QStringList staffList() {
    const QComboBox* staff = Form1()->FlatComboBox5;
    QStringList names;
    for (int i = 0; i < staff->count(); ++i) names << staff->itemText(i);
    return names;
}

}  // namespace partners
