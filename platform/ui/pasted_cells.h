#pragma once
#include <QString>
#include <QStringList>
#include <vector>

namespace ui {

// The cells of spreadsheet rows as the clipboard holds them: rows end in
// CR LF (or LF), cells are separated by tabs, and a cell holding a line
// break, a tab or a quote comes in double quotes with its quotes doubled.
// The line break that ends the last row makes no empty row.
std::vector<QStringList> pastedRows(const QString& clipboardText);

// `text` cut to at most `bytes` bytes of its GBK form, whole characters only.
QString clipToGbkBytes(const QString& text, int bytes);

}  // namespace ui
