#include "bench/literal_stock.h"
#include "bench/shop_generator.h"
#include "tests/fixtures/generated_shop.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/schema_objects.h"
#include "platform/db/server_link.h"
#include "platform/db/transaction.h"
#include "shell/stock.h"
#include "shell/stock_movements.h"
#include "tests/fixtures/another_program.h"
#include "tests/fixtures/program_folder.h"
#include <QSet>
#include <functional>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <map>
#include <optional>
#include <sqlite3.h>
#include <thread>
#include <vector>

using shell::KucunQuery;
using shell::loadkucun_number;
using shell::StockGrouping;
using shell::StockKey;

namespace {

// One movement of the tested product, all of one SKU.
enum class Kind { Opening, Purchase, Sale, Stocktake, Transfer, Assembly };

struct Move {
    Kind kind;
    const char* warehouse;
    double quantity;  // 数量差 for a stocktake, 调拨数 for a transfer
    bool posted = true;
    const char* extra = "";  // a transfer's target warehouse, an assembly line's 拆装类别
    const char* code = "P1";
};

// The statement that writes one movement of each kind; every line is of the
// SKU 黑色/M/6900000000017 with no batch.
QString insertSql(Kind kind) {
    switch (kind) {
    case Kind::Opening:
        return QStringLiteral(
            "INSERT INTO 颜色尺码表 (商品编号,颜色,尺码,条码,批次,期初仓库,期初数量,期初进价) "
            "VALUES (:c,'黑色','M','6900000000017','',:w,:q,10)");
    case Kind::Purchase:
        return QStringLiteral(
            "INSERT INTO 采购明细记录表 (单号,商品编号,颜色,尺码,条码,批次,仓库,数量,进价,实价,有效) "
            "VALUES ('JH01000001',:c,'黑色','M','6900000000017','',:w,:q,11,12,:p)");
    case Kind::Sale:
        return QStringLiteral(
            "INSERT INTO 销售记录明细表 (单号,商品编号,颜色,尺码,条码,批次,发货仓库,数量,进价,有效) "
            "VALUES ('XS01000001',:c,'黑色','M','6900000000017','',:w,:q,10,:p)");
    case Kind::Stocktake:  // the counted quantity is far off: only the difference may count
        return QStringLiteral(
            "INSERT INTO 盘点明细记录表 (单号,商品编号,颜色,尺码,条码,批次,仓库,帐面数,盘点数,数量差,有效) "
            "VALUES ('PD01000001',:c,'黑色','M','6900000000017','',:w,50,50.0+:q,:q,:p)");
    case Kind::Transfer:
        return QStringLiteral(
            "INSERT INTO 调拨明细表 (单号,商品编号,颜色,尺码,条码,批次,来源仓库,目标仓库,调拨数,数量,有效) "
            "VALUES ('DB01000001',:c,'黑色','M','6900000000017','',:w,:x,:q,99,:p)");
    case Kind::Assembly:
        return QStringLiteral(
            "INSERT INTO 拆装记录明细表 (单号,商品编号,颜色,尺码,条码,批次,仓库,拆装类别,数量) "
            "VALUES ('CZ01000001',:c,'黑色','M','6900000000017','',:w,:x,:q)");
    }
    return {};
}

void insert(const ProgramFolder& f, const Move& m) {
    QVariantHash v{{QStringLiteral("c"), QString::fromUtf8(m.code)},
                   {QStringLiteral("w"), QString::fromUtf8(m.warehouse)},
                   {QStringLiteral("q"), m.quantity}};
    if (m.kind != Kind::Opening && m.kind != Kind::Assembly)
        v.insert(QStringLiteral("p"), m.posted ? -1 : 0);
    if (m.kind == Kind::Transfer || m.kind == Kind::Assembly)
        v.insert(QStringLiteral("x"), QString::fromUtf8(m.extra));
    f.exec(insertSql(m.kind), v);
}

void addProduct(const ProgramFolder& f, const QString& code) {
    f.exec(
        QStringLiteral("INSERT INTO 商品表 (商品编号,品名,进价,单价) VALUES (:c,'测试商品',10,13)"),
        {{QStringLiteral("c"), code}});
}

std::map<QString, double> perWarehouse(const QString& connStr, const QString& code) {
    db::Query q =
        KucunQuery(StockGrouping::ProductWarehouse).where(StockKey::Product, code).open(connStr);
    std::map<QString, double> stock;
    for (; !q.eof(); q.next())
        stock[q.field(QStringLiteral("仓库")).asString()] =
            q.field(QStringLiteral("库存数")).asNumber();
    return stock;
}

struct Scenario {
    const char* name;
    std::vector<Move> moves;
    const char* asked = "P1";  // the code whose stock is read; P1 and P'1 are in 商品表
    double total;
    std::map<QString, double> warehouses;
};

const QString A = QStringLiteral("A"), B = QStringLiteral("B");

const std::vector<Scenario> kScenarios = {
    {"posted purchase, sale and transfer; an unposted sale is ignored",
     {{Kind::Opening, "A", 10}, {Kind::Purchase, "A", 5}, {Kind::Sale, "A", 3},
      {Kind::Sale, "A", 4, false}, {Kind::Transfer, "A", 2, true, "B"}},
     "P1", 12, {{A, 10}, {B, 2}}},
    {"a sales return raises the stock",
     {{Kind::Opening, "A", 10}, {Kind::Sale, "A", -2}}, "P1", 12, {{A, 12}}},
    {"unposted purchase, stocktake and transfer are ignored",
     {{Kind::Opening, "A", 10}, {Kind::Purchase, "A", 5, false},
      {Kind::Stocktake, "A", 4, false}, {Kind::Transfer, "A", 3, false, "B"}},
     "P1", 10, {{A, 10}}},
    {"a consumed assembly line lowers the stock, posted or not",
     {{Kind::Opening, "A", 10}, {Kind::Assembly, "A", 1, true, "拆开"}}, "P1", 9, {{A, 9}}},
    {"a produced assembly line raises the stock",
     {{Kind::Opening, "A", 10}, {Kind::Assembly, "B", 4, true, "生成"}}, "P1", 14,
     {{A, 10}, {B, 4}}},
    {"an assembly line of another kind counts nowhere",
     {{Kind::Opening, "A", 10}, {Kind::Assembly, "A", 5, true, "组装"}}, "P1", 10, {{A, 10}}},
    {"a stocktake counts its difference, not the counted quantity",
     {{Kind::Opening, "A", 10}, {Kind::Stocktake, "A", -3}, {Kind::Stocktake, "B", 2}},
     "P1", 9, {{A, 7}, {B, 2}}},
    {"fractional quantities",
     {{Kind::Purchase, "A", 2.5}, {Kind::Sale, "A", 0.75}}, "P1", 1.75, {{A, 1.75}}},
    {"no SKU row and no line", {}, "P1", 0, {}},
    {"lines of a code missing from 商品表 are ignored",
     {{Kind::Opening, "A", 10, true, "", "P9"}, {Kind::Purchase, "A", 5, true, "", "P9"}},
     "P9", 0, {}},
    {"a code with a quote",
     {{Kind::Opening, "A", 10, true, "", "P'1"}, {Kind::Sale, "A", 1, true, "", "P'1"},
      {Kind::Opening, "A", 7}},
     "P'1", 9, {{A, 9}}},
};

TEST(DerivedStock, ScenarioTable) {
    for (const Scenario& s : kScenarios) {
        SCOPED_TRACE(s.name);
        ProgramFolder folder;
        addProduct(folder, QStringLiteral("P1"));
        addProduct(folder, QStringLiteral("P'1"));
        for (const Move& m : s.moves) insert(folder, m);
        const QString asked = QString::fromUtf8(s.asked);
        EXPECT_DOUBLE_EQ(loadkucun_number(folder.connectionString(), asked), s.total);
        EXPECT_EQ(perWarehouse(folder.connectionString(), asked), s.warehouses);
    }
}

QStringList debugLogged;

void recordDebugLog(QtMsgType, const QMessageLogContext& context, const QString& message) {
    if (qstrcmp(context.category, "shop.debug") == 0) debugLogged << message;
}

TEST(DerivedStock, DatabaseErrorGivesZeroAndIsLogged) {
    ProgramFolder folder;
    addProduct(folder, QStringLiteral("P1"));
    insert(folder, {Kind::Opening, "A", 10});
    folder.exec(QStringLiteral("DROP TABLE 库存汇总表"));
    debugLogged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(recordDebugLog);
    const double stock = loadkucun_number(folder.connectionString(), QStringLiteral("P1"));
    qInstallMessageHandler(previous);
    EXPECT_EQ(stock, 0);
    ASSERT_EQ(debugLogged.size(), 1);
    // The engine's own words for the missing table.
    const QString words = folder.onServer() ? QStringLiteral("relation \"库存汇总表\" does not exist")
                                            : QStringLiteral("no such table: 库存汇总表");
    EXPECT_TRUE(debugLogged[0].contains(words)) << debugLogged[0].toStdString();
}

TEST(DerivedStock, DateRangeLeavesOpeningStock) {
    ProgramFolder folder;
    addProduct(folder, QStringLiteral("P1"));
    insert(folder, {Kind::Opening, "A", 10});
    const char* lines[] = {
        "INSERT INTO 采购明细记录表 (商品编号,仓库,数量,短日期,有效) VALUES ('P1','A',5,'2024-01-31',-1)",
        "INSERT INTO 采购明细记录表 (商品编号,仓库,数量,短日期,有效) VALUES ('P1','A',7,'2024-02-01',-1)",
        "INSERT INTO 销售记录明细表 (商品编号,发货仓库,数量,短日期,有效) VALUES ('P1','A',2,'2024-03-31',-1)",
        "INSERT INTO 销售记录明细表 (商品编号,发货仓库,数量,短日期,有效) VALUES ('P1','A',1,'2024-03-31 10:00:00',-1)",
        "INSERT INTO 调拨明细表 (商品编号,来源仓库,目标仓库,调拨数,日期,有效) VALUES ('P1','A','B',4,'2024-04-01',-1)",
        "INSERT INTO 拆装记录明细表 (商品编号,仓库,拆装类别,数量,日期) VALUES ('P1','A','生成',3,'2024-03-01')",
    };
    for (const char* sql : lines) folder.exec(QString::fromUtf8(sql));
    db::Query q = KucunQuery(StockGrouping::Product)
                      .between(QDate(2024, 2, 1), QDate(2024, 3, 31))
                      .open(folder.connectionString());
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field(QStringLiteral("库存数")).asNumber(), 10 + 7 - 2 + 3);
}

