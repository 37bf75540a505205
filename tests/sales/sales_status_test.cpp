/*
 * Drives the sales list form through its menu actions and checks what they leave in the sale
 * headers, their lines, the customer ledger and the log. The fixture fills the tables first, then
 * opens the list on March 2024 and searches once, so the actions work on rows already loaded.
 * Results are read back by SQL, and the dialogs' texts are compared in the order shown. Flags are
 * stored as -1 for set and 0 for clear. Right n is the character at index n-1 of the user's rights
 * string.
 */
#include "platform/db/query.h"
#include "platform/os/locale_formats.h"
#include "platform/ui/form_registry.h"
#include "sales/sales_list_form.h"
#include "shell/main_window.h"
#include "tests/fixtures/program_folder.h"
#include "tests/fixtures/scripted_dialogs.h"
#include "tests/fixtures/table_rows.h"
#include <gtest/gtest.h>
#include "tests/fixtures/main_window_on_context.h"

namespace {

// March 2024, all posted:
//   XS01 2024-03-05 总仓 O'Neil not cleared: 2×10 + 1×5 (shipped from 门店 by mistake), discount 2, paid 20
//   XS02 2024-03-20 门店 Other  cleared: a return of 1×10 (special price), paid -10
//   XS03 2024-03-10 总仓 O'Neil without lines
// Lines without a header: XS77 (two lines, customer code "0") and XS88.
// Ledger: XS01's own payment 20 and a settlement's share 3 (FK01), a row of
// Other naming XS01 (FK02), and a row of a name no partner has, code "0".
class SalesStatusTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedDateFormat = os::shortDateFormat();
        os::setShortDateFormat(QStringLiteral("yyyy-MM-dd"));
        pf.exec(QStringLiteral("INSERT INTO 客户表(客户编号,客户名称,客户类型) VALUES ('C1','O''Neil','客户'),('C2','Other','客户')"));
        pf.exec(QStringLiteral(
            "INSERT INTO 销售记录表(单号,日期,仓库,客户编号,客户名称,优惠金额,已付金额,已清款,已对账,有效,运费,付款单号) VALUES "
            "('XS01','2024-03-05','总仓','C1','O''Neil',2,20,0,0,-1,0,'FK01'),"
            "('XS02','2024-03-20','门店','C2','Other',0,-10,-1,0,-1,0,''),"
            "('XS03','2024-03-10','总仓','0','O''Neil',0,0,0,0,-1,0,'')"));
        pf.exec(QStringLiteral(
            "INSERT INTO 销售记录明细表(单号,商品编号,发货仓库,数量,实价,特价,客户编号,客户名,销售员,付款方式,短日期,有效) VALUES "
            "('XS01','P1','总仓',2,10,0,'C1','O''Neil','小王','现金','2024-03-05',-1),"
            "('XS01','P2','门店',1,5,0,'C1','O''Neil','小王','现金','2024-03-05',-1),"
            "('XS02','P1','门店',-1,10,-1,'C2','Other','小李','银行','2024-03-20',-1),"
            "('XS77','P1','分店',1,8,0,'0','O''Neil','小王','现金','2024-03-07',-1),"
            "('XS77','P2','分店',1,4,0,'0','O''Neil','小王','现金','2024-03-07',-1),"
            "('XS88','P2','总仓',1,4,0,'C2','Other','小李','银行','2024-03-08',-1)"));
        pf.exec(QStringLiteral(
            "INSERT INTO 客户余额明细账(单号,销售单号,单位编号,单位名称,付款金额,付款日期) VALUES "
            "('XS01','XS01','C1','O''Neil',20,'2024-03-05'),('FK01','XS01','C1','O''Neil',3,'2024-03-25'),"
            "('FK02','XS01','C2','Other',1,'2024-03-25'),('FK03','','0','Nobody',5,'2024-03-26')"));
        form1.ConnStr = pf.connectionString();
        form1.CurUserName = QStringLiteral("管理员");
        // All 100 rights are granted; tests withdraw one by setting its character to 0. The form
        // sees the change without being rebuilt.
        form1.CurUserRights = QString(100, u'1');
        form1.DanjiaCaption = QStringLiteral("零售价");
        ui::FormRegistry::add(QStringLiteral("TForm1"), &form1);
        list = std::make_unique<TSales_Manger>(form1);
        list->show();
        list->RzComboBox1->setEditText(QString());
        list->RzDateTimeEdit1->setDate(QDate(2024, 3, 1));
        list->RzDateTimeEdit2->setDate(QDate(2024, 3, 31));
        list->SpeedButton1Click();
    }
    void TearDown() override {
        list.reset();
        ui::FormRegistry::remove(QStringLiteral("TForm1"));
        os::setShortDateFormat(savedDateFormat);
    }

    QString one(const QString& sql) const { return db::Query::scalar(pf.connectionString(), sql).asString(); }
    // Cells are joined by a slash and rows by a space, so two columns of three headers read like
    // 0/20 -1/-10 -1/0.
    QString rows(const QString& sql) const { return tableRows(pf.connectionString(), sql); }
    QString headers(const char* columns) const {
        return rows(QStringLiteral("select %1 from 销售记录表 order by 单号").arg(QString::fromUtf8(columns)));
    }
    // Finds the row by number instead of by position, so tests do not depend on the grid's sort
    // order. FAIL() returns from this helper only; the calling test carries on after it.
    void select(const char* number) {
        for (int r = 0; r < list->DBGrideh1->recordCount(); ++r)
            if (db::Field(list->DBGrideh1->value(r, QStringLiteral("单号"))).asString() == QString::fromUtf8(number))
                return list->DBGrideh1->selectRow(r);
        FAIL() << number;
    }
    // The text is a LIKE pattern: without a percent sign it has to match the whole entry, with one
    // at the end it counts the entries of any number.
    int logs(const QString& like) const {
        return one(QStringLiteral("select count(*) from 日志表 where 操作 like '") + like + u'\'').toInt();
    }

    QString savedDateFormat;
    ProgramFolder pf;
    ScriptedDialogs script;
    MainWindowOnContext form1;
    // Declared last, so it is destroyed first, while form1 and the database folder still exist.
    std::unique_ptr<TSales_Manger> list;
};

