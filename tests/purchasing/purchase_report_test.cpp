/*
 * Checks the purchase summaries and the monthly report against one small set of documents whose
 * totals can be worked out by hand. The statements are first run directly and their rows compared
 * as text joined with bars. Then the two dialogs are clicked through, with scripted answers in
 * place of the user's, and the outcome is read from the result window or the print preview. The
 * fixture fixes the clock and registers the main window before each test and undoes both
 * afterwards.
 */
#include "platform/db/query.h"
#include "platform/os/program_folder.h"
#include "platform/report/paged_document.h"
#include "platform/report/preview_window.h"
#include "platform/ui/form_registry.h"
#include "purchasing/purchase_summary_form.h"
#include "purchasing/purchase_month_report_form.h"
#include "purchasing/purchase_reports.h"
#include "shell/main_window.h"
#include "shell/show_sql_table.h"
#include "tests/fixtures/program_folder.h"
#include "tests/fixtures/report_rows.h"
#include "tests/fixtures/scripted_dialogs.h"
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>
#include "tests/fixtures/main_window_on_context.h"

namespace {

// March 2025: JH1 (总仓, supplier S'1) buys 10 P1 at 12 and 5 P2 at 30;
// JH2 (O'Brien仓, S2) 4 P1 at 11; JH3 (总仓, S'1) returns 2 P1 at 12.
// JH4 is of February, JH5 is not posted.
void fillShop(const ProgramFolder& pf) {
    // Quotes are doubled for SQL, so the stored names are S'1 and O'Brien仓. 有效 is -1 for a posted
    // document and 0 for JH5.
    pf.exec(QStringLiteral(
        "INSERT INTO 采购明细表(单号,日期,仓库,商号,商名,有效,运费) VALUES "
        "('JH1','2025-03-05','总仓','S''1','甲厂',-1,0),('JH2','2025-03-06','O''Brien仓','S2','乙厂',-1,0),"
        "('JH3','2025-03-07','总仓','S''1','甲厂',-1,0),('JH4','2025-02-27','总仓','S2','乙厂',-1,0),"
        "('JH5','2025-03-08','总仓','S2','乙厂',0,0)"));
    // Each line repeats the date, warehouse, supplier and posted flag of its document, and the
    // return JH3 carries its quantity as -2. The NULL remark of P2 is there for the summary by
    // remark.
    pf.exec(QStringLiteral(
        "INSERT INTO 采购明细记录表(单号,商品编号,品名,规格,单位,商品类别,品牌,商品备注,仓库,商号,数量,实价,短日期,有效) "
        "VALUES "
        "('JH1','P1','衬衫','S1','件','上衣','甲牌','A','总仓','S''1',10,12,'2025-03-05',-1),"
        "('JH1','P2','裤子','K1','条','下装','乙牌',NULL,'总仓','S''1',5,30,'2025-03-05',-1),"
        "('JH2','P1','衬衫','S1','件','上衣','甲牌','A','O''Brien仓','S2',4,11,'2025-03-06',-1),"
        "('JH3','P1','衬衫','S1','件','上衣','甲牌','A','总仓','S''1',-2,12,'2025-03-07',-1),"
        "('JH4','P1','衬衫','S1','件','上衣','甲牌','A','总仓','S2',7,12,'2025-02-27',-1),"
        "('JH5','P1','衬衫','S1','件','上衣','甲牌','A','总仓','S2',9,12,'2025-03-08',0)"));
}

const QDate kFrom(2025, 3, 1);
const QDate kTo(2025, 3, 31);

// Holds the filled database, the scripted dialogs and the two windows for one test. The result
// window is built on form1, so it is declared after it and destroyed before it.
class PurchaseReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The summary dialog takes its first date from this clock: 20 March gives 1 March.
        os::setFixedNow(QDateTime(QDate(2025, 3, 20), QTime(10, 0)));
        fillShop(pf);
        form1.ConnStr = pf.connectionString();
        form1.CurUserName = QStringLiteral("管理员");
        form1.CurUserRights = QString(100, u'1');
        form1.lookups.warehouses = {QStringLiteral("总仓"), QStringLiteral("O'Brien仓")};
        // The registry holds a plain pointer to a member of this fixture, so TearDown has to take
        // it out before the fixture is destroyed.
        ui::FormRegistry::add(QStringLiteral("TForm1"), &form1);
    }
    void TearDown() override {
        ui::FormRegistry::remove(QStringLiteral("TForm1"));
        os::setFixedNow({});
    }

    // Runs a statement without any form, which separates an error in the SQL from one in a dialog.
    QStringList rows(const shell::ReportStatement& s) const { return statementRows(pf.connectionString(), s); }
    QStringList resultRows() const { return modelRows(result.DBGridEh1->model()); }

    ProgramFolder pf;
    ScriptedDialogs script;
    MainWindowOnContext form1;
    TShowSQLTable result{form1};
};