// Rows of products without a code share no code with anyone: with product
// columns, the stock as it stands still shows every other product's rows.
TEST(DerivedStock, ProductsWithoutACodeHideNoStock) {
    ProgramFolder folder;
    addProduct(folder, QStringLiteral("P1"));
    insert(folder, {Kind::Opening, "A", 4});
    folder.exec(QStringLiteral("INSERT INTO 商品表 (品名) VALUES ('无编号一'), ('无编号二')"));
    db::Query q = KucunQuery(StockGrouping::SkuWarehouse)
                      .withProductColumns({QStringLiteral("品名")})
                      .open(folder.connectionString());
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field(QStringLiteral("商品编号")).asString(), QStringLiteral("P1"));
    EXPECT_EQ(q.field(QStringLiteral("库存数")).asNumber(), 4);
}

TEST(DerivedStock, SplitByCostCountsEachMovementAtItsCost) {
    ProgramFolder folder;
    addProduct(folder, QStringLiteral("P1"));
    for (const Move& m : std::vector<Move>{
             {Kind::Opening, "A", 10}, {Kind::Purchase, "A", 5}, {Kind::Sale, "A", 3}})
        insert(folder, m);  // costs: opening 10, purchase 实价 12 (进价 11), sale 10
    db::Query q =
        KucunQuery(StockGrouping::SkuWarehouse).splitByCost().open(folder.connectionString());
    std::map<double, double> byCost;
    for (; !q.eof(); q.next())
        byCost[q.field(QStringLiteral("进价")).asNumber()] =
            q.field(QStringLiteral("库存数")).asNumber();
    EXPECT_EQ(byCost, (std::map<double, double>{{10, 7}, {12, 5}}));
}

