#include "shell/clear_history_logic.h"
#include "platform/db/query.h"
#include "platform/db/schema_objects.h"
#include "platform/db/transaction.h"
#include "shell/customer_figures.h"
#include "shell/jet_ddl.h"
#include "shell/login_logic.h"
#include "shell/oplog.h"
#include "shell/stock_movements.h"
#include <algorithm>

namespace shell {
namespace {

struct Group {
    const char* name;
    // Run first, when not empty: a statement of its own.
    const char* statement;
    std::vector<const char*> emptied;
    // Sets every opening stock to zero.
    bool zeroesOpening = false;
};

const std::vector<Group>& groups() {
    static const std::vector<Group> all = {
        {"供应商资料", "delete from 客户表 where 客户类型='供应商' ", {}},
        {"进货明细", nullptr, {"采购明细表", "采购明细记录表", "供应商余额明细账"}},
        {"类别资料", nullptr, {"类别表"}},
        {"品名资料", nullptr, {"品名表"}},
        {"商品档案", nullptr, {"商品表", "颜色尺码表"}},
        {"盘点记录", nullptr, {"盘点记录表", "盘点明细记录表"}},
        {"调拨记录", nullptr, {"调拨表", "调拨明细表"}},
        {"拆装记录", nullptr, {"拆装记录表", "拆装记录明细表"}},
        {"客户资料", "delete from 客户表 where 客户类型<>'供应商' ", {"积分明细账"}},
        {"销售明细", nullptr, {"销售记录表", "销售记录明细表", "客户余额明细账"}},
        {"其他收支", nullptr, {"临时收支表", "临时收支明细记录"}},
        {"固定资产", nullptr, {"固定资产表"}},
        {"上下班记录", nullptr, {"上班表"}},
        {"交班结算记录", nullptr, {"结算表"}},
        {"员工资料", nullptr, {}},
        {"操作日志", nullptr, {"日志表"}},
        {"自定义下拉选项", nullptr, {"属性设置表"}},
        {"款式设定", nullptr, {"款式表"}},
        {"库存期初数量清零", nullptr, {}, true},
    };
    return all;
}

void runClearing(const QString& connStr, const QString& sql, const QVariantHash& params = {}) {
    db::Query q(connStr);
    q.setSql(sql);
    for (auto it = params.begin(); it != params.end(); ++it) q.bind(it.key(), it.value());
    q.exec();
}

// The opening stock is the goods-moving rows that count on no date: their
// quantities go to zero, and the kept stock totals follow through their
// triggers.
void zeroOpeningStock(const QString& connStr) {
    for (const MovementTable& t : movementTables())
        if (!*t.date) runClearing(connStr, QStringLiteral("update %1 set %2=0").arg(quoted(QString::fromUtf8(t.table)),
                                                                           quoted(QString::fromUtf8(t.quantity))));
}

void resetStaff(const QString& connStr, const Clearer& by) {
    EmptyTable(connStr, QStringLiteral("员工资料表"));
    // Without a password nobody could log in again: the new administrator
    // takes the default one.
    runClearing(connStr,
        QStringLiteral("insert into 员工资料表(姓名,密码,权限,可登录,部门,提成率,工号) "
                       "values (:str1,:str7,:str2,:str3,:str4,:str5,:str6)"),
        {{QStringLiteral("str1"), QStringLiteral("管理员")},
         {QStringLiteral("str7"), passwordDigest(defaultPasswordSetting())},
         {QStringLiteral("str2"), QString(105, u'1')},
         {QStringLiteral("str3"), 1},
         {QStringLiteral("str4"), by.warehouse},
         {QStringLiteral("str5"), 0.2},
         {QStringLiteral("str6"), QStringLiteral("1")}});
}

}  // namespace

QStringList clearGroupNames() {
    QStringList names;
    for (const Group& g : groups()) names << QString::fromUtf8(g.name);
    return names;
}

void EmptyTable(const QString& connStr, const QString& table) {
    runClearing(connStr, QStringLiteral("delete from \"%1\"").arg(table));
    db::resetCounter(connStr, table);
}

namespace {

// Whether a group empties rows the kept customer figures sum.
bool clearsFigureRows(const Group& g) {
    const QStringList summed = customerFigureTables();
    for (const char* table : g.emptied)
        if (summed.contains(QString::fromUtf8(table))) return true;
    return false;
}

}  // namespace

void clearData(const QString& connStr, const std::vector<int>& ticked, const Clearer& by) {
    db::Transaction transaction(connStr);
    const auto clear = [&] {
        for (const int index : ticked) {
            const Group& g = groups().at(std::size_t(index));
            if (g.statement) runClearing(connStr, QString::fromUtf8(g.statement));
            if (g.zeroesOpening) zeroOpeningStock(connStr);
            for (const char* table : g.emptied) EmptyTable(connStr, QString::fromUtf8(table));
            if (index == kStaffGroup) resetStaff(connStr, by);
        }
    };
    // Emptying the sales tables row by row through the triggers of the kept
    // customer figures would take minutes: they are summed again after.
    if (std::any_of(ticked.begin(), ticked.end(),
                    [](int index) { return clearsFigureRows(groups().at(std::size_t(index))); }))
        rewriteCustomerRows(connStr, clear);
    else
        clear();
    AddLog(connStr, by.name, QStringLiteral("清空部分数据！"));
    transaction.commit();
}

}  // namespace shell
