#include "documents/product_choice_entry.h"
#include "partners/partner_balance.h"
#include "partners/partner_entries.h"
#include "platform/db/query.h"
#include "platform/files/line_file.h"
#include "platform/os/program_folder.h"
#include "platform/report/preview_window.h"
#include "platform/report/paged_document.h"
#include "platform/ui/form_registry.h"
#include "sales/profit_report_form.h"
#include "sales/sales_summary_form.h"
#include "sales/sales_day_report.h"
#include "sales/sales_forms.h"
#include "sales/sales_reports.h"
#include "shell/main_window.h"
#include "shell/show_sql_table.h"
#include "tests/fixtures/program_folder.h"
#include "tests/fixtures/report_rows.h"
#include "tests/fixtures/scripted_dialogs.h"
#include <QApplication>
#include <QScopeGuard>
#include <QTest>
#include <gtest/gtest.h>
#include "tests/fixtures/main_window_on_context.h"

namespace {

// March 2025 in two warehouses, one named with a quote. Average cost of P1
// 黑/M up to 2025-03-11: (10 opening at 8 + 10 bought at 12) / 20 = 10; the
// return of 5 at 100 and the purchase of 2025-03-20 do not count. P2 was
// never bought: average cost 0. Recorded costs: P1 9, P2 30.
//
//   XS1 03-10 总仓       小王 甲 discount 5: P1 2×25, P2 1×50     = 100
//   XS2 03-10 O'Brien仓  小王 乙 discount 5: P1 1×30              =  30
//   XS6 03-11 总仓       小王 乙 discount 5: P1 1×25              =  25
//   XS3 03-11 总仓       小李 甲 no discount: P2 −1×50 (a return)  = −50
//   XS4 02-28 (before the period) and XS5 03-12 (not posted) never count.
//
// Commission rates: 小王 0.1, 小李 0.2. Ledger: cash 100 and −20 and bank
// 30 in March, cash 999 in February.
void fillShop(const ProgramFolder& pf) {
    pf.exec(QStringLiteral("INSERT INTO 仓库表(仓库) VALUES ('总仓'),('O''Brien仓')"));
    pf.exec(QStringLiteral("INSERT INTO 员工资料表(姓名,提成率,部门) VALUES ('小王',0.1,'总仓'),('小李',0.2,'总仓')"));
    pf.exec(QStringLiteral("INSERT INTO 颜色尺码表(商品编号,颜色,尺码,条码,批次,期初仓库,期初数量,期初进价) VALUES "
                           "('P1','黑','M','6901','','总仓',10,8),('P2','蓝','30','6902','','总仓',0,99)"));
    pf.exec(QStringLiteral(
        "INSERT INTO 采购明细记录表(单号,商品编号,颜色,尺码,条码,批次,仓库,数量,实价,短日期,有效) VALUES "
        "('JH1','P1','黑','M','6901','','总仓',10,12,'2025-03-01',-1),"
        "('JH2','P1','黑','M','6901','','总仓',-5,100,'2025-03-02',-1),"
        "('JH3','P1','黑','M','6901','','总仓',10,20,'2025-03-20',-1),"
        "('JH4','P1','黑','M','6901','','总仓',10,500,'2025-03-01',0)"));
    pf.exec(QStringLiteral(
        "INSERT INTO 销售记录表(单号,日期,仓库,业务员,操作员,客户编号,客户名称,优惠金额,已付金额,有效,运费) VALUES "
        "('XS1','2025-03-10','总仓','小王','管理员','C1','甲',5,95,-1,0),"
        "('XS2','2025-03-10','O''Brien仓','小王','小李','C2','乙',5,25,-1,0),"
        "('XS6','2025-03-11','总仓','小王','管理员','C2','乙',5,0,-1,0),"
        "('XS3','2025-03-11','总仓','小李','管理员','C1','甲',0,-50,-1,0),"
        "('XS4','2025-02-28','总仓','小王','管理员','C1','甲',0,25,-1,0),"
        "('XS5','2025-03-12','总仓','小王','管理员','C1','甲',0,0,0,0)"));
    pf.exec(QStringLiteral(
        "INSERT INTO 销售记录明细表(单号,商品编号,品名,规格,单位,商品类别,品牌,颜色,尺码,条码,批次,发货仓库,销售员,"
        "客户编号,客户名,数量,单价,实价,进价,短日期,有效,录入员) VALUES "
        "('XS1','P1','衬衫','S1','件','上衣','甲牌','黑','M','6901','','总仓','小王','C1','甲',2,25,25,9,'2025-03-10',-1,'管理员'),"
        "('XS1','P2','裤子','K1','条','下装','乙牌','蓝','30','6902','','总仓','小王','C1','甲',1,60,50,30,'2025-03-10',-1,'管理员'),"
        "('XS2','P1','衬衫','S1','件','上衣','甲牌','黑','M','6901','','O''Brien仓','小王','C2','乙',1,30,30,9,'2025-03-10',-1,'小李'),"
        "('XS6','P1','衬衫','S1','件','上衣','甲牌','黑','M','6901','','总仓','小王','C2','乙',1,25,25,9,'2025-03-11',-1,NULL),"
        "('XS3','P2','裤子','K1','条','下装','乙牌','蓝','30','6902','','总仓','小李','C1','甲',-1,50,50,30,'2025-03-11',-1,'管理员'),"
        "('XS4','P1','衬衫','S1','件','上衣','甲牌','黑','M','6901','','总仓','小王','C1','甲',1,25,25,9,'2025-02-28',-1,'管理员'),"
        "('XS5','P1','衬衫','S1','件','上衣','甲牌','黑','M','6901','','总仓','小王','C1','甲',1,25,25,9,'2025-03-12',0,'管理员')"));
    pf.exec(QStringLiteral(
        "INSERT INTO 客户余额明细账(单号,付款金额,付款日期,付款方式,操作员,单位编号,单位名称) VALUES "
        "('XS1',100,'2025-03-10','现金','管理员','C1','甲'),('FK1',-20,'2025-03-15','现金','小李','C1','甲'),"
        "('XS2',30,'2025-03-10','银行','管理员','C2','乙'),('XS4',999,'2025-02-28','现金','管理员','C1','甲')"));
    pf.exec(QStringLiteral("INSERT INTO 客户表(客户编号,客户名称,客户类型,期初余额) VALUES ('C1','甲','客户',7)"));
}

const QDate kFrom(2025, 3, 1);
const QDate kTo(2025, 3, 31);

class SalesReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        os::setFixedNow(QDateTime(QDate(2025, 3, 20), QTime(10, 0)));
        fillShop(pf);
        form1.ConnStr = pf.connectionString();
        form1.CurUserName = QStringLiteral("管理员");
        form1.CurUserRights = QString(100, u'1');
        form1.DefaultWarehouse = QStringLiteral("总仓");
        form1.lookups.warehouses = {QStringLiteral("总仓"), QStringLiteral("O'Brien仓")};
        form1.lookups.staff = {QStringLiteral("小王"), QStringLiteral("小李")};
        ui::FormRegistry::add(QStringLiteral("TForm1"), &form1);
    }
    void TearDown() override {
        ui::FormRegistry::remove(QStringLiteral("TForm1"));
        os::setFixedNow({});
    }

    // The rows of a statement, cells joined by "|".
    QStringList rows(const shell::ReportStatement& s) const { return statementRows(pf.connectionString(), s); }
    QStringList resultRows() const { return modelRows(result.DBGridEh1->model()); }

    ProgramFolder pf;
    ScriptedDialogs script;
    MainWindowOnContext form1;
    TShowSQLTable result{form1};
};