// Rows of a stock statement by their key columns, each with its eight
// partial sums and 库存数.
using Figures = std::map<QStringList, std::vector<double>>;

Figures figures(db::Query& q, const QStringList& keys) {
    static const QStringList sums = {"期初数量", "进货数量", "销售数量", "盘点数量差", "调出数量",
                                     "调入数量", "拆开数量", "生成数量", "库存数"};
    Figures out;
    for (; !q.eof(); q.next()) {
        QStringList key;
        // A group of values alike but for case shows one of them.
        for (const QString& k : keys) key << q.field(k).asString().toLower();
        std::vector<double>& row = out[key];
        for (const QString& s : sums) row.push_back(q.field(s).asNumber());
    }
    return out;
}

Figures literal(const QString& connStr, const QString& sql, const QStringList& keys) {
    db::Query q(connStr);
    q.setSql(sql);
    q.open();
    return figures(q, keys);
}

// A small generated shop: the grouped statements must give exactly what the
// straightforward statements give, row for row.
class DerivedStockOnShop : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new ProgramFolder;
        fillShopOfRun(*folder_, {60, 180, 6000}, 7);
        // Rows older databases hold: a deleted product whose lines remain, a
        // code entered twice (once at another price, once alike), sizes typed
        // in small letters, lines without a quantity.
        for (const char* sql : {
                 "DELETE FROM 商品表 WHERE 商品编号 = (SELECT 商品编号 FROM 销售记录明细表 "
                 "WHERE 编号 = 1)",
                 "INSERT INTO 商品表 (商品编号,品名,进价,单价) SELECT 商品编号,品名,进价+1,单价 "
                 "FROM 商品表 WHERE ID = 10",
                 "INSERT INTO 商品表 (商品编号,品名,进价,单价) SELECT 商品编号,品名,进价,单价 "
                 "FROM 商品表 WHERE ID = 20",
                 "UPDATE 销售记录明细表 SET 尺码 = lower(尺码) WHERE 编号 % 50 = 0",
                 "UPDATE 采购明细记录表 SET 数量 = NULL WHERE 编号 % 97 = 0",
             })
            folder_->exec(QString::fromUtf8(sql));
    }
    static void TearDownTestSuite() { delete folder_; }
    static QString connStr() { return folder_->connectionString(); }
    static ProgramFolder* folder_;
};
ProgramFolder* DerivedStockOnShop::folder_ = nullptr;

TEST_F(DerivedStockOnShop, ProductTotalsEqualTheLiteralStatement) {
    // Every code that has movements, those deleted from 商品表 included.
    db::Query codes(connStr());
    codes.setSql(QStringLiteral("SELECT DISTINCT 商品编号 FROM 销售记录明细表"));
    codes.open();
    ASSERT_GT(codes.recordCount(), 50);
    db::Query literalTotal(connStr());
    for (; !codes.eof(); codes.next()) {
        const QString code = codes.field(0).asString();
        literalTotal.setSql(shopgen::literalProductTotal());
        literalTotal.bind(QStringLiteral("code"), code);
        literalTotal.open();
        EXPECT_EQ(loadkucun_number(connStr(), code), literalTotal.field(0).asNumber())
            << code.toStdString();
    }
}

TEST_F(DerivedStockOnShop, GroupedFiguresEqualTheLiteralStatements) {
    const QStringList warehouseKeys = {"仓库", "商品编号", "进价", "单价"};
    db::Query perWarehouse = KucunQuery(StockGrouping::ProductWarehouse)
                                 .withProductColumns({"进价", "单价"})
                                 .open(connStr());
    const Figures expectedWarehouse =
        literal(connStr(), shopgen::literalWarehouseStock(), warehouseKeys);
    EXPECT_GT(expectedWarehouse.size(), 100u);
    EXPECT_EQ(figures(perWarehouse, warehouseKeys), expectedWarehouse);

    const QStringList skuKeys = {"仓库", "商品编号", "颜色", "尺码", "条码", "批次"};
    db::Query perSku = KucunQuery(StockGrouping::SkuWarehouse).open(connStr());
    EXPECT_EQ(figures(perSku, skuKeys), literal(connStr(), shopgen::literalSkuStock(), skuKeys));
}

// Stock as it stands with product columns, read from the kept totals,
// equals the same rows summed from the movements: a code held by two rows
// that differ in a shown column gives a row for each, one held by two rows
// alike gives one row counting its movements twice.
TEST_F(DerivedStockOnShop, ProductColumnsOverCodesOfSeveralRowsEqualTheSummedMovements) {
    const QStringList keys = {"仓库", "商品编号", "颜色", "尺码", "条码", "批次", "进价", "单价"};
    const auto stock = [] {
        return KucunQuery(StockGrouping::SkuWarehouse).withProductColumns({"进价", "单价"});
    };
    db::Query kept = stock().open(connStr());
    db::Query summed =
        stock().between(QDate(1900, 1, 1), QDate(2999, 12, 31)).open(connStr());
    const Figures expected = figures(summed, keys);
    EXPECT_EQ(figures(kept, keys), expected);
    const QString twoPrices = db::Query::scalar(connStr(), QStringLiteral(
        "SELECT 商品编号 FROM 商品表 WHERE ID = 10")).asString();
    QSet<QString> costs;
    for (const auto& [key, sums] : expected)
        if (key[1] == twoPrices.toLower()) costs << key[6];
    EXPECT_EQ(costs.size(), 2);

    // Asked for one code, the rows of that code are the same.
    for (const int id : {10, 20}) {
        const QString code = db::Query::scalar(connStr(), QStringLiteral("SELECT 商品编号 FROM 商品表 WHERE ID = :id"),
                                               {{QStringLiteral("id"), id}})
                                 .asString();
        Figures ofCode;
        for (const auto& [key, sums] : expected)
            if (key[1] == code.toLower()) ofCode.insert({key, sums});
        db::Query one = stock().where(StockKey::Product, code).open(connStr());
        EXPECT_EQ(figures(one, keys), ofCode) << code.toStdString();
    }
}

