#include "finance/account_balances.h"
#include "finance/account_transfers.h"
#include "finance/business_analysis.h"
#include "finance/business_analysis_form.h"
#include "partners/sms_form.h"
#include "platform/db/query.h"
#include "platform/os/locale_formats.h"
#include "platform/report/paged_document.h"
#include "platform/ui/form_registry.h"
#include "shell/document_numbers.h"
#include "shell/main_window.h"
#include "shell/show_sql_table.h"
#include "tests/fixtures/program_folder.h"
#include "tests/fixtures/report_rows.h"
#include "tests/fixtures/scripted_dialogs.h"
#include "tests/finance/account_scenario.h"
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <gtest/gtest.h>
#include <memory>
#include "tests/fixtures/main_window_on_context.h"

namespace {

// A small shop in March 2025, with rows outside the month and rows that must
// not count (unposted documents, number reservations).
//
// Sales: XS1 (5th, 张三 C1, 总仓) 2 × A at 20, discount 2, freight 3;
// XS2 (6th, C1) A at 20 and a return of A at 18, the same discount 2;
// XS3 unposted; XS4 only reserved; XS5 (February, 李四 C2, 分仓) B at 8,
// freight 1. Customer payments: C1 30 in March, C2 8 in February; C2 opens
// at -5. So C1 owes 40-2 + 2-2 - 30 = 8 (10, were the two documents with one
// discount taken as one) and C2 owes 5: receivables -13.
//
// Purchases from 供货商甲 S1: JH1 (3rd, 总仓) 5 × A at 10, discount 1,
// freight 2; JH2 (4th, 分仓) 2 × B at 5 and a return of one, discount 1.
// Paid 40: payables 49 + 4 - 40 = -13.
//
// Stock now: A 10 in 总仓 and 3 in 分仓 (opening 10, bought 5, sold 2,
// moved 3), B 4 in 分仓 (opening 4, bought 2, returned 1, sold 1); A costs
// 10 and sells at 20, B costs 5 and sells at 8.
//
// Accounts: 现金 opens at 100, 银行 at 50. 现金 takes the customer payments
// (38), pays the supplier (40), books the posted voucher (100 in, 20 out)
// and pays XS1's freight (3): 175. 银行 pays the freight of XS5 and JH1: 47.
void fillShop(const ProgramFolder& pf) {
    pf.exec(QStringLiteral("INSERT INTO 商品表 (商品编号,品名,进价,单价) VALUES ('A','甲',10,20),('B','乙',5,8)"));
    pf.exec(QStringLiteral("INSERT INTO 颜色尺码表 (商品编号,颜色,尺码,条码,批次,期初仓库,期初数量,期初进价) VALUES "
                           "('A','','','','','总仓',10,10),('B','','','','','分仓',4,5)"));
    pf.exec(QStringLiteral("INSERT INTO 客户表 (客户编号,客户名称,客户类型,期初余额) VALUES "
                           "('C1','张三','零售客户',0),('C2','李四','零售客户',-5),('S1','供货商甲','供应商',0)"));
    pf.exec(QStringLiteral(
        "INSERT INTO 销售记录表 (单号,日期,客户编号,客户名称,仓库,收款账户,运费,优惠金额,操作员,有效) VALUES "
        "('XS1','2025-03-05','C1','张三','总仓','现金',3,2,'管理员',-1),"
        "('XS2','2025-03-06','C1','张三','总仓','现金',0,2,'管理员',-1),"
        "('XS3','2025-03-07','C1','张三','总仓','现金',5,0,'管理员',0),"
        "('XS5','2025-02-10','C2','李四','分仓','银行',1,0,'管理员',-1)"));
    pf.exec(QStringLiteral("INSERT INTO 销售记录表 (单号,日期,操作员) VALUES ('XS4','2025-03-08','管理员')"));
    pf.exec(QStringLiteral(
        "INSERT INTO 销售记录明细表 (单号,商品编号,颜色,尺码,条码,批次,发货仓库,数量,实价,进价,客户编号,客户名,"
        "短日期,录入员,有效) VALUES "
        "('XS1','A','','','','','总仓',2,20,10,'C1','张三','2025-03-05','管理员',-1),"
        "('XS2','A','','','','','总仓',1,20,10,'C1','张三','2025-03-06','管理员',-1),"
        "('XS2','A','','','','','总仓',-1,18,10,'C1','张三','2025-03-06','管理员',-1),"
        "('XS3','A','','','','','总仓',1,20,10,'C1','张三','2025-03-07','管理员',0),"
        "('XS5','B','','','','','分仓',1,8,5,'C2','李四','2025-02-10','管理员',-1)"));
    pf.exec(QStringLiteral("INSERT INTO 客户余额明细账 (单号,付款金额,付款日期,付款方式,单位编号,单位名称,仓库,操作员) "
                           "VALUES ('XS1',30,'2025-03-05','现金','C1','张三','总仓','管理员'),"
                           "('XS5',8,'2025-02-10','现金','C2','李四','分仓','管理员')"));
    pf.exec(QStringLiteral("INSERT INTO 采购明细表 (单号,日期,商号,商名,仓库,付款账户,运费,优惠金额,操作员,有效) VALUES "
                           "('JH1','2025-03-03','S1','供货商甲','总仓','银行',2,1,'管理员',-1),"
                           "('JH2','2025-03-04','S1','供货商甲','分仓','现金',0,1,'管理员',-1)"));
    pf.exec(QStringLiteral(
        "INSERT INTO 采购明细记录表 (单号,商品编号,颜色,尺码,条码,批次,仓库,数量,进价,实价,商号,商名,短日期,"
        "录入员,有效) VALUES "
        "('JH1','A','','','','','总仓',5,10,10,'S1','供货商甲','2025-03-03','管理员',-1),"
        "('JH2','B','','','','','分仓',2,5,5,'S1','供货商甲','2025-03-04','管理员',-1),"
        "('JH2','B','','','','','分仓',-1,5,5,'S1','供货商甲','2025-03-04','管理员',-1)"));
    pf.exec(QStringLiteral("INSERT INTO 供应商余额明细账 (单号,付款金额,付款日期,付款方式,单位编号,单位名称,仓库,操作员) "
                           "VALUES ('JH1',40,'2025-03-03','现金','S1','供货商甲','总仓','管理员')"));
    pf.exec(QStringLiteral("INSERT INTO 调拨表 (单号,日期,来源仓库,目标仓库,件数,有效) VALUES "
                           "('DB1','2025-03-10','总仓','分仓',3,-1)"));
    pf.exec(QStringLiteral("INSERT INTO 调拨表 (单号,日期,操作员) VALUES ('DB2','2025-03-11','管理员')"));
    pf.exec(QStringLiteral("INSERT INTO 调拨明细表 (单号,商品编号,颜色,尺码,条码,批次,来源仓库,目标仓库,调拨数,日期,有效) "
                           "VALUES ('DB1','A','','','','','总仓','分仓',3,'2025-03-10',-1)"));
    pf.exec(QStringLiteral("INSERT INTO 盘点记录表 (单号,盘点日期,盘点仓库,损失总量,损失总额,盘盈总量,盘盈总额,有效) "
                           "VALUES ('PD1','2025-03-12','总仓',1,10,0.5,4,0)"));
    pf.exec(QStringLiteral("INSERT INTO 盘点记录表 (单号,盘点日期,操作员) VALUES ('PD2','2025-03-13','管理员')"));
    // The delivered database holds the account 现金.
    pf.exec(QStringLiteral("UPDATE 现金银行表 SET 期初金额=100 WHERE 帐号名称='现金'"));
    pf.exec(QStringLiteral("INSERT INTO 现金银行表 (帐号名称,期初金额) VALUES ('银行',50)"));
    pf.exec(QStringLiteral("INSERT INTO 临时收支表 (单号,日期,操作账户,收入总额,支出总额,有效) VALUES "
                           "('SZ1','2025-03-15','现金',100,20,-1),('SZ2','2025-03-16','现金',50,0,0)"));
    pf.exec(QStringLiteral("INSERT INTO 临时收支明细记录 (单号,费用名称,收入金额,支出金额,操作账户,短日期,时间,有效) VALUES "
                           "('SZ1','房租',0,20,'现金','2025-03-15','2025-03-15 09:00:00',-1),"
                           "('SZ1','退款',100,0,'现金','2025-03-15','2025-03-15 09:00:00',-1),"
                           "('SZ2','杂项',50,0,'现金','2025-03-16','2025-03-16 09:00:00',0)"));
    pf.exec(QStringLiteral("INSERT INTO 固定资产表 (资产编号,资产名称,资产数量,资产原价,资产现价,购置日期,已报废,报废日期) "
                           "VALUES ('001','电脑',2,100,80,'2025-03-02',0,NULL),"
                           "('002','桌子',1,50,30,'2024-01-01',-1,'2025-03-20'),"
                           "('003','椅子',1,10,10,'2024-05-01',0,NULL)"));
}

class BusinessAnalysisTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedDateFormat = os::shortDateFormat();
        os::setShortDateFormat(QStringLiteral("yyyy-MM-dd"));
        fillShop(pf);
        form1.ConnStr = pf.connectionString();
        form1.CurUserName = QStringLiteral("管理员");
        form1.CurUserRights = QString(100, u'1');
        form1.DanhaoDigits = QStringLiteral("4");
        form1.lookups.warehouses = {QStringLiteral("总仓"), QStringLiteral("分仓")};
        ui::FormRegistry::add(QStringLiteral("TForm1"), &form1);
        results = std::make_unique<TShowSQLTable>(form1);
        sms = std::make_unique<TSMSForm>(form1);
        form = std::make_unique<TJYForm>(form1);
        form->show();
    }
    void TearDown() override {
        form.reset();
        sms.reset();
        results.reset();
        ui::FormRegistry::remove(QStringLiteral("TForm1"));
        os::setShortDateFormat(savedDateFormat);
    }

    void analyse(QDate from, QDate to, const QString& warehouse = QStringLiteral("所有仓库")) {
        form->RzDateTimeEdit1->setDate(from);
        form->RzDateTimeEdit2->setDate(to);
        form->FlatComboBox6->setCurrentText(warehouse);
        form->FlatButton5Click();
    }
    // The values of the labels, in the order named.
    QStringList shown(const QStringList& labels) const {
        QStringList texts;
        for (const QString& name : labels) texts << form->figure(name.toLatin1().constData())->text();
        return texts;
    }
    QStringList resultRows() const { return modelRows(results->DBGridEh1->model()); }

    ProgramFolder pf;
    ScriptedDialogs script;
    MainWindowOnContext form1;
    std::unique_ptr<TShowSQLTable> results;
    std::unique_ptr<TSMSForm> sms;
    std::unique_ptr<TJYForm> form;
    QString savedDateFormat;
};

