#include "platform/db/query.h"
#include "platform/os/program_folder.h"
#include "shell/main_window.h"
#include "shell/pub_date_search.h"
#include "shell/show_sql_table.h"
#include "tests/fixtures/program_folder.h"
#include "tests/fixtures/scripted_dialogs.h"
#include <QMenuBar>
#include <gtest/gtest.h>
#include "tests/fixtures/main_window_on_context.h"

namespace {

// The main window's report entries run on the real date-range dialog and
// result window over a small shop: two warehouses, sales and purchases with
// header discounts over several lines, an unposted document and an unfilled
// reservation of each kind, customers, stocktakes and shift records.
class MainWindowReports : public ::testing::Test {
protected:
    void SetUp() override {
        os::setFixedNow(QDateTime(QDate(2025, 3, 20), QTime(10, 0, 0)));
        f.ConnStr = pf.connectionString();
        f.TEMPADO.setConnectionString(f.ConnStr);
        f.CurUserName = QStringLiteral("管理员");
        exec("insert into 仓库表(仓库) values ('总仓'), ('分店')");
        // Sales: S1 two lines with one discount of 5, S2 in February, S3
        // unposted, S4 an unfilled reservation.
        exec("insert into 销售记录表(单号,日期,仓库,优惠金额,有效) values "
             "('S1','2025-01-10','总仓',5,-1), ('S2','2025-02-03','分店',0,-1), "
             "('S3','2025-02-04','总仓',0,0)");
        exec("insert into 销售记录表(单号,日期,操作员) values ('S4','2025-02-05','管理员')");
        exec("insert into 销售记录明细表(单号,商品编号,商品类别,品名,品牌,规格,单位,数量,单价,实价,进价,发货仓库,"
             "付款方式,录入员,销售员,短日期,有效) values "
             "('S1','A','上衣','衬衫','甲牌','L','件',2,12,10,6,'总仓','现金','张三','张三','2025-01-10',-1), "
             "('S1','B','裤装','裤子','乙牌','M','条',1,30,30,20,'总仓','现金','张三','张三','2025-01-10',-1), "
             "('S2','A','上衣','衬衫','甲牌','L','件',1,12,0,6,'分店','刷卡','李四','李四','2025-02-03',-1), "
             "('S3','A','上衣','衬衫','甲牌','L','件',4,12,10,6,'总仓','现金','张三','张三','2025-02-04',0)");
        // Purchases: P1 two lines with one discount of 4 in 总仓, P2 in 分店,
        // the same day.
        exec("insert into 采购明细表(单号,日期,仓库,优惠金额,有效) values "
             "('P1','2025-01-15','总仓',4,-1), ('P2','2025-01-15','分店',0,-1)");
        exec("insert into 采购明细记录表(单号,商品编号,品名,品牌,数量,实价,仓库,商号,商名,返点,短日期,有效) values "
             "('P1','X','袜子','甲牌',3,5,'总仓','G1','供货一',1,'2025-01-15',-1), "
             "('P1','Y','帽子','乙牌',2,10,'总仓','G1','供货一',0,'2025-01-15',-1), "
             "('P2','X','袜子','甲牌',1,5,'分店','G2','供货二',0,'2025-01-15',-1)");
        exec("insert into 客户表(客户编号,客户名称,客户类型,客户区域,时间) values "
             "('K1','王五','会员','东区','2025-02-01'), ('K2','赵六','批发','东区','2025-02-02')");
        // Stocktakes: one posted with a gain and a loss, one unposted, one
        // unfilled reservation.
        exec("insert into 盘点记录表(单号,盘点日期,盘盈总量,盘盈总额,损失总量,损失总额,有效) values "
             "('D1','2025-02-10',3,30,-1,-10,-1), ('D2','2025-02-11',5,50,-2,-20,0)");
        exec("insert into 盘点记录表(单号,盘点日期) values ('D3','2025-02-12')");
        exec("insert into 结算表(时间,结算员,起时,止时,收费次数,总额) values "
             "('2025-03-01 18:00:00','张三','2025-03-01 09:00:00','2025-03-01 18:00:00',4,120)");
        exec("insert into 上班表(操作员,上班时间) values ('张三','2025-03-02 09:00:00')");
    }
    void TearDown() override { os::setFixedNow({}); }

    void exec(const char* sql) { pf.exec(QString::fromUtf8(sql)); }

    QAction* menuItem(const QString& caption) {
        for (QAction* a : f.menuBar()->findChildren<QAction*>())
            if (a->text() == caption) return a;
        return nullptr;
    }

    // Runs the entry as the menu does; a date-range report then runs with
    // the default period and `filter` chosen ("" leaves "全部").
    void run(const QString& caption, const QString& filter = {}) {
        QAction* item = menuItem(caption);
        ASSERT_NE(item, nullptr) << caption.toStdString();
        item->trigger();
        if (!search.isVisible()) return;
        if (!filter.isEmpty()) search.FlatComboBox10->setEditText(filter);
        search.FlatButton89Click();
    }

    QStringList rows() const {
        const QAbstractItemModel* m = result.DBGridEh1->model();
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < m->columnCount(); ++c) cells << m->index(r, c).data(Qt::EditRole).toString();
            out << cells.join(u'|');
        }
        return out;
    }

    ProgramFolder pf;
    ScriptedDialogs dialogs;
    MainWindowOnContext f;
    TShowSQLTable result{f};
    TPubDateSearch search{f};
};