// The stock alone is the stock of the full rows, row for row: codes held by
// several rows included, whatever the filters.
TEST_F(DerivedStockOnShop, StockAloneEqualsTheStockOfTheFullRows) {
    const QStringList keys = {"仓库", "商品编号", "进价", "单价"};
    const auto stockOf = [&keys](KucunQuery query) {
        db::Query q = query.withProductColumns({"进价", "单价"}).open(connStr());
        std::map<QStringList, double> out;
        for (; !q.eof(); q.next()) {
            QStringList key;
            for (const QString& k : keys) key << q.field(k).asString().toLower();
            EXPECT_TRUE(out.emplace(key, q.field(QStringLiteral("库存数")).asNumber()).second);
        }
        return out;
    };
    const auto perWarehouse = [] { return KucunQuery(StockGrouping::ProductWarehouse); };
    const auto all = stockOf(perWarehouse());
    EXPECT_EQ(stockOf(perWarehouse().stockOnly()), all);

    const QString twoPrices =
        db::Query::scalar(connStr(), QStringLiteral("SELECT 商品编号 FROM 商品表 WHERE ID = 10")).asString();
    const QString twoAlike =
        db::Query::scalar(connStr(), QStringLiteral("SELECT 商品编号 FROM 商品表 WHERE ID = 20")).asString();
    const QString sole =
        db::Query::scalar(connStr(), QStringLiteral("SELECT 商品编号 FROM 商品表 WHERE ID = 30")).asString();
    folder_->exec(QStringLiteral("CREATE TABLE 候选 (商品编号 TEXT)"));
    for (const QString& code : {twoPrices, twoAlike, sole})
        folder_->exec(QStringLiteral("INSERT INTO 候选 VALUES (:c)"), {{QStringLiteral("c"), code.toUpper()}});
    const QString warehouse = QStringLiteral("一号门店");
    std::map<QStringList, double> chosen, inWarehouse;
    for (const auto& [key, stock] : all) {
        if (key[0] == warehouse) inWarehouse.emplace(key, stock);
        if (key[0] == warehouse && QStringList{twoPrices, twoAlike, sole}.contains(key[1], Qt::CaseInsensitive))
            chosen.emplace(key, stock);
    }
    EXPECT_EQ(stockOf(perWarehouse().stockOnly().where(StockKey::Warehouse, warehouse)), inWarehouse);
    EXPECT_EQ(stockOf(perWarehouse().stockOnly().where(StockKey::Warehouse, warehouse).whereProductIn(
                  QStringLiteral("候选"))),
              chosen);
    EXPECT_GE(chosen.size(), 3u);  // both prices of the one code, the codes alike and the sole code
    folder_->exec(QStringLiteral("DROP TABLE 候选"));
}

TEST_F(DerivedStockOnShop, FiltersEqualFilteringTheGroupedRows) {
    const QStringList skuKeys = {"仓库", "商品编号", "颜色", "尺码", "条码", "批次"};
    db::Query all = KucunQuery(StockGrouping::SkuWarehouse).open(connStr());
    const Figures everything = figures(all, skuKeys);
    Figures byWarehouse;
    for (const QString& w :
         {QStringLiteral("总仓库"), QStringLiteral("一号门店"), QStringLiteral("二号门店")}) {
        db::Query q =
            KucunQuery(StockGrouping::SkuWarehouse).where(StockKey::Warehouse, w).open(connStr());
        byWarehouse.merge(figures(q, skuKeys));
    }
    EXPECT_EQ(byWarehouse, everything);

    int checked = 0;
    for (const auto& [key, sums] : everything) {
        if (++checked % 17) continue;  // a sample of SKUs
        db::Query q = KucunQuery(StockGrouping::SkuWarehouse)
                          .where(StockKey::Warehouse, key[0])
                          .where(StockKey::Product, key[1])
                          .where(StockKey::Colour, key[2])
                          .where(StockKey::Size, key[3])
                          .where(StockKey::Barcode, key[4])
                          .where(StockKey::Batch, key[5])
                          .open(connStr());
        EXPECT_EQ(figures(q, skuKeys), (Figures{{key, sums}}));
    }
}

// Every row of a statement as text, in the order read: each value with its
// type, numbers to the last digit.
QStringList rowsAsRead(const QString& connStr, const shell::StockStatement& s) {
    db::Query q(connStr);
    q.setSql(s.sql);
    for (auto it = s.params.begin(); it != s.params.end(); ++it) q.bind(it.key(), it.value());
    q.open();
    QStringList rows;
    for (; !q.eof(); q.next()) {
        QStringList cells;
        for (int c = 0; c < q.fieldCount(); ++c) {
            const QVariant v = q.field(c).value();
            cells << QString::fromLatin1(v.typeName()) + u':' +
                         (v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 17) : v.toString());
        }
        rows << cells.join(u'|');
    }
    return rows;
}

