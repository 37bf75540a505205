#include "shell/customer_figures.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/schema_objects.h"
#include <vector>

namespace shell {
namespace {

// The triggers that keep the figures, except those that work out a group's
// part of its figure from the group's line sum and its document's header
// rows: the refill sets the line sums and lets them do that, so that rule
// has one text.
std::vector<db::SchemaObject> keepingTriggers(const QString& connStr) {
    db::Query q(connStr);
    q.setSql(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'trigger' "
                            "AND name LIKE '%\\_往来\\_%' ESCAPE '\\' "
                            "AND name NOT LIKE '%\\_往来\\_sum' ESCAPE '\\' ORDER BY rowid"));
    q.open();
    std::vector<db::SchemaObject> triggers;
    for (; !q.eof(); q.next())
        triggers.push_back({QStringLiteral("trigger"), q.field(0).asString(), q.field(1).asString()});
    return triggers;
}

// The figures summed from the rows, with the keeping triggers away.
void refill(const QString& connStr) {
    const auto conn = db::Connection::shared(connStr);
    for (const char* table : {"客户余额分组", "客户积分分组", "客户余额汇总", "客户积分汇总"})
        conn->execScript(QStringLiteral("DELETE FROM ") + QString::fromUtf8(table));
    conn->execScript(QStringLiteral(
        "INSERT INTO 客户余额分组 (单号,客户名,客户编号,金额,行数,有值行数,值行数,值非空数) "
        "SELECT 单号,客户名,客户编号,round(total(-1*实价*数量),8),count(*),count(实价*数量),0,0 "
        "FROM 销售记录明细表 WHERE 有效=-1 GROUP BY 单号,客户名,客户编号"));
    conn->execScript(QStringLiteral(
        "INSERT INTO 客户积分分组 (短日期,客户名,客户编号,单号,录入员,备注,金额,行数,有值行数,值行数,值非空数) "
        "SELECT 短日期,客户名,客户编号,单号,录入员,备注,round(total(实价*数量),8),count(*),count(实价*数量),0,0 "
        "FROM 销售记录明细表 WHERE 有效=-1 AND 特价=0 GROUP BY 短日期,客户名,客户编号,单号,录入员,备注"));
    // Each group's part, by the trigger that keeps it.
    conn->execScript(QStringLiteral("UPDATE 客户余额分组 SET 金额=金额"));
    conn->execScript(QStringLiteral("UPDATE 客户积分分组 SET 金额=金额"));
    // The groups' table comes first, so the union's keys compare as its
    // columns do (without regard to case).
    conn->execScript(QStringLiteral(
        "INSERT INTO 客户余额汇总 (客户名称,客户编号,余额,期初,行数,非空数) "
        "SELECT 客户名称,客户编号,round(total(值),8),round(total(期初),8),sum(值行数),sum(值非空数) FROM ("
        "SELECT 客户名 AS 客户名称,客户编号,值,0 AS 期初,值行数,值非空数 FROM 客户余额分组 "
        "UNION ALL SELECT 单位名称,单位编号,coalesce(付款金额,0),0,1,付款金额 IS NOT NULL FROM 客户余额明细账 "
        "UNION ALL SELECT 客户名称,客户编号,coalesce(期初余额,0),coalesce(期初余额,0),1,期初余额 IS NOT NULL "
        "FROM 客户表 WHERE 客户类型<>'供应商') GROUP BY 客户名称,客户编号"));
    conn->execScript(QStringLiteral(
        "INSERT INTO 客户积分汇总 (客户名称,客户编号,积分,行数,非空数) "
        "SELECT 客户名称,客户编号,round(total(值),8),sum(值行数),sum(值非空数) FROM ("
        "SELECT 客户名 AS 客户名称,客户编号,值,值行数,值非空数 FROM 客户积分分组 "
        "UNION ALL SELECT 客户名称,客户编号,coalesce(操作积分,0),1,操作积分 IS NOT NULL FROM 积分明细账 "
        "UNION ALL SELECT 客户名称,客户编号,coalesce(期初积分,0),1,期初积分 IS NOT NULL "
        "FROM 客户表 WHERE 客户类型<>'供应商') GROUP BY 客户名称,客户编号"));
}

}  // namespace

void rebuildCustomerFigures(const QString& connStr) {
    rewriteCustomerRows(connStr, [] {});
}

void rewriteCustomerRows(const QString& connStr, const std::function<void()>& rewrite) {
    db::withoutSchemaObjects(connStr, keepingTriggers(connStr), [&] {
        rewrite();
        refill(connStr);
    });
}

}  // namespace shell