TEST_F(SalesStatusTest, TheSelectedDocumentsFlags) {
    select("XS03");
    list->N12->trigger();
    EXPECT_EQ(headers("已清款,已付金额"), "0/20 -1/-10 -1/0") << "no lines: paid 0, not a failed statement";
    select("XS01");
    list->N12->trigger();
    EXPECT_EQ(headers("已清款,已付金额"), "-1/23 -1/-10 -1/0") << "paid its total: lines 25 less discount 2";
    // Clearing had raised the paid amount from 20 to 23; taking it back sets 0, not the earlier
    // 20.
    list->N13->trigger();
    EXPECT_EQ(headers("已清款,已付金额"), "0/0 -1/-10 -1/0");
    list->N8->trigger();
    EXPECT_EQ(headers("已对账"), "-1 0 0");
    list->N9->trigger();
    EXPECT_EQ(headers("已对账"), "0 0 0");
    EXPECT_EQ(script.texts().mid(0, 2), (QStringList{"确认改为已清款?单号：XS03", "操作完毕,请刷新。"}));
    // Each confirmed action records a question and a closing message, so index 4 is the third
    // action's question.
    EXPECT_EQ(script.texts()[4], "确认改为未清款?单号：XS01");
    for (const char* text : {"销售单改为已清款状态，单号：XS01", "销售单改为未清款状态，单号：XS01",
                             "销售单改为已对账状态，单号：XS01", "销售单改为未对账状态，单号：XS01"})
        EXPECT_EQ(logs(QString::fromUtf8(text)), 1) << text;

    // Every one of them needs right 23, reconciling included.
    form1.CurUserRights[22] = u'0';
    script.shown.clear();
    // Each action is stopped before its question, so the record holds one refusal apiece, in the
    // order triggered. N7 words its refusal without the number.
    for (QAction* a : {list->N12, list->N13, list->N8, list->N9, list->N19, list->N11, list->N7, list->N20}) a->trigger();
    EXPECT_EQ(script.texts(), (QStringList{"您没有23权限!", "您没有23权限!", "您没有23权限!", "您没有23权限!",
                                           "您没有23权限!", "您没有23权限!", "您没有权限!", "您没有23权限!"}));
    EXPECT_EQ(headers("已对账"), "0 0 0");
}

