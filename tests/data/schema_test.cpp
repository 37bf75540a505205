/*
 * Checks a newly created program folder's database against lists written out by hand: its tables
 * and columns, the rows it is delivered with, and how its columns treat what is written to them.
 * The first tests read the schema and the delivered rows and compare them with expectedTables and
 * expectedSettings; the later ones write through the folder and read back what was kept. Reads go
 * through the fixture's query and scalar, which open the folder's connection string. Each test
 * gets its own fixture object and so its own folder, which lets a test delete delivered rows
 * without disturbing another.
 */
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "tests/fixtures/program_folder.h"
#include <QCryptographicHash>
#include <QDateTime>
#include <gtest/gtest.h>
#include <map>
#include <ostream>

namespace {

// Every table of the delivered database: its counter key (empty when it has
// none) and its other columns.
struct TableSpec {
    // UTF-8 text, converted with QString::fromUtf8 before it goes into a query.
    const char* table;
    // Compared with the column SQLite reports as first in the primary key. The empty text stands
    // for a table without one, so a key added to such a table fails the test.
    const char* key;
    // Names parted by spaces, in no binding order, with the key left out. It is a QString because
    // some lists are joined from kCopied or kLedger and a literal.
    QString columns;
};

// What a document line copies from the product: product, SKU and unit columns.
const QString kCopied = QStringLiteral(
    "商品编号 商品类别 品名 助记码 规格 单位 品牌 备注 颜色 尺码 条码 批次 辅助单位 单位系数 ");

// The columns shared by the customers' and the suppliers' balance ledgers; each table adds the one
// document number column that differs. The space at the end keeps the last name apart from the one
// joined on, as in "上传 销售单号"; without it the two would become one unknown column.
const QString kLedger = QStringLiteral(
    "单号 付款金额 付款日期 付款方式 单位编号 单位名称 仓库 操作员 备注 时间 手动 上传 ");

// The list is built on the first call and shared afterwards. A table or column added to the schema
// must be added here too, because the test compares in both directions: a name missing on either
// side fails.
const std::vector<TableSpec>& expectedTables() {
    static const std::vector<TableSpec> tables = {
        {"商品表", "ID",
         "商品编号 商品类别 品名 助记码 规格 单位 品牌 备注 进价 单价 批发价 会员价 特价 "
         "特价到期时间 默认折扣 提成率 库存上限 库存下限 创建时间 简介 辅助单位 单位系数 "
         "售后提醒 供应商编号 供应商名称 统计 上传"},
        {"颜色尺码表", "编号", "商品编号 颜色 尺码 条码 批次 期初仓库 期初数量 期初进价"},
        {"款式表", "编号", "款式 颜色 尺码 条码 批次"},
        {"类别表", "ID", "类别名 类别码 级别 母类别名 时间"},
        {"品名表", "ID", "类别名 品名 顺序 时间"},
        {"仓库表", "编号", "仓库 仓库编码"},
        {"客户表", "ID",
         "客户编号 客户名称 客户类型 客户区域 客户地址 联系人 联系方式 客户邮箱 客户传真 "
         "客户备注 其它资料 兴趣爱好 消费品牌 QQ号码 MSN号码 客户简介 客户生日 会员折扣 "
         "价格类型 助记码 期初余额 期初积分 业务员 录入员 客户密码 时间 上传"},
        {"员工资料表", "ID",
         "姓名 密码 权限 可登录 工号 部门 提成率 上线时间 职位 性别 住址 联系方式 学历 "
         "证件号码 出生日期 备注 职称 工资"},
        {"现金银行表", "", "帐号名称 期初金额 币种名称 汇率 更新时间"},
        {"固定资产表", "ID",
         "资产编号 资产名称 资产规格 资产单位 资产数量 资产原价 资产现价 购置日期 保修信息 "
         "厂家名称 厂家电话 资产备注 已报废 报废日期 维修记录"},
        {"缺省值设定表", "", "类别 默认值"},
        {"属性设置表", "", "类别 下拉值"},
        {"销售记录表", "编号",
         "单号 日期 时间 操作员 客户编号 客户名称 客户地址 联系方式 客户联系人 业务员 部门 "
         "仓库 收款账户 价格类型 附加说明 摘要 备注 发运方式 快递名称 快递单号 运费 折扣 "
         "优惠金额 客户支付 已付金额 已清款 付款单号 付款日期 利润 提成率 修改人 修改时间 "
         "已对账 已结算 已离开 有效 上传"},
        {"销售记录明细表", "编号",
         kCopied + "单号 数量 单价 实价 进价 批发价 会员价 折扣 特价 发货仓库 客户编号 客户名 "
                   "销售员 录入员 短日期 时间 付款方式 付款说明 商品备注 备注行二 返点 进货单号 "
                   "提成率 商品ID 利润 产地 售后提醒 统计 有效 上传"},
        {"采购明细表", "编号",
         "单号 日期 时间 操作员 商号 商名 供应商地址 供应商联系方式 供应商联系人 采购员 仓库 "
         "付款账户 摘要 附加说明 备注 运费 原价总额 优惠金额 已付金额 已清款 扣除余额 付款单号 "
         "有效 上传"},
        {"采购明细记录表", "编号",
         kCopied + "单号 数量 进价 实价 单价 批发价 会员价 折扣 提成率 仓库 商号 商名 短日期 "
                   "时间 录入员 经手人 商品备注 备注行二 付款说明 付款方式 返点 c1 c2 c3 有效 上传"},
        {"盘点记录表", "编号",
         "单号 操作员 盘点日期 盘点人员 盘点仓库 盘点方法 盘点概况 盘点类别 盘点范围 损失总量 "
         "损失总额 盘盈总量 盘盈总额 时间 有效"},
        {"盘点明细记录表", "编号",
         kCopied + "单号 日期 仓库 帐面数 盘点数 数量差 进价 进价差 单价 盘点备注 盘点类别 商品ID "
                   "c1 c2 c3 c4 c5 时间 有效"},
        {"调拨表", "编号",
         "单号 日期 来源仓库 目标仓库 件数 调拨原因 经手人 附加说明 操作员 时间 有效"},
        {"调拨明细表", "编号",
         kCopied + "单号 来源仓库 目标仓库 调拨数 数量 单价 进价 批发价 会员价 调拨类别 商品ID "
                   "进货单号 供应商编号 日期 时间 有效"},
        {"拆装记录表", "编号", "单号 拆装类别 日期 仓库 拆装数量 拆装说明 操作员 时间 上传"},
        {"拆装记录明细表", "编号",
         kCopied + "单号 拆装类别 数量 进价 单价 仓库 成品编号 拆装目标 库存数 库存ID 日期 时间 上传"},
        {"库存汇总表", "",
         "仓库 商品编号 颜色 尺码 条码 批次 期初数 进货数 销售数 数量差 调出 调入 拆开 生成 行数"},
        {"客户余额汇总", "", "客户名称 客户编号 余额 期初 行数 非空数"},
        {"客户积分汇总", "", "客户名称 客户编号 积分 行数 非空数"},
        {"客户余额分组", "", "单号 客户名 客户编号 金额 行数 有值行数 值 值行数 值非空数"},
        {"客户积分分组", "", "短日期 客户名 客户编号 单号 录入员 备注 金额 行数 有值行数 值 值行数 值非空数"},
        {"单据汇总表", "单据", "单数 优惠 优惠差 金额 金额差 退货 退货差 付款 付款差"},
        {"临时收支表", "编号",
         "单号 日期 操作员 收支类别 收支单位 操作账户 附加说明 摘要 收入总额 支出总额 使用人 "
         "经手人 仓库 有效 上传"},
        {"临时收支明细记录", "编号",
         "单号 费用名称 费用备注 收入金额 支出金额 操作账户 短日期 时间 录入员 有效 上传"},
        {"客户余额明细账", "编号", kLedger + "销售单号"},
        {"供应商余额明细账", "编号", kLedger + "进货单号"},
        {"积分明细账", "编号",
         "单号 操作积分 操作日期 客户编号 客户名称 操作员 备注 仓库 时间 手动 上传"},
        {"积分兑换明细表", "编号",
         "客户编号 会员名称 联系人 当前积分 兑换物品 减少积分 剩余积分 操作员 仓库 时间"},
        {"售后记录表", "编号",
         "服务内容 服务结果 单号 服务日期 客户编号 客户名称 业务员 提前提醒 操作员 时间"},
        {"上班表", "编号", "上班时间 下班时间 操作员 上传"},
        {"结算表", "编号", "时间 结算员 起时 止时 收费次数 总额"},
        {"日志表", "编号", "操作员 操作 时间"},
    };
    return tables;
}

// Every settings row a new installation holds, with its value.
const std::map<QString, QString>& expectedSettings() {
    static const std::map<QString, QString> settings = {
        {"单位名称", "我的商店"}, {"公司网址", ""}, {"公司电话", ""},
        {"单价设定", "单价"}, {"批发价设定", "批发价"}, {"会员价设定", "会员价"},
        {"品名设定", "品名"}, {"规格设定", "规格"}, {"备注设定", "备注"}, {"质保期设定", "质保期"},
        {"颜色设定", "颜色"}, {"尺码设定", "尺码"}, {"条码设定", "条码"},
        {"备注行二设定", "备注行二"}, {"批次设定", "批次"}, {"品牌设定", "品牌"},
        {"进货单自定义名称1", "自定义1"}, {"进货单自定义名称2", "自定义2"},
        {"进货单自定义名称3", "自定义3"}, {"进货单附加说明名称", "附加说明"},
        {"单号长度", "6"}, {"商品编号位数", "3"}, {"商品编号基数", "0"}, {"客户编号位数", "3"},
        {"默认单价公式", "*1.3"}, {"默认批发价公式", "*1.2"}, {"默认会员价公式", "*1.2"},
        {"会员打折", "1"}, {"最低打折", "0"}, {"会员积分比率", "1"},
        {"存货提醒上限", "100"}, {"存货提醒下限", "1"},
        {"条码称识别码", "21"}, {"条码称计量方式", "金额"}, {"另外台打印机重复打单", ""},
        {"销售单的进价方式", "当时进价"}, {"销售总额取整", "否"}, {"Kessup皮肤风格", "无"},
        {"系统设置", QString(50, u'0')}, {"记住密码", "否"},
        {"盘点时间", "2001-01-01 00:00:01"}, {"压缩数据库", "否"},
        {"热敏打印机端口", "LPT1"}, {"弹出钱箱的指令", "CHR(27)+'p'+CHR(0)+CHR(60)+CHR(255)"},
        {"销售单文件", "销售单-简单.fr3"}, {"Kessup文件", "收银小票-小.fr3"},
        {"进货单文件", "进货单-简单.fr3"}, {"进货月报表文件", "进货月报表.fr3"},
        {"盘点单文件", "盘点单.fr3"}, {"收支单文件", "收支单.fr3"}, {"退货单文件", ""},
        {"销售日报表文件", "销售日报表.fr3"}, {"客户交易表文件", "客户对账单.fr3"},
        {"供应商交易表文件", "供应商交易表.fr3"}, {"调拨单文件", "调拨单.fr3"},
        {"拆装单文件", "拆装单.fr3"}, {"收银结算小票文件", "销售单-收银结算小票.fr3"},
        {"商品标签文件", "商品标签.fr3"}, {"Kessup的资金帐号", "现金"},
        {"短信平台帐号", ""}, {"短信平台密码", ""}, {"短信平台手机", ""}, {"短信平台内容", ""},
        {"商品叠加", "否"}, {"单价过低改为默认", "否"}, {"一般方式打印小票", "否"},
        {"订货单文件", "订货单.fr3"}, {"采购退货单文件", "采购退货单.fr3"},
        {"Kessup可改应收", "否"}, {"Kessup查询方式", "商品编号"}, {"销售订单使用", "单价"},
        {"欠款销售使用", "单价"}, {"显示利润", "否"}, {"最小化图标", "否"},
        {"库存数量过低不显示", "是"}, {"更改库存进价", "否"}, {"品名全部显示", "否"},
        {"零单价备注为赠送", "否"}, {"单号加上短日期", "否"}, {"Kessup使用", "单价"},
        {"相同条码提示", "是"}, {"默认提成率", "0"}, {"销售取消仓库限制", "否"},
        {"背景图保存位置", "无"}, {"进货选择重叠数量", "是"}, {"软件皮肤风格", "无"},
        {"Kessup自定义列", "是"}, {"库存提醒用库存信息", "是"}, {"选择树的宽度", "97"},
        {"客户显示屏端口", "COM1"}, {"库存信息分类树是否显示", "是"},
    };
    return settings;
}

// Takes its list by value, so the caller's list keeps its order. Sorting both sides makes a
// comparison ignore order but not duplicates: a name that appears twice on one side still fails.
QStringList sorted(QStringList list) {
    list.sort();
    return list;
}

// GoogleTest constructs this fixture anew for each test, so the database starts from its delivered
// state each time and no test relies on rows another one wrote.
class SchemaTest : public ::testing::Test {
protected:
    // Returns the query already open. The parameters are bound by name after the SQL is set and
    // before it is opened, so the order in which the hash yields them does not matter.
    db::Query query(const QString& sql, const QVariantHash& params = {}) const {
        db::Query q(folder.connectionString());
        q.setSql(sql);
        for (auto it = params.begin(); it != params.end(); ++it) q.bind(it.key(), it.value());
        q.open();
        return q;
    }
    // Gives a single value for statements whose result is one row and one column. Tests that read
    // a column without a where clause first make sure that the table holds one row.
    QVariant scalar(const QString& sql, const QVariantHash& params = {}) const {
        return db::Query::scalar(folder.connectionString(), sql, params).value();
    }

