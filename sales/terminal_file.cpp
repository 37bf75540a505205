/*
 * Cuts each line into barcode and quantity text at the first separator.
 */
#include "sales/terminal_file.h"

namespace sales {

std::vector<TerminalItem> terminalItems(const QStringList& lines, const QString& separator) {
    std::vector<TerminalItem> items;
    for (const QString& line : lines) {
        const qsizetype at = line.indexOf(separator);
        // -1 means no separator, 0 an empty barcode.
        if (at <= 0) continue;
        items.push_back({line.left(at), line.mid(at + separator.size())});
    }
    return items;
}

}  // namespace sales
