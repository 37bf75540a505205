/*
 * Runs the sales list window against a small database of four documents and checks its filters,
 * row figures, totals, deleting, posting and the hand-over to the saved-document window. The
 * fixture inserts documents, lines, ledger rows and reminders, then builds the list on a
 * main-window context whose rights string the tests edit. Most tests call showMarch, pick a row
 * with select, press a button, and compare both the dialog texts and the tables themselves. The
 * grid holds what the last query read, so a change made directly in the database shows only after
 * another search.
 */
#include "platform/db/query.h"
#include "platform/os/locale_formats.h"
#include "platform/ui/form_registry.h"
#include "sales/sales_look_form.h"
#include "sales/sales_forms.h"
#include "sales/sales_list_form.h"
#include "shell/main_window.h"
#include "shell/navigation.h"
#include "tests/fixtures/program_folder.h"
#include "tests/fixtures/scripted_dialogs.h"
#include <gtest/gtest.h>
#include "tests/fixtures/main_window_on_context.h"

namespace {

// Four documents around March 2024:
//   XS01 2024-03-05 总仓 张三 O'Neil posted, not cleared: 2×10 (cost 6) + 1×5 (cost 3), discount 2, paid 20
//   XS02 2024-03-20 门店 李四 Other  posted, cleared: a return of 1×10 (cost 6), paid -10
//   XS03 2024-03-10 总仓 张三 O'Neil unposted, no lines
//   XS04 2024-04-01 总仓 张三 O'Neil posted, not cleared: 1×7 (cost 4)
// XS01 is paid by its own row (20), by a batch settlement row (3) and, in the
// ledger of another customer, by a row that names it (1); it has two
// after-sales reminders, XS02 one.
class SalesMangerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The short date format is shared beyond this fixture, so the old value is kept and put
        // back in TearDown.
        savedDateFormat = os::shortDateFormat();
        os::setShortDateFormat(QStringLiteral("yyyy-MM-dd"));
        pf.exec(QStringLiteral(
            "INSERT INTO 客户表(客户编号,客户名称,客户类型,期初余额) VALUES ('C1','O''Neil','客户',20),"
            "('C2','Other','客户',5),('S1','Maker','供应商',100)"));
        // 有效 and 已清款 use -1 for yes and 0 for no; the assertions on posting compare with these
        // stored values.
        pf.exec(QStringLiteral(
            "INSERT INTO 销售记录表(单号,日期,仓库,业务员,客户编号,客户名称,优惠金额,已付金额,已清款,有效,运费,附加说明) VALUES "
            "('XS01','2024-03-05','总仓','张三','C1','O''Neil',2,20,0,-1,0,'加急'),"
            "('XS02','2024-03-20','门店','李四','C2','Other',0,-10,-1,-1,0,''),"
            "('XS03','2024-03-10','总仓','张三','C1','O''Neil',0,0,0,0,0,''),"
            "('XS04','2024-04-01','总仓','张三','C1','O''Neil',0,0,0,-1,0,'')"));
        pf.exec(QStringLiteral(
            "INSERT INTO 销售记录明细表(单号,商品编号,颜色,尺码,条码,批次,发货仓库,数量,实价,进价,短日期,有效) VALUES "
            "('XS01','P1','黑','M','','','总仓',2,10,6,'2024-03-05',-1),"
            "('XS01','P2','','','','','总仓',1,5,3,'2024-03-05',-1),"
            "('XS02','P1','黑','M','','','门店',-1,10,6,'2024-03-20',-1),"
            "('XS04','P1','黑','M','','','总仓',1,7,4,'2024-04-01',-1)"));
        // 单号 is the ledger row's own number and 销售单号 the sale it pays. They are equal in the row a
        // document writes itself and differ in the FK settlement rows.
        pf.exec(QStringLiteral(
            "INSERT INTO 客户余额明细账(单号,销售单号,单位编号,单位名称,付款金额,付款日期) VALUES "
            "('XS01','XS01','C1','O''Neil',20,'2024-03-05'),('FK01','XS01','C1','O''Neil',3,'2024-03-25'),"
            "('FK02','XS01','C2','Other',1,'2024-03-25'),('XS02','XS02','C2','Other',-10,'2024-03-20'),"
            "('FK03','XS04','C1','O''Neil',4,'2024-04-02')"));
        pf.exec(QStringLiteral("INSERT INTO 售后记录表(单号,客户名称,服务内容) VALUES "
                               "('XS01','O''Neil','回访'),('XS01','O''Neil','保养'),('XS02','Other','回访')"));
        form1.ConnStr = pf.connectionString();
        form1.CurUserName = QStringLiteral("管理员");
        form1.CurUserRights = QString(100, u'1');
        form1.DefaultWarehouse = QStringLiteral("总仓");
        ui::FormRegistry::add(QStringLiteral("TForm1"), &form1);
        list = std::make_unique<TSales_Manger>(form1);
    }
    void TearDown() override {
        // The list goes before its registry entry and before form1, which it was built on.
        list.reset();
        ui::FormRegistry::remove(QStringLiteral("TForm1"));
        os::setShortDateFormat(savedDateFormat);
    }

    QString one(const QString& sql) const { return db::Query::scalar(pf.connectionString(), sql).asString(); }
    // Shows the list on March 2024 with every filter empty.
    void showMarch() {
        list->show();
        // Text left in this box would narrow the list to one warehouse. YouxiaoCheck is not
        // touched, so a test that wants unposted documents unchecks it before calling.
        list->RzComboBox1->setEditText(QString());
        list->RzDateTimeEdit1->setDate(QDate(2024, 3, 1));
        list->RzDateTimeEdit2->setDate(QDate(2024, 3, 31));
        list->SpeedButton1Click();
    }
    QStringList numbers() const {
        QStringList n;
        for (int r = 0; r < list->DBGrideh1->recordCount(); ++r) n << value(r, "单号");
        return n;
    }
    QString value(int record, const char* field) const {
        return db::Field(list->DBGrideh1->value(record, QString::fromUtf8(field))).asString();
    }
    // ASSERT_ macros need a function returning void. A number that is not listed fails here,
    // before -1 could reach selectRow.
    void select(const QString& number) {
        const int r = numbers().indexOf(number);
        ASSERT_GE(r, 0);
        list->DBGrideh1->selectRow(r);
    }
    // The rows of every table a sales document writes, for one number.
    QString rowsOf(const QString& number) const {
        // The result reads document/lines/ledger/reminders. The ledger counts a row matching by
        // either column, so XS01 gives 1/2/3/2: its own row, FK01 and FK02. arg() fills every %1
        // with the quoted number.
        const QString n = u'\'' + number + u'\'';
        return one(QStringLiteral("select (select count(*) from 销售记录表 where 单号=%1)||'/'||"
                                  "(select count(*) from 销售记录明细表 where 单号=%1)||'/'||"
                                  "(select count(*) from 客户余额明细账 where 单号=%1 or 销售单号=%1)||'/'||"
                                  "(select count(*) from 售后记录表 where 单号=%1)")
                       .arg(n));
    }

    QString savedDateFormat;
    ProgramFolder pf;
    ScriptedDialogs script;
    MainWindowOnContext form1;
    std::unique_ptr<TSales_Manger> list;
};

