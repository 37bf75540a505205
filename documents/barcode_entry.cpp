/*
 * Decides what one barcode-box entry means: a code to look up, a quantity for the line last
 * touched, or a refusal. read applies the options in a fixed order (scale label, cut, comma,
 * awaited quantity), while codeTouched and reset start and end the wait that read consults.
 */
#include "documents/barcode_entry.h"
#include "platform/text/number_format.h"
#include "platform/ui/mem_table.h"
#include "shell/text_helpers.h"

namespace documents {

namespace {

const QString kComma = QStringLiteral("，");
constexpr int kCutLength = 8;

}  // namespace

BarcodeStep BarcodeEntry::read(const QString& entry, const BarcodeEntryRules& rules) {
    BarcodeStep step;
    if (entry.trimmed().isEmpty()) return step;
    // `typed` is what a quantity is read from; `code` what is looked up. A
    // scale's label is looked up by its product code but, as a quantity,
    // stays the whole entry.
    QString typed = entry;
    QString code = entry;
    if (rules.scale) {
        step.scale = parseScaleBarcode(entry, *rules.scale);
        if (step.scale) code = step.scale->productCode;
    }
    // The cut runs before the comma search, so a comma counts only within the characters kept:
    // 1234，5 gives code 1234 and quantity 5.
    if (rules.cutTo8 && code.size() > kCutLength) {
        code = code.left(kCutLength);
        if (rules.cutQuantity) typed = code;
    }
    if (rules.quantityAfterComma) {
        if (const qsizetype comma = code.indexOf(kComma); comma >= 0) {
            step.quantityFollows = true;
            step.quantityAfterCode = text::parseNumber(code.mid(comma + kComma.size()));
            code = code.left(comma);
        }
    }
    // An entry with its own comma is taken as a code even while a quantity is awaited. A refused
    // quantity returns before reset(), so the wait goes on.
    if (rules.secondEntryIsQuantity && awaitingQuantity_ && !step.quantityFollows) {
        const auto quantity = shell::Is_Number(typed) ? text::parseNumber(typed) : std::nullopt;
        if (!quantity) {
            step.kind = BarcodeStep::Kind::NotAQuantity;
            step.scale.reset();
            return step;
        }
        step.kind = BarcodeStep::Kind::Quantity;
        step.quantity = *quantity;
        step.row = quantityRow_;
        step.scale.reset();
        reset();
        return step;
    }
    step.kind = BarcodeStep::Kind::Code;
    step.code = code;
    return step;
}

void BarcodeEntry::codeTouched(int row, bool awaitQuantity) {
    quantityRow_ = row;
    // False does not end a wait already running; it now applies to the new row.
    if (awaitQuantity) awaitingQuantity_ = true;
}

void BarcodeEntry::reset() {
    awaitingQuantity_ = false;
    quantityRow_ = -1;
}

void setLineQuantity(ui::MemTable& lines, int row, const QString& field, double quantity) {
    // The row was remembered at an earlier entry, so it may lie past the end by now.
    if (row < 0 || row >= lines.recordCount()) return;
    lines.moveTo(row);
    lines.edit();
    lines.setValue(field, quantity);
    lines.post();
}

}  // namespace documents