// Summed from the movements, the sums are kept in tables of their own for
// the statement: its rows are exactly those, in the same order and spelling,
// of the same statement taking its sums from subqueries, over keys alike but
// for case, lines without a quantity and codes of several product rows.
TEST_F(DerivedStockOnShop, SumsInTablesOfTheirOwnGiveTheRowsOfSubqueries) {
    const std::pair<QDate, QDate> ranges[] = {{QDate(2021, 7, 1), QDate(2024, 6, 30)},
                                              {QDate(2024, 3, 1), QDate(2024, 4, 15)}};
    for (const auto& [from, to] : ranges)
        for (const bool byCost : {false, true})
            for (const StockGrouping grouping : {StockGrouping::SkuWarehouse, StockGrouping::ProductWarehouse}) {
                KucunQuery stock(grouping);
                stock.withProductColumns({QStringLiteral("品名"), QStringLiteral("单价")}).between(from, to);
                if (byCost) stock.splitByCost();
                shell::StockStatement s = stock.statement();
                const QStringList rows = rowsAsRead(connStr(), s);
                EXPECT_GT(rows.size(), 50);
                ASSERT_EQ(s.sql.count(QStringLiteral(" AS MATERIALIZED ")), 2);
                s.sql.replace(QStringLiteral(" AS MATERIALIZED "), QStringLiteral(" AS NOT MATERIALIZED "));
                EXPECT_EQ(rowsAsRead(connStr(), s), rows) << from.toString().toStdString() << byCost;
            }
}

// The kept totals as text in key order; keys without regard to case (a
// group of keys alike but for case keeps one spelling), quantities to six
// decimals (summed in another order they may differ in the last bits).
QStringList keptTotals(const QString& connStr) {
    db::Query q(connStr);
    q.setSql(QStringLiteral("SELECT * FROM 库存汇总表 ORDER BY 商品编号, 仓库, 颜色, 尺码, 条码, 批次"));
    q.open();
    QStringList rows;
    for (; !q.eof(); q.next()) {
        QStringList cells;
        for (int c = 0; c < q.fieldCount(); ++c) {
            const QVariant v = q.field(c).value();
            cells << (v.isNull()                         ? QStringLiteral("NULL")
                      : v.typeId() == QMetaType::QString ? v.toString().toLower()
                                                         : QString::number(v.toDouble(), 'f', 6));
        }
        rows << cells.join(u'|');
    }
    return rows;
}

// The kept totals are what summing every movement row afresh gives.
void expectTotalsAsSummedAfresh(const QString& connStr) {
    const QStringList kept = keptTotals(connStr);
    shell::rebuildStockTotals(connStr);
    EXPECT_EQ(keptTotals(connStr), kept);
}

// The stock each totals row keeps is its sums' sign rule at currency
// scale, exactly as the statement over the movement rows works it out.
void expectStockKeptExactly(const QString& connStr) {
    EXPECT_EQ(db::Query::scalar(connStr, QStringLiteral(
                  "SELECT count(*) FROM 库存汇总表 WHERE 库存数 IS NOT "
                  "ccur(期初数+进货数-销售数+数量差-调出+调入-拆开+生成)")).asNumber(), 0);
}

// Whatever changes the rows that move goods, the kept totals stay what
// summing every movement afresh gives; a key whose movements are all gone
// has no row.
TEST(StockTotals, FollowEveryChangeOfTheMovementRows) {
    ProgramFolder folder;
    const QString cs = folder.connectionString();
    fillShopOfRun(folder, {40, 120, 3000}, 11, kFewerSalesOnServer);
    const QStringList afterFill = keptTotals(cs);
    ASSERT_GT(afterFill.size(), 100);
    shell::rebuildStockTotals(cs);
    EXPECT_EQ(keptTotals(cs), afterFill) << "documents written line by line";
    expectStockKeptExactly(cs);

    const char* changes[] = {
        // Posting and unposting; 1 becomes -1 through the yes/no trigger.
        "UPDATE 销售记录明细表 SET 有效 = 0 WHERE 编号 % 7 = 0",
        "UPDATE 销售记录明细表 SET 有效 = 1 WHERE 编号 % 11 = 0",
        "UPDATE 采购明细记录表 SET 有效 = -1 WHERE 有效 = 0",
        "UPDATE 盘点明细记录表 SET 有效 = 0 WHERE 编号 % 5 = 0",
        // Quantities, missing ones included.
        "UPDATE 盘点明细记录表 SET 数量差 = 数量差 * 2 WHERE 编号 % 3 = 0",
        "UPDATE 销售记录明细表 SET 数量 = NULL WHERE 编号 % 13 = 0",
        "UPDATE 颜色尺码表 SET 期初数量 = 期初数量 + 1.5 WHERE 编号 % 4 = 0",
        "UPDATE 调拨明细表 SET 调拨数 = 调拨数 + 1, 数量 = 0 WHERE 编号 % 3 = 0",
        // Keys: warehouses, SKU values, case only, a product renamed everywhere.
        "UPDATE 调拨明细表 SET 目标仓库 = 来源仓库, 来源仓库 = 目标仓库 WHERE 编号 % 5 = 0",
        "UPDATE 销售记录明细表 SET 发货仓库 = '新仓库' WHERE 编号 % 17 = 0",
        "UPDATE 颜色尺码表 SET 颜色 = NULL, 期初仓库 = '新仓库' WHERE 编号 % 9 = 0",
        "UPDATE 采购明细记录表 SET 批次 = coalesce(批次, '') || 'x' WHERE 编号 % 6 = 0",
        "UPDATE 销售记录明细表 SET 尺码 = lower(尺码) WHERE 编号 % 10 = 0",
        "UPDATE 销售记录明细表 SET 商品编号 = 'NEW' WHERE 商品编号 = (SELECT 商品编号 FROM 商品表 WHERE ID = 3)",
        "UPDATE 颜色尺码表 SET 商品编号 = 'NEW' WHERE 商品编号 = (SELECT 商品编号 FROM 商品表 WHERE ID = 3)",
        // Assembly lines changing kind, into one that counts nowhere too.
        "UPDATE 拆装记录明细表 SET 拆装类别 = CASE 拆装类别 WHEN '拆开' THEN '生成' "
        "WHEN '生成' THEN '组装' ELSE '拆开' END WHERE 编号 % 2 = 0",
        // Deletes: whole documents, every line of a product, SKU rows.
        "DELETE FROM 销售记录明细表 WHERE 单号 IN (SELECT 单号 FROM 销售记录明细表 WHERE 编号 % 19 = 0)",
        "DELETE FROM 调拨明细表 WHERE 编号 % 8 = 0",
        "DELETE FROM 拆装记录明细表 WHERE 编号 % 4 = 1",
        "DELETE FROM 颜色尺码表 WHERE 编号 % 10 = 0",
        "DELETE FROM 采购明细记录表 WHERE 商品编号 = (SELECT 商品编号 FROM 商品表 WHERE ID = 5)",
        "DELETE FROM 盘点明细记录表 WHERE 商品编号 = (SELECT 商品编号 FROM 商品表 WHERE ID = 5)",
    };
    for (const char* sql : changes) folder.exec(QString::fromUtf8(sql));
    const QStringList kept = keptTotals(cs);
    EXPECT_NE(kept, afterFill);
    expectStockKeptExactly(cs);
    shell::rebuildStockTotals(cs);
    EXPECT_EQ(keptTotals(cs), kept);

    for (const char* table :
         {"颜色尺码表", "采购明细记录表", "销售记录明细表", "盘点明细记录表", "调拨明细表", "拆装记录明细表"})
        folder.exec(QStringLiteral("DELETE FROM ") + QString::fromUtf8(table));
    EXPECT_EQ(keptTotals(cs), QStringList());
}

