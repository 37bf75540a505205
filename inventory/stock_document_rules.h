#pragma once
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantHash>

namespace db {
class Query;
}
namespace shell {
struct SettingsState;
}

// What the rules of the transfer, assembly and money documents share with
// their windows: the statements of their lists and the company block of
// their prints.
namespace inventory {

// The report variables every stock document answers: the company's name,
// address and phone, and 公司备注.
QHash<QString, QString> companyPrintValues(const shell::SettingsState& settings);

// The conditions of a list statement; every value is bound. A value that is
// empty after trimming adds nothing.
struct ListConditions {
    QStringList where;
    QVariantHash params;
    void dated(QDate from, QDate to);  // 日期 from `from` to `to`, both days included
    void equal(const QString& column, const QString& value);
    void containing(const QString& column, const QString& value);
    QString sql() const;  // " where a and b", or empty
};
// Opens the header rows of `table` that meet the conditions, by date and
// counter. Throws db::DbError.
void openHeaderList(db::Query& q, const QString& connStr, const QString& table, const ListConditions& conditions);

}  // namespace inventory