const QStringList kPurchaseLabels{"Label6", "Label5", "Label14", "Label16", "Label33", "Label39", "Label103", "Label32"};
const QStringList kSalesLabels{"Label22", "Label21", "Label29", "Label12", "Label35", "Label37", "Label100", "Label18"};
const QStringList kOtherLabels{"Label42", "Label44", "Label46", "Label67", "Label71", "Label51", "Label52",
                               "Label50", "Label81", "Label82", "Label90", "Label89", "Label85", "Label92"};
const QStringList kAllTimeLabels{"Label64", "Label66", "Label54", "Label56", "Label58"};

TEST_F(BusinessAnalysisTest, FiguresOfAPeriodAreTheHandComputedOnes) {
    analyse(QDate(2025, 3, 1), QDate(2025, 3, 31));
    EXPECT_EQ(form->Label3->text(), QStringLiteral("开始时间：2025-03-01 -- 2025-03-31"));
    // Purchases: 2 documents, 6 pieces, 55 less discounts 2, a return of 1
    // at 5, freight 2, paid 40.
    EXPECT_EQ(shown(kPurchaseLabels), (QStringList{"2", "6", "53", "2", "-1", "-5", "2", "40"}));
    // Sales: XS1 and XS2 (not the unposted XS3, not the reserved XS4): 2
    // pieces, 42 less 4, the return of 1 at 18, freight 3, received 30.
    EXPECT_EQ(shown(kSalesLabels), (QStringList{"2", "2", "38", "4", "-1", "-18", "3", "30"}));
    // One transfer of 3 (DB2 is only reserved), the posted voucher, the
    // unposted stocktake, assets kept 170/210, bought 160, scrapped 30.
    EXPECT_EQ(shown(kOtherLabels), (QStringList{"1", "3", "3", "100", "20", "1", "1", "10", "0.5", "4", "170",
                                                "210", "160", "30"}));
    // Every date: both documents of 张三 add back their discount.
    EXPECT_EQ(shown(kAllTimeLabels), (QStringList{"-13", "-13", "17.00", "150.00", "292.00"}));
    // Funds 175 + 47 of openings 100 + 50; the flow: 30 received, 40 paid,
    // freights 2 and 3, vouchers 100 in and 20 out, from 150.
    EXPECT_EQ(shown({"Label76", "Label10", "Label78"}), (QStringList{"222.00", "150.00", "215"}));
    EXPECT_EQ(db::Query::scalar(pf.connectionString(), QStringLiteral("select 操作 from 日志表 order by 编号 desc"))
                  .asString(),
              QStringLiteral("查看经营分析：开始时间：2025-03-01 -- 2025-03-31"));

    // One warehouse: the lines by the warehouse their goods move at, the
    // headers, payments and freight by theirs; the transfer's two halves.
    analyse(QDate(2025, 3, 1), QDate(2025, 3, 31), QStringLiteral("分仓"));
    EXPECT_EQ(shown(kPurchaseLabels), (QStringList{"1", "1", "4", "1", "-1", "-5", "0", "0"}));
    EXPECT_EQ(shown({"Label22", "Label21", "Label29", "Label44", "Label46", "Label51", "Label54", "Label56"}),
              (QStringList{"0", "0", "0", "0", "3", "0", "7.00", "50.00"}));
}