// A row that REPLACE removes, by an insert or by an update that takes
// another row's key, leaves the totals through its delete trigger. The
// server has no REPLACE: there the rows go, as REPLACE removes them, and
// come back in.
TEST(StockTotals, ReplacedRowsLeaveTheTotals) {
    ProgramFolder folder;
    const QString cs = folder.connectionString();
    fillShopOfRun(folder, {10, 30, 400}, 5, kFewerSalesOnServer);
    folder.replaceRows(QStringLiteral("销售记录明细表"),
                       QStringLiteral("编号, 商品编号, 发货仓库, 颜色, 尺码, 条码, 批次, 数量, 有效"),
                       QStringLiteral("编号, 商品编号, 发货仓库, 颜色, 尺码, 条码, 批次, 数量 + 1, 有效"),
                       QStringLiteral("编号 % 5 = 0"));
    expectTotalsAsSummedAfresh(cs);
    folder.replaceRows(QStringLiteral("采购明细记录表"), QStringLiteral("编号, 商品编号, 仓库, 数量, 有效"),
                       QStringLiteral("编号, 商品编号, '新仓库', 2, -1"), QStringLiteral("编号 % 7 = 0"));
    expectTotalsAsSummedAfresh(cs);
    const struct {
        const char* table;
        const char* step;  // of the key
        const char* rows;
    } keysTaken[] = {{"颜色尺码表", "+ 1", "编号 % 3 = 0"}, {"调拨明细表", "- 1", "编号 % 4 = 0"}};
    for (const auto& change : keysTaken) {
        SCOPED_TRACE(change.table);
        const QString table = QString::fromUtf8(change.table), step = QString::fromUtf8(change.step),
                      rows = QString::fromUtf8(change.rows);
        if (folder.onServer()) {
            db::Transaction transaction(cs);
            folder.exec(QStringLiteral("DELETE FROM %1 WHERE 编号 IN (SELECT 编号 %2 FROM %1 WHERE %3)").arg(table, step, rows));
            folder.exec(QStringLiteral("UPDATE %1 SET 编号 = 编号 %2 WHERE %3").arg(table, step, rows));
            transaction.commit();
        } else {
            folder.exec(QStringLiteral("UPDATE OR REPLACE %1 SET 编号 = 编号 %2 WHERE %3").arg(table, step, rows));
        }
        expectTotalsAsSummedAfresh(cs);
    }
}

// The statements of the triggers that keep the totals, by name.
std::map<QString, QString> stockTriggers(const QString& connStr) {
    QStringList names;
    for (const shell::MovementTable& table : shell::movementTables()) names << shell::stockTriggerNames(table);
    std::map<QString, QString> triggers;
    for (const db::SchemaObject& trigger : db::triggersNamed(connStr, names)) triggers[trigger.name] = trigger.sql;
    return triggers;
}

// A warehouse renamed in every column that moves goods, as a rename does.
void moveWarehouse(const ProgramFolder& folder, const QString& from, const QString& to,
                   const std::function<void()>& more = {}) {
    shell::moveWarehouseStock(folder.connectionString(), from, to, [&] {
        for (const char* column : {"颜色尺码表 SET 期初仓库", "采购明细记录表 SET 仓库", "销售记录明细表 SET 发货仓库",
                                   "盘点明细记录表 SET 仓库", "调拨明细表 SET 来源仓库", "调拨明细表 SET 目标仓库",
                                   "拆装记录明细表 SET 仓库"}) {
            const QString c = QString::fromUtf8(column);
            folder.exec(QStringLiteral("UPDATE %1 = :to WHERE %2 = :from").arg(c, c.section(u' ', 2)),
                        {{QStringLiteral("from"), from}, {QStringLiteral("to"), to}});
        }
        if (more) more();
    });
}

int countOf(const QString& connStr, const QString& sql, const QVariantHash& params = {}) {
    return int(db::Query::scalar(connStr, sql, params).asInteger());
}

