#include "inventory/stock_corrections.h"
#include "platform/db/query.h"
#include "tests/fixtures/program_folder.h"
#include <gtest/gtest.h>

namespace {

// Every goods-moving table with each column naming a warehouse: the
// corrections must reach all of them, or a product's lines part from its SKUs.
const std::pair<const char*, const char*> kWarehouseColumns[] = {
    {"颜色尺码表", "期初仓库"}, {"采购明细记录表", "仓库"}, {"销售记录明细表", "发货仓库"},
    {"盘点明细记录表", "仓库"}, {"调拨明细表", "来源仓库"}, {"调拨明细表", "目标仓库"},
    {"拆装记录明细表", "仓库"},
};

class StockCorrectionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One row of P1 in each table, in 门店; the transfer's target names no
        // warehouse at all.
        for (const char* target : {"颜色尺码表(商品编号,颜色,尺码,条码,批次,期初仓库)",
                                   "采购明细记录表(商品编号,颜色,尺码,条码,批次,仓库)",
                                   "销售记录明细表(商品编号,颜色,尺码,条码,批次,发货仓库)",
                                   "盘点明细记录表(商品编号,颜色,尺码,条码,批次,仓库)",
                                   "调拨明细表(商品编号,颜色,尺码,条码,批次,来源仓库)",
                                   "拆装记录明细表(商品编号,颜色,尺码,条码,批次,仓库)"})
            folder.exec(QStringLiteral("INSERT INTO %1 VALUES ('P1','红','M','B1','X','门店')")
                            .arg(QString::fromUtf8(target)));
    }
    // `column` (empty: the warehouse column) of P1's row, one entry per row
    // of kWarehouseColumns.
    QStringList columnValues(const QString& column) const {
        QStringList values;
        for (const auto& [table, warehouse] : kWarehouseColumns)
            values << db::Query::scalar(connStr, QStringLiteral("SELECT coalesce(%1,'') FROM %2 WHERE 商品编号='P1'")
                                                     .arg(column.isEmpty() ? QString::fromUtf8(warehouse) : column,
                                                          QString::fromUtf8(table)))
                          .asString();
        return values;
    }
    QStringList every(const QString& value) const { return QStringList(std::size(kWarehouseColumns), value); }
    ProgramFolder folder;
    QString connStr = folder.connectionString();
};

TEST_F(StockCorrectionsTest, ReachEveryGoodsMovingTable) {
    inventory::moveAllStockTo(connStr, QStringLiteral("总仓"));
    EXPECT_EQ(columnValues({}), every(QStringLiteral("总仓")));

    inventory::unifyBarcode(connStr, QStringLiteral("P1"), QStringLiteral("B9"));
    EXPECT_EQ(columnValues(QStringLiteral("条码")), every(QStringLiteral("B9")));

    inventory::blankSku(connStr, QStringLiteral("P1"));
    for (const char* column : {"颜色", "尺码", "条码", "批次"})
        EXPECT_EQ(columnValues(QString::fromUtf8(column)), every(QStringLiteral(" "))) << column;
}

}  // namespace