struct SummaryCase {
    const char* mode;
    const char* value;
    const char* title;
    std::vector<const char*> rows;
};

TEST_F(SalesReportTest, EverySummaryGivesItsRowsForThePeriodAndItsValue) {
    const SummaryCase cases[] = {
        {"按商品编号", "P2", " 商品编号-P2",
         {"总仓|XS1|P2|裤子|K1|条|乙牌||小王|0|1||60|50|50", "总仓|XS3|P2|裤子|K1|条|乙牌||小李|0|-1||50|50|-50"}},
        {"按发货数量累计", "总仓", " 仓库-总仓", {"总仓|P1|衬衫|S1|件||3", "总仓|P2|裤子|K1|条||0"}},
        // Each document's discount comes off once: XS1 and XS6 have 5 each.
        {"按业务员汇总", "全部", " 业务员-全部",
         {"O'Brien仓|小王|1|25|5", "总仓|小李|-1|-50|0", "总仓|小王|4|115|10"}},
        {"按业务员汇总", "小王", " 业务员-小王", {"O'Brien仓|小王|1|25|5", "总仓|小王|4|115|10"}},
        {"按业务员查询", "小李", " 业务员-小李", {"总仓|小李|P2|裤子|K1|条|-1|-50"}},
        {"按商品类别汇总", "全部", " 商品类别-全部", {"上衣|4|105", "下装|0|0"}},
        {"按品牌汇总", "乙牌", " 品牌-乙牌", {"乙牌|0|0"}},
        {"按负数销售统计", "全部", " 按负数销售统计", {"总仓|P2|裤子|K1|条|-1|-50"}},
        {"按品名汇总", "衬衫", " 品名-衬衫", {"衬衫|件|4|105"}},
        {"按付款方式汇总", "全部", " 付款方式-全部", {"现金|80", "银行|30"}},
        {"按付款方式查询", "银行", " 付款方式-银行", {"XS2||乙|C2|2025-03-10|30|银行|管理员"}},
        {"按付款方式以操作员筛选", "小李", " 操作员-小李", {"FK1||甲|C1|2025-03-15|-20|现金|小李"}},
        // A warehouse named with a quote is only a value.
        {"按仓库汇总", "O'Brien仓", " 仓库-O'Brien仓", {"O'Brien仓|1|30"}},
        {"按仓库汇总", "全部", " 仓库-全部", {"O'Brien仓|1|30", "总仓|3|75"}},
        // Blanks around 全部 make it a value like any other.
        {"按仓库汇总", " 全部", " 仓库- 全部", {}},
        // The value is shown, never applied.
        {"按优惠金额统计", "总仓", " 仓库-总仓",
         {"XS2|O'Brien仓|P1|衬衫|S1|件|甲牌||小王|1|30|30|30|30",
          "XS1|总仓|P1|衬衫|S1|件|甲牌||小王|2|25|50|25|50", "XS1|总仓|P2|裤子|K1|条|乙牌||小王|1|60|60|50|50",
          "XS3|总仓|P2|裤子|K1|条|乙牌||小李|-1|50|-50|50|-50",
          "XS6|总仓|P1|衬衫|S1|件|甲牌||小王|1|25|25|25|25"}},
        {"按仓库", "O'Brien仓", " 仓库-O'Brien仓",
         {"乙|O'Brien仓|XS2|上衣|P1|衬衫|S1|件|甲牌||小王|0||30|30|1|30"}},
        // A part of the customer's name, taken literally.
        {"按客户名称", "乙", " 按客户名称乙",
         {"XS2|C2|乙|P1|衬衫|S1|件|1|30|30|30", "XS6|C2|乙|P1|衬衫|S1|件|1|25|25|25"}},
        {"按客户名称", "%", " 按客户名称%", {}},
    };
    for (const SummaryCase& c : cases) {
        const auto s = sales::salesSummary(QString::fromUtf8(c.mode), QString::fromUtf8(c.value), kFrom, kTo);
        ASSERT_TRUE(s) << c.mode;
        EXPECT_EQ(s->title, QString::fromUtf8(c.title)) << c.mode;
        QStringList expected;
        for (const char* r : c.rows) expected << QString::fromUtf8(r);
        EXPECT_EQ(rows(s->statement), expected) << c.mode << " " << c.value;
    }
    // A mode without a summary of its own gives none.
    EXPECT_FALSE(sales::salesSummary(QStringLiteral("按品名"), QStringLiteral("衬衫"), kFrom, kTo));
}

