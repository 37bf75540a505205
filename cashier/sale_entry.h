#pragma once
#include "documents/barcode_entry.h"
#include "products/picker_scan.h"
#include <QString>
#include <QVariantMap>

namespace db {
class Query;
}

// What comes into the till's sale from the barcode box and the product
// picker, without a window: a picked row becomes a line at the sale's price
// level (or one more unit of the line of the same SKU and cost), and one
// entry of the barcode box is a code to look up (a scale's label carrying
// an amount or a weight among them) or the quantity of the line the code
// before it touched.
namespace cashier {

class SaleList;

// Adds the picked `row` (columns of the picker's result) to the sale; a
// scale's line and the second half of 添加两条 come in as a new line.
products::TouchedLine addToSale(SaleList& sale, const QVariantMap& row, products::Listed listed);

// The shop's options for the box and where its codes are looked up (the
// sale's warehouse, the shown picker's filters, the split by cost); the
// code of each entry is filled in.
struct EntrySettings {
    documents::BarcodeEntryRules rules;
    products::ScanLookup lookup;
    // A product chosen by name (a hot product): its code is looked up as
    // that product's instead of as a barcode.
    QString productName;
};

// What one entry did, and what the barcode box shows afterwards.
struct EntryOutcome {
    enum class Kind {
        Nothing,       // a blank entry
        Added,         // a line was added or raised: `row`
        QuantitySet,   // the quantity went to line `row`
        NotAQuantity,  // tell shell::secondEntryRefusal
        Choose,        // not exactly one match: the picker shows what was found, with a beep
        LookupFailed,  // tell products::kStockQueryFailed (and the damage, when `failure` is it)
    };
    Kind kind = Kind::Nothing;
    int row = -1;
    QString code;            // Choose: the code looked up, the picker's search text
    QString boxText;         // the box's text afterwards
    bool selectBox = false;  // a prefilled quantity, to be typed over
    QString failure;         // LookupFailed: the database's failure as it was thrown
};

class SaleEntry {
public:
    explicit SaleEntry(SaleList& sale) : sale_(sale) {}

    // One entry as typed or scanned. `found` is opened on the code's
    // matches; with Choose it holds what the picker is to show. While a
    // quantity is awaited, an entry of eight digits or more is still a
    // code: a scanned barcode, not a quantity.
    EntryOutcome enter(const QString& entry, const EntrySettings& settings, const QString& connStr,
                       db::Query& found);
    // The person left the box: the next entry is a code again.
    void reset() { entry_.reset(); }
    // Line `row` came into the sale otherwise than by an entry (from the
    // picker): the next entry is its quantity, as after a code.
    void awaitQuantityOf(int row) { entry_.codeTouched(row, true); }
    bool awaitingQuantity() const { return entry_.awaitingQuantity(); }

private:
    SaleList& sale_;
    documents::BarcodeEntry entry_;
};

}  // namespace cashier
