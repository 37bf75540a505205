/*
 * Reads the choice lists and the sales panel's counts straight from the database, running fresh
 * queries on each call and keeping nothing between calls. The list functions return the first
 * column of one select, with the order fixed in the SQL; categoryTree joins two such selects by
 * name. salesFigure picks a date range or a stock comparison and returns the count as text. Values
 * from the caller are bound as parameters, never put into the SQL text.
 */
#include "shell/lookup_lists.h"
#include "platform/db/engine_kind.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "shell/stock.h"

namespace shell {

namespace {

QString count(const QString& connStr, const QString& sql, const QVariantHash& params) {
    return db::Query::scalar(connStr, sql, params).asString();
}

}  // namespace

QStringList dropdownValues(const QString& connStr, const QString& list) {
    return db::Query::firstColumn(connStr, QStringLiteral("select 下拉值 from 属性设置表 where 类别=:list order by rowid"),
                  {{QStringLiteral("list"), list}});
}

QStringList warehouseNames(const QString& connStr) {
    return db::Query::firstColumn(connStr, QStringLiteral("select 仓库 from 仓库表 order by 编号"));
}

QStringList accountNames(const QString& connStr) {
    return db::Query::firstColumn(connStr, QStringLiteral("select 帐号名称 from 现金银行表 order by rowid"));
}

// ID settles the order within a department, so people of the same department keep a stable order
// from call to call.
QStringList staffNames(const QString& connStr) {
    return db::Query::firstColumn(connStr, QStringLiteral("select 姓名 from 员工资料表 order by 部门 collate PINYIN desc, ID"));
}

QStringList productNames(const QString& connStr, const QString& category, bool all) {
    if (all)
        return db::Query::firstColumn(connStr, QStringLiteral("select 品名 from 品名表 order by 品名 collate PINYIN, ID"));
    return db::Query::firstColumn(connStr,
                  QStringLiteral("select 品名 from 品名表 where 类别名=:category order by 品名 collate PINYIN, ID"),
                  {{QStringLiteral("category"), category}});
}

// Runs one query for the top categories and one more for each of them. Children are tied to their
// parent by name, so a level-1 category whose parent name matches no top category does not appear.
std::vector<CategoryNode> categoryTree(const QString& connStr) {
    std::vector<CategoryNode> tree;
    const QStringList tops = db::Query::firstColumn(
        connStr, QStringLiteral("select 类别名 from 类别表 where 级别<>1 order by 类别名 collate PINYIN, ID"));
    for (const QString& name : tops)
        tree.push_back({name, db::Query::firstColumn(connStr,
                                     QStringLiteral("select 类别名 from 类别表 where 级别=1 and 母类别名=:parent "
                                                    "order by 类别名 collate PINYIN, ID"),
                                     {{QStringLiteral("parent"), name}})});
    return tree;
}

// Reckons from the caller's `today`, not from the clock. Documents count only with 有效=-1, the
// stored form of true.
QString salesFigure(const QString& connStr, SalesFigure figure, QDate today) {
    const QDate firstOfMonth(today.year(), today.month(), 1);
    // An upper bound takes midnight of its day in either stored form.
    const QString sales = QStringLiteral("select count(编号) as 单数 from 销售记录表 where ");
    switch (figure) {
    case SalesFigure::ThisMonth:
        // There is no upper bound, so a document dated later than today is counted as well.
        return count(connStr, sales + QStringLiteral("日期 >= :from and 有效=-1"),
                     {{QStringLiteral("from"), firstOfMonth}});
    case SalesFigure::LastMonth:
        // The upper bound is left out of the range: for a day in January 2024 this runs from 1
        // December 2023 up to, but without, 1 January 2024. addMonths carries the change of year.
        return count(connStr, sales + QStringLiteral("日期 >= :from and 有效=-1 and 日期 < :to"),
                     {{QStringLiteral("from"), firstOfMonth.addMonths(-1)}, {QStringLiteral("to"), firstOfMonth}});
    case SalesFigure::Today:
        return count(connStr, sales + QStringLiteral("日期 >= :from and 日期 <= :to and 有效=-1"),
                     {{QStringLiteral("from"), today}, {QStringLiteral("to"), db::midnightUpperBound(today.addDays(1))}});
    case SalesFigure::Yesterday:
        return count(connStr, sales + QStringLiteral("日期 >= :from and 日期 <= :to and 有效=-1"),
                     {{QStringLiteral("from"), today.addDays(-1)}, {QStringLiteral("to"), db::midnightUpperBound(today.addDays(-1))}});
    case SalesFigure::VouchersThisMonth:
        return count(connStr, QStringLiteral("select count(编号) as 单数 from 临时收支表 where 日期 >= :from and 有效=-1"),
                     {{QStringLiteral("from"), firstOfMonth}});
    case SalesFigure::LowStock: {
        // The query object collects its options first; onServer must come before statement(),
        // which turns them into SQL.
        KucunQuery query(StockGrouping::ProductWarehouse);
        query.withProductColumns({QStringLiteral("库存下限")}).stockOnly();
        if (db::isServer(connStr)) query.onServer();
        const StockStatement stock = query.statement();
        // Compared at currency scale, as the low-stock list compares them, so
        // the button counts the rows the list shows.
        db::Query q(connStr);
        q.setSql(QStringLiteral("select count(*) from (") + stock.sql +
                 QStringLiteral(") t where ccur(库存数)<ccur(库存下限)"));
        // The stock SQL is nested inside this count, so the values it refers to must be bound to
        // the outer query before it is opened.
        stock.bindTo(q);
        q.open();
        return q.field(0).asString();
    }
    }
    // Reached only by a value outside the enumeration, since each listed figure returns inside the
    // switch.
    return {};
}

}  // namespace shell
