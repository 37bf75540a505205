#pragma once
#include "documents/barcode_entry.h"
#include <QString>
#include <optional>

class QLineEdit;

namespace ui {
class MemTable;
}

// The window side of a back-office document's barcode box: what is said and
// shown for each step of documents::BarcodeEntry.
namespace documents {

// Reads `typed`, the entry of `box`. A quantity goes to its line's
// `quantityField` in `lines` and empties the box; one refused is said and
// stays in the box, still awaited. Returns the step of an entry to look up
// (a Code); nothing when the entry was blank, a quantity or refused.
std::optional<BarcodeStep> takeBarcodeEntry(QLineEdit* box, const QString& typed, BarcodeEntry& entry,
                                            const BarcodeEntryRules& rules, ui::MemTable& lines,
                                            const QString& quantityField);

// A code was looked up: the box is emptied and, when the lookup touched line
// `touchedRow` and the second entry is the quantity, shows "1", selected,
// so that the next entry, typed or scanned, gives that line's quantity.
void codeLookedUp(QLineEdit* box, BarcodeEntry& entry, int touchedRow, bool secondEntryIsQuantity);

}  // namespace documents
