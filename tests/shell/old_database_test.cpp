// A database of the earlier layout converted before anyone logs in: stock
// kept as rows of the old stock table, suppliers in their own table,
// warehouses only as a dropdown list, documents with stored totals.
#include "bench/old_layout.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/os/program_folder.h"
#include "shell/main_window.h"
#include "shell/schema_toolkit.h"
#include "shell/schema_upgrade.h"
#include "shell/stock.h"
#include "tests/fixtures/program_folder.h"
#include "tests/fixtures/scripted_dialogs.h"
#include <QFile>
#include <gtest/gtest.h>
#include "tests/fixtures/main_window_on_context.h"

namespace {

const QString kUpgradeDone = QStringLiteral("专业版升级操作完毕。建议核对一次客户的欠款和库存数。");

class OldDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        os::setFixedNow(QDateTime(QDate(2025, 6, 1), QTime(9, 0)));
        const QString c = cs();
        oldlayout::makeEarlierLayout(c);
        script(R"(
            INSERT INTO 属性设置表 (类别, 下拉值) VALUES ('仓库', '一号店'), ('仓库', '二号店');
            INSERT INTO 商品表 (商品编号, 品名, 进价) VALUES ('A001', '衬衫', 12), ('B001', '裤子', 30), ('C001', '无库存', 1);
            INSERT INTO 库存表 (商品编号, 品名, 进价, 单价, 仓库, 数量) VALUES
              ('A001', '衬衫', 12, 20, '一号店', 3), ('A001', '衬衫', 12, 20, '一号店', 5), ('B001', '裤子', 30, 45, '二号店', 2);
            INSERT INTO 库存明细账 VALUES ('A001', 5, '一号店', '期初库存'), ('A001', 9, '二号店', '期初库存'),
              ('B001', 4, '一号店', '进货');
            INSERT INTO 客户表 (客户编号, 客户名称, 客户类型, 余额, 积分) VALUES
              ('C1', '甲', '客户', -20, 15), ('C2', 'O''Neil', '会员', 30, 0);
            INSERT INTO 销售记录表 (单号, 日期, 客户编号, 客户名称, 实收总额, 欠款余额, 已过账, 运费) VALUES
              ('XS1', '2014-01-02', '', '甲', 100, 40, -1, 0), ('XS2', '2014-01-03', '', 'O''Neil', 50, 0, -1, 0),
              ('XS3', '2014-01-04', '', '甲', 70, 0, 0, 0);
            INSERT INTO 销售记录明细表 (单号, 商品编号, 实价, 数量, 发货仓库, 短日期, 有效) VALUES
              ('XS1', 'A001', 100, 1, '一号店', '2014-01-02', 0);
            INSERT INTO 供应商表 VALUES ('001', '供货甲', '139'), ('002', '无进货', '');
            INSERT INTO 采购明细表 (单号, 日期, 商号, 商名, 本次总额, 欠款余额, 有效, 运费) VALUES
              ('JH1', '2014-01-01', '001', '供货甲', 300, 100, -1, 0);
            INSERT INTO 退货明细记录 VALUES
              ('R5', '一号店', 'C1', '甲', '2014-02-01 10:00:00', '小王', '管理员', '2014-02-01', '', '', '现金', ''),
              ('R6', '一号店', 'C1', '甲', '2014-02-02 10:00:00', '', '', '2014-02-02', '', '', '现金', 'XS1');
            INSERT INTO 调拨表 (单号) VALUES ('DB1');
        )");
        form1.ConnStr = c;
        form1.TEMPADO.setConnectionString(c);
    }
    void TearDown() override { os::setFixedNow({}); }

    QString cs() const { return pf.connectionString(); }
    void script(const QString& sql) const { db::Connection::shared(cs())->execScript(sql); }
    QStringList rows(const QString& sql) const { return db::Query::firstColumn(cs(), sql); }
    // Every object and row of the database, to tell whether anything changed.
    QStringList everything() const {
        QStringList out = rows("select type||' '||name||' '||ifnull(sql,'') from sqlite_master order by type,name");
        for (const QString& table : rows("select name from sqlite_master where type='table' order by name")) {
            db::Query q(cs());
            q.setSql("select * from \"" + table + '"');
            q.open();
            for (; !q.eof(); q.next())
                for (int col = 0; col < q.fieldCount(); ++col) out << table + '.' + q.field(col).asString();
        }
        return out;
    }

    ProgramFolder pf{ProgramFolder::Database::File};
    ScriptedDialogs dialogs;
    MainWindowOnContext form1;
};

