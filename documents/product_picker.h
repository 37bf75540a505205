#pragma once
#include "products/picker_scan.h"
#include <QString>

class QWidget;
namespace db {
class Query;
}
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

// What `picker`, as it stands, narrows a search for `kind` to: a document's
// own scan looks up with the same filters.
products::PickerFilters scanFiltersOf(QWidget* picker, const QString& kind);
// The code a document looked up by itself becomes the picker's search text.
void rememberScanIn(QWidget* picker, const QString& code);
// `picker` shows what a document's lookup found, for the person to choose a
// row into `lines`.
void showFoundIn(QWidget* picker, const QString& kind, ui::MemTable* lines, QWidget* caller, db::Query found);

}  // namespace documents