// One summary mode with its filters and the rows it must give, in order. An empty supplier means
// no supplier filter.
struct SummaryCase {
    const char* mode;
    const char* warehouse;  // nullptr: every warehouse
    const char* supplier;
    std::vector<const char*> rows;
};

// P1 counts 10 + 4 - 2 = 12 pieces and 120 + 44 - 24 = 140 in money. In 总仓 alone it is 10 - 2 = 8
// pieces and 96, since JH2 lies in the other warehouse. The missing remark of P2 forms a group of
// its own with an empty name, sorted first.
TEST_F(PurchaseReportTest, EverySummaryGivesItsRowsWithReturnsCountedBySign) {
    const SummaryCase cases[] = {
        // By product code, not by quantity.
        {"按进货量排名", nullptr, "", {"上衣|P1|衬衫|S1|件|12", "下装|P2|裤子|K1|条|5"}},
        {"按商品明细", nullptr, "",
         {"JH1|上衣|P1|衬衫|S1|件|12|10|120", "JH1|下装|P2|裤子|K1|条|30|5|150", "JH2|上衣|P1|衬衫|S1|件|11|4|44",
          "JH3|上衣|P1|衬衫|S1|件|12|-2|-24"}},
        {"按品名汇总", nullptr, "", {"衬衫|件|12|140", "裤子|条|5|150"}},
        // The warehouse of the line itself; one named with a quote.
        {"按类别汇总", "O'Brien仓", "", {"上衣|4|44"}},
        {"按品牌汇总", nullptr, "", {"乙牌|5|150", "甲牌|12|140"}},
        {"按商品备注汇总", "总仓", "", {"|5|150", "A|8|96"}},
        {"按供应商编号", "O'Brien仓", "S2", {"JH2|2025-03-06|S2|P1|衬衫|S1|件|11|4"}},
        // A typed code with a quote only selects.
        {"按供应商编号汇总", "总仓", "S'1", {"S'1|P1|衬衫|S1|件|12|8", "S'1|P2|裤子|K1|条|30|5"}},
        {"按供应商编号汇总", nullptr, "S' or '1'='1", {}},
    };
    for (const SummaryCase& c : cases) {
        // No warehouse and an empty warehouse name are different things to purchaseSummary, so
        // nullptr becomes nullopt and not an empty string.
        const std::optional<QString> warehouse =
            c.warehouse ? std::optional<QString>(QString::fromUtf8(c.warehouse)) : std::nullopt;
        const auto s = purchasing::purchaseSummary(QString::fromUtf8(c.mode), kFrom, kTo, warehouse,
                                                   QString::fromUtf8(c.supplier));
        // An unknown mode gives an empty optional, so this must stop the test before *s is read.
        ASSERT_TRUE(s) << c.mode;
        QStringList expected;
        for (const char* r : c.rows) expected << QString::fromUtf8(r);
        EXPECT_EQ(rows(*s), expected) << c.mode;
    }
    EXPECT_FALSE(purchasing::purchaseSummary(QStringLiteral("按颜色汇总"), kFrom, kTo, std::nullopt));
}

