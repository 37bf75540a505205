#include "shell/customer_figures.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/schema_objects.h"
#include "shell/trigger_text.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <vector>

namespace shell {
namespace {

// The triggers that keep the figures, except those that work out a group's
// part of its figure when the group's line sum changes: the refill sets no
// line sum by an update, and works out every part at once by their statement.
std::vector<db::SchemaObject> keepingTriggers(const QString& connStr) {
    QStringList names;
    for (const FigureTrigger& trigger : customerFigureTriggers())
        if (!trigger.groupPart) names << trigger.name;
    return db::triggersNamed(connStr, names);
}

// Which customers a refill sums: every one, or those whose code or name is
// among a few (bound as JSON lists). A figure is keyed by name and code, so
// every row behind a chosen figure is itself chosen, and the figure is summed
// whole.
struct Chosen {
    QStringList codes, names;
    bool everyone() const { return codes.isEmpty() && names.isEmpty(); }
    // The condition on a table whose code and name are in these columns.
    QString where(const char* code, const char* name) const {
        if (everyone()) return {};
        return QStringLiteral(" (%1 IN (SELECT value FROM json_each(:codes)) OR %2 IN (SELECT value FROM json_each(:names)))")
            .arg(QString::fromUtf8(code), QString::fromUtf8(name));
    }
};

void run(const QString& connStr, const Chosen& chosen, const QString& sql) {
    db::Query q(connStr);
    q.setSql(sql);
    if (!chosen.everyone()) {
        q.bind(QStringLiteral("codes"), QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(chosen.codes)).toJson()));
        q.bind(QStringLiteral("names"), QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(chosen.names)).toJson()));
    }
    q.exec();
}

// The rows that count, as a condition of a statement on their table alone.
QString counting(std::span<const RowTest> tests) {
    QStringList parts;
    for (const RowTest& t : tests) parts << str(t.column) + u' ' + str(t.comparison);
    return parts.join(QStringLiteral(" AND "));
}

// The conditions joined into a WHERE clause; none: no clause.
QString whereAll(const QStringList& conditions) {
    QStringList present;
    for (const QString& condition : conditions)
        if (!condition.trimmed().isEmpty()) present << condition.trimmed();
    return present.isEmpty() ? QString() : QStringLiteral(" WHERE ") + present.join(QStringLiteral(" AND "));
}

// One figure's chosen groups and rows summed afresh: the groups from the
// posted lines, their parts at once by the statement a trigger runs for one
// (row by row, a large shop's refill took minutes), then the
// figure over its groups and its tables of rows. The groups' table comes
// first in the union, so the keys compare as its columns do (without regard
// to case).
void refillFigure(const QString& connStr, const Chosen& c, const CustomerFigure& f) {
    const QString groups = str(f.groups.table), figure = str(f.table), column = str(f.column);
    const QString lineName = str(kFigureLineName), lineCode = str(kFigureLineCode);
    const QString name = str(kFigureName), code = str(kFigureCode);
    const QString ofGroups = whereAll({c.where(kFigureLineCode, kFigureLineName)});
    run(connStr, c, QStringLiteral("DELETE FROM ") + groups + ofGroups);
    run(connStr, c, QStringLiteral("DELETE FROM ") + figure + whereAll({c.where(kFigureCode, kFigureName)}));
    QStringList keys;
    for (const char* key : f.groups.keys) keys << str(key);
    const QString amount = (f.groups.sign < 0 ? QStringLiteral("-1*") : QString()) + QStringLiteral("实价*数量");
    run(connStr, c, QStringLiteral("INSERT INTO %1 (%2,金额,行数,有值行数,值行数,值非空数) "
                                   "SELECT %2,round(total(%3),8),count(*),count(%3),0,0 FROM %4%5 GROUP BY %2")
                        .arg(groups, keys.join(u','), amount, str(kFigureLines),
                             whereAll({counting(f.groups.test), c.where(kFigureLineCode, kFigureLineName)})));
    run(connStr, c, groupPartsSql(f, c.where(kFigureLineCode, kFigureLineName).trimmed()));
    bool opening = false;
    for (const FigureRows& r : f.rows) opening = opening || r.opening;
    QStringList parts{QStringLiteral("SELECT %1 AS %5,%2 AS %6,值%3,值行数,值非空数 FROM %4")
                          .arg(lineName, lineCode, opening ? QStringLiteral(",0 AS 期初") : QString(), groups, name,
                               code) +
                      ofGroups};
    for (const FigureRows& r : f.rows) {
        const QString value = QStringLiteral("coalesce(%1,0)").arg(str(r.value));
        // A count of values, not a truth: both engines add it up as a number.
        parts << QStringLiteral("SELECT %1,%2,%3%4,1,CASE WHEN %5 IS NULL THEN 0 ELSE 1 END FROM %6")
                         .arg(str(r.name), str(r.code), value,
                              opening ? u',' + (r.opening ? value : QStringLiteral("0")) : QString(), str(r.value),
                              str(r.table)) +
                     whereAll({counting(r.test), c.where(r.code, r.name)});
    }
    run(connStr, c, QStringLiteral("INSERT INTO %1 (%6,%7,%2%3,行数,非空数) "
                                   "SELECT %6,%7,round(total(值),8)%4,sum(值行数),sum(值非空数) FROM (%5) "
                                   "GROUP BY %6,%7")
                        .arg(figure, column, opening ? QStringLiteral(",期初") : QString(),
                             opening ? QStringLiteral(",round(total(期初),8)") : QString(),
                             parts.join(QStringLiteral(" UNION ALL ")), name, code));
}

// The chosen figures summed from the rows, with the keeping triggers away.
void refill(const QString& connStr, const Chosen& c) {
    for (const CustomerFigure& f : customerFigures()) refillFigure(connStr, c, f);
}

void rewriteChosen(const QString& connStr, const Chosen& chosen, const std::function<void()>& rewrite) {
    db::withoutSchemaObjects(connStr, keepingTriggers(connStr), [&] {
        rewrite();
        refill(connStr, chosen);
    });
}

}  // namespace

void rebuildCustomerFigures(const QString& connStr) {
    rewriteCustomerRows(connStr, [] {});
}

void rewriteCustomerRows(const QString& connStr, const std::function<void()>& rewrite) {
    rewriteChosen(connStr, {}, rewrite);
}

void rewriteCustomerRowsOf(const QString& connStr, const QStringList& codes, const QStringList& names,
                           const std::function<void()>& rewrite) {
    // Empty lists would choose everyone; a rewrite that names no customer
    // leaves the figures to the triggers.
    const Chosen chosen{codes, names};
    if (chosen.everyone())
        rewrite();
    else
        rewriteChosen(connStr, chosen, rewrite);
}

}  // namespace shell