// A transfer moves money between the shop's own accounts: it is neither
// other income nor other expense, and the funds and the flow stay as they
// were.
TEST_F(BusinessAnalysisTest, ATransferIsNeitherIncomeNorExpense) {
    const shell::Numbering who =
        shell::numberingFor(pf.connectionString(), form1, QStringLiteral("管理员"), QStringLiteral("01"));
    ASSERT_EQ(finance::transferMoney(who, QStringLiteral("现金"), QStringLiteral("银行"), 1000, QStringLiteral("转存"),
                                     QDate(2025, 3, 18))
                  .save.status,
              finance::VoucherSaveStatus::Saved);
    analyse(QDate(2025, 3, 1), QDate(2025, 3, 31));
    EXPECT_EQ(shown({"Label67", "Label71", "Label76", "Label10", "Label78"}),
              (QStringList{"100", "20", "222.00", "150.00", "215"}));
}

TEST_F(BusinessAnalysisTest, APeriodWithoutDocumentsKeepsTheAllTimeFigures) {
    analyse(QDate(2025, 4, 1), QDate(2025, 4, 30));
    EXPECT_EQ(shown(kPurchaseLabels + kSalesLabels + kOtherLabels.mid(0, 10)).join(u','),
              QStringList(26, QStringLiteral("0")).join(u','));
    EXPECT_EQ(shown(kAllTimeLabels + QStringList{"Label90", "Label89"}),
              (QStringList{"-13", "-13", "17.00", "150.00", "292.00", "170", "210"}));
}