struct ProfitCase {
    const char* title;
    bool average;
    const char* warehouse;  // nullptr: every warehouse
    std::vector<const char*> rows;
};

TEST_F(SalesReportTest, ProfitReportsOnAverageAndRecordedCost) {
    const ProfitCase cases[] = {
        // Days and months take each document's discount once, also when
        // two documents of one day have the same discount.
        {"销售每日利润表", true, nullptr, {"2025-03-10|120|90|10", "2025-03-11|-30|-40|5"}},
        {"销售每日利润表", false, nullptr, {"2025-03-10|120|63|10", "2025-03-11|-30|-9|5"}},
        {"销售每月利润表", true, nullptr, {"2025-03|90|50|15"}},
        {"销售每月利润表", false, nullptr, {"2025-03|90|54|15"}},
        {"销售单据利润表", true, "O'Brien仓", {"2025-03-10|XS2|O'Brien仓|乙|小王|5|25|15|2"}},
        {"销售单据利润表", true, "总仓",
         {"2025-03-10|XS1|总仓|甲|小王|5|95|75|8", "2025-03-11|XS3|总仓|甲|小李|0|-50|-50|-10",
          "2025-03-11|XS6|总仓|乙|小王|5|20|10|1.5"}},
        // The commission of this form multiplies by the rate stored on each
        // line, which sales do not store.
        {"销售单据利润表", false, "O'Brien仓", {"2025-03-10|XS2|O'Brien仓|乙|小王|25|9|5|16|0.1|"}},
        // The average-cost ranking takes no discount off; the recorded-cost
        // one takes it off the sales, not the profit.
        {"销售业绩排行榜", true, nullptr, {"小李|-50|-50|-10", "小王|155|115|11.5"}},
        {"销售业绩排行榜", false, nullptr, {"小李|-50|0|-20|-4", "小王|140|15|89|8.9"}},
        {"销售明细利润表", true, "O'Brien仓",
         {"2025-03-10|XS2|O'Brien仓|乙|P1|黑|M|6901||衬衫|S1|30|1|30|10|10|20"}},
        {"销售明细利润表", false, "O'Brien仓",
         {"XS2|2025-03-10|O'Brien仓|乙|小王|P1|衬衫|S1|件|黑|M||9|30|1|21|0.1"}},
        // An operator kept to a warehouse of no name sees nothing.
        {"销售每月利润表", true, "", {}},
    };
    for (const ProfitCase& c : cases) {
        const std::optional<QString> warehouse =
            c.warehouse ? std::optional<QString>(QString::fromUtf8(c.warehouse)) : std::nullopt;
        const auto s = sales::profitReport(QString::fromUtf8(c.title), c.average, warehouse, kFrom, kTo);
        ASSERT_TRUE(s) << c.title;
        QStringList expected;
        for (const char* r : c.rows) expected << QString::fromUtf8(r);
        EXPECT_EQ(rows(*s), expected) << c.title << (c.average ? " average" : " recorded");
    }
    EXPECT_FALSE(sales::profitReport(QStringLiteral("销售利润业绩表"), true, std::nullopt, kFrom, kTo));
}

