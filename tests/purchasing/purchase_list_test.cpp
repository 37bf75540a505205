/*
 * Exercises the purchase list form on a small database of five documents, their lines and a
 * payment ledger. A test narrows the list by filters, selects a row by its number, triggers a
 * button or menu action, and then checks the dialogs shown, the rows left in the tables and the
 * log entries. The documents are chosen so that posted and unposted, cleared and uncleared, and
 * exact and partly matching numbers can be told apart. Several tests also take a right away or
 * make the database refuse a change, to show that nothing is altered then.
 */
#include "platform/db/query.h"
#include "platform/os/locale_formats.h"
#include "platform/ui/form_registry.h"
#include "purchasing/supplier_settlement_form.h"
#include "purchasing/purchase_document_entry.h"
#include "purchasing/purchase_list_form.h"
#include "shell/main_window.h"
#include "shell/navigation.h"
#include "tests/fixtures/main_window_on_context.h"
#include "tests/fixtures/program_folder.h"
#include "tests/fixtures/scripted_dialogs.h"
#include "tests/fixtures/table_rows.h"
#include <QFile>
#include <gtest/gtest.h>

namespace {

// A stand-in for the saved purchase document's window: it records what the
// list hands over.
class FakeLook : public QWidget {
public:
    FakeLook() {
        // The handler captures this, so it must not outlive the object; the destructor withdraws
        // it. A test has to create a FakeLook before the list opens a document, or there is
        // nothing here to record the call.
        purchasing::openPurchaseDocument.offer([this](const QString& number, const QStringList& listed) {
            setProperty("DocumentNumbers", listed);
            opened << number;
        });
    }
    ~FakeLook() override { purchasing::openPurchaseDocument.withdraw(); }
    QStringList opened;
};

// Purchases around March 2024:
//   JH01     2024-03-05 总仓 张三 O'Brien posted, not cleared: 2×10 (cost 8) + 1×5 (cost 3), discount 2, paid 20
//   JH010001 2024-03-06 总仓 张三 O'Brien posted, not cleared: 1×9 (cost 7)
//   JH02     2024-03-20 门店 李四 Maker   posted, cleared: a return of 1×10, paid -10
//   JH03     2024-03-10 总仓 张三 O'Brien unposted, no lines
//   JH04     2024-04-01 总仓 张三 Maker   unposted: 3 of P1 at 9 (retail 12, cost 8, wholesale 11, member 10)
// Ledger: JH01's own payment 20, a settlement's share 3 (FK01), O'Brien's
// prepayment 50 without a document number (FK02), JH02's refund -10.
class PurchaseMangerTest : public ::testing::Test {
protected:
    // The rows are inserted before the list is built, and the main window is registered before it
    // as well. TearDown runs the other way round, so the list is gone before its main window
    // leaves the registry.
    void SetUp() override {
        savedDateFormat = os::shortDateFormat();
        os::setShortDateFormat(QStringLiteral("yyyy-MM-dd"));
        // C1 is a customer with an opening balance of 20, there to show that the supplier total of
        // 150 leaves it out. The doubled quote stores O'Brien, a name that would break any
        // statement it was pasted into unescaped.
        pf.exec(QStringLiteral(
            "INSERT INTO 客户表(客户编号,客户名称,客户类型,期初余额) VALUES ('S1','O''Brien','供应商',100),"
            "('S2','Maker','供应商',50),('C1','Cust','客户',20)"));
        // These prices differ on purpose from those on the lines below: P1 costs 7 here but 8 on
        // JH01, so a test can tell which of the two an action wrote.
        pf.exec(QStringLiteral(
            "INSERT INTO 商品表(商品编号,品名,进价,单价,批发价,会员价) VALUES ('P1','衬衫',7,14,12,13),('P2','裤子',3,6,5,5)"));
        // The flags 已清款 and 有效 hold -1 for yes and 0 for no. JH010001 contains JH01, which
        // separates an exact match from a search by containment.
        pf.exec(QStringLiteral(
            "INSERT INTO 采购明细表(单号,日期,仓库,采购员,商号,商名,优惠金额,已付金额,已清款,有效,运费,附加说明) VALUES "
            "('JH01','2024-03-05','总仓','张三','S1','O''Brien',2,20,0,-1,0,'加急'),"
            "('JH010001','2024-03-06','总仓','张三','S1','O''Brien',0,0,0,-1,0,''),"
            "('JH02','2024-03-20','门店','李四','S2','Maker',0,-10,-1,-1,0,''),"
            "('JH03','2024-03-10','总仓','张三','S1','O''Brien',0,0,0,0,0,''),"
            "('JH04','2024-04-01','总仓','张三','S2','Maker',0,0,0,0,0,'')"));
        pf.exec(QStringLiteral(
            "INSERT INTO 采购明细记录表(单号,商品编号,颜色,尺码,条码,批次,仓库,商号,商名,数量,实价,进价,单价,批发价,会员价,短日期,有效) "
            "VALUES ('JH01','P1','黑','M','','','总仓','S1','O''Brien',2,10,8,15,12,13,'2024-03-05',-1),"
            "('JH01','P2','','','','','总仓','S1','O''Brien',1,5,3,6,5,5,'2024-03-05',-1),"
            "('JH010001','P1','黑','M','','','总仓','S1','O''Brien',1,9,7,14,12,13,'2024-03-06',-1),"
            "('JH02','P1','黑','M','','','门店','S2','Maker',-1,10,8,15,12,13,'2024-03-20',-1),"
            "('JH04','P1','黑','M','','','总仓','S2','Maker',3,9,8,12,11,10,'2024-04-01',0)"));
        // A row has its own number in 单号 and the purchase it pays in 进货单号. For JH01 and JH02 the
        // two are equal; FK01 pays towards JH01 under another number, and FK02 names no purchase.
        pf.exec(QStringLiteral(
            "INSERT INTO 供应商余额明细账(单号,进货单号,单位编号,单位名称,付款金额,付款日期) VALUES "
            "('JH01','JH01','S1','O''Brien',20,'2024-03-05'),('FK01','JH01','S1','O''Brien',3,'2024-03-25'),"
            "('FK02','','S1','O''Brien',50,'2024-03-25'),('JH02','JH02','S2','Maker',-10,'2024-03-20')"));
        form1.ConnStr = pf.connectionString();
        form1.CurUserName = QStringLiteral("管理员");
        // Rights are one character per position and all are granted here; the tests take one away
        // by setting index 2 to '0'.
        form1.CurUserRights = QString(100, u'1');
        ui::FormRegistry::add(QStringLiteral("TForm1"), &form1);
        list = std::make_unique<TJinHuoManger>(form1);
    }
    void TearDown() override {
        list.reset();
        ui::FormRegistry::remove(QStringLiteral("TForm1"));
        os::setShortDateFormat(savedDateFormat);
    }