TEST_F(SalesStatusTest, InvalidRemovesTheCustomersPaymentsInOneTransaction) {
    const QString ledger = QStringLiteral("select group_concat(单号,' ') from (select 单号 from 客户余额明细账 order by 编号)");
    // Makes the change to the lines fail inside the database. The ledger rows and the header must
    // then be as before, whichever of them had been touched by that point.
    pf.exec(QStringLiteral("CREATE TRIGGER stop BEFORE UPDATE OF 有效 ON 销售记录明细表 BEGIN SELECT RAISE(ABORT,'stop'); END"));
    select("XS01");
    list->N19->trigger();
    EXPECT_EQ(script.lastText(), "改为无效单据失败，数据没有改变。");
    EXPECT_EQ(one(ledger), "XS01 FK01 FK02 FK03");
    EXPECT_EQ(headers("有效"), "-1 -1 -1");

    pf.exec(QStringLiteral("DROP TRIGGER stop"));
    script.shown.clear();
    list->N19->trigger();
    EXPECT_EQ(script.texts(), (QStringList{"确认要把这个销售单改为无效状态吗，此销售单的付款记录同时会被删除，单号：XS01",
                                           "操作完毕,请刷新。"}));
    // XS01 and FK01 carry both the sale number and customer C1, and go; FK02 has the sale number
    // but belongs to C2.
    EXPECT_EQ(one(ledger), "FK02 FK03") << "another customer's row naming it stays";
    // The trailing slash is an empty last cell: the settlement number FK01 is gone from the
    // header.
    EXPECT_EQ(rows(QStringLiteral("select 有效,已清款,付款单号 from 销售记录表 where 单号='XS01'")), "0/0/");
    EXPECT_EQ(one(QStringLiteral("select group_concat(有效) from 销售记录明细表 where 单号='XS01'")), "0,0");
    EXPECT_EQ(logs(QStringLiteral("销售单改为无效状态，单号：XS01")), 1);
}

TEST_F(SalesStatusTest, ListWideChangesTouchTheListedDocumentsOnlyAndAllOrNothing) {
    list->N11->trigger();
    EXPECT_EQ(script.texts(), (QStringList{"确认把列表销售单都改为已清款状态吗?", "操作完成，请稍候3-5秒再刷新。"}));
    EXPECT_EQ(list->StatusPanels[1]->text(), "操作进度：3/3");
    // Same arithmetic as for one document: XS01 is 25 - 2 = 23, XS02 is -1×10 = -10, XS03 has no
    // lines and gets 0.
    EXPECT_EQ(headers("已清款,已付金额"), "-1/23 -1/-10 -1/0");
    list->N3->trigger();
    EXPECT_EQ(headers("已清款,已付金额"), "0/23 0/-10 0/0") << "the paid amounts stay";
    list->N7->trigger();
    EXPECT_EQ(headers("已对账"), "-1 -1 -1");
    EXPECT_EQ(logs(QStringLiteral("销售单改为已清款,单号:%")), 3);
    EXPECT_EQ(logs(QStringLiteral("销售单改为已对账,单号:%")), 3);

    const QString special = QStringLiteral("select group_concat(特价,' ') from (select 特价 from 销售记录明细表 order by 编号)");
    list->N16->trigger();
    // In insertion order the lines are two of XS01, one of XS02, two of XS77 and one of XS88; only
    // the first three have a header in the list.
    EXPECT_EQ(one(special), "-1 -1 -1 0 0 0") << "lines without a listed document keep theirs";
    list->N18->trigger();
    EXPECT_EQ(one(special), "0 0 0 0 0 0");
    EXPECT_EQ(logs(QStringLiteral("列表销售单改为特价不积分")), 1);
    EXPECT_EQ(logs(QStringLiteral("列表销售明细商品改为积分")), 1);

    // The last row fails: the rows before it are not left changed.
    pf.exec(QStringLiteral("CREATE TRIGGER stop BEFORE UPDATE ON 销售记录表 WHEN OLD.单号='XS03' "
                           "BEGIN SELECT RAISE(ABORT,'stop'); END"));
    list->N11->trigger();
    EXPECT_EQ(script.lastText(), "改为已清款失败，数据没有改变。");
    EXPECT_EQ(headers("已清款"), "0 0 0");
    // Still the 3 entries of the first run: the failed run leaves no trace in the log either.
    EXPECT_EQ(logs(QStringLiteral("销售单改为已清款,单号:%")), 3);
}

