/*
 * Carries out the outcome of a barcode entry on the box and the document's lines, and hands codes
 * back to the caller for lookup.
 */
#include "documents/barcode_box.h"
#include "platform/ui/dialogs.h"
#include "shell/text_helpers.h"
#include <QLineEdit>

namespace documents {

std::optional<BarcodeStep> takeBarcodeEntry(QLineEdit* box, const QString& typed, BarcodeEntry& entry,
                                            const BarcodeEntryRules& rules, ui::MemTable& lines,
                                            const QString& quantityField) {
    const BarcodeStep step = entry.read(typed, rules);
    switch (step.kind) {
    case BarcodeStep::Kind::Nothing:
        return std::nullopt;
    case BarcodeStep::Kind::NotAQuantity:
        ui::showMessage(shell::secondEntryRefusal(typed));
        return std::nullopt;
    case BarcodeStep::Kind::Quantity:
        setLineQuantity(lines, step.row, quantityField, step.quantity);
        box->clear();
        return std::nullopt;
    case BarcodeStep::Kind::Code:
        break;
    }
    // Only a Code gets here; the other kinds have returned inside the switch.
    return step;
}

void codeLookedUp(QLineEdit* box, BarcodeEntry& entry, int touchedRow, bool secondEntryIsQuantity) {
    box->clear();
    // A negative row means the lookup touched no line, so no new wait for a quantity begins.
    if (!secondEntryIsQuantity || touchedRow < 0) return;
    entry.codeTouched(touchedRow, true);
    // Typing or scanning replaces the selected 1; left as it is, it reads as quantity 1.
    box->setText(QStringLiteral("1"));
    box->selectAll();
}

}  // namespace documents
