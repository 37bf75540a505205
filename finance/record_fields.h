#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <stdexcept>
#include <vector>

// The screen-free half of the generic record forms: the field list a caller
// hands them, and the statements that read and write a row of the caller's
// table. Table and column names come only from the fixed lists of the tables
// kept through these forms; every value is bound.
namespace finance {

enum class FieldType { Text, TextList, Integer, Decimal, Boolean, Date };

struct RecordField {
    QString name;  // the column; also the control's label and its value list's category
    FieldType type;
    int width = 0;  // the characters its text column holds; 0 for any other
};

// A field list the forms cannot build: a line of an unknown type, or a table
// or column outside the fixed lists. It is the caller's mistake, never the
// person's, so it stops the form instead of leaving a control out.
class FieldListError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Reads "name=type" lines (string, stringlist, integer, float, boolean,
// date) for `table`. Throws FieldListError.
std::vector<RecordField> parseFieldList(const QString& table, const QStringList& lines);

// Throws FieldListError unless the table's `column` may be written here.
void checkColumn(const QString& table, const QString& column);

// The characters the table's text `column` holds; 0 for a column of any
// other kind. Throws FieldListError as checkColumn does.
int columnWidth(const QString& table, const QString& column);

// The code proposed for a new row: the table's row count + 1, with at least
// three digits ("008", "2048"). It can equal a code kept after deletions;
// the save's uniqueness test then refuses it.
QString generatedCode(const QString& connStr, const QString& table);

// Whether a row of `table` holds `value` in `column`.
bool valueExists(const QString& connStr, const QString& table, const QString& column,
                 const QString& value);

// Inserts one row; `values` in the fields' order, a null value writes NULL.
void insertRecord(const QString& connStr, const QString& table,
                  const std::vector<RecordField>& fields, const std::vector<QVariant>& values);

// Updates the row `id`; a date field whose value is null keeps what the row
// holds.
void updateRecord(const QString& connStr, const QString& table, qint64 id,
                  const std::vector<RecordField>& fields, const std::vector<QVariant>& values);

// Writes one text column of the row `id`.
void updateRecordText(const QString& connStr, const QString& table, const QString& column,
                      qint64 id, const QString& text);

// One line of the printed record: name, colon and value, padded with blanks
// to 80 characters.
QString printedLine(const QString& name, const QString& value);

}  // namespace finance
