/*
 * Turns barcodes into purchase lines with the help of two caches: barcode to product and SKU rows,
 * and SKU to its first row in the table. lookUp fills the first in a batch; scan reads both and
 * adds new rows to the second. importTerminalFile builds a scanner after clearing the form and
 * uses it for one file, because the cached row numbers hold only while lines are not removed or
 * reordered.
 */
#include "purchasing/purchase_import.h"
#include "platform/db/query.h"
#include "platform/os/debug_log.h"
#include "purchasing/purchase_line_rules.h"
#include <QSet>

namespace purchasing {

TerminalScanner::TerminalScanner(ui::MemTable& lines, QString connStr, AppendLine appendLine)
    : lines_(lines), connStr_(std::move(connStr)), appendLine_(std::move(appendLine)) {
    // Runs from the last row up because insert replaces an earlier entry: with one SKU on rows 2
    // and 5, row 5 goes in first and row 2 overwrites it.
    for (int r = lines_.recordCount() - 1; r >= 0; --r) lineOfSku_.insert(skuKeyOfLine(lines_, r), r);
}

void TerminalScanner::lookUp(const QStringList& barcodes) {
    QStringList fresh;
    QSet<QString> seen;
    for (const QString& barcode : barcodes) {
        // Drops barcodes already resolved and repeats within the list, so A, B, A asks for A and B
        // once.
        if (resolved_.contains(barcode) || seen.contains(barcode)) continue;
        seen.insert(barcode);
        fresh << barcode;
    }
    if (fresh.isEmpty()) return;
    const QHash<QString, BarcodeProduct> found = productsOfBarcodes(connStr_, fresh);
    for (const QString& barcode : fresh) {
        const auto it = found.constFind(barcode);
        if (it == found.constEnd()) {
            // An unsuccessful text search is stored too, as an entry without SKUs, so the same
            // text is not searched again.
            resolved_.insert(barcode, byText(barcode));
            continue;
        }
        // A barcode's line carries the barcode: only the SKUs that have it.
        Resolved r;
        r.product = it->product;
        for (const QVariantMap& sku : it->skus)
            if (db::Field(sku.value(QStringLiteral("条码"))).asString() == barcode) r.skus.push_back(sku);
        resolved_.insert(barcode, std::move(r));
    }
}

// A text that is no barcode must find exactly one product: its first SKU.
TerminalScanner::Resolved TerminalScanner::byText(const QString& text) const {
    Resolved r;
    db::Query products, skus;
    openProducts(products, connStr_, {text, QString(), false});
    // No match and several matches both give an empty result, since picking one of several would
    // be a guess.
    if (products.recordCount() != 1) return r;
    r.product = currentRow(products);
    openSkus(skus, connStr_, products.field(QStringLiteral("商品编号")).asString());
    if (!skus.eof()) r.skus.push_back(currentRow(skus));
    return r;
}

// The reference points into resolved_. Do not hold it across another lookUp, whose inserts can
// move the entries.
const TerminalScanner::Resolved& TerminalScanner::resolve(const QString& barcode) {
    lookUp({barcode});
    return *resolved_.constFind(barcode);
}

documents::ScannedLine TerminalScanner::scan(const QString& barcode) {
    const Resolved& r = resolve(barcode);
    if (r.skus.empty()) return {};
    // The first listed line of any of the SKUs takes one more unit.
    int first = -1;
    for (const QVariantMap& sku : r.skus) {
        // The key is built from the line this SKU would become, so it compares with the keys taken
        // from lines in the table.
        const int row = lineOfSku_.value(skuKey(lineFromProduct(r.product, sku)), -1);
        if (row >= 0 && (first < 0 || row < first)) first = row;
    }
    // Only one line grows even when the barcode has several SKUs: with lines on rows 4 and 1, row
    // 1 goes from quantity 3 to 4.
    if (first >= 0) {
        lines_.moveTo(first);
        lines_.edit();
        lines_.setValue(QStringLiteral("shuliang"), lines_.number(QStringLiteral("shuliang")) + 1);
        lines_.post();
        return {first, false};
    }
    documents::ScannedLine touched;
    for (const QVariantMap& sku : r.skus) {
        // A negative row means nothing was appended, so it is skipped. With several SKUs, the last
        // row appended is the one reported back.
        const int row = appendLine_(r.product, sku);
        if (row < 0) continue;
        touched = {row, true};
        // Recorded at once, so the next scan of this barcode raises the quantity instead of adding
        // a line.
        lineOfSku_.insert(skuKeyOfLine(lines_, row), row);
    }
    return touched;
}

// Entries without SKUs are left out because a scan of them adds no line. The order follows the
// hash, not the file.
QStringList TerminalScanner::productCodes() const {
    QSet<QString> seen;
    QStringList codes;
    for (const Resolved& r : resolved_) {
        const QString code = db::Field(r.product.value(QStringLiteral("商品编号"))).asString();
        if (!r.skus.empty() && !seen.contains(code)) {
            seen.insert(code);
            codes << code;
        }
    }
    return codes;
}

QString importTerminalFile(const QString& path, ui::MemTable& lines, const QString& connStr,
                           const std::function<void()>& clearForm, const TerminalScanner::AppendLine& appendLine,
                           const ReadAhead& readAhead) {
    const documents::TerminalFile file = documents::readTerminalFile(path, QStringLiteral("\t"));
    // A file with a problem returns before clearForm, which leaves the current document untouched.
    if (QString problem = documents::terminalFileProblem(file); !problem.isEmpty()) return problem;
    clearForm();
    TerminalScanner scanner(lines, connStr, appendLine);
    QStringList unknown;
    lines.disableControls();
    try {
        QStringList barcodes;
        for (const documents::TerminalItem& item : file.items) barcodes << item.barcode;
        // All barcodes are resolved before the first scan, so productCodes is complete when
        // readAhead gets it.
        scanner.lookUp(barcodes);
        if (readAhead) readAhead(scanner.productCodes());
        unknown = documents::enterTerminalItems(lines, file.items,
                                            [&scanner](const QString& barcode) { return scanner.scan(barcode); });
    } catch (const db::DbError& e) {
        // Drops a line still being edited before the table is cleared, and turns the controls back
        // on, as the normal path does below.
        lines.cancel();
        lines.enableControls();
        os::debugLog(QStringLiteral("terminal file import: ") + e.message());
        // Half a file is no document: what came in goes again.
        clearForm();
        return QStringLiteral("读取商品资料失败，文本文件未导入，请稍后重试。");
    }
    lines.enableControls();
    return unknown.isEmpty() ? QString() : documents::unknownBarcodesMessage(unknown);
}

}  // namespace purchasing
