#pragma once
#include "products/stock_picker_logic.h"
#include <QString>
#include <QVariantMap>

namespace db {
class Query;
}
namespace ui {
class MemTable;
}

// A code scanned or typed into a document's barcode box, resolved the way
// the stock-aware picker searches for it, and a picked row put into a
// document's lines: without the picker's window, for every program that
// sells or counts through the picker's statement.
namespace products {

// What the person is told when the stock statement cannot run.
extern const QString kStockQueryFailed;

// The filters of a shown picker that narrow its searches: 小于1不显示 (for
// the kinds it applies to) and the chosen category (empty: every one).
struct PickerFilters {
    bool hideZero = false;
    QString category;
};

struct ScanLookup {
    QString warehouse;
    QString code;  // as entered
    PickerFilters filters;
    bool costByBatch = false;
};

// The picker's search for a scanned barcode: the SKUs of the warehouse
// whose barcode is exactly the code.
PickerSearch barcodeSearch(const ScanLookup& scan);
// The picker's search for typed text: the SKUs whose product columns or
// barcode hold the code anywhere.
PickerSearch textSearch(const ScanLookup& scan);

// The picker's search for a product chosen by name (the till's hot
// products): the SKUs whose 商品编号 is the code and whose 品名 is `name`.
PickerSearch productSearch(const ScanLookup& scan, const QString& name);

// Opens `q` on the barcode's SKUs, or with a product name on the SKUs of
// that product (productSearch), or, when these are none, on the SKUs the
// code finds as typed text, every row read. Every value is bound. Throws
// db::DbError.
void openScanMatches(db::Query& q, const QString& connStr, const ScanLookup& scan,
                     const QString& productName = {});

// How a picked row meets a line of the same SKU already listed.
enum class Listed {
    AddOne,     // that line takes one more unit (the moved quantity for transfers)
    KeepAsIs,   // a list add: the line stays as it is, except a transfer's, which takes one more
    NewLine,    // a separate line all the same (添加两条's second half)
};

// The line a picked row touched: a new one, or one listed already.
struct TouchedLine {
    int row = -1;  // -1: no line (the table lacks a field of the kind)
    bool appended = false;
    // The new sales line is to take the document's discount (dozhekou):
    // the product has none of its own and the document's is not 1.
    bool takesDocumentDiscount = false;
};

// Puts the picked `row` (columns of the picker's result) into `lines` for a
// line kind: one more on the first line of the same SKU (product, colour,
// cost, size, barcode and batch), or a new line with newLineValues. A table
// that lacks a field of the kind gets no half line: the append is undone and
// the fault logged.
TouchedLine addPickedRow(ui::MemTable& lines, const CallerKind& kind, const QVariantMap& row,
                         const SalesContext& sales, Listed listed, bool draftCount = false);

// The row `q` stands on, by column name.
QVariantMap currentPickedRow(const db::Query& q);

}  // namespace products