    // Reads a single value as text, so counts are compared with strings such as "4".
    QString one(const QString& sql) const { return db::Query::scalar(pf.connectionString(), sql).asString(); }
    // Returns a whole result as one string, with columns joined by a slash and rows by a space, as
    // in "-1/23 -1/0".
    QString rows(const QString& sql) const { return tableRows(pf.connectionString(), sql); }
    // Sets the dates after show and then runs the search itself. The other filters stay as the
    // test left them, so a test that wants unposted documents unticks YouxiaoCheck beforehand.
    void showMarch() {
        list->show();
        list->RzDateTimeEdit1->setDate(QDate(2024, 3, 1));
        list->RzDateTimeEdit2->setDate(QDate(2024, 3, 31));
        list->SpeedButton1Click();
    }
    QStringList numbers() const { return column("单号"); }
    QStringList column(const char* field) const {
        QStringList values;
        // Values come in list order, so comparing a column also checks the order of the rows.
        for (int r = 0; r < list->DBGrideh1->recordCount(); ++r) values << value(r, field);
        return values;
    }
    QString value(int record, const char* field) const {
        return db::Field(list->DBGrideh1->value(record, QString::fromUtf8(field))).asString();
    }
    void select(const QString& number) {
        // indexOf compares whole strings, so JH01 does not pick JH010001.
        const int r = numbers().indexOf(number);
        // A failed ASSERT leaves this helper but not the calling test, which then goes on with
        // whatever row was current.
        ASSERT_GE(r, 0) << number.toStdString();
        list->DBGrideh1->selectRow(r);
    }
    // Header/lines/ledger rows of one number.
    QString rowsOf(const QString& number) const {
        // The number is put between quotes as it is, so it must not contain one itself. The ledger
        // count takes a row that matches in either number column: JH01 gives 1/2/2, its own
        // payment and FK01.
        const QString n = u'\'' + number + u'\'';
        return one(QStringLiteral("select (select count(*) from 采购明细表 where 单号=%1)||'/'||"
                                  "(select count(*) from 采购明细记录表 where 单号=%1)||'/'||"
                                  "(select count(*) from 供应商余额明细账 where 单号=%1 or 进货单号=%1)")
                       .arg(n));
    }
    int logs(const QString& like) const {
        // The pattern goes into the statement unescaped, so a caller doubles any quote. Without a
        // % it has to match the whole log text, which keeps JH01 from counting an entry for
        // JH010001.
        return one(QStringLiteral("select count(*) from 日志表 where 操作 like '") + like + u'\'').toInt();
    }

