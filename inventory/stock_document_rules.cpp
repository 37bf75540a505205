/*
 * Builds the filter for a list of document headers and runs it, and supplies the company's details
 * for printing. Conditions are collected as text in `where` and as values in `params`;
 * openHeaderList() joins the first into the statement and binds the second.
 */
#include "inventory/stock_document_rules.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "shell/keyword_search.h"
#include "shell/settings.h"

namespace inventory {

QHash<QString, QString> companyPrintValues(const shell::SettingsState& settings) {
    return {{QStringLiteral("公司名称"), settings.CompanyName},
            {QStringLiteral("公司地址"), settings.CompanyAddress},
            {QStringLiteral("公司电话"), settings.CompanyPhone},
            {QStringLiteral("公司备注"), QStringLiteral("无")}};
}

void ListConditions::equal(const QString& column, const QString& value) {
    if (value.trimmed().isEmpty()) return;
    // The number of values so far makes the name unique: after one equal() and a dated() the next
    // is f3. A blank value returns before this and filters nothing.
    const QString param = QStringLiteral("f%1").arg(params.size());
    where << column + QStringLiteral("=:") + param;
    params.insert(param, value.trimmed());
}

void ListConditions::containing(const QString& column, const QString& value) {
    if (value.trimmed().isEmpty()) return;
    const QString param = QStringLiteral("f%1").arg(params.size());
    where << shell::containsCondition(column, param);
    params.insert(param, shell::likeLiteral(value.trimmed()));
}

void ListConditions::dated(QDate from, QDate to) {
    where << QStringLiteral("日期>=:d1") << QStringLiteral("日期<=:d2");
    // The names are fixed, so one set of conditions holds one date range.
    params.insert(QStringLiteral("d1"), db::dateText(from));
    params.insert(QStringLiteral("d2"), db::midnightUpperBound(to));
}

void openHeaderList(db::Query& q, const QString& connStr, const QString& table, const ListConditions& conditions) {
    q.close();
    q.setConnectionString(connStr);
    q.setSql(QStringLiteral("select * from ") + table + conditions.sql() + QStringLiteral(" order by 日期,编号"));
    for (auto it = conditions.params.cbegin(); it != conditions.params.cend(); ++it) q.bind(it.key(), it.value());
    q.open();
}

// Without conditions the text is empty and the list shows the whole table.
QString ListConditions::sql() const {
    return where.isEmpty() ? QString() : QStringLiteral(" where ") + where.join(QStringLiteral(" and "));
}

}  // namespace inventory
