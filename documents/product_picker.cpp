/*
 * Fetches the shared product picker and sets it up for one document at a time: each pickerFor call
 * replaces the kind, target table and caller of the one before.
 */
#include "documents/product_picker.h"
#include "platform/ui/form_registry.h"

namespace documents {

namespace {
const QString kPicker = QStringLiteral("TSales_SelectPro");
}

TSales_SelectPro* productPicker() {
    return ui::FormRegistry::get<TSales_SelectPro>(kPicker);
}

TSales_SelectPro* pickerFor(const QString& kind, ui::MemTable* lines, products::PickerCaller caller) {
    TSales_SelectPro* picker = productPicker();
    if (!picker) return nullptr;
    picker->setCallerKind(kind);
    picker->setTargetTable(lines);
    picker->setCaller(std::move(caller));
    return picker;
}

void relistPickerOf(const QWidget* window) {
    // `peek` does not build the picker, unlike `get`; a null result fails the first test below.
    auto* picker = qobject_cast<TSales_SelectPro*>(ui::FormRegistry::peek(kPicker));
    if (picker && picker->isVisible() && picker->serves(window)) picker->FlatButton7Click();
}

}  // namespace documents
