#pragma once
#include <QList>
#include <QString>

class QAbstractItemModel;

namespace ui {

enum class TableFormat { Excel, Text, Csv, Html, Rtf };

// Writes the given columns of every row of `model` to `path`: the header
// texts first, then the shown text of each cell. Excel is an .xlsx workbook
// (numbers stay numbers); text (tab-separated) and CSV are GBK with CR LF,
// as the files the shop exchanges are; HTML is UTF-8; RTF is a table.
// Throws std::runtime_error with a message for the user when it fails.
void writeTable(const QAbstractItemModel& model, const QList<int>& columns, TableFormat format,
                const QString& path);

}  // namespace ui