TEST_F(SalesMangerTest, FiltersAreTrimmedAndTakenLiterally) {
    showMarch();
    EXPECT_EQ(numbers(), (QStringList{"XS01", "XS02"}));
    struct Case {
        QComboBox* box;
        QString text;
        QStringList expected;
    };
    // Padded texts must match as if trimmed, a part of a number is enough (\"2\" finds XS02), and
    // a lone quote must give an empty list rather than an SQL error.
    const QList<Case> boxes{
        {list->RzComboBox1, QStringLiteral(" 总仓 "), {"XS01"}},
        {list->RzComboBox2, QStringLiteral("李四"), {"XS02"}},
        {list->RzComboBox3, QStringLiteral(" 加急 "), {"XS01"}},
        {list->RzComboBox5, QStringLiteral(" 2 "), {"XS02"}},
        {list->RzComboBox5, QStringLiteral("'"), {}},
        {list->RzComboBox6, QStringLiteral("已清款"), {"XS02"}},
        {list->RzComboBox6, QStringLiteral("未清款"), {"XS01"}},
    };
    for (const Case& c : boxes) {
        c.box->setCurrentText(c.text);
        list->SpeedButton1Click();
        EXPECT_EQ(numbers(), c.expected) << c.box->objectName().toStdString() << " " << c.text.toStdString();
        // Each filter is put back to its neutral value so that the next case is tested alone; for
        // the cleared-state box that is 全部, not an empty text.
        c.box->setCurrentText(c.box == list->RzComboBox6 ? QStringLiteral("全部") : QString());
    }
    // Part of a name matches, but % stands for itself and not for a wildcard, so it finds nobody.
    for (const auto& [customer, expected] : {std::pair{"O'Ne", QStringList{"XS01"}},
                                            std::pair{" Other ", QStringList{"XS02"}},
                                            std::pair{"%", QStringList{}}}) {
        list->RzButtonEdit2->setText(QString::fromUtf8(customer));
        list->SpeedButton1Click();
        EXPECT_EQ(numbers(), expected) << customer;
    }
    list->RzButtonEdit2->clear();
    list->YouxiaoCheck->setChecked(false);
    list->SpeedButton1Click();
    EXPECT_EQ(numbers(), QStringList{"XS03"}) << "unposted documents only";
    // None of the searches, the quote included, may have raised a message.
    EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join(u'|').toStdString();
}

