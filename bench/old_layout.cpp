/*
 * Takes a database of the current layout apart with SQL on its shared connection until it looks
 * like the earlier one. Triggers go first, then tables and an index, then columns; the old columns
 * and tables are added last. The steps are not wrapped in one transaction here, so a failure
 * midway leaves a mixed layout.
 */
#include "bench/old_layout.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "shell/schema_toolkit.h"

namespace oldlayout {

void makeEarlierLayout(const QString& c) {
    const auto script = [&c](const QString& sql) { db::Connection::shared(c)->execScript(sql); };
    // DROP TABLE removes the triggers attached to that table, not those on other tables that
    // merely mention it; these would stay and fail at the next write.
    for (const QString& trigger : db::Query::firstColumn(
             c, "select name from sqlite_master where type='trigger' and "
                "(sql like '%库存汇总表%' or sql like '%单据汇总表%')"))
        script("DROP TRIGGER \"" + trigger + '"');
    // An underscore is a wildcard in LIKE, so it is escaped: a_往来_b matches, a往来b does not.
    for (const QString& trigger : db::Query::firstColumn(
             c, "select name from sqlite_master where type='trigger' and name like '%\\_往来\\_%' escape '\\'"))
        script("DROP TRIGGER \"" + trigger + '"');
    script("DROP TABLE 客户余额汇总; DROP TABLE 客户积分汇总; DROP TABLE 客户余额分组; DROP TABLE 客户积分分组;");
    script("DROP TABLE 库存汇总表; DROP TABLE 单据汇总表; DROP TABLE 款式表; DROP TABLE 仓库表; DROP TABLE 客户余额明细账;"
           "DROP TABLE 供应商余额明细账; DROP TABLE 积分明细账; DROP INDEX 销售记录表_有效优惠;");
    for (const char* column : {"期初余额", "期初积分"}) shell::dropColumn(c, "客户表", column);
    for (const char* table : {"销售记录表", "采购明细表"})
        for (const char* column : {"已付金额", "优惠金额"}) shell::dropColumn(c, table, column);
    shell::AddZiduan(c, "客户表", "余额", "money");
    shell::AddZiduan(c, "客户表", "积分", "money");
    shell::AddZiduan(c, "销售记录表", "欠款余额", "money");
    shell::AddZiduan(c, "销售记录表", "实收总额", "money");
    shell::AddZiduan(c, "销售记录表", "已过账", "bit");
    shell::AddZiduan(c, "采购明细表", "欠款余额", "money");
    shell::AddZiduan(c, "采购明细表", "本次总额", "money");
    // No keys or constraints, so repeated and null codes are accepted.
    script(R"(
        CREATE TABLE 供应商表 (商号 TEXT, 商名 TEXT, 联系方式 TEXT);
        CREATE TABLE 库存表 (商品编号 TEXT, 品名 TEXT, 规格 TEXT, 单位 TEXT, 进价 REAL, 单价 REAL, 商品类别 TEXT,
          助记码 TEXT, 仓库 TEXT, 品牌 TEXT, 备注 TEXT, 条码 TEXT, 数量 REAL);
        CREATE TABLE 库存明细账 (商品编号 TEXT, 操作数量 REAL, 仓库 TEXT, 摘要 TEXT);
        CREATE TABLE 退货明细记录 (单号 TEXT, 收货仓库 TEXT, 客户编号 TEXT, 客户名称 TEXT, 时间 TEXT, 业务员 TEXT,
          操作员 TEXT, 日期 TEXT, 附加说明 TEXT, 摘要 TEXT, 操作账户 TEXT, 销售单号 TEXT);
    )");
}

}  // namespace oldlayout
