// The oldest database layouts on their way to the current one: a database
// whose product table is still the stock table's twin, whose discounts are
// whole percentages and whose sales lines do not know who entered them.
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/os/program_folder.h"
#include "shell/schema_toolkit.h"
#include "shell/upgrade_dialogs.h"
#include "tests/fixtures/program_folder.h"
#include "tests/fixtures/scripted_dialogs.h"
#include <QFile>
#include <gtest/gtest.h>

namespace {

class LegacyUpgradeTest : public ::testing::Test {
protected:
    void SetUp() override {
        os::setFixedNow(QDateTime(QDate(2025, 6, 1), QTime(9, 0)));
        dropKeptCustomerFigures(cs());
        script(R"(
            DROP INDEX 销售记录明细表_客户编号;
            DROP INDEX 销售记录明细表_录入员_有效;
            ALTER TABLE 销售记录明细表 DROP COLUMN 录入员;
            ALTER TABLE 客户表 DROP COLUMN 会员折扣;
            ALTER TABLE 商品表 DROP COLUMN 库存上限;
            CREATE TABLE 库存表 AS SELECT *, '' AS 仓库, '' AS 进货单号, 0 AS 数量,
              0 AS 存货提醒下限, 0 AS 存货提醒上限 FROM 商品表 WHERE 0;
            INSERT INTO 库存表 (商品编号, 品名, 单价, 进价, 仓库, 数量) VALUES
              ('A001', '衬衫', 20, 12.5, '总仓库', 3), ('B001', 'O''Neil 裤', 40, 30, '总仓库', 5);
            INSERT INTO 商品表 (商品编号, 品名) VALUES ('OLD', '旧行');
            INSERT INTO 客户表 (客户编号, 客户名称, 客户类型) VALUES ('C1', '甲', '会员'), ('C2', '乙', '客户');
            UPDATE 缺省值设定表 SET 默认值 = '95' WHERE 类别 = '会员打折';
            UPDATE 缺省值设定表 SET 默认值 = '100' WHERE 类别 = '最低打折';
        )");
    }
    void TearDown() override { os::setFixedNow({}); }

    QString cs() const { return pf.connectionString(); }
    void script(const QString& sql) const { db::Connection::shared(cs())->execScript(sql); }
    QString scalar(const QString& sql) const { return db::Query::scalar(cs(), sql).asString(); }
    bool upgrade() {
        shell::UpgradeOptions options;
        options.defaultWarehouse = QStringLiteral("总仓库");
        options.stockAlertTop = 50;
        options.stockAlertBottom = 2.5;
        options.memberDiscount = &member;
        options.minDiscount = &minimum;
        return shell::upgradeSchema(cs(), options);
    }

    ProgramFolder pf{ProgramFolder::Database::File};
    ScriptedDialogs dialogs;
    QString member = QStringLiteral("95"), minimum = QStringLiteral("100");
};

TEST_F(LegacyUpgradeTest, ProductsComeFromTheStockTableAndDiscountsBecomeFractions) {
    ASSERT_TRUE(upgrade()) << dialogs.texts().join('\n').toStdString();
    EXPECT_TRUE(QFile::exists(shell::upgradeBackupPath()));

    // The stock table's rows, without the stock table's own columns, with
    // the alert limits the program held.
    EXPECT_EQ(db::Query::firstColumn(cs(), "select 商品编号||'|'||品名||'|'||库存上限||'|'||库存下限 from 商品表 "
                                           "order by 商品编号"),
              (QStringList{"A001|衬衫|50.0|2.5", "B001|O'Neil 裤|50.0|2.5"}));
    for (const char* gone : {"仓库", "进货单号", "数量"}) EXPECT_FALSE(shell::hasColumn(cs(), "商品表", gone)) << gone;

    // Whole percentages become fractions, in memory and in the settings;
    // customers without a discount get the member discount.
    EXPECT_EQ(member, "0.95");
    EXPECT_EQ(minimum, "1.00");
    EXPECT_EQ(scalar("select 默认值 from 缺省值设定表 where 类别='会员打折'"), "0.95");
    EXPECT_EQ(scalar("select 默认值 from 缺省值设定表 where 类别='最低打折'"), "1.00");
    EXPECT_EQ(scalar("select group_concat(会员折扣) from 客户表 where 客户编号 in ('C1','C2')"), "0.95,0.95");
    EXPECT_TRUE(shell::hasColumn(cs(), "销售记录明细表", "录入员"));
    EXPECT_EQ(scalar("select 默认值 from 缺省值设定表 where 类别='单号长度'"), "6");

    // The steps leave their marker: a second run does not take the
    // discounts for percentages again.
    member = QStringLiteral("90");
    ASSERT_TRUE(upgrade());
    EXPECT_EQ(member, "90");
    EXPECT_EQ(scalar("select count(*) from 商品表"), "2");
}

TEST_F(LegacyUpgradeTest, WithoutAStockTableTheProductTableStays) {
    script("DROP TABLE 库存表");
    ASSERT_TRUE(upgrade());
    EXPECT_EQ(scalar("select group_concat(商品编号) from 商品表"), "OLD");
}

}  // namespace
