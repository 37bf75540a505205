/*
 * Turns a caller's field list into typed fields and writes rows with them, using SQL put together
 * from a fixed table of names. Column names are looked up in keptTables together with their table,
 * and a pair not found there raises FieldListError before the statement runs; values travel apart
 * from the text, as bound parameters. The fields parseFieldList returns go back into insertRecord
 * and updateRecord, paired by position with a vector of values. Nothing but the fixed table is
 * kept between calls: each write opens its own query on the connection string.
 */
#include "finance/record_fields.h"
#include "platform/db/query.h"
#include <algorithm>

namespace finance {
namespace {

struct KeptColumn {
    const char* name;
    int width;  // the characters a text column holds; 0 for any other
};

struct KeptTable {
    const char* table;
    std::vector<KeptColumn> columns;
};

// The tables kept through the generic forms and the columns they may write:
// the only names that reach the statements' text.
const std::vector<KeptTable>& keptTables() {
    // Built on the first call and kept until the program ends, so the references that keptTable
    // and keptColumn return stay valid.
    static const std::vector<KeptTable> tables = {
        {"固定资产表",
         {{"资产编号", 255}, {"资产名称", 255}, {"资产规格", 255}, {"资产数量", 0}, {"资产单位", 255},
          {"资产原价", 0}, {"资产现价", 0}, {"购置日期", 0}, {"保修信息", 255}, {"厂家名称", 255},
          {"厂家电话", 255}, {"资产备注", 255}, {"已报废", 0}, {"报废日期", 0}, {"维修记录", 0}}},
    };
    return tables;
}

const KeptTable& keptTable(const QString& table) {
    for (const KeptTable& kept : keptTables())
        if (table == QString::fromUtf8(kept.table)) return kept;
    throw FieldListError("no generic record form writes the table " + table.toStdString());
}

// Adds the quotes without escaping any inside the name, so it must be given names that keptTables
// has already matched.
QString quoted(const QString& name) { return u'"' + name + u'"'; }

const KeptColumn& keptColumn(const QString& table, const QString& column) {
    for (const KeptColumn& kept : keptTable(table).columns)
        if (column == QString::fromUtf8(kept.name)) return kept;
    throw FieldListError("the table " + table.toStdString() + " has no column " + column.toStdString());
}

}  // namespace

void checkColumn(const QString& table, const QString& column) { keptColumn(table, column); }

int columnWidth(const QString& table, const QString& column) { return keptColumn(table, column).width; }

std::vector<RecordField> parseFieldList(const QString& table, const QStringList& lines) {
    static const std::pair<const char*, FieldType> types[] = {
        {"string", FieldType::Text},     {"stringlist", FieldType::TextList},
        {"integer", FieldType::Integer}, {"float", FieldType::Decimal},
        {"boolean", FieldType::Boolean}, {"date", FieldType::Date}};
    std::vector<RecordField> fields;
    for (const QString& line : lines) {
        // A line without '=' gives -1: left(-1) returns the whole line as the name and the type
        // stays empty, which matches no entry below, so the line is refused.
        const qsizetype equals = line.indexOf(u'=');
        const QString name = line.left(equals);
        const QString type = equals < 0 ? QString() : line.mid(equals + 1);
        const auto known = std::find_if(std::begin(types), std::end(types), [&](const auto& t) {
            return type == QLatin1String(t.first);
        });
        if (known == std::end(types))
            throw FieldListError("unknown field type in the line " + line.toStdString());
        // columnWidth also throws for a column the table does not list, so one bad line rejects
        // the whole list.
        fields.push_back({name, known->second, columnWidth(table, name)});
    }
    return fields;
}

QString generatedCode(const QString& connStr, const QString& table) {
    // Called for its throw alone: the name must be a kept table before it is joined into the
    // statement.
    keptTable(table);
    const qint64 next =
        db::Query::scalar(connStr, QStringLiteral("select count(ID)+1 from ") + quoted(table)).asInteger();
    // Pads to three digits but never cuts: 41 rows give "042", 1200 rows give "1201".
    return QStringLiteral("%1").arg(next, 3, 10, QLatin1Char('0'));
}

bool valueExists(const QString& connStr, const QString& table, const QString& column,
                 const QString& value) {
    checkColumn(table, column);
    // Selects the constant 1 instead of the column, so a null result means that no row matched.
    return !db::Query::scalar(connStr,
                              QStringLiteral("select 1 from %1 where %2 = :value limit 1")
                                  .arg(quoted(table), quoted(column)),
                              {{QStringLiteral("value"), value}})
                .isNull();
}

void insertRecord(const QString& connStr, const QString& table,
                  const std::vector<RecordField>& fields, const std::vector<QVariant>& values) {
    QStringList columns, params;
    for (size_t i = 0; i < fields.size(); ++i) {
        checkColumn(table, fields[i].name);
        columns << quoted(fields[i].name);
        params << QStringLiteral(":v%1").arg(i);
    }
    db::Query q(connStr);
    q.setSql(QStringLiteral("insert into %1 (%2) values (%3)")
                 .arg(quoted(table), columns.join(u','), params.join(u',')));
    // at() throws when there are fewer values than fields, which happens before exec, so no
    // partial row is written.
    for (size_t i = 0; i < fields.size(); ++i) q.bind(QStringLiteral("v%1").arg(i), values.at(i));
    q.exec();
}

void updateRecord(const QString& connStr, const QString& table, qint64 id,
                  const std::vector<RecordField>& fields, const std::vector<QVariant>& values) {
    QStringList assignments;
    std::vector<size_t> written;
    for (size_t i = 0; i < fields.size(); ++i) {
        checkColumn(table, fields[i].name);
        if (fields[i].type == FieldType::Date && values.at(i).isNull()) continue;
        // The placeholder keeps the field's index even when an earlier date was skipped: with
        // fields 0, 1 and 2 and a null date at 1, the text uses :v0 and :v2 and `written` holds 0
        // and 2.
        assignments << QStringLiteral("%1 = :v%2").arg(quoted(fields[i].name)).arg(i);
        written.push_back(i);
    }
    // A list of nothing but null dates leaves no assignment, and an update without one is not
    // valid SQL.
    if (written.empty()) return;
    db::Query q(connStr);
    q.setSql(QStringLiteral("update %1 set %2 where ID = :id").arg(quoted(table), assignments.join(u',')));
    for (size_t i : written) q.bind(QStringLiteral("v%1").arg(i), values.at(i));
    q.bind(QStringLiteral("id"), id);
    q.exec();
}

void updateRecordText(const QString& connStr, const QString& table, const QString& column,
                      qint64 id, const QString& text) {
    checkColumn(table, column);
    db::Query q(connStr);
    q.setSql(QStringLiteral("update %1 set %2 = :text where ID = :id").arg(quoted(table), quoted(column)));
    q.bind(QStringLiteral("text"), text);
    q.bind(QStringLiteral("id"), id);
    q.exec();
}

QString printedLine(const QString& name, const QString& value) {
    // leftJustified does not truncate by default, so a line longer than 80 characters stays whole.
    return (name + QStringLiteral(": ") + value).leftJustified(80);
}

}  // namespace finance
