/*
 * Resolves a scanned or typed code to stock rows and puts a chosen row into a document's lines.
 * openScanMatches runs the exact search and falls back to the text search; currentPickedRow then
 * turns the row the query stands on into a map, the form addPickedRow takes. addPickedRow either
 * finds the line of the same SKU or appends one, and reports which line it touched.
 */
#include "products/picker_scan.h"
#include "platform/db/query.h"
#include "platform/os/debug_log.h"
#include "platform/ui/mem_table.h"

namespace products {

const QString kStockQueryFailed = QStringLiteral("查询商品超时3，请确认连接状态。");

namespace {

PickerSearch searchIn(const ScanLookup& scan) {
    PickerSearch search;
    search.warehouse = scan.warehouse;
    search.text = scan.code;
    search.category = scan.filters.category;
    search.hideZero = scan.filters.hideZero;
    search.costByBatch = scan.costByBatch;
    return search;
}

}  // namespace

PickerSearch barcodeSearch(const ScanLookup& scan) {
    PickerSearch search = searchIn(scan);
    search.mode = SearchMode::Barcode;
    search.barcode = scan.code;
    return search;
}

PickerSearch textSearch(const ScanLookup& scan) {
    // Sets no mode, so this search relies on the default mode of PickerSearch.
    return searchIn(scan);
}

PickerSearch productSearch(const ScanLookup& scan, const QString& name) {
    PickerSearch search = searchIn(scan);
    search.mode = SearchMode::CodeAndName;
    search.name = name;
    return search;
}

void openScanMatches(db::Query& q, const QString& connStr, const ScanLookup& scan, const QString& productName) {
    // The same statement for every scan, only its values differ.
    q.keepPrepared();
    openPicker(q, connStr, productName.isEmpty() ? barcodeSearch(scan) : productSearch(scan, productName));
    // Only an empty first result brings the text search, so a code that is one product's exact
    // barcode does not also list products that merely contain it. The warehouse and filters stay
    // the same.
    if (q.recordCount() == 0) openPicker(q, connStr, textSearch(scan));
}

TouchedLine addPickedRow(ui::MemTable& lines, const CallerKind& kind, const QVariantMap& row,
                         const SalesContext& sales, Listed listed, bool draftCount) {
    try {
        if (listed != Listed::NewLine) {
            std::vector<std::pair<QString, QVariant>> sku;
            for (const auto& [field, column] : sameSkuFields()) sku.emplace_back(field, row.value(column));
            lines.disableControls();
            const bool found = lines.locate(sku);
            // A transfer adds one even for KeepAsIs. For other kinds KeepAsIs changes nothing, yet
            // the found line is still returned, so no second line is appended.
            if (found && (kind.transfer || listed == Listed::AddOne)) {
                const QString quantity = kind.transfer ? QStringLiteral("moveshuliang") : QStringLiteral("shuliang");
                lines.setValue(quantity, lines.number(quantity) + 1);
                lines.post();
            }
            lines.enableControls();
            if (found) return {lines.recNo(), false, false};
        }
        lines.append();
        for (const auto& [field, value] : newLineValues(kind, row, sales, draftCount)) lines.setValue(field, value);
        lines.post();
        // Reported and not applied here: the caller has to act on the flag, which only a newly
        // appended line of the new-sales kind can carry.
        const bool discount = kind.name == kNewSalesKind &&
                              takesDocumentDiscount(row.value(QStringLiteral("默认折扣")), sales.documentDiscount);
        // Rows count from 0: the line appended after twelve others is row 12 of a recordCount() of
        // 13.
        return {lines.recordCount() - 1, true, discount};
    } catch (const ui::MemTableError& e) {
        // Drops the half-filled line, and the empty result returned below has row -1, so the
        // caller can tell that no line was touched.
        lines.cancel();
        lines.enableControls();
        os::debugLog(QStringLiteral("product picker: ") + QString::fromStdString(e.what()));
        return {};
    }
}

// `q` must stand on a row. Names and values are paired by index, and if two columns share a name
// the later value wins.
QVariantMap currentPickedRow(const db::Query& q) {
    QVariantMap row;
    const std::vector<QVariant>& values = q.row(q.recordNo());
    for (int i = 0; i < q.fieldCount(); ++i) row.insert(q.fieldNames()[i], values[i]);
    return row;
}

}  // namespace products
