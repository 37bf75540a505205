#include "platform/db/query.h"
#include "shell/stock_movements.h"
#include "tests/fixtures/program_folder.h"
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

QString triggerSql(const QString& cs, const QString& name) {
    return db::Query::scalar(cs, QStringLiteral("select sql from sqlite_master where type = 'trigger' and name = :name"),
                             {{QStringLiteral("name"), name}})
        .asString();
}

// The delivered database holds the triggers that keep the stock totals
// letter for letter as the catalogue of movements generates them, and no
// other trigger writes the totals: every table that moves goods is in the
// catalogue.
TEST(StockMovementsTest, DeliveredStockTriggersAreTheGeneratedOnes) {
    ProgramFolder folder{ProgramFolder::Database::File};
    const QString cs = folder.connectionString();
    QStringList generated;
    for (const shell::MovementTable& table : shell::movementTables()) {
        SCOPED_TRACE(table.table);
        const QStringList names = shell::stockTriggerNames(table);
        const QStringList statements = shell::stockTriggerStatements(table);
        ASSERT_EQ(names.size(), statements.size());
        for (qsizetype i = 0; i < names.size(); ++i) EXPECT_EQ(triggerSql(cs, names[i]), statements[i]);
        generated << names;
    }
    const QStringList writingTotals = db::Query::firstColumn(
        cs, QStringLiteral("select name from sqlite_master where type = 'trigger' and sql like '%库存汇总表%' "
                           "order by rowid"));
    EXPECT_EQ(writingTotals, generated);
}

// The stock each totals row keeps beside its sums follows the catalogue's
// directions, as the stock summed from the lines does.
TEST(StockMovementsTest, KeptStockFollowsTheDirectionOfEachMovement) {
    EXPECT_EQ(shell::stockFormula(), QStringLiteral("期初数+进货数-销售数+数量差-调出+调入-拆开+生成"));
    ProgramFolder folder{ProgramFolder::Database::File};
    const QString table = db::Query::scalar(folder.connectionString(),
                                            QStringLiteral("select sql from sqlite_master where name = '库存汇总表'"))
                              .asString();
    QString terms = shell::stockFormula();
    terms.replace(QRegularExpression(QStringLiteral("([^+-]+)")), QStringLiteral("\"\\1\""));
    terms.replace(u'+', QStringLiteral(" + ")).replace(u'-', QStringLiteral(" - "));
    EXPECT_TRUE(table.contains(QStringLiteral("GENERATED ALWAYS AS (round(%1, 4)) STORED").arg(terms)))
        << table.toStdString();
}

TEST(StockMovementsTest, FindsTheTablesThatMoveGoods) {
    ASSERT_NE(shell::movementTable(QStringLiteral("调拨明细表")), nullptr);
    EXPECT_EQ(shell::movementTable(QStringLiteral("调拨明细表"))->movements.size(), 2u);
    EXPECT_EQ(shell::movementTable(QStringLiteral("销售记录表")), nullptr);  // a header moves nothing
}

}  // namespace
