#include "shell/pub_date_search_logic.h"
#include "platform/db/values.h"

namespace shell {

bool isFilterColumn(const QString& column) {
    static const QStringList columns = {
        QStringLiteral("仓库"),     QStringLiteral("发货仓库"), QStringLiteral("目标仓库"),
        QStringLiteral("盘点仓库"), QStringLiteral("商品类别"), QStringLiteral("客户类型"),
        QStringLiteral("费用名称"),
        // A join whose tables both hold a warehouse names the lines' one.
        QStringLiteral("采购明细记录表.仓库")};
    return columns.contains(column);
}

QString filterCaption(const QString& column) { return column.mid(column.lastIndexOf(u'.') + 1); }

FilterSource filterSource(const QString& qualified) {
    const QString column = filterCaption(qualified);
    // Each in the order its rows were made, as the file keeps them: a
    // server keeps them in whatever order its updates left them.
    if (column == u"商品类别")
        return {QStringLiteral("select * from 类别表 order by ID"), {}, QStringLiteral("类别名")};
    if (column == u"目标仓库" || column == u"发货仓库" || column == u"仓库")
        return {QStringLiteral("select * from 仓库表 order by 编号"), {}, QStringLiteral("仓库")};
    // Every other column offers the dropdown list of its own name.
    return {QStringLiteral("select * from 属性设置表 where 类别=:kind order by rowid"),
            {{QStringLiteral("kind"), column}},
            QStringLiteral("下拉值")};
}

QDate defaultStart(const QDate& today) { return QDate(today.year(), 1, 1); }

QDate defaultEnd(const QDate& today) { return today.addDays(1); }

bool filters(const QString& value) { return !value.isEmpty() && value != u"全部"; }

DateRangeStatement dateRangeStatement(const QString& head, const QString& dateField,
                                      const QString& tail, const QVariantMap& callerParams,
                                      const QDate& start, const QDate& end,
                                      const QString& filterColumn, const QString& filterValue) {
    DateRangeStatement s;
    s.params = callerParams;
    s.params.insert(QStringLiteral("pubDateFrom"), start);
    s.params.insert(QStringLiteral("pubDateTo"), db::midnightUpperBound(end));
    QString filter;
    if (!filterColumn.isEmpty() && filters(filterValue)) {
        filter = QStringLiteral(" and ") + filterColumn + QStringLiteral("=:pubFilter ");
        s.params.insert(QStringLiteral("pubFilter"), filterValue);
    }
    s.sql = head + dateField + QStringLiteral(">=:pubDateFrom and ") + dateField +
            QStringLiteral("<=:pubDateTo ") + filter + tail;
    return s;
}

}  // namespace shell