TEST_F(PurchaseReportTest, DialogAsksForTheSupplierAndShowsNothingWhenCancelled) {
    TJinhuohuizong dialog(form1);
    dialog.show();
    EXPECT_EQ(dialog.FlatComboBox10->currentText(), QStringLiteral("按进货量排名"));
    EXPECT_EQ(dialog.RzDateTimeEdit1->date(), QDate(2025, 3, 1));
    EXPECT_EQ(dialog.ComboBox1->currentText(), QStringLiteral("所有仓库"));

    dialog.FlatComboBox10->setEditText(QStringLiteral("按供应商编号汇总"));
    // One answer is used up per click: a cancelled prompt, a blank one and a real code. The first
    // two must both leave the result window closed.
    script.inputs = {std::nullopt, QStringLiteral("   "), QStringLiteral("S'1")};
    QTest::mouseClick(dialog.FlatButton89, Qt::LeftButton);
    QTest::mouseClick(dialog.FlatButton89, Qt::LeftButton);
    EXPECT_FALSE(result.isVisible());
    QTest::mouseClick(dialog.FlatButton89, Qt::LeftButton);
    EXPECT_TRUE(result.isVisible());
    EXPECT_EQ(result.RzPanel1->text(), QStringLiteral("按供应商编号汇总"));
    EXPECT_EQ(resultRows(), QStringList({"S'1|P1|衬衫|S1|件|12|8", "S'1|P2|裤子|K1|条|30|5"}));

    // A mode typed that has no summary logs the attempt and shows nothing.
    result.close();
    dialog.FlatComboBox10->setEditText(QStringLiteral("按颜色"));
    QTest::mouseClick(dialog.FlatButton89, Qt::LeftButton);
    EXPECT_FALSE(result.isVisible());
    // Three clicks with the supplier mode and one with the unknown mode make four entries, so a
    // cancelled or blank prompt is logged too.
    EXPECT_EQ(db::Query::scalar(pf.connectionString(), QStringLiteral("select count(*) from 日志表 where 操作='进货汇总查询'"))
                  .asString(),
              QStringLiteral("4"));
    // None of the four clicks may bring up a message, not even the unknown mode.
    EXPECT_TRUE(script.shown.empty()) << script.texts().join(u'\n').toStdString();
}

TEST_F(PurchaseReportTest, MonthlyReportPreviewsThePostedLinesOfTheHeadersWarehouse) {
    pf.installDefaultTemplates();
    form1.PurchaseMonthFile = QStringLiteral("进货月报表.fr3");
    TJinhuoReport report(form1);
    report.show();
    EXPECT_EQ(report.FlatComboBox1->currentText(), QStringLiteral("进货月报表.fr3"));
    // Four lines for all warehouses: two of JH1 and one each of JH2 and JH3. JH4 falls outside the
    // dates and JH5 is not posted.
    EXPECT_EQ(rows(purchasing::monthlyPurchaseLines(kFrom, kTo, std::nullopt)).size(), 4);
    report.ComboBox1->setCurrentText(QStringLiteral("O'Brien仓"));
    QTest::mouseClick(report.FlatButton89, Qt::LeftButton);
    const QString page = takePreviewText();
    // JH2 is the only posted document of O'Brien仓. JH1 would show that the warehouse filter
    // failed, and JH5 that unposted lines got through.
    EXPECT_TRUE(page.contains(QStringLiteral("JH2"))) << page.toStdString();
    EXPECT_FALSE(page.contains(QStringLiteral("JH1")));
    EXPECT_FALSE(page.contains(QStringLiteral("JH5")));
    EXPECT_TRUE(page.contains(QStringLiteral("仓库：O'Brien仓")));
    EXPECT_TRUE(script.shown.empty()) << script.texts().join(u'\n').toStdString();
}

}  // namespace