TEST_F(OldDatabaseTest, StockPartnersAndOpeningsComeOverAndTheProgramEnds) {
    dialogs.answers = {ui::Answer::Yes, ui::Answer::Yes, ui::Answer::No};
    form1.N93Click();
    ASSERT_TRUE(form1.N93Done) << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(dialogs.lastText(), kUpgradeDone);
    EXPECT_EQ(dialogs.shown.size(), 4u) << "no completion box of the upgrade";
    // The one backup is of the database as it was before the conversion.
    EXPECT_TRUE(shell::hasTable(shell::upgradeBackupPath(), "库存表"));

    EXPECT_EQ(rows("select 仓库 from 仓库表 order by 编号"), (QStringList{"一号店", "二号店"}));
    // The first opening row of a product gives its SKU row; without one it
    // starts at 0 in the first warehouse of the list.
    EXPECT_EQ(rows("select 商品编号||'|'||颜色||'|'||尺码||'|'||批次||'|'||期初数量||'|'||期初仓库 from 颜色尺码表 "
                   "where 商品编号 in ('A001','B001') order by 商品编号"),
              (QStringList{"A001| | | |5.0|一号店", "B001| | | |0.0|一号店"}));
    EXPECT_EQ(rows("select 商品编号 from 商品表 order by 商品编号"), (QStringList{"A001", "B001"}));

    // The old stock, grouped per product and warehouse, is what the stock is now.
    EXPECT_EQ(rows("select 商品编号||'|'||仓库||'|'||帐面数||'|'||盘点数||'|'||数量差 from 盘点明细记录表 "
                   "where 单号='2001' order by 商品编号"),
              (QStringList{"A001|一号店|4.0|8.0|4.0", "B001|二号店|0.0|2.0|2.0"}));
    EXPECT_EQ(shell::loadkucun_number(cs(), "A001"), 8);
    EXPECT_EQ(shell::loadkucun_number(cs(), "B001"), 2);
    EXPECT_EQ(rows("select count(*) from 调拨表"), QStringList{"0"});

    // Suppliers become partners, the one without purchases too; purchases
    // follow the new codes and what was paid becomes an opening row.
    EXPECT_EQ(rows("select 客户编号||'|'||客户名称||'|'||联系方式 from 客户表 where 客户类型='供应商' order by 客户编号"),
              (QStringList{"G001|供货甲|139", "G002|无进货|"}));
    EXPECT_EQ(rows("select 商号 from 采购明细表"), QStringList{"G001"});
    EXPECT_EQ(rows("select 单号||'|'||付款金额||'|'||单位编号||'|'||付款日期 from 供应商余额明细账"),
              QStringList{"期初|200.0|G001|2010-01-02"});

    // Customers: opening values, paid amounts of posted documents, documents
    // keyed by code.
    EXPECT_EQ(rows("select 客户编号||'|'||期初余额||'|'||期初积分 from 客户表 where 客户编号 in ('C1','C2') "
                   "order by 客户编号"),
              (QStringList{"C1|0.0|15.0", "C2|30.0|0.0"}));
    EXPECT_EQ(rows("select 单位编号||'|'||付款金额 from 客户余额明细账 order by 单位编号"),
              (QStringList{"C1|60.0", "C2|50.0"}));
    EXPECT_EQ(rows("select 单号||'|'||客户编号 from 销售记录表 order by 单号"),
              (QStringList{"TR5|C1", "XS1|C1", "XS2|C2", "XS3|C1"}));
    EXPECT_EQ(rows("select 有效 from 销售记录表 where 单号='TR5'"), QStringList{"-1"});
    // Lines: no colour, size or batch is a blank; the customer is the document's.
    EXPECT_EQ(rows("select 颜色||尺码||批次||'|'||客户名||'|'||客户编号 from 销售记录明细表"), QStringList{"   |甲|C1"});
    for (const char* gone : {"供应商表", "库存表", "库存明细账", "退货明细记录"})
        EXPECT_FALSE(shell::hasTable(cs(), gone)) << gone;
}

TEST_F(OldDatabaseTest, DecliningChangesNothing) {
    const QStringList before = everything();
    for (const auto& answers : {std::deque{ui::Answer::No}, std::deque{ui::Answer::Yes, ui::Answer::No}}) {
        dialogs.answers = answers;
        form1.N93Click();
        EXPECT_FALSE(form1.N93Done);
    }
    EXPECT_EQ(everything(), before);
    EXPECT_TRUE(form1.N41Marked);
}

TEST_F(OldDatabaseTest, AFailureHalfWayLeavesTheDatabaseAsItWas) {
    shell::dropColumn(cs(), "库存表", "数量");
    const QStringList before = everything();
    dialogs.answers = {ui::Answer::Yes, ui::Answer::Yes, ui::Answer::Yes};
    form1.N93Click();
    EXPECT_FALSE(form1.N93Done);
    EXPECT_EQ(dialogs.lastText(), "升级到专业版数据库失败，数据库没有改变。");
    EXPECT_EQ(everything(), before);
}

}  // namespace
