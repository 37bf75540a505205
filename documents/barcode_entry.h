#pragma once
#include "documents/scale_barcode.h"
#include <QString>
#include <optional>

namespace ui {
class MemTable;
}

// The barcode box of a document (sales, purchase, transfer, stocktake and
// the till's sale): each entry is a code to look up, or, right after a
// code with the second-entry option on, the quantity of the line that code
// touched. No window: the document reads the box, does what the step says
// and shows the message.
namespace documents {

// The shop's options for the box, as they stand at each entry.
struct BarcodeEntryRules {
    bool cutTo8 = false;                 // Barcode8: a code keeps its first 8 characters
    bool cutQuantity = true;             // with cutTo8, an awaited quantity is cut as a code is
    bool secondEntryIsQuantity = false;  // ScanQtyMode
    bool quantityAfterComma = false;     // "code，quantity" in one entry
    std::optional<ScaleBarcodeFormat> scale;  // labels of the shop's scales, read before the cut
};

// What one entry asks of the document.
struct BarcodeStep {
    enum class Kind {
        Nothing,       // a blank entry
        Code,          // look `code` up
        Quantity,      // `quantity` is the quantity of line `row`
        NotAQuantity,  // tell shell::secondEntryRefusal; the next entry is still a quantity
    };
    Kind kind = Kind::Nothing;
    QString code;
    std::optional<ScaleBarcode> scale;   // Code: the entry was a scale's label
    bool quantityFollows = false;        // Code: the entry held "，" and a quantity
    std::optional<double> quantityAfterCode;  // that quantity; none when it is no number
    double quantity = 0;
    int row = -1;
};

class BarcodeEntry {
public:
    // Reads one entry, as typed or scanned. A quantity is taken only as a
    // number that holds a digit, and ends the wait for it.
    BarcodeStep read(const QString& entry, const BarcodeEntryRules& rules);
    // A code's lookup touched line `row`; with `awaitQuantity` the next
    // entry is that line's quantity.
    void codeTouched(int row, bool awaitQuantity);
    // No quantity is awaited any more (the document was cleared, the person
    // went on elsewhere, a quantity came with the code).
    void reset();
    bool awaitingQuantity() const { return awaitingQuantity_; }

private:
    bool awaitingQuantity_ = false;
    int quantityRow_ = -1;
};

// A Quantity step: line `row` of `lines` gets `quantity` in `field`
// through the table's rules. A line deleted meanwhile is left alone.
void setLineQuantity(ui::MemTable& lines, int row, const QString& field, double quantity);

}  // namespace documents