// Lines of one SKU and day share its average cost, a size in other letter
// case is the same SKU, and a line without a batch (NULL) matches no
// purchase and still counts, at cost 0.
TEST_F(SalesReportTest, AverageCostOfLinesSharingASkuAndDayOrWithoutABatch) {
    pf.exec(QStringLiteral(
        "INSERT INTO 销售记录明细表(单号,商品编号,品名,规格,单位,颜色,尺码,条码,批次,发货仓库,销售员,客户名,数量,实价,"
        "短日期,有效) VALUES "
        "('XS7','P1','衬衫','S1','件','黑','M','6901','','三仓','小王','丙',1,25,'2025-03-10',-1),"
        "('XS7','P1','衬衫','S1','件','黑','M','6901','','三仓','小王','丙',2,40,'2025-03-10',-1),"
        "('XS7','P1','衬衫','S1','件','黑','m','6901','','三仓','小王','丙',1,30,'2025-03-10',-1),"
        "('XS7','P1','衬衫','S1','件','黑','M','6901',NULL,'三仓','小王','丙',1,20,'2025-03-10',-1)"));
    const auto s = sales::profitReport(QStringLiteral("销售明细利润表"), true, QStringLiteral("三仓"), kFrom, kTo);
    ASSERT_TRUE(s);
    EXPECT_EQ(rows(*s), QStringList({QStringLiteral("2025-03-10|XS7|三仓|丙|P1|黑|M|6901||衬衫|S1|20|1|20|0|0|20"),
                                     QStringLiteral("2025-03-10|XS7|三仓|丙|P1|黑|M|6901||衬衫|S1|25|1|25|10|10|15"),
                                     QStringLiteral("2025-03-10|XS7|三仓|丙|P1|黑|m|6901||衬衫|S1|30|1|30|10|10|20"),
                                     QStringLiteral("2025-03-10|XS7|三仓|丙|P1|黑|M|6901||衬衫|S1|40|2|80|10|20|60")}));
}

