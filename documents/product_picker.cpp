#include "documents/product_picker.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/mem_table.h"
#include <QWidget>

namespace documents {

namespace {
const QString kPicker = QStringLiteral("TSales_SelectPro");
}

QWidget* pickerFor(const QString& kind, ui::MemTable* lines, QWidget* caller) {
    QWidget* picker = ui::FormRegistry::find(kPicker);
    if (!picker) return nullptr;
    picker->setProperty("CallerKind", kind);
    picker->setProperty("TargetTable", QVariant::fromValue(lines));
    picker->setProperty("CallerForm", QVariant::fromValue(caller));
    return picker;
}

void relistPickerOf(const QWidget* caller) {
    QWidget* picker = ui::FormRegistry::peek(kPicker);
    if (picker && picker->isVisible() && picker->property("CallerForm").value<QWidget*>() == caller)
        QMetaObject::invokeMethod(picker, "FlatButton7Click");
}

}  // namespace documents