    // Declared last but used by both helpers above. It owns the database for the length of the
    // test, so queries must not outlive the fixture.
    ProgramFolder folder{ProgramFolder::Database::File};
};

// Works in two passes. The loop proves that each expected table has exactly the listed columns,
// and the query after it proves that there are no tables beyond them, which the loop alone could
// not notice.
TEST_F(SchemaTest, HoldsEveryTableWithItsColumnsAndKey) {
    QStringList expectedNames;
    for (const TableSpec& expected : expectedTables()) {
        SCOPED_TRACE(expected.table);
        const QString table = QString::fromUtf8(expected.table);
        expectedNames << table;
        db::Query info = query("select name, pk from pragma_table_info(:t)", {{"t", table}});
        QStringList columns;
        QString key;
        for (info.first(); !info.eof(); info.next()) {
            const QString name = info.field("name").asString();
            // pk is 0 for a column outside the primary key and otherwise its place in the key,
            // counted from 1. For 商品表, ID has 1 and becomes the key, and the rest go to the
            // columns. The second column of a compound key would have 2 and land among the
            // columns, where the comparison would fail.
            if (info.field("pk").asInteger() == 1) key = name;
            else columns << name;
        }
        EXPECT_EQ(key, QString::fromUtf8(expected.key));
        // Skipping empty parts means that doubled or trailing spaces in the lists do no harm.
        EXPECT_EQ(sorted(columns), sorted(expected.columns.split(u' ', Qt::SkipEmptyParts)));
    }
    // Names beginning with sqlite belong to SQLite itself, such as sqlite_sequence, which it
    // creates for autoincrement keys. They are left out because they are no part of the program's
    // schema.
    db::Query tables = query(
        "select name from sqlite_master where type='table' and name not like 'sqlite%'");
    QStringList actualNames;
    for (tables.first(); !tables.eof(); tables.next()) actualNames << tables.field(0).asString();
    EXPECT_EQ(sorted(actualNames), sorted(expectedNames));
}

// Each of the three tables must hold exactly one row. The count is asserted before the fields are
// read, so that a missing row ends the test there instead of producing a string of misleading
// field failures.
TEST_F(SchemaTest, DeliversTheAdministratorWarehouseAndCashAccount) {
    db::Query staff = query("select * from 员工资料表");
    ASSERT_EQ(staff.recordCount(), 1);
    const QString digest =
        QCryptographicHash::hash("486", QCryptographicHash::Md5).toHex();  // lower-case hex
    EXPECT_EQ(staff.field("姓名").asString(), "管理员");
    // The column holds the digest as text, so the case of the hex letters matters to this
    // comparison.
    EXPECT_EQ(staff.field("密码").asString(), digest);
    // One hundred ones, one character for each position of the rights text.
    EXPECT_EQ(staff.field("权限").asString(), QString(100, u'1'));
    // Yes is stored as -1, not 1, as YesNoColumnsHoldMinusOneOrZero shows for this same column.
    EXPECT_EQ(staff.field("可登录").asInteger(), -1);
    EXPECT_EQ(staff.field("工号").asString(), "01");
    EXPECT_EQ(staff.field("部门").asString(), "总仓库");
    EXPECT_EQ(staff.field("职位").asString(), "管理员");
    EXPECT_EQ(staff.field("提成率").asNumber(), 0);
    EXPECT_TRUE(staff.field("上线时间").isNull());

    db::Query warehouse = query("select 仓库, 仓库编码 from 仓库表");
    ASSERT_EQ(warehouse.recordCount(), 1);
    EXPECT_EQ(warehouse.field("仓库").asString(), "总仓库");
    EXPECT_EQ(warehouse.field("仓库编码").asString(), "01");

    db::Query account = query("select * from 现金银行表");
    ASSERT_EQ(account.recordCount(), 1);
    EXPECT_EQ(account.field("帐号名称").asString(), "现金");
    EXPECT_EQ(account.field("期初金额").asNumber(), 0);
    EXPECT_EQ(account.field("币种名称").asString(), "人民币");
    // The rate is 1 and not 0 or NULL, so multiplying an amount by it leaves the amount unchanged.
    EXPECT_EQ(account.field("汇率").asNumber(), 1);
}

// Reads the whole table into a map and compares it with expectedSettings in one step, so a missing
// row, an extra row and a changed value each fail.
TEST_F(SchemaTest, DeliversEverySettingOnceWithItsValue) {
    db::Query rows = query("select 类别, 默认值 from 缺省值设定表");
    std::map<QString, QString> actual;
    for (rows.first(); !rows.eof(); rows.next()) {
        const QString key = rows.field("类别").asString();
        // Must come before the assignment below. That assignment overwrites an earlier value, so
        // without this check two rows with the same key would look like one in the final
        // comparison.
        EXPECT_EQ(actual.count(key), 0u) << key.toStdString() << " twice";
        actual[key] = rows.field("默认值").asString();
    }
    EXPECT_EQ(actual, expectedSettings());
    // expectedSettings has no such key, so the comparison above covers this as well; the separate
    // count makes the reason for a failure plain. SQLite's like ignores the case of ASCII letters,
    // so oem would be found too.
    EXPECT_EQ(scalar("select count(*) from 缺省值设定表 where 类别 like 'OEM%'").toInt(), 0);
}

// Screens read these keys with one query and assign the rows by position.
TEST_F(SchemaTest, GroupsOfSettingsComeBackInTheOrderScreensAssignThem) {
    const std::vector<QStringList> groups = {
        {"单位名称", "公司网址", "公司电话"},
        {"单价设定", "批发价设定", "会员价设定"},
        {"品名设定", "规格设定", "备注设定", "质保期设定"},
        {"默认单价公式", "默认批发价公式", "默认会员价公式"},
        {"商品编号位数", "客户编号位数"},
        {"商品编号基数", "会员积分比率"},
        {"条码称识别码", "条码称计量方式"},
        {"热敏打印机端口", "弹出钱箱的指令"},
    };
    for (const QStringList& group : groups) {
        // Listed out of order, as the screens' queries need not list them in order.
        QStringList conditions;
        QVariantHash params;
        // Counts down, so the first group asks for k2 or k1 or k0 and must still get 单位名称, 公司网址,
        // 公司电话. The index is signed because an unsigned one would never drop below 0 and the loop
        // would not end.
        for (qsizetype i = group.size() - 1; i >= 0; --i) {
            conditions << QStringLiteral("类别=:k%1").arg(i);
            params.insert(QStringLiteral("k%1").arg(i), group[i]);
        }
        db::Query rows = query("select 类别 from 缺省值设定表 where " + conditions.join(" or "), params);
        QStringList order;
        for (rows.first(); !rows.eof(); rows.next()) order << rows.field(0).asString();
        EXPECT_EQ(order, group);
    }
}

// Whatever number is written, a yes/no column gives back -1 for anything but zero, and 0 for zero
// or NULL. Both inserts and updates are covered, so code may compare such a column with -1 without
// asking who wrote it.
TEST_F(SchemaTest, YesNoColumnsHoldMinusOneOrZero) {
    struct Case {
        const char* table;
        const char* column;
    };
    const Case cases[] = {{"销售记录表", "有效"},     {"销售记录明细表", "特价"},
                          {"员工资料表", "可登录"},   {"固定资产表", "已报废"},
                          {"拆装记录明细表", "拆装目标"}, {"上班表", "上传"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        const QString table = QString::fromUtf8(c.table);
        const QString column = QString::fromUtf8(c.column);
        // Leaves the row inserted next as the table's only one, which the read without a where
        // clause relies on. 员工资料表 needs this because it is delivered with a row.
        folder.exec(QStringLiteral("delete from %1").arg(table));
        // Names only the column under test; the other columns take their defaults.
        folder.exec(QStringLiteral("insert into %1(%2) values(:v)").arg(table, column), {{"v", 1}});
        const QString read = QStringLiteral("select %1 from %2").arg(column, table);
        EXPECT_EQ(scalar(read).toInt(), -1) << "1 written";
        folder.exec(QStringLiteral("update %1 set %2=:v").arg(table, column), {{"v", 0}});
        EXPECT_EQ(scalar(read).toInt(), 0) << "0 written";
        folder.exec(QStringLiteral("update %1 set %2=:v").arg(table, column), {{"v", 7}});
        EXPECT_EQ(scalar(read).toInt(), -1) << "7 written";
        // A null QVariant that still carries the type int, so NULL is bound rather than a zero.
        folder.exec(QStringLiteral("update %1 set %2=:v").arg(table, column),
                    {{"v", QVariant(QMetaType::fromType<int>())}});
        EXPECT_EQ(scalar(read).toInt(), 0) << "NULL written";
    }
}

// SQLite by itself does not enforce the length in varchar(50) and stores text in a numeric column
// if it cannot convert it, so these refusals have to come from the schema or the layer above it. A
// refusal must reach the caller as db::DbError.
TEST_F(SchemaTest, RefusesValuesTheirColumnsCannotHold) {
    struct Case {
        const char* column;  // of 销售记录表
        QVariant value;
        bool accepted;
    };
    // Numeric text such as "12.5" is accepted, but the empty text is not taken for zero. A date
    // needs hyphens, and a space before its time. Length is counted in characters: fifty Chinese
    // characters take 150 bytes in UTF-8 and still fit.
    const Case cases[] = {
        {"运费", "12.5", true},
        {"运费", "abc", false},
        {"运费", "", false},
        {"日期", "2024-03-05", true},
        {"日期", "2024-03-05 09:05:07", true},
        {"日期", "2024/03/05", false},
        {"日期", "2024-03-05T09:05:07", false},
        {"备注", QString(50, QChar(0x6C49)), true},  // varchar(50): fifty Chinese characters
        {"备注", QString(51, u'x'), false},
    };
    for (const Case& c : cases) {
        const QString sql = QStringLiteral("insert into 销售记录表(%1) values(:v)").arg(c.column);
        SCOPED_TRACE((QString::fromUtf8(c.column) + " = " + c.value.toString().left(12)).toStdString());
        if (c.accepted) EXPECT_NO_THROW(folder.exec(sql, {{"v", c.value}}));
        else EXPECT_THROW(folder.exec(sql, {{"v", c.value}}), db::DbError);
    }
    // The accepted dates and the accepted note added rows whose 运费 is NULL, hence the condition.
    // The text "12.5" reads back as a number.
    EXPECT_EQ(scalar("select 运费 from 销售记录表 where 运费 is not null").toDouble(), 12.5);
}

// One instant has one text: a midnight is kept as the bare date however it
// is written, and a date that does not exist is refused, so that equal
// dates compare equal and every date functions can read what is stored.
TEST_F(SchemaTest, DateColumnsKeepMidnightBareAndRefuseDatesThatDoNotExist) {
    struct Case {
        const char* written;
        // Also the text an equality search must find, which is why it can differ from what was
        // written.
        const char* stored;  // nullptr: refused
    };
    // The refused dates include days a month lacks, 29 February of a year that is no leap year,
    // months 00 and 13, hours from 24 on and the year 0000. One second past midnight keeps its
    // time; midnight itself loses it.
    const Case cases[] = {
        {"2024-02-29", "2024-02-29"},
        {"2024-02-29 23:59:59", "2024-02-29 23:59:59"},
        {"2024-06-02 00:00:00", "2024-06-02"},
        {"2024-06-02 00:00:01", "2024-06-02 00:00:01"},
        {"0001-01-01", "0001-01-01"},
        {"2024-02-30", nullptr},
        {"2023-02-29", nullptr},
        {"2024-13-01", nullptr},
        {"2024-00-10", nullptr},
        {"2024-04-31 10:00:00", nullptr},
        {"2024-01-01 24:00:00", nullptr},
        {"2024-01-01 29:00:00", nullptr},
        {"0000-01-01", nullptr},
    };
    // A header, a line whose table keeps stock totals, a table with a
    // default time, each with its date column.
    const std::pair<const char*, const char*> columns[] = {
        {"销售记录表", "日期"}, {"销售记录明细表", "短日期"}, {"日志表", "时间"}};
    // Each date is tried on each table as an insert and as an update, because a rule that guards
    // one of them does not by itself guard the other.
    for (const auto& [table, column] : columns) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(table) + "." + column + " = " + c.written);
            folder.exec(QStringLiteral("delete from %1").arg(table));
            const QString read = QStringLiteral("select %1 from %2").arg(column, table);
            const QString insert = QStringLiteral("insert into %1(%2) values(:v)").arg(table, column);
            const QString update = QStringLiteral("update %1 set %2=:v").arg(table, column);
            if (!c.stored) {
                EXPECT_THROW(folder.exec(insert, {{"v", c.written}}), db::DbError);
                EXPECT_EQ(scalar(QStringLiteral("select count(*) from %1").arg(table)).toInt(), 0);
                // A valid row is put in so that the refused update has something to change; an
                // update that matches no row would have nothing to refuse.
                folder.exec(insert, {{"v", "2024-01-01"}});
                EXPECT_THROW(folder.exec(update, {{"v", c.written}}), db::DbError);
                EXPECT_EQ(scalar(read).toString(), "2024-01-01") << "the row as it was";
                continue;
            }
            folder.exec(insert, {{"v", c.written}});
            EXPECT_EQ(scalar(read).toString(), c.stored) << "inserted";
            // Moves the row to another date first. Without this step the next update would write
            // over the value it is meant to produce, and an update that did nothing would pass.
            folder.exec(update, {{"v", "2000-01-01 08:00:00"}});
            folder.exec(update, {{"v", c.written}});
            EXPECT_EQ(scalar(read).toString(), c.stored) << "updated";
            // For "2024-06-02 00:00:00" this searches for "2024-06-02" and must find the row,
            // which shows that the stored text itself was shortened and not just its display.
            EXPECT_EQ(scalar(QStringLiteral("select count(*) from %1 where %2=:d").arg(table, column),
                             {{"d", c.stored}})
                          .toInt(),
                      1);
            // datediff is not one of SQLite's own functions. The test asks only that it can read
            // the stored text, with or without a time, and does not look at the difference.
            EXPECT_NO_THROW(scalar(QStringLiteral("select datediff('s', %1, '2030-01-01') from %2")
                                       .arg(column, table)));
        }
    }
}

