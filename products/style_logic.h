#pragma once
#include <QString>
#include <optional>
#include <vector>

// The style templates of 款式表 without the screen. Functions throw
// db::DbError.
namespace products {

// One template row: a style's colour, size, barcode and batch.
struct StyleRow {
    qint64 id = 0;  // 编号; 0 for a row not stored yet
    QString style, yanse, chima, tiaoma, pici;
};

// Every template row, by style name and then as entered.
std::vector<StyleRow> readStyleRows(const QString& connStr);
// The first value too long for its column, as the message to show.
std::optional<QString> styleRowTooLong(const StyleRow& row);
// Stores the row (a new one is inserted) and returns its 编号.
qint64 saveStyleRow(const QString& connStr, const StyleRow& row);
void deleteStyleRow(const QString& connStr, qint64 id);

}  // namespace products