TEST_F(SalesMangerTest, RowsAndTotalsComeFromTheLinesAndTheLedger) {
    showMarch();
    ASSERT_EQ(numbers(), (QStringList{"XS01", "XS02"}));
    // Lines less discount: 2×10 + 1×5 - 2 = 23.
    EXPECT_EQ(value(0, "本次总额"), "23");
    // The amount 23 less the cost 2×6 + 1×3 = 15 leaves 8.
    EXPECT_EQ(value(0, "参考利润"), "8");
    EXPECT_EQ(value(0, "件数"), "3");
    EXPECT_EQ(value(0, "已付金额"), "20");
    // 23 less the 20 recorded on the document itself; the later settlement rows do not count in
    // this mode.
    EXPECT_EQ(value(0, "欠款余额"), "3");
    EXPECT_EQ(value(1, "本次总额"), "-10");

    EXPECT_EQ(list->PeriodCount->text(), "本期销售单数：2");
    EXPECT_EQ(list->PeriodPaid->text(), "本期收款总额：14") << "20 + 3 + 1 - 10, April's 4 left out";
    // 23 for XS01 and -10 for the return XS02: the period total is net of returns, which are also
    // shown apart.
    EXPECT_EQ(list->PeriodAmount->text(), "本期销售总额：13");
    EXPECT_EQ(list->PeriodReturns->text(), "本期退货总额：-10");
    EXPECT_EQ(list->PeriodDiscount->text(), "本期优惠总额：2");
    // XS04 joins outside the period, while the unposted XS03 is not counted.
    EXPECT_EQ(list->AllCount->text(), "全部销售单数：3");
    // The period's 14 plus the 4 paid for XS04 in April.
    EXPECT_EQ(list->AllPaid->text(), "全部收款总额：18");
    EXPECT_EQ(list->AllAmount->text(), "全部销售总额：20") << "25 - 10 + 7, less the discount 2";
    EXPECT_EQ(list->AllReturns->text(), "全部退货总额：-10");
    EXPECT_EQ(list->AllDiscount->text(), "全部优惠总额：2");
    EXPECT_EQ(list->AllOpening->text(), "全部期初余额：25") << "the supplier's 100 left out";

    // A document without lines still lists, with empty totals.
    list->YouxiaoCheck->setChecked(false);
    list->SpeedButton1Click();
    ASSERT_EQ(numbers(), QStringList{"XS03"});
    // With no lines there is nothing to sum, and the cells stay empty instead of showing 0.
    EXPECT_EQ(value(0, "本次总额"), "");
    EXPECT_EQ(value(0, "欠款余额"), "");

    // Paid from the ledger: every row that pays the document, whoever's.
    form1.PaidFromPayments = true;
    list->YouxiaoCheck->setChecked(true);
    list->SpeedButton1Click();
    // 20 + 3 + 1 = 24, the row in the other customer's ledger included, so the balance is 23 - 24
    // = -1.
    EXPECT_EQ(value(0, "已付金额"), "24");
    EXPECT_EQ(value(0, "欠款余额"), "-1");
}