    QString savedDateFormat;
    ProgramFolder pf;
    ScriptedDialogs script;
    MainWindowOnContext form1;
    std::unique_ptr<TJinHuoManger> list;
};

TEST_F(PurchaseMangerTest, FiltersAreBoundAndKeepTheirConditions) {
    showMarch();
    EXPECT_EQ(numbers(), (QStringList{"JH01", "JH010001", "JH02"}));
    // Pairs a filter box with the text typed into it and the numbers that should remain of the
    // three March documents.
    struct Case {
        QComboBox* box;
        QString text;
        QStringList expected;
    };
    // Blanks around a text are ignored. The lone quote and the percent sign find nothing, so
    // neither ends the SQL string nor acts as a wildcard.
    const QList<Case> boxes{
        {list->RzComboBox1, QStringLiteral(" 门店 "), {"JH02"}},
        {list->RzComboBox2, QStringLiteral("李四"), {"JH02"}},
        {list->RzComboBox3, QStringLiteral(" 加急 "), {"JH01"}},
        {list->RzComboBox5, QStringLiteral(" JH01 "), {"JH01", "JH010001"}},
        {list->RzComboBox5, QStringLiteral("'"), {}},
        {list->RzComboBox5, QStringLiteral("%"), {}},
        {list->RzComboBox6, QStringLiteral("已清款"), {"JH02"}},
        {list->RzComboBox6, QStringLiteral("未清款"), {"JH01", "JH010001"}},
    };
    for (const Case& c : boxes) {
        c.box->setCurrentText(c.text);
        list->SpeedButton1Click();
        EXPECT_EQ(numbers(), c.expected) << c.box->objectName().toStdString() << " " << c.text.toStdString();
        // Each box is reset before the next case, or the conditions would add up. RzComboBox6 goes
        // back to 全部, the others to empty.
        c.box->setCurrentText(c.box == list->RzComboBox6 ? QStringLiteral("全部") : QString());
    }
    // Part of the name is enough, and its quote has to reach the database as data.
    list->RzButtonEdit2->setText(QStringLiteral("O'Br"));
    list->SpeedButton1Click();
    EXPECT_EQ(numbers(), (QStringList{"JH01", "JH010001"}));
    // "全部" keeps the supplier keyword.
    list->ToolButton19->click();
    EXPECT_EQ(numbers(), (QStringList{"JH01", "JH010001"}));
    // The button widens the period to this end date, and that is why JH04 of April can appear in
    // the next search.
    EXPECT_EQ(list->RzDateTimeEdit2->date(), QDate(2079, 1, 1));
    list->RzButtonEdit2->clear();
    list->YouxiaoCheck->setChecked(false);
    list->SpeedButton1Click();
    EXPECT_EQ(numbers(), (QStringList{"JH03", "JH04"})) << "unposted documents only";
    EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join(u'|').toStdString();
}

TEST_F(PurchaseMangerTest, RowsAndTotalsComeFromTheLinesAndTheLedger) {
    showMarch();
    ASSERT_EQ(numbers(), (QStringList{"JH01", "JH010001", "JH02"}));
    // JH01: 2×10 + 1×5 = 25, less the discount 2, is 23. The return in JH02 has quantity -1 and so
    // gives -10.
    EXPECT_EQ(column("本次总额"), (QStringList{"23", "9", "-10"}));
    EXPECT_EQ(column("件数"), (QStringList{"3", "1", "-1"}));
    EXPECT_EQ(column("已付金额"), (QStringList{"20", "0", "-10"}));
    // The amount still owed is the total less the paid amount: 23 - 20 = 3, 9 - 0 = 9, and -10 -
    // (-10) = 0.
    EXPECT_EQ(column("欠款余额"), (QStringList{"3", "9", "0"}));

    EXPECT_EQ(list->PeriodCount->text(), "本期进货单数：3");
    // 20 + 3 + 50 - 10 = 63, taken from the ledger. The paid column of the rows above adds up to
    // just 10, since it knows neither the settlement share nor the prepayment.
    EXPECT_EQ(list->PeriodPaid->text(), "本期付款总额：63") << "every payment of the month, the prepayment too";
    // 23 + 9 - 10 = 22, so returns are already taken off this total, and the next line shows them
    // again by themselves.
    EXPECT_EQ(list->PeriodAmount->text(), "本期进货总额：22");
    EXPECT_EQ(list->PeriodReturns->text(), "本期退货总额：-10");
    EXPECT_EQ(list->PeriodDiscount->text(), "本期优惠金额：2");
    // The unposted JH03 and JH04 do not count, so the overall figures equal those of March.
    EXPECT_EQ(list->AllCount->text(), "全部进货单数：3");
    EXPECT_EQ(list->AllPaid->text(), "全部付款总额：63");
    EXPECT_EQ(list->AllAmount->text(), "全部进货总额：22") << "posted lines 25 + 9 - 10, less the discount 2";
    EXPECT_EQ(list->AllReturns->text(), "全部退货总额：-10");
    EXPECT_EQ(list->AllDiscount->text(), "全部优惠金额：2");
    EXPECT_EQ(list->AllOpening->text(), "全部期初余额：150") << "suppliers only";

    // A document without lines lists with empty figures.
    list->YouxiaoCheck->setChecked(false);
    list->SpeedButton1Click();
    ASSERT_EQ(numbers(), (QStringList{"JH03"}));
    EXPECT_EQ(value(0, "本次总额"), "");
    EXPECT_EQ(value(0, "欠款余额"), "");

    // Paid from the ledger: every row naming the document, whoever's.
    form1.PaidFromPayments = true;
    list->YouxiaoCheck->setChecked(true);
    list->SpeedButton1Click();
    EXPECT_EQ(column("已付金额"), (QStringList{"23", "", "-10"}));
    EXPECT_EQ(value(0, "欠款余额"), "0");
}

TEST_F(PurchaseMangerTest, ShowDocumentOpensExactlyThatNumberWithoutShowingTheList) {
    FakeLook look;
    // Both filters would hide JH01, a document of 总仓 from O'Brien. It has to open all the same, so
    // showDocument may not search under filters left from earlier use.
    list->RzComboBox1->setEditText(QStringLiteral("门店"));
    list->RzButtonEdit2->setText(QStringLiteral("Maker"));
    list->showDocument(QStringLiteral("JH01"));
    EXPECT_EQ(look.opened, QStringList{"JH01"}) << "never JH010001, which contains it";
    EXPECT_EQ(look.property("DocumentNumbers").toStringList(), QStringList{"JH01"});
    EXPECT_FALSE(list->isVisible());
    // The list still searches by containment when a person types a number.
    list->SpeedButton1Click();
    EXPECT_EQ(numbers(), (QStringList{"JH01", "JH010001"}));
    // Open from the list: the listed numbers go with it.
    select(QStringLiteral("JH010001"));
    // The selected number is opened, and the numbers of all listed rows travel along as the second
    // argument.
    list->FlatButton1Click();
    EXPECT_EQ(look.opened.last(), "JH010001");
    EXPECT_EQ(look.property("DocumentNumbers").toStringList(), (QStringList{"JH01", "JH010001"}));
}

TEST_F(PurchaseMangerTest, BatchSettlementOpensOnTheCurrentRowsSupplier) {
    TGongyingJZ settlement(form1);
    // The registry is given the address of a local object, so the entry is removed again before
    // the test ends.
    ui::FormRegistry::add(QStringLiteral("TGongyingJZ"), &settlement);
    showMarch();
    // JH02 belongs to Maker, while the first row belongs to O'Brien; a form that took the first
    // row would show the wrong supplier.
    select(QStringLiteral("JH02"));
    list->FlatButton10Click();
    EXPECT_TRUE(settlement.isVisible());
    EXPECT_EQ(settlement.Panel1->text(), QStringLiteral(" Maker"));
    EXPECT_EQ(settlement.Label15->text(), QStringLiteral("S2"));
    EXPECT_EQ(settlement.Label12->text(), QStringLiteral("Maker"));
    settlement.close();
    ui::FormRegistry::remove(QStringLiteral("TGongyingJZ"));
}

TEST_F(PurchaseMangerTest, TheUnpaidViewListsEveryUnclearedPostedDocument) {
    list->show();
    // This filter would leave JH02 alone, which is cleared. The expected rows are both from 总仓, so
    // the navigation entry has to drop the old filter.
    list->RzComboBox1->setEditText(QStringLiteral("门店"));
    const shell::NavEntry* entry = shell::findEntry(shell::quickListEntries(), QStringLiteral("未清款进货单列表"));
    ASSERT_NE(entry, nullptr);
    // The entry is sent to the list itself with no search pressed here, so sending it must also
    // run the query.
    ASSERT_TRUE(entry->send(*list, form1));
    EXPECT_EQ(numbers(), (QStringList{"JH01", "JH010001"}));
}

TEST_F(PurchaseMangerTest, DeleteTakesTheDocumentAndItsPaymentsAndCanRestoreCosts) {
    showMarch();
    select(QStringLiteral("JH01"));
    // Without the right the refusal is the single message: no question is asked, and the document
    // is still there for the second attempt.
    form1.CurUserRights[2] = u'0';
    list->ToolButton5Click();
    EXPECT_EQ(script.texts(), QStringList{"您没有权限!"});
    form1.CurUserRights[2] = u'1';

    script.shown.clear();
    // The answers are used in the order of the questions: Ok for the deletion, Yes for restoring
    // the costs. The closing message needs none.
    script.answers = {ui::Answer::Ok, ui::Answer::Yes};
    list->ToolButton5Click();
    EXPECT_EQ(script.texts(), (QStringList{"确认删除这张进货单吗?单号：JH01", "是否要恢复商品档案里面的商品进价为此之前的进价？",
                                           "操作完成，请稍候3-5秒再刷新，如果需要全部删除，请在[基础设置]中清空。"}));
    EXPECT_EQ(rowsOf(QStringLiteral("JH01")), "0/0/0") << "its own payment and the settlement's share go";
    // P1 goes from 7 to the 8 kept on JH01's line; P2 has 3 in both places and shows no
    // difference.
    EXPECT_EQ(rows(QStringLiteral("select 进价 from 商品表 order by 商品编号")), "8 3");
    EXPECT_EQ(rowsOf(QStringLiteral("JH010001")), "1/1/0");
    EXPECT_EQ(one(QStringLiteral("select count(*) from 供应商余额明细账 where 单号='FK02'")), "1");
    EXPECT_EQ(logs(QStringLiteral("删除进货单,单号:JH01")), 1);
    EXPECT_EQ(numbers(), (QStringList{"JH010001", "JH02"})) << "the list is read again";

    // Without restoring, the products keep their cost.
    script.answers = {ui::Answer::Ok, ui::Answer::No};
    select(QStringLiteral("JH010001"));
    list->ToolButton5Click();
    EXPECT_EQ(rowsOf(QStringLiteral("JH010001")), "0/0/0");
    EXPECT_EQ(one(QStringLiteral("select 进价 from 商品表 where 商品编号='P1'")), "8");
}

TEST_F(PurchaseMangerTest, DeleteOnAnEmptyListDeletesNothing) {
    // Prepayments and settlement surpluses carry no document number.
    pf.exec(QStringLiteral("INSERT INTO 采购明细表(单号,日期,有效) VALUES ('','2024-03-01',-1)"));
    list->show();
    list->RzComboBox5->setEditText(QStringLiteral("nothing"));
    list->SpeedButton1Click();
    ASSERT_EQ(list->DBGrideh1->recordCount(), 0);
    list->ToolButton5Click();
    list->N3->trigger();
    // No dialog at all may appear, not even the question whether to delete.
    EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join(u'|').toStdString();
    EXPECT_EQ(one(QStringLiteral("select count(*) from 供应商余额明细账")), "4");
    // Five documents from SetUp and the one added above; the ledger keeps its four rows too.
    EXPECT_EQ(one(QStringLiteral("select count(*) from 采购明细表")), "6");
}

TEST_F(PurchaseMangerTest, AFailedDeleteLeavesEveryRowAndTheCosts) {
    // The trigger makes the database refuse to delete FK01, the settlement's share of JH01, so the
    // deletion breaks down while it is under way.
    pf.exec(QStringLiteral(
        "CREATE TRIGGER stop BEFORE DELETE ON 供应商余额明细账 WHEN OLD.单号='FK01' BEGIN SELECT RAISE(ABORT,'stop'); END"));
    showMarch();
    select(QStringLiteral("JH01"));
    script.answers = {ui::Answer::Ok, ui::Answer::Yes};
    list->ToolButton5Click();
    EXPECT_EQ(script.lastText(), "删除进货单失败，数据没有改变。");
    // Header, both lines and both ledger rows are there, the cost is still 7 and nothing is
    // logged: the steps have to stand or fall together.
    EXPECT_EQ(rowsOf(QStringLiteral("JH01")), "1/2/2");
    EXPECT_EQ(one(QStringLiteral("select 进价 from 商品表 where 商品编号='P1'")), "7");
    EXPECT_EQ(logs(QStringLiteral("删除进货单%")), 0);
}

TEST_F(PurchaseMangerTest, PostingWritesTheLinePricesAndNeedsRight3) {
    list->YouxiaoCheck->setChecked(false);
    list->show();
    // JH04 is dated April, so the period is opened up before it can be selected; the unticked box
    // lets unposted documents in.
    list->ToolButton19->click();
    select(QStringLiteral("JH04"));
    form1.CurUserRights[2] = u'0';
    list->FlatButton2Click();
    EXPECT_EQ(script.texts(), QStringList{"您没有3号权限!"});
    EXPECT_EQ(one(QStringLiteral("select 有效 from 采购明细表 where 单号='JH04'")), "0");

    form1.CurUserRights[2] = u'1';
    script.shown.clear();
    // No answer is queued, so the posting relies on the script accepting the question by default.
    list->FlatButton2Click();
    EXPECT_EQ(script.texts(), (QStringList{"确定所选进货单设为生效吗?", "操作完毕，单机版有3-5秒的延迟，请稍后刷新。"}));
    // Header and line each carry their own flag, and both have to change together.
    EXPECT_EQ(one(QStringLiteral("select (select 有效 from 采购明细表 where 单号='JH04')||'/'||"
                                 "(select 有效 from 采购明细记录表 where 单号='JH04')")),
              "-1/-1");
    // The line's cost before this purchase (8), not what it was bought at (9).
    EXPECT_EQ(rows(QStringLiteral("select 单价,进价,批发价,会员价 from 商品表 where 商品编号='P1'")),
              "12/8/11/10");
    EXPECT_EQ(logs(QStringLiteral("进货单确认为有效，单号：JH04")), 1);

    // Once posted, JH04 is found under the ticked box. A second posting ends with a message and
    // asks no question.
    list->YouxiaoCheck->setChecked(true);
    list->SpeedButton1Click();
    select(QStringLiteral("JH04"));
    script.shown.clear();
    list->FlatButton2Click();
    EXPECT_EQ(script.texts(), QStringList{"该进货单已是有效状态！"});
}

TEST_F(PurchaseMangerTest, ClearedFlagsOfOneOrEveryListedDocument) {
    // Gives the cleared flag and the paid amount of one document, so -1/23 reads as cleared with
    // 23 paid.
    const auto state = [this](const char* number) {
        return rows(QStringLiteral("select 已清款,已付金额 from 采购明细表 where 单号='%1'").arg(QString::fromUtf8(number)));
    };
    // Unticked before the search, because JH03 is unposted and would not be listed otherwise.
    list->YouxiaoCheck->setChecked(false);
    showMarch();
    select(QStringLiteral("JH03"));
    list->N7->trigger();
    EXPECT_EQ(state("JH03"), "-1/0") << "no lines: nothing owed, nothing paid";
    EXPECT_EQ(script.texts(), (QStringList{"确认改为已清款?单号：JH03", "操作完毕,请刷新。"}));

    list->YouxiaoCheck->setChecked(true);
    list->SpeedButton1Click();
    select(QStringLiteral("JH01"));
    list->N7->trigger();
    // Clearing a single document also raises its paid amount from 20 to the full total, 25 - 2 =
    // 23.
    EXPECT_EQ(state("JH01"), "-1/23");
    list->N8->trigger();
    EXPECT_EQ(state("JH01"), "0/23") << "the paid amount stays";
    EXPECT_EQ(logs(QStringLiteral("进货单改为已清款状态，单号：%")), 2);
    EXPECT_EQ(logs(QStringLiteral("进货单改为未清款,单号:JH01")), 1);

    script.shown.clear();
    list->N9->trigger();
    EXPECT_EQ(script.texts(), (QStringList{"确认把列表进货单都改为已清款状态吗?", "操作完成，请稍候3-5秒再刷新。"}));
    // The three posted March documents are listed; JH03 is not, as the list now shows posted ones.
    EXPECT_EQ(list->StatusPanels[1]->text(), "操作进度：3/3");
    // Clearing the whole list sets the flag and leaves the paid amounts: JH010001 stays at 0
    // although its total is 9, and the 23 of JH01 comes from the single clearing before.
    EXPECT_EQ(rows(QStringLiteral("select 已清款,已付金额 from 采购明细表 where 有效=-1 order by 单号")),
              "-1/23 -1/0 -1/-10");
    // One entry for each document. The wording differs from the single action's entry, so the two
    // counts do not mix.
    EXPECT_EQ(logs(QStringLiteral("进货单改为已清款,单号:%")), 3);

    // One row fails: no document of the list changes.
    pf.exec(QStringLiteral("CREATE TRIGGER stop BEFORE UPDATE ON 采购明细表 WHEN OLD.单号='JH02' "
                           "BEGIN SELECT RAISE(ABORT,'stop'); END"));
    list->N11->trigger();
    EXPECT_EQ(script.lastText(), "改为未清款失败，数据没有改变。");
    // All three are still cleared, so what was done for other rows has been taken back. The single
    // log entry is the earlier one for JH01.
    EXPECT_EQ(one(QStringLiteral("select count(*) from 采购明细表 where 有效=-1 and 已清款=-1")), "3");
    EXPECT_EQ(logs(QStringLiteral("进货单改为未清款,单号:%")), 1);

    form1.CurUserRights[2] = u'0';
    script.shown.clear();
    list->N7->trigger();
    list->N9->trigger();
    // The single action and the one for the whole list both check the right, each with its own
    // text and before any question.
    EXPECT_EQ(script.texts(), (QStringList{"您没有3号权限!", "您没有权限!"}));
}

TEST_F(PurchaseMangerTest, WarehouseRepairLeavesOrphanLinesWhereTheyAre) {
    // One line of JH01 now disagrees with its header's warehouse 总仓 and is the one to be
    // corrected.
    pf.exec(QStringLiteral("UPDATE 采购明细记录表 SET 仓库='门店' WHERE 单号='JH01' AND 商品编号='P2'"));
    // JH99 has lines but no header, so there is no warehouse to take over; blanking it or counting
    // it would be wrong.
    pf.exec(QStringLiteral("INSERT INTO 采购明细记录表(单号,商品编号,仓库,数量,实价,有效) VALUES ('JH99','P2','分店',4,1,-1)"));
    showMarch();
    list->N13->trigger();
    EXPECT_EQ(script.texts(), (QStringList{"确认进行-所有进货单仓库问题修复?", "更新调整完毕。\n调整了1行进货明细的仓库。"}));
    EXPECT_EQ(one(QStringLiteral("select group_concat(仓库) from 采购明细记录表 where 单号='JH01'")), "总仓,总仓");
    EXPECT_EQ(one(QStringLiteral("select 仓库 from 采购明细记录表 where 单号='JH99'")), "分店");
}

TEST_F(PurchaseMangerTest, SupplierCodeRepairBacksUpFirstAndLogs) {
    // The same supplier now has the code S9 on one header, one line and one ledger row, while the
    // name is still O'Brien everywhere.
    pf.exec(QStringLiteral("UPDATE 采购明细表 SET 商号='S9' WHERE 单号='JH010001'"));
    pf.exec(QStringLiteral("UPDATE 采购明细记录表 SET 商号='S9' WHERE 单号='JH010001'"));
    pf.exec(QStringLiteral("UPDATE 供应商余额明细账 SET 单位编号='S9' WHERE 单号='FK02'"));
    showMarch();
    select(QStringLiteral("JH01"));
    list->N14->trigger();
    // The counts cover every row of O'Brien, not just those with S9: JH01, JH010001 and JH03; two
    // lines and one; JH01, FK01 and FK02.
    EXPECT_EQ(script.lastText(), "更新调整完毕。\n调整了进货单3张，进货明细3行，付款记录3行。");
    EXPECT_TRUE(QFile::exists(pf.file("data/自动备份.mdb")));
    EXPECT_EQ(one(QStringLiteral("select count(*) from 采购明细表 where 商号='S9'")), "0");
    EXPECT_EQ(one(QStringLiteral("select count(*) from 供应商余额明细账 where 单位编号='S9'")), "0");
    // The quote is doubled for the SQL text; the log itself holds O'Brien. The trailing % allows
    // for whatever follows the code.
    EXPECT_EQ(logs(QStringLiteral("供应商编号统一,名称:O''Brien,编号:S1%")), 1);

    // No backup, no change.
    pf.exec(QStringLiteral("UPDATE 采购明细表 SET 商号='S9' WHERE 单号='JH010001'"));
    // The path goes through data.mdb as if it were a folder, so the backup fails.
    form1.BackupPath = pf.file("data/data.mdb/备份");
    list->N14->trigger();
    EXPECT_TRUE(script.lastText().startsWith(QStringLiteral("自动备份失败，操作没有进行。")));
    // JH010001 keeps S9, so the backup has to succeed before the first row is touched.
    EXPECT_EQ(one(QStringLiteral("select count(*) from 采购明细表 where 商号='S9'")), "1");
}

}  // namespace

