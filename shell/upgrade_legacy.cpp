// The oldest database layouts: the columns, tables, settings and values they
// lack, up to the point where the rest of the upgrade takes over. Each group
// runs only on a database that lacks the group's marker column, as those
// releases laid them down; the whole of it runs after the backup and in one
// transaction (UpgradeRun::changeData).
#include "platform/db/query.h"
#include "platform/os/debug_log.h"
#include "platform/os/program_folder.h"
#include "platform/text/number_format.h"
#include "shell/jet_ddl.h"
#include "shell/schema_toolkit.h"
#include "shell/upgrade_run.h"
#include <QDir>
#include <QFile>

namespace shell {

namespace {

// The text form is yyyy-MM-dd, which is bound as the value for empty date columns in
// legacyLateColumns.
QString today() { return os::now().date().toString(Qt::ISODate); }

// A discount the oldest layouts kept as a whole percentage ("95", "100"),
// as the fraction the program works with ("0.95", "1.00"). A value of 1 or
// less is a fraction already; a text that is no number stays as it is.
QString percentageAsFraction(const QString& text) {
    // Text that does not parse and values up to 1 come back unchanged, so converting "0.95" a
    // second time cannot divide it again.
    const std::optional<double> value = text::parseNumber(text.trimmed());
    if (!value || *value <= 1) return text;
    // Four decimals are written first, then trailing zeros are cut while more than two decimals
    // remain: 95 gives "0.9500" and ends as "0.95", 100 ends as "1.00", and 87.5 ends as "0.875".
    QString fraction = QString::number(*value / 100, 'f', 4);
    while (fraction.endsWith(u'0') && fraction.indexOf(u'.') < fraction.size() - 3) fraction.chop(1);
    return fraction;
}

}  // namespace

// The order matters. The product table is rebuilt as a copy of the stock table, so the stock table
// must already have the columns from legacyColumns and the money types from legacyTables.
// legacyValues then fills the limits and prices of both tables, and the later steps derive further
// prices from those.
void UpgradeRun::OldUpdate() {
    legacyColumns();
    legacyTables();
    // One missing column of the three is enough to rebuild. The copy brings 商品类别 along from the
    // stock table, while the rebuild itself makes 创建时间 by renaming and 库存上限 by adding, so a
    // rebuilt table does not meet this test again.
    if (!has("商品表", "商品类别") || !has("商品表", "创建时间") || !has("商品表", "库存上限")) rebuildProductTable();
    legacyValues();
    legacyDiscounts();
    legacyLateColumns();
}

// The columns of the first releases, and the settings rows they read.
void UpgradeRun::legacyColumns() {
    // 品牌 of the transfer lines is the marker for the whole group, and the group's last call adds
    // it. A new column for this release belongs inside the block; one placed after it would be
    // attempted on every database that comes through here.
    if (!has("调拨明细表", "品牌")) {
        add("库存表", {"商品类别", "助记码"}, "string");
        add("库存表", {"批发价"}, "money");
        add("库存表", {"产地", "品牌"}, "string");
        add("库存表", {"特价"}, "bit");
        add("采购明细记录表", {"商品类别", "助记码", "商号", "品牌", "备注"}, "string");
        add("销售记录明细表", {"商品类别", "助记码"}, "string");
        add("销售记录明细表", {"利润"}, "money");
        add("销售记录明细表", {"客户编号", "品牌", "备注"}, "string");
        add("销售记录表", {"利润"}, "money");
        add("退货明细记录表", {"商品类别", "助记码", "品牌", "备注"}, "string");
        add("库存明细账", {"商品类别", "助记码", "条码", "商品品牌", "商品备注"}, "string");
        add("盘点明细记录表", {"商品类别", "助记码", "仓库", "品牌", "条码", "盘点备注"}, "string");
        add("盘点记录表", {"盘盈总量"}, "integer");
        add("盘点记录表", {"盘盈总额"}, "money");
        add("结存明细表", {"商品类别", "助记码", "备注", "质保期", "条码", "品牌"}, "string");
        add("调拨明细表", {"品牌", "备注"}, "string");
    }
    sysSet("Kessup文件", "收银小票-小.fr3");
}

// The category, product-name, transfer and assembly tables of the early
// releases, and their money columns.
void UpgradeRun::legacyTables() {
    // The marker is a column of a table this block creates, so a database without 类别表 enters the
    // block as well.
    if (!has("类别表", "类别名")) {
        const std::pair<const char*, const char*> settings[] = {
            {"商品叠加", "否"},           {"单价过低改为默认", "否"}, {"一般方式打印小票", "否"},
            {"调拨单文件", "调拨单.fr3"}, {"销售总额取整", "否"},     {"订货单文件", "订货单.fr3"},
            {"商品标签文件", "商品标签.fr3"}, {"采购退货单文件", "采购退货单.fr3"},
            {"拆装单文件", "拆装单.fr3"}, {"Kessup可改应收", "否"},   {"商品编号位数", "3"},
            {"Kessup查询方式", "商品编号"}, {"销售订单使用", "单价"},  {"欠款销售使用", "单价"}};
        for (const auto& [key, value] : settings) sysSet(QString::fromUtf8(key), QString::fromUtf8(value));
        // The warehouse rows get the category name 仓库 here; legacyLateColumns looks them up under
        // that name when it picks the default warehouse.
        exec("update 属性设置表 set 类别='仓库' where 类别='仓库名称设定'");
        // The definitions use Jet's counter and now(), while the database is SQLite, which has no
        // now() function. They therefore go through createTable and not through exec.
        createTable(connStr_, "类别表",
                    "ID counter (1, 1) primary key,类别名 varchar(50),类别码 varchar(5),时间 datetime default now()");
        createTable(connStr_, "品名表",
                    "ID counter (1, 1) primary key,类别名 varchar(50),品名 varchar(50),时间 datetime default now()");
        createTable(connStr_, "调拨表",
                    "编号 counter (1, 1) primary key,日期 datetime,单号 varchar(50),目标仓库 varchar(50),"
                    "件数 integer,操作员 varchar(20),调拨原因 varchar(99),时间 datetime default now()");
        createTable(connStr_, "调拨明细表",
                    "编号 counter (1, 1) primary key,单号 varchar(50),来源仓库 varchar(50),目标仓库 varchar(50),"
                    "商品ID varchar(50),商品类别 varchar(50),商品编号 varchar(50),助记码 varchar(50),"
                    "品名 varchar(50),规格 varchar(50),单位 varchar(50),条码 varchar(50),数量 integer,单价 money,"
                    "调拨数 integer,进货单号 varchar(50),供应商编号 varchar(50),时间 datetime default now()");
        changeziduanname(connStr_, "销售记录表", "发货仓库", "仓库", "text(50)");
        changeziduanname(connStr_, "销售记录表", "本次总额", "实收总额", "money");
        // Tables just created above are covered too: 数量 and 调拨数 of 调拨明细表 and 件数 of 调拨表 are
        // declared integer there and become money here. Mind the similar names: 退货明细记录 and 采购明细表
        // hold 件数, while 退货明细记录表 and 采购明细记录表 hold 数量, and all four are separate tables.
        retypeToMoney("库存表", {"数量"});
        retypeToMoney("退货明细记录表", {"数量"});
        retypeToMoney("结存明细表", {"数量"});
        retypeToMoney("盘点明细记录表", {"帐面数", "盘点数", "数量差"});
        retypeToMoney("销售记录明细表", {"数量"});
        retypeToMoney("库存明细账", {"操作数量", "剩余数量"});
        retypeToMoney("调拨明细表", {"数量", "调拨数"});
        retypeToMoney("采购明细记录表", {"数量"});
        retypeToMoney("销售记录表", {"件数"});
        retypeToMoney("调拨表", {"件数"});
        retypeToMoney("退货明细记录", {"件数"});
        retypeToMoney("盘点记录表", {"损失总量", "盘盈总量"});
        retypeToMoney("结存表", {"商品数"});
        retypeToMoney("采购明细表", {"件数"});
        retypeToMoney("结算表", {"总额"});
        // These go before rebuildProductTable copies the stock table, so the new product table
        // does not inherit them.
        dropColumns("库存表", {"存货提醒下限", "存货提醒上限"});
    }
}

// The product table of the first releases was a twin of the stock table:
// it is made again from the stock table's rows. The copy is written and
// counted before the old table goes, so a missing or unreadable stock table
// leaves the product table as it was.
void UpgradeRun::rebuildProductTable() {
    // sqlite_master keeps the CREATE TABLE statement as text. Reusing it gives the copy the same
    // column types, defaults and keys, which a CREATE TABLE AS SELECT would lose.
    const QString stockSql =
        db::Query::scalar(connStr_, QStringLiteral("select sql from sqlite_master where type='table' and name='库存表'"))
            .asString();
    if (stockSql.isEmpty()) {
        os::debugLog(QStringLiteral("the product table is kept: there is no stock table to rebuild it from"));
        return;
    }
    const QString copy = QStringLiteral("商品表_重建");
    // Everything from the first parenthesis on is kept and only the name in front changes: "CREATE
    // TABLE 库存表 (a, b)" becomes the copy's name followed by "(a, b)".
    exec(QStringLiteral("CREATE TABLE ") + quoted(copy) + u' ' + stockSql.mid(stockSql.indexOf(u'(')));
    // select * is enough because both tables have the same columns in the same order.
    exec(QStringLiteral("insert into %1 select * from 库存表").arg(quoted(copy)));
    const auto count = [this](const QString& table) {
        return db::Query::scalar(connStr_, QStringLiteral("select count(*) from ") + quoted(table)).asInteger();
    };
    // The copy must exist and hold as many rows as the stock table before anything is dropped.
    // Otherwise the copy is removed and the old product table stays in use.
    if (!hasTable(connStr_, copy) || count(copy) != count(QStringLiteral("库存表"))) {
        dropTable(connStr_, copy);
        os::debugLog(QStringLiteral("the product table is kept: the stock table could not be copied"));
        return;
    }
    // The old table has to go first, since the rename needs its name to be free.
    dropTable(connStr_, "商品表");
    exec(QStringLiteral("ALTER TABLE %1 RENAME TO 商品表").arg(quoted(copy)));
    // Triggers are not part of the CREATE TABLE text that was copied, so those for the bit columns
    // are refreshed once the table has its final name.
    refreshBitTriggers(connStr_, "商品表");
    // Warehouse, purchase document and quantity belong to a stock row and not to a product. They
    // are dropped only from the rebuilt table; the stock table keeps them.
    dropColumns("商品表", {"仓库", "进货单号", "数量"});
    changeziduanname(connStr_, "商品表", "入库时间", "创建时间", "datetime");
    sysSet("默认单价公式", "1.3");
    sysSet("默认批发价公式", "1.2");
    // Without a where clause, the limits from the options are written to every row of both tables.
    // legacyValues runs the same update only where the lower limit is null.
    const QVariantHash limits = {{"upper", options_.stockAlertTop}, {"lower", options_.stockAlertBottom}};
    for (const QString table : {"商品表", "库存表"}) {
        add(table, {"库存上限", "库存下限"}, "money");
        exec(QStringLiteral("update %1 set 库存上限=:upper,库存下限=:lower").arg(table), limits);
    }
    add("员工资料表", {"工资"}, "money");
}

// Values the early columns start with, and the columns of the middle releases.
void UpgradeRun::legacyValues() {
    // The lower limit alone decides: a row without one gets both limits from the options, even if
    // it already had an upper limit.
    const QVariantHash limits = {{"upper", options_.stockAlertTop}, {"lower", options_.stockAlertBottom}};
    for (const QString table : {"库存表", "商品表"}) {
        exec(QStringLiteral("update %1 set 批发价=单价 where 批发价 is null").arg(table));
        exec(QStringLiteral("update %1 set 库存上限=:upper,库存下限=:lower where 库存下限 is null").arg(table), limits);
    }
    if (!has("采购明细表", "运费")) {
        sysSet("显示利润", "否");
        sysSet("最小化图标", "否");
        sysSet("库存数量过低不显示", "是");
        sysSet("更改库存进价", "否");
        add("临时收支表", {"使用人", "收支单位"}, "string");
        add("采购明细记录表", {"批发价"}, "money");
        add("拆装记录表", {"拆装说明", "存放仓库"}, "string");
        add("拆装记录表", {"日期"}, "datetime");
        add("调拨明细表", {"日期"}, "datetime");
        add("销售记录明细表", {"批发价"}, "money");
        for (const QString table : {"采购明细表", "销售记录表", "退货明细记录"}) add(table, {"运费"}, "money");
    }
    // This stands outside the marker block, so nulls are also cleared in databases that already
    // had the column. In SQL a null freight would turn every sum it is added to into null.
    for (const QString table : {"采购明细表", "销售记录表", "退货明细记录"})
        exec(QStringLiteral("update %1 set 运费=0 where 运费 is null").arg(table));
    exec("update 销售记录明细表 set 批发价=单价 where 批发价 is null");
    exec("update 采购明细记录表 set 批发价=单价 where 批发价 is null");

    sysSet("品名全部显示", "否");
    sysSet("零单价备注为赠送", "否");
    sysSet("单号加上短日期", "否");
    add("临时收支表", {"操作员"});
    // The values of 制单 move to 操作员 before 制单 is dropped below; swapping the two steps would lose
    // them.
    exec("update 临时收支表 set 操作员=制单 where 操作员 is null");
    add("拆装记录表", {"操作员"});
    dropColumns("临时收支表", {"制单"});

    add("盘点记录表", {"时间", "盘点日期"}, "datetime");
    add("积分兑换明细表", {"时间"}, "datetime");
    add("积分兑换明细表", {"当前积分", "减少积分", "剩余积分"}, "money");
    add("调拨明细表", {"商品ID"}, "integer");
    // The setting takes the name of the account with the lowest rowid in 现金银行表.
    sysSet("Kessup的资金帐号",
           db::Query::scalar(connStr_, QStringLiteral("select 帐号名称 from 现金银行表 order by rowid limit 1"))
               .asString());
    sysSet("单号长度", "6");

    if (!has("销售记录明细表", "销售员")) {
        dropColumns("销售记录明细表", {"业务员"});
        add("销售记录明细表", {"销售员"}, "varchar(20)");
    }
    for (const QString table : {"库存表", "商品表"}) {
        add(table, {"会员价"}, "money");
        exec(QStringLiteral("update %1 set 会员价=单价 where 会员价 is null").arg(table));
    }
    sysSet("Kessup使用", "单价");
    dropColumns("库存明细账", {"剩余数量"});
    add("库存明细账", {"摘要"});

    if (!has("拆装记录表", "进价")) {
        // The assembly documents of this layout cannot be read by any later
        // one; the tables start again empty (the backup keeps the old rows).
        dropTables({"拆装记录表", "拆装记录明细表"});
        // Columns added to 拆装记录表 earlier in this method disappear with the old table, so this
        // definition has to list them itself: 日期, 存放仓库, 拆装说明 and 操作员.
        createTable(connStr_, "拆装记录表",
                    "编号 counter(1,1) primary key,拆装类别 varchar(50),单号 varchar(50),日期 datetime,"
                    "商品类别 varchar(50),商品编号 varchar(50),品名 varchar(50),规格 varchar(50),条码 varchar(50),"
                    "单位 varchar(20),数量 money,进价 money,单价 money,存放仓库 varchar(50),拆装说明 varchar(100),"
                    "操作员 varchar(20),时间 datetime default now()");
        createTable(connStr_, "拆装记录明细表",
                    "编号 counter(1,1) primary key,拆装类别 varchar(50),单号 varchar(50),日期 datetime,"
                    "商品类别 varchar(50),商品编号 varchar(50),品名 varchar(50),规格 varchar(50),条码 varchar(50),"
                    "单位 varchar(20),数量 money,进价 money,仓库 varchar(50),品牌 varchar(50),备注 varchar(50),"
                    "助记码 varchar(50),库存ID integer,时间 datetime default now()");
    }
    if (!has("盘点明细记录表", "进价")) {
        add("拆装记录表", {"单价"}, "money");
        // The definition of 拆装记录明细表 above has no 单价, so it comes from here; legacyLateColumns
        // later turns its nulls into 0.
        add("拆装记录明细表", {"单价"}, "money");
        for (const QString table : {"采购明细记录表", "销售记录明细表", "退货明细记录表"})
            add(table, {"短日期"}, "datetime");
        for (const QString table : {"库存表", "商品表"}) {
            add(table, {"默认折扣"}, "money");
            exec(QStringLiteral("update %1 set 默认折扣=1 where 默认折扣 is null").arg(table));
        }
        // Discounts are factors, so 1 means the full price, and existing sales keep their amounts.
        for (const QString table : {"销售记录表", "销售记录明细表"}) {
            add(table, {"折扣"}, "money");
            exec(QStringLiteral("update %1 set 折扣=1 where 折扣 is null").arg(table));
        }
        sysSet("默认会员价公式", "1.2");
        add("结存明细表", {"单价", "进价"}, "money");
        add("欠款明细记录表", {"客户编号", "客户名称"});
        add("盘点明细记录表", {"进价", "进价差"}, "money");
    }
}

// Discounts kept as whole percentages, and the columns of the same release.
void UpgradeRun::legacyDiscounts() {
    // The option is read at the moment of the call, so the first group must convert it before
    // calling. With "95" in the options, customers without a discount get 0.95. An unset option or
    // one that is no number leaves the customers alone, and a discount already stored is not
    // overwritten.
    const auto storeMemberDiscount = [this] {
        if (!options_.memberDiscount) return;
        if (const auto member = text::parseNumber(*options_.memberDiscount))
            exec("update 客户表 set 会员折扣=:member where 会员折扣 is null", {{"member", *member}});
    };
    if (!has("客户表", "会员折扣")) {
        add("客户表", {"会员折扣"}, "money");
        // The fraction is written back into options_, so the customer rows, the defaults table and
        // later readers of the options all work with the same value.
        if (options_.memberDiscount) *options_.memberDiscount = percentageAsFraction(*options_.memberDiscount);
        if (options_.minDiscount) *options_.minDiscount = percentageAsFraction(*options_.minDiscount);
        storeMemberDiscount();
        if (options_.memberDiscount)
            exec("update 缺省值设定表 set 默认值=:value where 类别='会员打折'", {{"value", *options_.memberDiscount}});
        if (options_.minDiscount)
            exec("update 缺省值设定表 set 默认值=:value where 类别='最低打折'", {{"value", *options_.minDiscount}});
    }
    if (!has("采购明细记录表", "会员价")) {
        // For a database that also went through the group above, the customers are already filled
        // and this finds no nulls. It matters for one that had 会员折扣 before, and there the option
        // is used without conversion.
        storeMemberDiscount();
        sysSet("相同条码提示", "是");
        add("积分兑换明细表", {"操作员"}, "varchar(20)");
        sysSet("默认提成率", "0");
        for (const QString table : {"库存表", "商品表", "销售记录明细表"}) {
            add(table, {"提成率"}, "money");
            exec(QStringLiteral("update %1 set 提成率=0 where 提成率 is null").arg(table));
        }
        add("欠款明细记录表", {"手动"}, "bit");
        add("采购明细记录表", {"会员价"}, "money");
        const std::pair<const char*, const char*> settings[] = {
            {"销售取消仓库限制", "否"}, {"背景图保存位置", "无"}, {"进货选择重叠数量", "是"},
            {"软件皮肤风格", "无"},     {"Kessup自定义列", "是"}};
        for (const auto& [key, value] : settings) sysSet(QString::fromUtf8(key), QString::fromUtf8(value));
        // The member price starts as the unit price. The update from 批发价 in legacyLateColumns then
        // only reaches rows that are still null.
        exec("update 采购明细记录表 set 会员价=单价 where 会员价 is null");
        const std::pair<const char*, const char*> captions[] = {
            {"单价设定", "单价"}, {"批发价设定", "批发价"}, {"会员价设定", "会员价"}, {"品名设定", "品名"},
            {"规格设定", "规格"}, {"备注设定", "备注"},     {"质保期设定", "质保期"}};
        for (const auto& [key, value] : captions) sysSet(QString::fromUtf8(key), QString::fromUtf8(value));
    }
}

// The columns, settings and defaults of the last releases of the old layout.
void UpgradeRun::legacyLateColumns() {
    if (!has("员工资料表", "入职日期")) {
        add("员工资料表", {"入职日期"}, "datetime");
        retypeToMoney("临时收支表", {"收入总额"});
        // legacyColumns already adds 盘盈总额 as money, so this changes only tables where the column
        // was declared with another type.
        retypeToMoney("盘点记录表", {"盘盈总额"});
    }
    sysSet("销售单的进价方式", "当时进价");
    sysSet("库存提醒用库存信息", "是");
    add("盘点记录表", {"盘点类别"});
    add("调拨表", {"经手人"});
    sysSet("选择树的宽度", "97");
    sysSet("客户显示屏端口", "COM1");
    sysSet("库存信息分类树是否显示", "是");
    add("销售记录表", {"提成率"}, "money");
    // No picture column: the pictures are files in the PIC folder, named
    // after the product, and the product table carries none.
    add("商品表", {"简介"}, "memo");
    add("库存表", {"简介"}, "memo");
    add("品名表", {"顺序"}, "varchar(10)");
    retypeToMoney("积分兑换明细表", {"当前积分", "减少积分", "剩余积分"});
    QDir().mkpath(os::programPath(QStringLiteral("PIC")));
    dropColumns("销售记录表", {"运输费用"});
    dropColumns("商品表", {"商品简介"});
    dropColumns("库存表", {"商品简介"});

    // Here the marker is a column still present, not one that is missing. 库存表 answers for all the
    // tables in the list, and the test is made once before the loop, so dropping the column from
    // 库存表 as the second table does not stop the rest.
    if (has("库存表", "电脑编号"))
        for (const QString table : {"结存明细表", "库存表", "销售记录明细表", "退货明细记录表", "库存明细账",
                                    "采购明细记录表", "盘点明细记录表", "商品来源表", "调拨明细表", "拆装记录明细表",
                                    "拆装记录表"})
            dropColumns(table, {"电脑编号"});

    const QVariantHash day = {{"day", today()}};
    exec("update 销售记录表 set 提成率=0 where 提成率 is null");
    exec("update 销售记录表 set 折扣=1 where 折扣 is null");
    exec("update 采购明细记录表 set 会员价=批发价 where 会员价 is null");
    // A sale without a payment date gets the day of the upgrade, not the day of the sale; the
    // customers' birthdays below are filled the same way.
    exec("update 销售记录表 set 付款日期=:day where 付款日期 is null", day);
    exec("update 拆装记录明细表 set 单价=0 where 单价 is null");
    exec("update 拆装记录表 set 单价=0 where 单价 is null");

    for (const QString table : {"销售记录表", "销售记录明细表", "采购明细表", "采购明细记录表", "临时收支表",
                                "临时收支明细记录", "商品表", "客户表", "拆装记录明细表", "拆装记录表", "上班表"})
        add(table, {"上传"}, "bit");
    add("调拨表", {"来源仓库"});
    add("客户表", {"客户生日"}, "datetime");
    exec("update 客户表 set 客户生日=:day where 客户生日 is null", day);
    sysSet("系统设置", QString(50, u'0'));
    exec("update 类别表 set 母类别名=类别名 where 母类别名 is null");
    exec("update 类别表 set 级别=0 where 级别 is null");
    // The archive an update of those releases left behind.
    QFile::remove(os::programPath(QStringLiteral("update.rar")));

    sysSet("记住密码", "否");
    exec("update 属性设置表 set 类别='销售单附加说明' where 类别='订单附加说明'");
    exec("update 属性设置表 set 类别='销售单摘要' where 类别='订单摘要'");
    add("客户表", {"兴趣爱好", "消费品牌", "QQ号码", "MSN号码"});
    add("客户表", {"客户简介"}, "memo");

    if (!has("现金银行表", "汇率")) {
        add("销售记录表", {"修改时间"}, "datetime");
        add("销售记录表", {"修改人", "客户联系人"});
        add("商品表", {"拆装来源"}, "integer");
        add("库存表", {"拆装来源"}, "integer");
        add("现金银行表", {"币种名称"});
        // Accounts from before currencies were recorded count as 人民币, and the rate of 1 set below
        // leaves their amounts unchanged when multiplied.
        exec("update 现金银行表 set 币种名称='人民币' where 币种名称 is null");
        add("现金银行表", {"汇率"}, "money");
        exec("update 现金银行表 set 汇率=1 where 汇率 is null");
        add("现金银行表", {"更新时间"}, "datetime");
        add("客户表", {"客户密码"});
        add("销售记录表", {"已对账"}, "bit");
        // In SQL a null matches neither =0 nor =1, so old sales need an explicit 0 to be found as
        // not reconciled.
        exec("update 销售记录表 set 已对账=0 where 已对账 is null");
    }
    if (!has("销售记录明细表", "会员价")) {
        add("客户余额调整表", {"单号"});
        add("销售记录表", {"扣除余额"}, "money");
        exec("update 销售记录表 set 扣除余额=0 where 扣除余额 is null");
        add("销售记录明细表", {"特价"}, "bit");
        add("销售记录明细表", {"会员价"}, "money");
        // This relies on legacyValues having filled 批发价 from 单价: a line with 单价 10 and no 批发价 gets
        // 批发价 10 there and 会员价 10 here.
        exec("update 销售记录明细表 set 会员价=批发价 where 会员价 is null");
        exec("update 缺省值设定表 set 默认值='0' where 类别='最低打折' and 默认值='1'");
    }
    if (!has("商品表", "供应商名称")) {
        add("商品表", {"供应商名称"});
        // A product whose supplier number matches no 商号 gets null; if several suppliers match,
        // SQLite takes the first row the subquery returns.
        exec("update 商品表 set 供应商名称=(select 商名 from 供应商表 where 供应商表.商号=商品表.供应商编号)");
    }
    add("销售记录明细表", {"产地"});
    add("采购明细表", {"供应商地址", "供应商联系方式"});
    if (!has("欠款明细记录表", "仓库")) add("欠款明细记录表", {"仓库"});
    if (!has("采购明细记录表", "折扣")) {
        add("采购明细记录表", {"折扣", "提成率"}, "money");
        exec("update 采购明细记录表 set 折扣=1 where 折扣 is null");
        // Every operator's default warehouse becomes the first of the list.
        exec("update 员工资料表 set 部门=:warehouse",
             {{"warehouse", db::Query::scalar(connStr_, QStringLiteral("select 下拉值 from 属性设置表 "
                                                                      "where 类别='仓库' order by rowid limit 1"))
                                .asString()}});
    }
    for (const QString table : {"销售记录明细表", "退货明细记录表", "采购明细记录表", "临时收支明细记录"})
        add(table, {"录入员"});
    sysSet("收银结算小票文件", "销售单-收银结算小票.fr3");
    // Rows are matched by value alone, so the renamed report file is replaced under whatever 类别 it
    // is stored.
    exec("update 缺省值设定表 set 默认值='客户对账单.fr3' where 默认值='客户交易表.fr3'");
}

// Quantities and amounts that the first releases declared as whole numbers
// take fractions from then on. A column already declared as money is left
// alone; another is made again under its name with its values.
void UpgradeRun::retypeToMoney(const QString& table, const QStringList& columns) {
    for (const QString& column : columns) {
        const QString declared =
            db::Query::scalar(connStr_, QStringLiteral("select type from pragma_table_info(:t) where name=:c"),
                              {{QStringLiteral("t"), table}, {QStringLiteral("c"), column}})
                .asString();
        // No declared type means the table or the column does not exist, and it is skipped. Money
        // columns are declared REAL, so a column already converted is not rewritten on another
        // pass.
        if (declared.isEmpty() || declared.compare(QStringLiteral("REAL"), Qt::CaseInsensitive) == 0) continue;
        // The change goes through a second name because two columns of one table cannot share a
        // name: an integer 数量 becomes 数量_金额 as money, then 数量 again, still as money.
        const QString interim = column + QStringLiteral("_金额");
        changeziduanname(connStr_, table, column, interim, "money");
        changeziduanname(connStr_, table, interim, column, "money");
    }
}

}  // namespace shell