TEST_F(BusinessAnalysisTest, PrintoutAndSmsTakeTheShownTexts) {
    // Before any run: the placeholders.
    const QStringList before = finance::printoutLines(finance::figureTexts(std::nullopt));
    EXPECT_EQ(before[1], QStringLiteral("进货单量：000 进货数量：000000000.00 进货金额：000000000.00"));
    form->FlatButton3Click();
    EXPECT_EQ(sms->FlatMemo1->toPlainText().split(u'\n').at(3),
              QStringLiteral("进货单量:000,进货金额:000000000.00"));

    analyse(QDate(2025, 3, 1), QDate(2025, 3, 31));
    const finance::FigureTexts texts = finance::figureTexts(form->figures());
    EXPECT_EQ(finance::printoutLines(texts).mid(16, 4),
              (QStringList{"=====应收应付=====", "应付供应商金额-13 未收客户金额：-13", "=====库存状况=====",
                           "库存总量：17.00 库存总进价：150.00 库存总单价：292.00"}));
    const ui::GridPrintOptions printout = finance::printoutOptions(form->Label3->text(), texts);
    EXPECT_EQ(printout.header, QStringLiteral("营业分析 开始时间：2025-03-01 -- 2025-03-31"));
    EXPECT_EQ(printout.textLines.size(), 24);
    form->FlatButton3Click();
    EXPECT_EQ(sms->FlatMemo1->toPlainText().split(u'\n'),
              (QStringList{"开始:2025-03-01 结束:2025-03-31", "=进货=本期运费:2", "进货运费:2", "进货单量:2,进货金额:53",
                           "退货数量:-1,退货金额:-5", "本期进货支出总额:40", "=销售=本期运费:3", "销售单量:2,销售金额:38",
                           "退货数量:-1,退货金额:-18", "本期销售收入总额:30", "=其他==", "其他收入:100,其他支出:20",
                           "应付供应商金额:-13,未收客户金额:-13", "资金银行总额:222.00"}));
}