TEST_F(SalesStatusTest, WarehouseRepairNeedsRights3And23AndKeepsOrphanLines) {
    form1.CurUserRights[2] = u'0';
    list->x1->trigger();
    form1.CurUserRights[2] = u'1';
    form1.CurUserRights[22] = u'0';
    list->x1->trigger();
    EXPECT_EQ(script.texts(), (QStringList{"您没有3权限!", "您没有23权限!"}));
    form1.CurUserRights[22] = u'1';
    script.shown.clear();
    list->x1->trigger();
    // Only XS01's second line disagrees with its header, 门店 against 总仓. XS77 and XS88 have no
    // header to take a warehouse from and stay as they are.
    EXPECT_EQ(script.texts(), (QStringList{"确认进行-所有销售单仓库问题修复?", "更新调整完毕。\n调整了1行销售明细的发货仓库。"}));
    EXPECT_EQ(one(QStringLiteral("select group_concat(发货仓库,' ') from (select 发货仓库 from 销售记录明细表 order by 编号)")),
              "总仓 总仓 门店 分店 分店 总仓");
}

TEST_F(SalesStatusTest, CheckingTheLinesAddsOneHeaderPerOrphanDocumentAndRepairsCodes) {
    list->N20->trigger();
    // mid(1) drops the opening question. XS77 has two lines but yields one message and one header.
    EXPECT_EQ(script.texts().mid(1), (QStringList{"找到错误单据，已初步修复，单号：XS77", "找到错误单据，已初步修复，单号：XS88"}));
    // Salesman, warehouse, account and date match the lines, the price type form1's DanjiaCaption.
    // The code is C1 although the lines carried 0, because the name O'Neil is found among the
    // customers.
    EXPECT_EQ(rows(QStringLiteral("select 客户名称,客户编号,业务员,仓库,收款账户,有效,日期,运费,备注,价格类型,已清款,已付金额,"
                                  "优惠金额 from 销售记录表 where 单号='XS77'")),
              "O'Neil/C1/小王/分店/现金/-1/2024-03-07/0/销售单/零售价/0/0/0");
    EXPECT_EQ(one(QStringLiteral("select count(*) from 销售记录表 where 单号='XS88'")), "1");
    // Codes "0" take the code of the name; a name no partner has keeps "0".
    EXPECT_EQ(one(QStringLiteral("select 客户编号 from 销售记录表 where 单号='XS03'")), "C1");
    EXPECT_EQ(one(QStringLiteral("select count(*) from 销售记录明细表 where 客户编号='0'")), "0");
    EXPECT_EQ(one(QStringLiteral("select 单位编号 from 客户余额明细账 where 单号='FK03'")), "0");

    // Nothing left to repair: no message.
    script.shown.clear();
    // FK03 still has code 0 but is not counted as repaired, so a second run reports zeros and
    // shows the question alone.
    list->N20->trigger();
    EXPECT_EQ(script.texts().size(), 1);
    EXPECT_EQ(list->StatusPanels[1]->text(), "检查完毕：修复客户编号0行，补建单据0张。");
}

}  // namespace
