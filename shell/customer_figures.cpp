#include "shell/customer_figures.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/schema_objects.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <vector>

namespace shell {
namespace {

// The triggers that keep the figures, except those that work out a group's
// part of its figure from the group's line sum and its document's header
// rows: the refill sets the line sums and lets them do that, so that rule
// has one text.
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

// The chosen figures summed from the rows, with the keeping triggers away.
void refill(const QString& connStr, const Chosen& c) {
    const auto where = [&c](const char* code, const char* name) {
        return c.everyone() ? QString() : QStringLiteral(" WHERE") + c.where(code, name);
    };
    const auto andWhere = [&c](const char* code, const char* name) {
        return c.everyone() ? QString() : QStringLiteral(" AND") + c.where(code, name);
    };
    run(connStr, c, QStringLiteral("DELETE FROM 客户余额分组") + where("客户编号", "客户名"));
    run(connStr, c, QStringLiteral("DELETE FROM 客户积分分组") + where("客户编号", "客户名"));
    run(connStr, c, QStringLiteral("DELETE FROM 客户余额汇总") + where("客户编号", "客户名称"));
    run(connStr, c, QStringLiteral("DELETE FROM 客户积分汇总") + where("客户编号", "客户名称"));
    run(connStr, c, QStringLiteral(
        "INSERT INTO 客户余额分组 (单号,客户名,客户编号,金额,行数,有值行数,值行数,值非空数) "
        "SELECT 单号,客户名,客户编号,round(total(-1*实价*数量),8),count(*),count(实价*数量),0,0 "
        "FROM 销售记录明细表 WHERE 有效=-1") + andWhere("客户编号", "客户名") +
        QStringLiteral(" GROUP BY 单号,客户名,客户编号"));
    run(connStr, c, QStringLiteral(
        "INSERT INTO 客户积分分组 (短日期,客户名,客户编号,单号,录入员,备注,金额,行数,有值行数,值行数,值非空数) "
        "SELECT 短日期,客户名,客户编号,单号,录入员,备注,round(total(实价*数量),8),count(*),count(实价*数量),0,0 "
        "FROM 销售记录明细表 WHERE 有效=-1 AND 特价=0") + andWhere("客户编号", "客户名") +
        QStringLiteral(" GROUP BY 短日期,客户名,客户编号,单号,录入员,备注"));
    // Each group's part, by the trigger that keeps it.
    run(connStr, c, QStringLiteral("UPDATE 客户余额分组 SET 金额=金额") + where("客户编号", "客户名"));
    run(connStr, c, QStringLiteral("UPDATE 客户积分分组 SET 金额=金额") + where("客户编号", "客户名"));
    // The groups' table comes first, so the union's keys compare as its
    // columns do (without regard to case).
    run(connStr, c, QStringLiteral(
        "INSERT INTO 客户余额汇总 (客户名称,客户编号,余额,期初,行数,非空数) "
        "SELECT 客户名称,客户编号,round(total(值),8),round(total(期初),8),sum(值行数),sum(值非空数) FROM ("
        "SELECT 客户名 AS 客户名称,客户编号,值,0 AS 期初,值行数,值非空数 FROM 客户余额分组") +
        where("客户编号", "客户名") + QStringLiteral(
        " UNION ALL SELECT 单位名称,单位编号,coalesce(付款金额,0),0,1,付款金额 IS NOT NULL FROM 客户余额明细账") +
        where("单位编号", "单位名称") + QStringLiteral(
        " UNION ALL SELECT 客户名称,客户编号,coalesce(期初余额,0),coalesce(期初余额,0),1,期初余额 IS NOT NULL "
        "FROM 客户表 WHERE 客户类型<>'供应商'") + andWhere("客户编号", "客户名称") +
        QStringLiteral(") GROUP BY 客户名称,客户编号"));
    run(connStr, c, QStringLiteral(
        "INSERT INTO 客户积分汇总 (客户名称,客户编号,积分,行数,非空数) "
        "SELECT 客户名称,客户编号,round(total(值),8),sum(值行数),sum(值非空数) FROM ("
        "SELECT 客户名 AS 客户名称,客户编号,值,值行数,值非空数 FROM 客户积分分组") +
        where("客户编号", "客户名") + QStringLiteral(
        " UNION ALL SELECT 客户名称,客户编号,coalesce(操作积分,0),1,操作积分 IS NOT NULL FROM 积分明细账") +
        where("客户编号", "客户名称") + QStringLiteral(
        " UNION ALL SELECT 客户名称,客户编号,coalesce(期初积分,0),1,期初积分 IS NOT NULL "
        "FROM 客户表 WHERE 客户类型<>'供应商'") + andWhere("客户编号", "客户名称") +
        QStringLiteral(") GROUP BY 客户名称,客户编号"));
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
