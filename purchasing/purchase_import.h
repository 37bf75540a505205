#pragma once
#include "documents/terminal_file.h"
#include "platform/ui/mem_table.h"
#include "purchasing/purchase_pick_logic.h"
#include <QHash>
#include <functional>
#include <vector>

// A data collector's text file into the purchase document: each item is
// entered as the barcode entry enters a scan (the product of the barcode,
// or the one product its text finds), and its quantity goes to the line
// that scan touched.
namespace purchasing {

// Enters scans into a purchase line table, remembering what each barcode
// resolved to and where each SKU's line is, so that a long file does not
// search the table or the database once per line.
class TerminalScanner {
public:
    // `appendLine` appends a line of quantity 1 for a product row and one of
    // its SKU rows, as the document appends a picked product, and returns
    // its row (-1 when it could not).
    using AppendLine = std::function<int(const QVariantMap& product, const QVariantMap& sku)>;
    TerminalScanner(ui::MemTable& lines, QString connStr, AppendLine appendLine);

    // As a scan: one more unit on the first line of the barcode's SKU, or a
    // new line per SKU carrying the barcode (the first SKU of the product
    // the text finds, when no SKU carries it). No row when the barcode names
    // no product with SKU rows. Throws db::DbError.
    documents::ScannedLine scan(const QString& barcode);

    // Finds what each of `barcodes` names ahead of their scans, the barcodes
    // all at once, so that a long file asks the database a few times rather
    // than a few times per line. Throws db::DbError.
    void lookUp(const QStringList& barcodes);
    // The codes of the products the barcodes looked up so far name.
    QStringList productCodes() const;

private:
    struct Resolved {
        QVariantMap product;
        std::vector<QVariantMap> skus;  // the SKU rows a scan adds
    };
    const Resolved& resolve(const QString& barcode);
    Resolved byText(const QString& text) const;

    ui::MemTable& lines_;
    QString connStr_;
    AppendLine appendLine_;
    QHash<QString, Resolved> resolved_;
    QHash<QStringList, int> lineOfSku_;  // the first line of each SKU
};

// Reads the file at `path` whole, and only when every line can be read
// clears the document (`clearForm`) and enters the items. `readAhead`, when
// given, learns the codes of the products about to get lines before the
// first is added. Barcodes that name no product are skipped. What the
// person is to hear comes back, empty for nothing: a file that cannot be
// read, a failed read of the products (the document is cleared again), or
// the skipped barcodes in one message.
using ReadAhead = std::function<void(const QStringList& productCodes)>;
[[nodiscard]] QString importTerminalFile(const QString& path, ui::MemTable& lines, const QString& connStr,
                                         const std::function<void()>& clearForm,
                                         const TerminalScanner::AppendLine& appendLine,
                                         const ReadAhead& readAhead = {});

}  // namespace purchasing