TEST_F(SalesReportTest, SummaryDialogRunsTheModeWithAQuotedValueAndRemembersItsModeAlone) {
    pf.installDefaultTemplates();
    form1.SalesQueryMode = QStringLiteral("按仓库汇总");
    // Both fields of the till empty: a whole rewrite of data.ini would refuse.
    form1.ReceiptFile.clear();
    form1.KessupAccount.clear();
    QStringList ini(62);
    ini[12] = QStringLiteral("[Kessup文件]");
    ini[48] = QStringLiteral("[销量查询方式]");
    ini[49] = QStringLiteral("按仓库汇总");
    ini[53] = QStringLiteral("/backups");
    files::writeGbkLines(pf.file(QStringLiteral("data/data.ini")), ini);

    TSaleHuizong dialog(form1);
    dialog.show();
    EXPECT_EQ(dialog.FlatComboBox10->currentText(), QStringLiteral("按仓库汇总"));
    EXPECT_EQ(dialog.RzDateTimeEdit1->date(), QDate(2025, 3, 1));
    EXPECT_EQ(dialog.RzDateTimeEdit2->date(), QDate(2025, 3, 20));
    QStringList values;
    for (int i = 0; i < dialog.RzButtonEdit1->count(); ++i) values << dialog.RzButtonEdit1->itemText(i);
    EXPECT_EQ(values, QStringList({"总仓", "O'Brien仓", "全部"}));
    EXPECT_EQ(dialog.RzButtonEdit1->currentText(), QStringLiteral("全部"));

    dialog.RzButtonEdit1->setEditText(QStringLiteral("O'Brien仓"));
    // The page cache is the file engine's; a server keeps its own.
    const QString cacheSize = QStringLiteral("PRAGMA cache_size");
    const auto pageCache = [&] {
        return pf.onServer() ? 0 : db::Query::scalar(pf.connectionString(), cacheSize).asInteger();
    };
    const qint64 cache = pageCache();
    QTest::mouseClick(dialog.FlatButton89, Qt::LeftButton);
    EXPECT_EQ(result.RzPanel1->text(), QStringLiteral(" 仓库-O'Brien仓"));
    EXPECT_EQ(resultRows(), QStringList({"O'Brien仓|1|30"}));
    // The summary sorted in short runs and gave the page cache back.
    EXPECT_EQ(pageCache(), cache);
    EXPECT_EQ(db::Query::scalar(pf.connectionString(), QStringLiteral("select 操作 from 日志表")).asString(),
              QStringLiteral("商品销量汇总查询"));

    // Another mode brings its own list; a mode without one has none.
    dialog.FlatComboBox10->setEditText(QStringLiteral("按品牌汇总"));
    dialog.FlatComboBox10Exit();
    EXPECT_EQ(dialog.RzButtonEdit1->itemText(0), QStringLiteral("全部"));
    dialog.FlatComboBox10->setEditText(QStringLiteral("按客户名称"));
    dialog.FlatComboBox10Exit();
    EXPECT_EQ(dialog.RzButtonEdit1->count(), 0);
    EXPECT_EQ(dialog.RzButtonEdit1->currentText(), QStringLiteral("全部"));

    dialog.close();
    EXPECT_TRUE(script.shown.empty()) << script.texts().join(u'\n').toStdString();
    const QStringList saved = files::readGbkLines(pf.file(QStringLiteral("data/data.ini")));
    EXPECT_EQ(saved.value(49), QStringLiteral("按客户名称"));
    EXPECT_EQ(saved.value(53), QStringLiteral("/backups"));  // the rest stays as it was
    EXPECT_EQ(form1.SalesQueryMode, QStringLiteral("按客户名称"));
}

// The summary's product is chosen in the stock windows' plain picker, which
// it reaches only through documents::chooseProduct: by name or by code as
// the mode says, for no other mode, and the choice lands in the value box.
TEST_F(SalesReportTest, SummaryDialogChoosesItsProductThroughThePicker) {
    std::vector<documents::ProductChoice> asked;
    documents::chooseProduct.offer([&](const documents::ProductChoice& choice) { asked.push_back(choice); });
    const auto withdraw = qScopeGuard([] { documents::chooseProduct.withdraw(); });
    TSaleHuizong dialog(form1);
    const auto pick = [&](const QString& mode) {
        dialog.FlatComboBox10->setEditText(mode);
        dialog.RzButtonEdit1EditButtons0Click();
    };
    pick(QStringLiteral("按仓库汇总"));
    EXPECT_TRUE(asked.empty());

    pick(QStringLiteral("按品名"));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].byName);
    EXPECT_EQ(asked[0].caller, &dialog);
    asked[0].chosen({QStringLiteral("衬衫"), QStringLiteral("P1")});
    EXPECT_EQ(dialog.RzButtonEdit1->currentText(), QStringLiteral("衬衫"));
    EXPECT_EQ(dialog.RzButtonEdit1->toolTip(), QStringLiteral("P1"));

    pick(QStringLiteral("按商品编号"));
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_FALSE(asked[1].byName);
    EXPECT_TRUE(script.shown.empty());
}