TEST_F(SalesMangerTest, WithoutRight35NoProfitAndWithout23NoTotals) {
    // Index 34 is right 35 and index 22 is right 23. They are cleared before showMarch because the
    // search decides what is read.
    form1.CurUserRights[34] = u'0';
    form1.CurUserRights[22] = u'0';
    showMarch();
    // The profit must be missing from the data as well as from the grid's columns, not merely
    // hidden.
    EXPECT_FALSE(list->DBGrideh1->fieldNames().contains(QStringLiteral("参考利润")));
    EXPECT_EQ(list->DBGrideh1->columnOf(QStringLiteral("参考利润")), -1);
    EXPECT_FALSE(list->RzPanel3->isVisible());
    // The totals are not filled in either, so the hidden panel holds no figures.
    EXPECT_EQ(list->PeriodCount->text(), "");
}

TEST_F(SalesMangerTest, DeleteRemovesExactlyTheDocumentAndTheStockFollows) {
    const QString soldP1 =
        QStringLiteral("select 销售数 from 库存汇总表 where 商品编号='P1' and 仓库='总仓' and 颜色='黑'");
    // XS01 sold 2 of P1 from this warehouse and XS04 sold 1. The return XS02 belongs to the other
    // warehouse and does not count here.
    EXPECT_EQ(one(soldP1), "3");
    showMarch();
    select(QStringLiteral("XS01"));
    // One scripted answer, used by the first question: cancelling must leave all rows as they
    // were. The second click finds no scripted answer left and goes through.
    script.answers = {ui::Answer::Cancel};
    list->ToolButton5Click();
    EXPECT_EQ(rowsOf(QStringLiteral("XS01")), "1/2/3/2");

    list->ToolButton5Click();
    EXPECT_EQ(script.texts(), (QStringList{"确认删除这张销售单吗?单号：XS01", "确认删除这张销售单吗?单号：XS01",
                                           "操作完成，请稍候3-5秒再刷新，如果需要全部删除，请在[基础设置]中清空。"}));
    // The other customer's row naming the document stays.
    EXPECT_EQ(rowsOf(QStringLiteral("XS01")), "0/0/1/0");
    EXPECT_EQ(one(QStringLiteral("select 单位名称 from 客户余额明细账 where 销售单号='XS01'")), "Other");
    EXPECT_EQ(rowsOf(QStringLiteral("XS02")), "1/1/1/1");
    EXPECT_EQ(rowsOf(QStringLiteral("XS04")), "1/1/1/0");
    // 3 less the 2 of XS01 leaves the 1 of XS04.
    EXPECT_EQ(one(soldP1), "1");
    // One log entry for two clicks: the cancelled attempt writes none.
    EXPECT_EQ(one(QStringLiteral("select count(*) from 日志表 where 操作='删除销售单,单号:XS01'")), "1");
    EXPECT_EQ(numbers(), QStringList{"XS02"}) << "the list is read again";
}

TEST_F(SalesMangerTest, AFailedDeleteLeavesEveryRow) {
    // The last step fails: what went before is undone with it.
    pf.exec(QStringLiteral("CREATE TRIGGER stop BEFORE DELETE ON 售后记录表 BEGIN SELECT RAISE(ABORT,'stop'); END"));
    showMarch();
    select(QStringLiteral("XS01"));
    list->ToolButton5Click();
    EXPECT_EQ(script.lastText(), "删除销售单失败，单据没有删除。");
    EXPECT_EQ(rowsOf(QStringLiteral("XS01")), "1/2/3/2");
    // The sold count still includes the 2 of XS01, so the stock figures were rolled back along
    // with the rows.
    EXPECT_EQ(one(QStringLiteral("select 销售数 from 库存汇总表 where 商品编号='P1' and 仓库='总仓'")), "3");
}