// A renamed warehouse takes its totals rows along whole: they end as a fresh
// sum of the renamed rows gives them, and the triggers are back as they were.
TEST(StockTotals, MovingAWarehouseMovesItsTotalsWhole) {
    ProgramFolder folder;
    const QString cs = folder.connectionString();
    fillShopOfRun(folder, {40, 120, 3000}, 11);
    // Old documents of a warehouse that is gone, on keys the main warehouse has too.
    folder.exec(QStringLiteral("INSERT INTO 采购明细记录表 (商品编号,颜色,尺码,条码,批次,仓库,数量,有效) "
                               "SELECT 商品编号,颜色,尺码,条码,批次,'旧仓',3,-1 FROM 采购明细记录表 "
                               "WHERE 仓库 = '总仓库' AND 编号 % 4 = 0"));
    const auto triggers = stockTriggers(cs);
    ASSERT_EQ(triggers.size(), 18u);
    const struct {
        const char* from;
        const char* to;
        bool merges;  // `to` has totals rows of its own on some of the same keys
    } moves[] = {
        {"一号门店", "Shop One", false},
        {"Shop One", "SHOP one", false},  // letter case only: the text changes, no row merges
        {"总仓库", "旧仓", true},
        {"SHOP one", "二号门店", true},
    };
    for (const auto& m : moves) {
        const QString from = QString::fromUtf8(m.from), to = QString::fromUtf8(m.to);
        SCOPED_TRACE(m.from + std::string(" -> ") + m.to);
        const QString all = QStringLiteral("SELECT count(*) FROM 库存汇总表");
        const QString ofWarehouse = QStringLiteral("SELECT count(*) FROM 库存汇总表 WHERE 仓库 = :w");
        const int rowsBefore = countOf(cs, all);
        ASSERT_GT(countOf(cs, ofWarehouse, {{QStringLiteral("w"), from}}), 0);
        moveWarehouse(folder, from, to);

        expectTotalsAsSummedAfresh(cs);
        EXPECT_EQ(stockTriggers(cs), triggers);
        const int rowsAfter = countOf(cs, all);
        if (m.merges)
            EXPECT_LT(rowsAfter, rowsBefore);
        else
            EXPECT_EQ(rowsAfter, rowsBefore);
        // Every row of the warehouse is spelt as it is named now.
        const QVariantHash named{{QStringLiteral("w"), to}};
        EXPECT_EQ(countOf(cs, ofWarehouse + QStringLiteral(" COLLATE BINARY"), named), countOf(cs, ofWarehouse, named));
    }
    // The triggers keep the totals again afterwards.
    folder.exec(QStringLiteral("UPDATE 销售记录明细表 SET 发货仓库 = '旧仓' WHERE 编号 % 3 = 0"));
    expectTotalsAsSummedAfresh(cs);
}

// A rename that fails part way leaves rows, totals and triggers as they were.
TEST(StockTotals, AWarehouseMoveThatFailsChangesNothing) {
    ProgramFolder folder;
    const QString cs = folder.connectionString();
    fillShopOfRun(folder, {20, 60, 800}, 3);
    const QStringList kept = keptTotals(cs);
    const auto triggers = stockTriggers(cs);
    const QString moves = QStringLiteral("SELECT count(*) FROM 销售记录明细表 WHERE 发货仓库 = '二号门店'");
    const int lines = countOf(cs, moves);
    ASSERT_GT(lines, 0);

    EXPECT_THROW(moveWarehouse(folder, QStringLiteral("二号门店"), QStringLiteral("新店"),
                               [&] { folder.exec(QStringLiteral("UPDATE 没有的表 SET 仓库 = '新店'")); }),
                 db::DbError);
    EXPECT_EQ(countOf(cs, moves), lines);
    EXPECT_EQ(keptTotals(cs), kept);
    EXPECT_EQ(stockTriggers(cs), triggers);
}

// Quantities are binary fractions: the totals and the stock are taken at
// the scale quantities are read at, so a stock its lines sum to 0 is 0 in
// the engine too, and a screen hiding stock of 0 or less hides it.
// Grouping the kept totals, the stock of a group adds up the stock each
// totals row keeps, which is rounded already: at currency scale exactly what
// the sign rule over the group's summed movement columns gives, although the
// two sums of binary fractions differ in their last bits.
TEST(StockTotals, AGroupsStockAddsUpTheKeptStockOfItsRows) {
    ProgramFolder folder;
    // Openings and purchases in tenths and hundredths, sales of some of it:
    // 50 products in three warehouses, four SKUs each.
    folder.exec(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<3000) "
        "INSERT INTO 采购明细记录表(单号,商品编号,颜色,尺码,条码,批次,仓库,数量,实价,短日期,有效) "
        "SELECT 'JH'||(i%40),'P'||(i%50),'色'||(i%4),'','B'||(i%4),'',"
        "CASE i%3 WHEN 0 THEN '总仓' WHEN 1 THEN '门店' ELSE '二店' END,(i%97)/10.0+(i%13)/100.0,1,'2024-01-01',-1 FROM n"));
    folder.exec(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<1000) "
        "INSERT INTO 销售记录明细表(单号,商品编号,颜色,尺码,条码,批次,发货仓库,数量,实价,短日期,有效) "
        "SELECT 'XS'||(i%40),'P'||(i%50),'色'||(i%4),'','B'||(i%4),'',"
        "CASE i%3 WHEN 0 THEN '总仓' WHEN 1 THEN '门店' ELSE '二店' END,(i%7)/10.0+0.01,1,'2024-02-01',-1 FROM n"));
    const QString formula = QStringLiteral("sum(期初数+进货数-销售数+数量差-调出+调入-拆开+生成)");
    for (const char* keys : {"商品编号", "商品编号,仓库"}) {
        SCOPED_TRACE(keys);
        const auto groups = [&](const QString& differing) {
            return db::Query::scalar(folder.connectionString(),
                                     QStringLiteral("SELECT count(*) FROM (SELECT %1 AS 读取, %2 AS 算出 FROM 库存汇总表 "
                                                    "GROUP BY %3) WHERE 读取 IS NOT 算出")
                                         .arg(differing.arg(QStringLiteral("sum(库存数)")), differing.arg(formula),
                                              QString::fromUtf8(keys)))
                .asNumber();
        };
        EXPECT_GT(groups(QStringLiteral("%1")), 0);
        EXPECT_EQ(groups(QStringLiteral("ccur(%1)")), 0);
    }
}

