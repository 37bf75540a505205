#pragma once
#include "products/picker_caller.h"
#include "products/stock_picker_form.h"
#include <QString>

// The stock-aware product picker (TSales_SelectPro) belongs to the products
// subsystem, below the documents: a document finds it here and calls its
// members, handing over what the picker reads of the document.
namespace documents {

// The picker, built now if need be; null when the program has none.
TSales_SelectPro* productPicker();

// The picker told to add to `lines` for the document `caller` hands over,
// picking as `kind`; null when the program has none.
TSales_SelectPro* pickerFor(const QString& kind, ui::MemTable* lines, products::PickerCaller caller);

// Lists the picker anew when it is open for `window`: the window's
// warehouse changed. A picker never opened is left unbuilt.
void relistPickerOf(const QWidget* window);

}  // namespace documents