// Covers what a row gets when an insert leaves columns out, and how text is compared in a where
// clause.
TEST_F(SchemaTest, DefaultsAndTextComparison) {
    // A reserved document number: the marker 运费 stays NULL, nothing is posted.
    folder.exec("insert into 销售记录表(单号) values('XS1')");
    // The discount defaults to 1, a factor that changes nothing, while the two yes/no columns
    // default to 0.
    db::Query sale = query("select 运费, 折扣, 有效, 已清款 from 销售记录表");
    EXPECT_TRUE(sale.field("运费").isNull());
    EXPECT_EQ(sale.field("折扣").asNumber(), 1);
    EXPECT_EQ(sale.field("有效").asInteger(), 0);
    EXPECT_EQ(sale.field("已清款").asInteger(), 0);

    // The key is delivered with a capital K and is asked for here in lower case, so the comparison
    // has to ignore case.
    EXPECT_EQ(scalar("select 默认值 from 缺省值设定表 where 类别='kessup文件'").toString(),
              "收银小票-小.fr3");

    folder.exec("insert into 类别表(类别名) values('服装')");
    // The insert gave no time, so this one comes from the column's default.
    const QString stamp = scalar("select 时间 from 类别表").toString();
    const QDateTime written = QDateTime::fromString(stamp, "yyyy-MM-dd HH:mm:ss");
    ASSERT_TRUE(written.isValid()) << stamp.toStdString();
    // The minute allows for a slow run. Where local time is hours away from UTC, a stamp in UTC
    // would miss it by far.
    EXPECT_LE(qAbs(written.secsTo(QDateTime::currentDateTime())), 60) << "local time, not UTC";
}

}  // namespace
