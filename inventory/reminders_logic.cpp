#include "inventory/reminders_logic.h"
#include "partners/partner_balance.h"
#include "platform/db/engine_kind.h"
#include "platform/db/query.h"
#include "shell/stock.h"

namespace inventory {

namespace {

// What puts a row of stock per warehouse and product row into each of the
// two stock reminders.
constexpr char kLowStock[] = "ccur(库存数) < ccur(库存下限)";
constexpr char kExcessStock[] = "ccur(库存数) > ccur(库存上限)";

// Stock per warehouse and product row, with the columns the reminders show.
shell::StockStatement stockRows(bool onServer) {
    shell::KucunQuery query(shell::StockGrouping::ProductWarehouse);
    query.withProductColumns({"品名", "规格", "单位", "库存上限", "库存下限"}).stockOnly();
    if (onServer) query.onServer();
    return query.statement();
}

// By product, warehouse, then the product's columns: each product row of a
// code in a warehouse is a row of its own.
QString stockSql(const char* condition) {
    return QStringLiteral("SELECT 仓库,商品编号,品名,规格,单位,库存数,库存上限,库存下限 FROM (") + stockRows(false).sql +
           QStringLiteral(") t WHERE ") + QString::fromUtf8(condition) +
           QStringLiteral(" ORDER BY 商品编号,仓库,品名,规格,单位,库存上限,库存下限");
}

// This year's anniversary of a date column, as text.
QString anniversary(const QString& column) {
    return QStringLiteral("(:year || '-' || substr(%1, 6, 5))").arg(column);
}

// The rows of `table` whose anniversary of `dateColumn` lies `ahead`, the
// nearest first, those of one day in the order they were made (`key`, the
// table's counter).
ReminderStatement anniversaries(const QString& columns, const QString& table, const QString& key,
                                const QString& dateColumn, const QString& days, const QString& rows,
                                const QString& ahead, QDate today) {
    const QString day = anniversary(dateColumn);
    ReminderStatement s;
    s.sql = QStringLiteral("SELECT %1,%3 FROM (SELECT %1,CAST(julianday(%2) - julianday(:today) AS INTEGER) AS %3,"
                           "%8 AS 行序 FROM %4 WHERE %5 IS NOT NULL AND %6) t WHERE %7 ORDER BY %3,行序")
                .arg(columns, day, days, table, dateColumn, rows, ahead, key);
    // The anniversary must be a day of this year: the engine would read
    // 29 February of another year as 1 March.
    s.check = QStringLiteral("SELECT count(*) FROM %1 WHERE %2 IS NOT NULL AND %3 AND "
                             "strftime('%Y-%m-%d', julianday(%4)) IS NOT %4")
                  .arg(table, dateColumn, rows, day);
    s.params = {{QStringLiteral("year"), today.toString(QStringLiteral("yyyy"))},
                {QStringLiteral("today"), today.toString(QStringLiteral("yyyy-MM-dd"))}};
    return s;
}

}  // namespace

ReminderStatement reminderStatement(Reminder reminder, QDate today) {
    const QString bornBefore = QStringLiteral(" < '2009-01-01'");
    switch (reminder) {
    case Reminder::LowStock:
        return {stockSql(kLowStock), {}, {}};
    case Reminder::ExcessStock:
        return {stockSql(kExcessStock), {}, {}};
    case Reminder::Debtors:
        return {partners::debtorBalancesSql(), {}, {}};
    case Reminder::StaffBirthdays:
        return anniversaries(QStringLiteral("工号,姓名,部门,职位,出生日期"), QStringLiteral("员工资料表"),
                             QStringLiteral("ID"), QStringLiteral("出生日期"), QStringLiteral("距离生日"),
                             QStringLiteral("出生日期") + bornBefore, QStringLiteral("距离生日 > 0 AND 距离生日 < 6"),
                             today);
    case Reminder::CustomerBirthdays:
        return anniversaries(QStringLiteral("客户编号,客户名称,客户生日"), QStringLiteral("客户表"),
                             QStringLiteral("ID"), QStringLiteral("客户生日"), QStringLiteral("距离生日"),
                             QStringLiteral("客户生日") + bornBefore, QStringLiteral("距离生日 > 0 AND 距离生日 < 6"),
                             today);
    case Reminder::AfterSales:
        return anniversaries(QStringLiteral("客户编号,客户名称,服务日期,服务内容,提前提醒"), QStringLiteral("售后记录表"),
                             QStringLiteral("编号"), QStringLiteral("服务日期"), QStringLiteral("距离天数"),
                             QStringLiteral("提前提醒 > 0"),
                             QStringLiteral("距离天数 > 0 AND 距离天数 < 提前提醒"), today);
    }
    return {};
}

StockReminderCounts stockReminderCounts(const QString& connStr) {
    const shell::StockStatement rows = stockRows(db::isServer(connStr));
    db::Query q(connStr);
    q.setSql(QStringLiteral("SELECT count(CASE WHEN ") + QString::fromUtf8(kLowStock) +
             QStringLiteral(" THEN 1 END),count(CASE WHEN ") + QString::fromUtf8(kExcessStock) +
             QStringLiteral(" THEN 1 END) FROM (") + rows.sql + u')');
    rows.bindTo(q);
    q.open();
    return {int(q.field(0).asInteger()), int(q.field(1).asInteger())};
}

QString reminderFailure(Reminder reminder) {
    switch (reminder) {
    case Reminder::CustomerBirthdays:
        return QStringLiteral("出错了，很可能是客户管理里面有个客户的生日是2月29日或30日的，请修改保存即可。");
    case Reminder::StaffBirthdays:
        return QStringLiteral("出错了，很可能是某个员工的生日是2月29日或30日的，请修改保存即可。");
    case Reminder::AfterSales:
        return QStringLiteral("售后提醒读取错误。");
    default:
        return QStringLiteral("读取提醒失败。");
    }
}

}  // namespace inventory
