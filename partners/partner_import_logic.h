#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace ui {
class MemTable;
}

// Many partners at once, from rows pasted out of a spreadsheet, typed in or
// generated as a numbered range: the import table's fields, the defaults a
// row gets, the checks made before anything is written and the save.
namespace partners {

enum class ImportKind { Text, Number, Date };

struct ImportField {
    const char* field;   // the import table's field
    const char* title;   // its column title
    const char* column;  // the 客户表 column it is stored into
    bool shown;          // shown columns make the paste layout, in this order
    ImportKind kind;
    int width;           // the column's width in characters (text only)
};

// In table order.
const std::vector<ImportField>& importFields();

// The price type and partner type a row without them gets.
struct ImportDefaults {
    QString priceType;  // the first price level's caption
};

// What a row gets as it is posted: a blank price type the first price
// level, a blank type "客户", numbers without a value 0 (the discount 1), a
// blank name the row's code. A cell that never received a value stays so.
void applyImportDefaults(ui::MemTable& rows, const ImportDefaults& defaults);

// Why a row cannot be stored whatever the database holds (a number, date or
// width its column cannot take), naming the row (1-based) and the column;
// nothing when every row can.
std::optional<QString> importTableRefusal(const ui::MemTable& rows);

// What a save did: the rows stored (0-based, ascending) and the messages of
// the rows refused, in row order.
struct ImportOutcome {
    std::vector<int> stored;
    QStringList refusals;
};

// Stores every row with a code and a name whose trimmed code no partner
// holds (a code twice in the table is stored once), in one transaction.
// The table must have passed importTableRefusal. Throws db::DbError;
// nothing is stored then.
ImportOutcome importPartners(const QString& connStr, const ui::MemTable& rows);

// A typed start of a numbered range: a whole number, so that every code of
// the range is one; nothing for other text.
std::optional<qint64> rangeStart(const QString& text);

// A birthday cell read as a date: yyyy-MM-dd, yyyy-M-d or yyyy/M/d, with or
// without a time; nothing when it is none.
std::optional<QDate> importDate(const QString& text);

}  // namespace partners