TEST(StockTotals, AStockTheLinesSumToZeroIsZero) {
    const struct {
        const char* name;
        std::vector<Move> moves;
        const char* afterwards;  // run after the moves; empty: none
    } cases[] = {
        {"purchase 0.1 and 0.2, the 0.1 deleted, 0.2 sold",
         {{Kind::Purchase, "A", 0.1}, {Kind::Purchase, "A", 0.2}, {Kind::Sale, "A", 0.2}},
         "DELETE FROM 采购明细记录表 WHERE 数量 < 0.15"},
        {"0.3 received, 0.1 sold, 0.2 moved out",
         {{Kind::Purchase, "A", 0.3}, {Kind::Sale, "A", 0.1}, {Kind::Transfer, "A", 0.2, true, "B"}},
         ""},
        {"0.1 + 0.2 opening, 0.3 counted away",
         {{Kind::Opening, "A", 0.1}, {Kind::Opening, "A", 0.2}, {Kind::Stocktake, "A", -0.3}},
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramFolder folder;
        const QString cs = folder.connectionString();
        addProduct(folder, QStringLiteral("P1"));
        for (const Move& m : c.moves) insert(folder, m);
        if (*c.afterwards) folder.exec(QString::fromUtf8(c.afterwards));
        for (const char* dated : {"采购明细记录表 SET 短日期", "销售记录明细表 SET 短日期", "盘点明细记录表 SET 日期",
                                  "调拨明细表 SET 日期"})
            folder.exec(QStringLiteral("UPDATE %1 = '2024-05-01'").arg(QString::fromUtf8(dated)));
        const auto stockOfA = [&](const KucunQuery& query) {
            const shell::StockStatement s = query.statement();
            db::Query q(cs);
            q.setSql(QStringLiteral("SELECT 仓库, 库存数 = 0 AS 零 FROM (") + s.sql + ") WHERE 仓库 = 'A'");
            for (auto it = s.params.begin(); it != s.params.end(); ++it) q.bind(it.key(), it.value());
            q.open();
            return q.eof() ? -1 : q.field(QStringLiteral("零")).asInteger();
        };
        EXPECT_EQ(stockOfA(KucunQuery(StockGrouping::SkuWarehouse)), 1) << "kept totals";
        EXPECT_EQ(stockOfA(KucunQuery(StockGrouping::ProductWarehouse)), 1) << "kept totals summed";
        EXPECT_EQ(stockOfA(KucunQuery(StockGrouping::SkuWarehouse).between(QDate(2000, 1, 1), QDate(2100, 1, 1))),
                  1)
            << "lines summed";
        expectTotalsAsSummedAfresh(cs);
    }
}

// On the server the rebuild reads in its own session, apart from the
// program's event loop: a third session's lock on a table its sums read
// holds the read once its snapshot is taken, `meanwhile` runs, and the lock
// goes. Calls `meanwhile` in a thread of its own.
void whileTheServerRebuildReads(const QString& connStr, const std::function<void()>& meanwhile) {
    db::ServerLink holder(connStr.mid(connStr.indexOf(u':') + 1).toUtf8());
    holder.runScript("BEGIN; LOCK TABLE 拆装记录明细表 IN ACCESS EXCLUSIVE MODE", QString());
    std::thread other([&] {
        try {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (std::chrono::steady_clock::now() < deadline) {
                const auto waiting = holder.run("SELECT 1 FROM pg_locks WHERE NOT granted "
                                                "AND relation = '拆装记录明细表'::regclass",
                                                {}, false, QString());
                if (PQntuples(waiting.get()) > 0) {
                    meanwhile();
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        } catch (const db::DbError& e) {
            ADD_FAILURE() << e.what();
        }
        holder.rollback();
    });
    shell::rebuildStockTotals(connStr);
    other.join();
}

// The rebuild sums the movements without holding the write lock; a till
// that saves a line meanwhile neither waits nor gets lost, and wrong totals
// are put right.
TEST(StockTotals, ARebuildKeepsWhatIsSavedWhileItSums) {
    ProgramFolder folder;
    const QString cs = folder.connectionString();
    fillShopOfRun(folder, {40, 120, 3000}, 11);
    folder.exec(QStringLiteral("UPDATE 库存汇总表 SET 进货数 = 进货数 + 5 WHERE rowid % 3 = 0"));
    const QStringList wrong = keptTotals(cs);

    // Another program's till, which saves one sale line while the rebuild
    // is inside its read of the movements.
    AnotherProgram till(folder);
    std::optional<AnotherProgram::Outcome> saved;
    const auto save = [&] {
        saved = till.exec(QStringLiteral("INSERT INTO 销售记录明细表 (单号,商品编号,颜色,尺码,条码,批次,发货仓库,数量,有效) "
                                         "SELECT 'till',商品编号,颜色,尺码,条码,批次,期初仓库,7,-1 FROM 颜色尺码表 LIMIT 1"));
    };
    if (folder.onServer()) {
        whileTheServerRebuildReads(cs, save);
    } else {
        sqlite3* office = db::Connection::shared(cs)->handle();
        db::Connection::shared(cs)->setProgressCallback([&] {
            if (!saved && sqlite3_txn_state(office, "main") == SQLITE_TXN_READ) save();
        });
        shell::rebuildStockTotals(cs);
        db::Connection::shared(cs)->setProgressCallback({});
    }
    EXPECT_EQ(saved, AnotherProgram::Outcome::Done) << till.error().toStdString();
    const QStringList rebuilt = keptTotals(cs);
    EXPECT_NE(rebuilt, wrong);
    shell::rebuildStockTotals(cs);  // undisturbed: the sums of every movement row as they are
    EXPECT_EQ(keptTotals(cs), rebuilt);
}

}  // namespace
