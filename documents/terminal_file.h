#pragma once
#include "platform/ui/mem_table.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// The text file of a data collector: GBK text, one item a line, a barcode, a
// separator (a TAB, or a full-width comma) and the quantity. The file is
// read and checked whole before a document changes, so a file that cannot
// be read leaves the document as it was.
namespace documents {

struct TerminalItem {
    QString barcode;   // every character before the first separator
    double quantity = 0;
    int lineNumber = 0;  // 1-based, for messages
};

struct TerminalFile {
    bool opened = false;            // false: the file could not be read at all
    std::vector<TerminalItem> items;
    std::vector<int> badLines;      // lines that hold no barcode and number
};

// Reads the file; lines end in CR LF, LF or CR. A blank line is skipped. A
// line with bytes that are no GBK text or a NUL, without the separator,
// with nothing before it, or with no number after it is a bad line.
TerminalFile readTerminalFile(const QString& path, const QString& separator);

// What to tell the person when the file cannot be imported (it could not be
// read, or has bad lines, named by number); empty when it can.
QString terminalFileProblem(const TerminalFile& file);

// The line a scanned barcode touched: a new line, or a listed line and what
// the scan added to its quantity (one more unit, or nothing). No row when
// the barcode named no product.
struct ScannedLine {
    int row = -1;
    bool appended = false;
    double added = 1;
};

// Enters the items into `lines` one by one as scans: `scan` adds the
// barcode's product (a new line, or one more on its line) and says which
// line it touched; that line's `quantityField` then takes the item's
// quantity, a repeat adding it to what the line held before. Returns
// the barcodes that named no product, each once, in file order.
QStringList enterTerminalItems(ui::MemTable& lines, const std::vector<TerminalItem>& items,
                               const std::function<ScannedLine(const QString& barcode)>& scan,
                               const QString& quantityField = QStringLiteral("shuliang"));

// The message that lists the barcodes an import skipped.
QString unknownBarcodesMessage(const QStringList& barcodes);

}  // namespace documents
