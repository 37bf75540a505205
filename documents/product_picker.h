#pragma once
#include <QString>

class QWidget;
namespace ui {
class MemTable;
}

// The stock-aware product picker (TSales_SelectPro) belongs to the products
// subsystem; a document reaches it through the form registry and its
// properties, as any window reaches another.
namespace documents {

// The picker told to add to `lines` for `caller`, picking as `kind`; null
// when the program has none.
QWidget* pickerFor(const QString& kind, ui::MemTable* lines, QWidget* caller);

// Lists the picker anew when it is open for `caller`: the caller's
// warehouse changed. A picker never opened is left unbuilt.
void relistPickerOf(const QWidget* caller);

}  // namespace documents