TEST_F(MainWindowReports, EveryEntryRunsOnTheShopWithTheRowsOfPostedDocuments) {
    struct Case {
        const char* caption;
        const char* filter;
        QStringList rows;
    };
    const Case cases[] = {
        // A document's discount counts once, not once per line.
        {"进货每月成本表", "", {"2025-01|40|4"}},
        {"进货每日成本表", "", {"2025-01-15|40|4"}},
        // The warehouse of the lines, though the header has one too.
        {"进货每月成本表", "分店", {"2025-01|5|0"}},
        {"进货每日成本表", "总仓", {"2025-01-15|35|4"}},
        {"商品进货汇总表", "总仓", {"P1||X|袜子|||5|3|15", "P1||Y|帽子|||10|2|20"}},
        {"商品进货排行榜", "", {"|X|袜子|||4", "|Y|帽子|||2"}},
        {"进货品牌汇总表", "", {"乙牌|2|20", "甲牌|4|20"}},
        {"供货单位汇总表", "", {"G1|供货一|5|35", "G2|供货二|1|5"}},
        {"进货返点汇总表", "", {"X|袜子|4|20|1", "Y|帽子|2|20|0"}},
        {"热销商品排行榜", "", {"A|上衣|衬衫|L|件|3|20", "B|裤装|裤子|M|条|1|30"}},
        {"商品销售汇总表", "分店", {"S2|A|衬衫|L|件|李四|1|12|0|0"}},
        // Filtered by the lines' warehouse, the column they have.
        {"收银付款方式汇总表", "总仓", {"现金|张三|50"}},
        {"收银付款方式汇总表", "", {"刷卡|李四|0", "现金|张三|50"}},
        {"月度新增客户表", "", {"2025-02|2"}},
        {"月度销售情况表", "", {"2025-01|45|5", "2025-02|0|0"}},
        {"月度销售情况表", "总仓", {"2025-01|45|5"}},
        // Neither the unposted document nor the reservation counts.
        {"月度消费单数统计表", "", {"2025-01|1", "2025-02|1"}},
        {"销售赠品明细表", "", {"S2|A|衬衫|L|件|李四|1|12|6"}},
        {"销售类别汇总表", "", {"上衣|3|20", "裤装|1|30"}},
        {"销售品牌汇总表", "总仓", {"乙牌|1|30", "甲牌|2|20"}},
        {"销售品名汇总表", "", {"衬衫|3|20", "裤子|1|30"}},
        {"下班结算记录(&S)", "",
         {"2025-03-01 18:00:00|张三|2025-03-01 09:00:00|2025-03-01 18:00:00|4|120"}},
        {"上班记录", "", {"张三|2025-03-02 09:00:00|"}},
        {"客户类型人数汇总表", "", {"会员|1", "批发|1"}},
        {"客户区域人数汇总表", "", {"东区|2"}},
        // Gains beside losses, posted stocktakes only.
        {"盘盈盘亏汇总表", "", {"2025-02|3|30|-1|-10"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.caption) + " / " + c.filter);
        run(QString::fromUtf8(c.caption), QString::fromUtf8(c.filter));
        EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join('\n').toStdString();
        EXPECT_TRUE(result.lastRunSucceeded());
        EXPECT_EQ(rows(), c.rows);
        EXPECT_FALSE(search.isVisible());
        dialogs.shown.clear();
        result.close();
    }
}

TEST_F(MainWindowReports, TheMonthlySalesTakeADocumentsDiscountOnceAMonthWhateverDaysItsLinesHold) {
    // S5 (discount 2) has lines on two days of March and one in April; S6's
    // line has no header, so it counts without a discount.
    exec("insert into 销售记录表(单号,日期,仓库,优惠金额,有效) values ('S5','2025-03-01','总仓',2,-1)");
    exec("insert into 销售记录明细表(单号,数量,实价,短日期,有效) values ('S5',1,10,'2025-03-01',-1), "
         "('S5',2,10,'2025-03-02',-1), ('S5',1,7,'2025-04-01',-1), ('S6',1,3,'2025-03-05',-1)");
    const struct {
        const char* filter;
        QStringList rows;
    } cases[] = {
        {"", {"2025-01|45|5", "2025-02|0|0", "2025-03|31|2", "2025-04|5|2"}},
        {"总仓", {"2025-01|45|5", "2025-03|28|2", "2025-04|5|2"}},
    };
    os::setFixedNow(QDateTime(QDate(2025, 4, 20), QTime(10, 0, 0)));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        run(QStringLiteral("月度销售情况表"), QString::fromUtf8(c.filter));
        EXPECT_TRUE(result.lastRunSucceeded());
        EXPECT_EQ(rows(), c.rows);
        result.close();
    }
}

TEST_F(MainWindowReports, AQualifiedWarehouseFilterOffersTheWarehousesUnderItsOwnName) {
    menuItem(QStringLiteral("进货每日成本表"))->trigger();
    EXPECT_EQ(search.FilterTicket->text(), QStringLiteral("仓库："));
    QStringList items;
    for (int i = 0; i < search.FlatComboBox10->count(); ++i) items << search.FlatComboBox10->itemText(i);
    EXPECT_EQ(items, QStringList({"全部", "总仓库", "总仓", "分店"}));
}

}  // namespace