TEST_F(SalesMangerTest, DeleteAndPostNeedRight23AndADocumentStillThere) {
    // XS03 is unposted and lists only with the box unchecked, so this comes before the search.
    list->YouxiaoCheck->setChecked(false);
    showMarch();
    ASSERT_EQ(numbers(), QStringList{"XS03"});
    // An unposted line is added so that posting has to change both the document and its lines.
    pf.exec(QStringLiteral("INSERT INTO 销售记录明细表(单号,商品编号,数量,实价,有效) VALUES ('XS03','P2',1,5,0)"));
    form1.CurUserRights[22] = u'0';
    list->FlatButton2Click();
    list->ToolButton5Click();
    // The right is checked before any question is asked, so each button shows just the refusal.
    EXPECT_EQ(script.texts(), (QStringList{"您没有23权限!", "您没有23权限!"}));
    EXPECT_EQ(one(QStringLiteral("select 有效 from 销售记录表 where 单号='XS03'")), "0");

    form1.CurUserRights[22] = u'1';
    script.shown.clear();
    list->FlatButton2Click();
    EXPECT_EQ(script.texts(), (QStringList{"确定所选销售单设为生效吗?", "操作完毕，有3-5秒的延迟，请稍后刷新。"}));
    EXPECT_EQ(one(QStringLiteral("select (select 有效 from 销售记录表 where 单号='XS03')||'/'||"
                                 "(select 有效 from 销售记录明细表 where 单号='XS03')")),
              "-1/-1");
    // 1 from XS01 and 1 from XS03, whose line counts as sold now that it is posted.
    EXPECT_EQ(one(QStringLiteral("select sum(销售数) from 库存汇总表 where 商品编号='P2'")), "2");

    // Another window removed the document meanwhile: nothing is reported done.
    pf.exec(QStringLiteral("DELETE FROM 销售记录表 WHERE 单号='XS03'"));
    script.shown.clear();
    list->FlatButton2Click();
    list->ToolButton5Click();
    EXPECT_EQ(script.texts(), (QStringList{"确定所选销售单设为生效吗?", "该销售单已不存在，请刷新列表。",
                                           "确认删除这张销售单吗?单号：XS03", "该销售单已不存在，请刷新列表。"}));
    // The refused delete must not touch the remaining line either.
    EXPECT_EQ(one(QStringLiteral("select count(*) from 销售记录明细表 where 单号='XS03'")), "1");

    list->YouxiaoCheck->setChecked(true);
    list->SpeedButton1Click();
    select(QStringLiteral("XS01"));
    script.shown.clear();
    list->FlatButton2Click();
    // An already posted document is answered at once, without the confirming question.
    EXPECT_EQ(script.texts(), QStringList{"该销售单已是有效状态！"});
}

TEST_F(SalesMangerTest, TheUnpaidViewListsEveryUnclearedPostedDocument) {
    list->show();
    // Filters that would hide the expected rows are set first: neither XS01 nor XS04 belongs to
    // 李四, and both are posted. The entry has to override them.
    list->RzComboBox2->setEditText(QStringLiteral("李四"));
    list->YouxiaoCheck->setChecked(false);
    // What the main window's entry does.
    const shell::NavEntry* entry =
        shell::findEntry(shell::quickListEntries(), QStringLiteral("未清款销售单列表"));
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->send(*list, form1));
    // XS04 is dated April, so the view is not bound to March. XS02 is left out as cleared and XS03
    // as unposted.
    EXPECT_EQ(numbers(), (QStringList{"XS01", "XS04"}));
}

}  // namespace

TEST_F(SalesMangerTest, OpeningADocumentHandsTheListToTheSavedDocumentWindow) {
    TSales_Dan_Look look(form1);
    // Makes the saved-document window reachable from the list; look is created first so that there
    // is a window to receive the document.
    sales::offerSalesEntries();
    showMarch();
    const QStringList listed = numbers();
    ASSERT_GE(listed.size(), 2);
    // The second row is opened so that a previous document exists to step back to.
    select(listed[1]);
    list->FlatButton1Click();
    EXPECT_EQ(look.FlatPanel2->text(), listed[1]);
    // The window gets the numbers in the order of the grid, which is the order its previous button
    // follows.
    EXPECT_EQ(look.property("DocumentNumbers").toStringList(), listed);
    look.ToolButton1Click();  // the previous document of the list
    EXPECT_EQ(look.FlatPanel2->text(), listed[0]);
    // look is a local destroyed when the test ends, so its name leaves the registry while it still
    // exists.
    ui::FormRegistry::remove(QStringLiteral("TSales_Dan_Look"));
}
