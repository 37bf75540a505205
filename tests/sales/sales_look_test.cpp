/*
 * Checks the rules for a sale that is already saved: the average cost read with its lines, and the
 * checks on its header and lines before an edit is stored. The cost test works on a filled shop
 * database, while the other two need no database. A check answers with the first problem it finds,
 * or with an empty text when there is none.
 */
#include "platform/db/query.h"
#include "sales/sales_line_rules.h"
#include "sales/sales_look_logic.h"
#include "sales/sales_look_save.h"
#include "sales/sales_save.h"
#include "tests/sales/saved_sale_shop.h"
#include <gtest/gtest.h>

namespace {

QString costs(const QString& connStr, bool averageCosts) {
    db::Query q(connStr);
    sales::openSavedLines(q, QStringLiteral("XS1"), averageCosts);
    QStringList out;
    for (q.first(); !q.eof(); q.next()) out << q.field(QStringLiteral("均价进价")).asString();
    return out.join(u',');
}

TEST(SavedSaleLogic, AverageCostIsPerSkuUpToTheLinesTime) {
    ProgramFolder pf;
    fillSavedSaleShop(pf);
    const QString connStr = pf.connectionString();
    EXPECT_EQ(costs(connStr, true), "10,15,30,8");
    EXPECT_EQ(costs(connStr, false), "0,0,0,0");
    // No purchase and no opening stock before the sale, an unposted line,
    // or a line without a time: 0.
    pf.exec(QStringLiteral("update 销售记录明细表 set 时间='2000-06-01' where 商品编号='P2'"));
    pf.exec(QStringLiteral("update 销售记录明细表 set 有效=0 where 颜色='白'"));
    pf.exec(QStringLiteral("update 销售记录明细表 set 时间=NULL where 时间='2024-02-15 08:00:00'"));
    EXPECT_EQ(costs(connStr, true), "10,0,0,0");
}

TEST(SavedSaleLogic, EditedHeaderProblemsInTheOrderTheyAreChecked) {
    // The first case has both a missing amount and a refused date, which shows that the amount is
    // checked first.
    const std::pair<sales::EditedHeaderTexts, const char*> cases[] = {
        {{"", "1899-12-31"}, "本次总额不能为空，请输入为0"},
        {{"1", "1899-12-31"}, "日期错误，请重新选择！"},
        {{"1", "2024-02-30"}, "日期错误，请重新选择！"},
        {{"-￥3", "2024-04-01"}, ""}};
    for (const auto& [texts, message] : cases)
        EXPECT_EQ(sales::editedHeaderProblem(texts), QString::fromUtf8(message)) << message;
}

TEST(SavedSaleLogic, SavedLineProblemChecksItsOwnFieldsInOrder) {
    ui::MemTable lines;
    lines.setFields(sales::savedSalesLineFields());
    lines.append();
    EXPECT_EQ(sales::savedLineProblem(lines), "数量不能为空！");
    for (const char* field : {"shuliang", "zhekou", "jinjia", "danjia", "shijia", "pifajia", "huiyuanjia"})
        lines.setValue(QString::fromUtf8(field), 1);
    EXPECT_EQ(sales::savedLineProblem(lines), "单位系数不能为空！") << "no list price or product asked for";
    // A factor of 0 passes, because the check looks for a missing value and not for zero.
    lines.setValue(QStringLiteral("fzxishu"), 0);
    EXPECT_EQ(sales::savedLineProblem(lines), "");
    EXPECT_EQ(sales::lineProblem(lines), "商品编号不能为空，请选择商品。");
}

}  // namespace
