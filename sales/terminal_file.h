#pragma once
#include <QString>
#include <QStringList>
#include <vector>

// The text file of a data collector: one item a line, a barcode, a
// separator (a TAB, or a full-width comma) and the quantity.
namespace sales {

struct TerminalItem {
    QString barcode;   // every character before the first separator
    QString quantity;  // every character after it
};

// The items of the file's lines, in order; a line without a barcode (a
// blank line, or one without the separator) carries no item.
std::vector<TerminalItem> terminalItems(const QStringList& lines, const QString& separator);

}  // namespace sales