TEST_F(BusinessAnalysisTest, FiguresOpenTheRowsBehindThem) {
    analyse(QDate(2025, 3, 1), QDate(2025, 3, 31), QStringLiteral("总仓"));
    const struct {
        const char* label;
        QString title;
        QStringList rows;
    } cases[] = {
        {"Label37", QStringLiteral("销售金额明细查询"),
         {"总仓|XS1|2025-03-05|2|38|2|张三|管理员", "总仓|XS2|2025-03-06|2|0|0|张三|管理员"}},
        {"Label13", QStringLiteral("本期进货金额"), {"总仓|JH1|2025-03-03|50|5|供货商甲|管理员"}},
        {"Label17", QStringLiteral("本期销售收入总额"), {"XS1|2025-03-05|30||张三|C1|管理员|现金"}},
        {"Label32", QStringLiteral("本期进货支出总额"), {"JH1|2025-03-03|40||供货商甲|S1|管理员|现金"}},
        {"Label101", QStringLiteral("销售运费查询"),
         {"总仓|XS1|2025-03-05|3|张三|管理员", "总仓|XS2|2025-03-06|0|张三|管理员"}},
        {"Label103", QStringLiteral("进货运费查询"), {"总仓|JH1|2025-03-03|2|供货商甲|管理员"}},
        // Every date and warehouse, by the balances the figures sum.
        {"Label66", QStringLiteral("欠款客户金额"), {"张三|C1|-8", "李四|C2|-5"}},
        {"Label63", QStringLiteral("往来供应商余额"), {"供货商甲|S1|-13"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        form->figureClicked(QString::fromLatin1(c.label));
        EXPECT_EQ(results->RzPanel1->text(), c.title);
        EXPECT_EQ(resultRows(), c.rows);
    }
    // A supplier paid in full is no debt.
    pf.exec(QStringLiteral("INSERT INTO 供应商余额明细账 (付款金额,付款日期,单位编号,单位名称) "
                           "VALUES (13,'2025-04-01','S1','供货商甲')"));
    form->figureClicked(QStringLiteral("Label64"));
    EXPECT_EQ(resultRows(), QStringList());

    form1.CurUserRights[1] = u'0';
    results->RzPanel1->setText(QString());
    form->figureClicked(QStringLiteral("Label64"));
    EXPECT_EQ(script.lastText(), QStringLiteral("您没有2权限!"));
    EXPECT_EQ(results->RzPanel1->text(), QString());
    // The funds open the cash and bank window as its quick button does.
    form1.CurUserRights[76] = u'0';
    form->figureClicked(QStringLiteral("Label76"));
    EXPECT_EQ(script.lastText(), QStringLiteral("您没有77权限!"));
}

// The fund total is what the accounts hold now, whatever the period; the
// period's flow, where every movement names an account, is what the
// accounts' balances of the period add up to.
TEST(BusinessAnalysisFunds, AgreeWithTheAccountBalances) {
    ProgramFolder folder;
    AccountScenario::fill(folder);
    const QString cs = folder.connectionString();
    const finance::BusinessFigures f =
        finance::analyseBusiness(cs, {AccountScenario::marchStart(), AccountScenario::marchEnd(), QString()});
    EXPECT_EQ(f.funds, AccountScenario::kCashNow + AccountScenario::kBankNow);
    EXPECT_EQ(f.funds, finance::fundTotal(cs));
    EXPECT_EQ(f.openingFunds, 1500);
    double march = 0;
    for (const finance::AccountBalance& a :
         finance::accountBalances(cs, AccountScenario::marchStart(), AccountScenario::marchEnd()))
        march += a.balance;
    EXPECT_EQ(f.cashFlow(), march);
    EXPECT_EQ(march, AccountScenario::kCashMarch + AccountScenario::kBankNow);
}

}  // namespace