TEST_F(SalesReportTest, ProfitDialogKeepsAnOperatorWithoutRight37ToTheirWarehouse) {
    form1.CurUserRights[36] = u'0';
    TLiRun_form dialog(form1);
    dialog.FlatComboBox10->setEditText(QStringLiteral("销售每日利润表"));
    dialog.show();
    EXPECT_FALSE(dialog.ComboBox1->isEnabled());
    EXPECT_EQ(dialog.ComboBox1->currentText(), QStringLiteral("总仓"));
    dialog.RzCheckBox1->setChecked(true);
    QTest::mouseClick(dialog.FlatButton89, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(result.RzPanel1->text(), QStringLiteral("销售每日利润表"));
    EXPECT_EQ(resultRows(), QStringList({"2025-03-10|95|75|5", "2025-03-11|-30|-40|5"}));
}

TEST_F(SalesReportTest, DailyReportOfOneCustomerAndOfEveryone) {
    pf.installDefaultTemplates();
    form1.SalesDayFile = QStringLiteral("销售日报表.fr3");
    TSalesDayReport report(form1);
    // As the partner list opens it.
    sales::offerPartnerEntries();
    partners::openCustomerSalesReport(QStringLiteral("C1"));
    EXPECT_TRUE(report.isVisible());
    report.RzDateTimeEdit1->setDate(kFrom);
    report.RzDateTimeEdit2->setDate(kTo);
    QTest::mouseClick(report.FlatButton89, Qt::LeftButton);
    const QString page = takePreviewText();
    EXPECT_TRUE(page.contains(QStringLiteral("XS1"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("XS3")));
    EXPECT_FALSE(page.contains(QStringLiteral("XS2")));
    EXPECT_FALSE(page.contains(QStringLiteral("XS5")));
    // 销售总额 of C1's posted documents of the period, each less its
    // discount (100 − 5 − 50), 已收总额 paid on them, 往来余额 the balance C1
    // has everywhere else, every date and discount counted: 7 opening + 100
    // − 20 + 999 paid − (100 − 5 − 50 + 25) sold.
    EXPECT_TRUE(page.contains(QStringLiteral("销售总额：45"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("已收总额：45")));
    EXPECT_TRUE(page.contains(QStringLiteral("往来余额：1016")));
    EXPECT_EQ(partners::balanceText(partners::customerBalance(pf.connectionString(), QStringLiteral("C1"))),
              QStringLiteral("1016"));
    EXPECT_EQ(report.frxReport1GetValue(QStringLiteral("本次总额")), QVariant());

    // Closed, it reports every customer again.
    report.close();
    EXPECT_EQ(report.Label3->text(), QStringLiteral("客户编号"));
    report.show();
    report.RzDateTimeEdit1->setDate(kFrom);
    report.RzDateTimeEdit2->setDate(kTo);
    EXPECT_TRUE(report.frxReport1GetValue(QStringLiteral("往来余额")).toString().isEmpty());
    sales::DailyReportFilter f;
    f.from = kFrom;
    f.to = kTo;
    f.operatorName = QStringLiteral("管理员");
    // The operator's documents, with the lines entered by them or by nobody.
    QStringList numbers;
    for (const QString& row : rows(sales::dailyReportLines(f))) numbers << row.section(u'|', 1, 1);
    EXPECT_EQ(numbers, QStringList({"XS1", "XS1", "XS3", "XS6"}));
    f.operatorName.reset();
    f.warehouse = QStringLiteral("O'Brien仓");
    db::Query q(pf.connectionString());
    const shell::ReportStatement s = sales::dailyReportLines(f);
    q.setSql(s.sql);
    for (auto p = s.params.cbegin(); p != s.params.cend(); ++p) q.bind(p.key(), p.value());
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field(QStringLiteral("本次总额")).asString(), QStringLiteral("30"));

    // A template that is not there is said, and nothing shows.
    report.FlatComboBox1->setEditText(QStringLiteral("没有.fr3"));
    QTest::mouseClick(report.FlatButton89, Qt::LeftButton);
    EXPECT_TRUE(takePreviewText().isEmpty());
    EXPECT_EQ(script.lastText(), QStringLiteral("打印格式文件不存在：没有.fr3，请重新选择打印格式。"));
}

}  // namespace
