/*
 * Checks how saving a product carries a new code, changed SKUs and new values into the tables that
 * refer to it, and what happens when the save is refused or fails. SetUp gives two products their
 * SKU rows and lines in five document tables; save() runs products::saveProduct on P1, and the
 * helpers read the tables back as text for comparison. Stock totals are kept in 库存汇总表 by triggers,
 * so the stock tests post the lines first and then compare the kept totals with a fresh rebuild.
 * Smaller tests cover the form check, cost sync, SKU templates and the reserved administrator.
 */
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "products/product_cascade.h"
#include "shell/stock.h"
#include "tests/fixtures/program_folder.h"
#include <gtest/gtest.h>

namespace {

using products::SkuRow;

// The document tables whose lines carry a product code and a SKU. postLines treats 拆装记录明细表 apart
// from the other four.
const char* const kLineTables[] = {"采购明细记录表", "销售记录明细表", "盘点明细记录表",
                                   "拆装记录明细表", "调拨明细表"};
// The line tables plus the product itself and its SKU rows. 库存汇总表 is not among them, so a test
// that cares about the kept totals has to compare those separately.
const char* const kProductTables[] = {"商品表",         "颜色尺码表",     "采购明细记录表",
                                      "销售记录明细表", "盘点明细记录表", "拆装记录明细表",
                                      "调拨明细表"};

QString q(const char* s) { return QString::fromUtf8(s); }

// A row as it looks right after loading: current and old values are equal and edit is not set. The
// old values are what ties the row to existing lines once the current ones change.
SkuRow loaded(const QString& id, const QString& y, const QString& c, const QString& t,
              const QString& p, const QString& warehouse = QStringLiteral("总仓")) {
    SkuRow r;
    r.id = id;
    r.yanse = r.oldYanse = y;
    r.chima = r.oldChima = c;
    r.tiaoma = r.oldTiaoma = t;
    r.pici = r.oldPici = p;
    r.qcCangku = warehouse;
    r.qcNumber = 5;
    r.qcJinjia = 3;
    return r;
}

// Works on a copy and leaves the old values alone, so the result still says which SKU it came
// from. Without them a save could not find the lines to rewrite.
SkuRow changed(SkuRow r, const QString& y, const QString& c, const QString& t, const QString& p) {
    r.yanse = y;
    r.chima = c;
    r.tiaoma = t;
    r.pici = p;
    r.edit = true;
    return r;
}

class ProductCascadeTest : public ::testing::Test {
protected:
    void SetUp() override {
        conn = pf.connectionString();
        product(QStringLiteral("P1"), QStringLiteral("衬衫"));
        product(QStringLiteral("P3"), QStringLiteral("裤子"));
        sku(QStringLiteral("P1"), QStringLiteral("红"), QStringLiteral("L"), QStringLiteral("B1"));
        sku(QStringLiteral("P1"), QStringLiteral("蓝"), QStringLiteral("L"), QStringLiteral("B2"));
        sku(QStringLiteral("P3"), QStringLiteral("黑"), QStringLiteral("M"), QStringLiteral("B3"));
        // Each table gets three lines for P1 and one for P3. P3's line has the same colour, size
        // and barcode as P1's first, so a rewrite that matched on the SKU and forgot the product
        // would be caught. The 绿 lines have no SKU row behind them.
        for (const char* table : kLineTables) {
            line(table, QStringLiteral("P1"), "'红'", "'L'", "'B1'", "''");
            line(table, QStringLiteral("P1"), "'蓝'", "'L'", "'B2'", "''");
            line(table, QStringLiteral("P1"), "'绿'", "NULL", "'B9'", "NULL");  // NULL size and batch
            line(table, QStringLiteral("P3"), "'红'", "'L'", "'B1'", "''");
        }
        // This table refers to products through a second column as well. All its rows get P1
        // there, P3's line included, so a rename has to follow that column separately.
        pf.exec(QStringLiteral("update 拆装记录明细表 set 成品编号='P1'"));
    }

    void product(const QString& code, const QString& name) {
        pf.exec(QStringLiteral("insert into 商品表(商品编号,品名,进价,单价) values(:c,:n,1,2)"),
                {{QStringLiteral("c"), code}, {QStringLiteral("n"), name}});
    }
    void sku(const QString& code, const QString& y, const QString& c, const QString& t) {
        pf.exec(QStringLiteral("insert into 颜色尺码表(商品编号,颜色,尺码,条码,批次,期初仓库,期初数量,期初进价) "
                               "values(:p,:y,:c,:t,'','总仓',5,0)"),
                {{QStringLiteral("p"), code}, {QStringLiteral("y"), y}, {QStringLiteral("c"), c},
                 {QStringLiteral("t"), t}});
    }
    // The SKU parts are SQL literals with their own quotes, which lets a caller pass NULL as well
    // as an empty string.
    void line(const char* table, const QString& code, const char* y, const char* c, const char* t,
              const char* p) {
        pf.exec(QStringLiteral("insert into \"%1\"(商品编号,颜色,尺码,条码,批次) values(:p,%2,%3,%4,%5)")
                    .arg(q(table), q(y), q(c), q(t), q(p)),
                {{QStringLiteral("p"), code}});
    }

    // Every row of every table that refers to a product, as text.
    QStringList snapshot() const {
        QStringList rows;
        // Whole rows are read, so a change in any column shows; ordering by the first column keeps
        // two snapshots comparable.
        for (const char* table : kProductTables) {
            db::Query all(conn);
            all.setSql(QStringLiteral("select * from \"%1\" order by 1").arg(q(table)));
            all.open();
            for (; !all.eof(); all.next()) {
                QStringList fields{q(table)};
                for (int i = 0; i < all.fieldCount(); ++i) fields << all.field(i).asString();
                rows << fields.join(u'|');
            }
        }
        return rows;
    }

    QStringList column(const QString& sql) const {
        db::Query query(conn);
        query.setSql(sql);
        query.open();
        QStringList values;
        for (; !query.eof(); query.next()) values << query.field(0).asString();
        return values;
    }

    // The SKUs of the product's lines in one table, in row order.
    QStringList lineSkus(const char* table, const QString& code) const {
        // NULL is written as ~ to tell it from an empty string: 红/L/B1/ has an empty batch,
        // 绿/~/B9/~ has NULL for both size and batch.
        return column(QStringLiteral("select coalesce(颜色,'~') || '/' || coalesce(尺码,'~') || '/' || "
                                     "coalesce(条码,'~') || '/' || coalesce(批次,'~') from \"%1\" "
                                     "where 商品编号='%2' order by 编号")
                          .arg(q(table), code));
    }

    // Name and prices differ from those SetUp stored (cost 1, price 2), so a value that was not
    // copied is noticed.
    products::ProductValues values(const QString& code) const {
        products::ProductValues v;
        v.category = QStringLiteral("服装");
        v.code = code;
        v.name = QStringLiteral("新衬衫");
        v.mnemonic = QStringLiteral("xcs");
        v.guige = QStringLiteral("规格1");
        v.unit = QStringLiteral("件");
        v.note = QStringLiteral("备注1");
        v.brand = QStringLiteral("牌子");
        v.price = 20;
        v.cost = 10;
        v.wholesale = 15;
        v.member = 18;
        v.discount = 1;
        v.auxUnit = QStringLiteral("箱");
        v.unitFactor = 12;
        v.afterSalesDays = 30;
        return v;
    }

    // These match the first two SKU rows SetUp inserts. The 绿 lines are left without a row here;
    // tests that need one add it themselves.
    std::vector<SkuRow> loadedSkus() const {
        return {loaded(QStringLiteral("1"), QStringLiteral("红"), QStringLiteral("L"), QStringLiteral("B1"), ""),
                loaded(QStringLiteral("2"), QStringLiteral("蓝"), QStringLiteral("L"), QStringLiteral("B2"), "")};
    }

    // Starts from P1 whatever the new code is, so it suits a first save only; later saves in a
    // test call saveProduct with the current code. The fixed time turns up in 创建时间.
    products::EditSaveResult save(const QString& code, const std::vector<SkuRow>& skus) {
        return products::saveProduct(conn, QStringLiteral("P1"), values(code), skus,
                                     QDateTime(QDate(2025, 3, 20), QTime(10, 0)));
    }

    // Every line posted, with quantities, in two warehouses.
    void postLines() {
        // The updates have no product condition, so P3's lines are posted too. Each P1 line set
        // then adds 7 − 2 − 1 − 3 = 1 to 总仓 and 3 + 1.5 = 4.5 to 分店. With an opening quantity of
        // 5, the 红 SKU stands at 6 in 总仓.
        for (const char* table : {"采购明细记录表", "销售记录明细表", "盘点明细记录表", "调拨明细表"})
            pf.exec(QStringLiteral("update \"%1\" set 有效=-1").arg(q(table)));
        pf.exec(QStringLiteral("update 采购明细记录表 set 数量=7, 仓库='总仓'"));
        pf.exec(QStringLiteral("update 销售记录明细表 set 数量=2, 发货仓库='总仓'"));
        pf.exec(QStringLiteral("update 盘点明细记录表 set 数量差=-1, 仓库='总仓'"));
        pf.exec(QStringLiteral("update 调拨明细表 set 调拨数=3, 来源仓库='总仓', 目标仓库='分店'"));
        pf.exec(QStringLiteral("update 拆装记录明细表 set 数量=1.5, 仓库='分店', 拆装类别='生成'"));
    }

    // The stock of a product per warehouse and SKU, as the stock screens read it.
    QStringList stockOf(const QString& code) const {
        // The rows leave out the product code, so the stock of one product can be compared before
        // and after its code changes. Sorting removes any dependence on the query's order.
        db::Query stock = shell::KucunQuery(shell::StockGrouping::SkuWarehouse)
                              .where(shell::StockKey::Product, code)
                              .open(conn);
        QStringList rows;
        for (; !stock.eof(); stock.next()) {
            QStringList key;
            for (const char* k : {"仓库", "颜色", "尺码", "条码", "批次"})
                key << stock.field(q(k)).asString();
            rows << key.join(u'/') + u'=' + stock.field(QStringLiteral("库存数")).asString();
        }
        rows.sort();
        return rows;
    }

    // The kept totals row by row, in key order.
    QStringList keptTotals() const {
        // Each kind of movement is listed on its own instead of as a net figure, so two errors
        // that cancel out still show. The number after # counts the rows behind the total.
        return column(QStringLiteral("select 仓库||'/'||商品编号||'/'||coalesce(颜色,'~')||'/'||"
                                     "coalesce(尺码,'~')||'/'||coalesce(条码,'~')||'/'||coalesce(批次,'~')||"
                                     "'='||期初数||','||进货数||','||销售数||','||数量差||','||调出||','||"
                                     "调入||','||拆开||','||生成||'#'||行数 from 库存汇总表 order by 1"));
    }

    // The kept totals are what summing every movement afresh gives.
    void expectTotalsAsSummedAfresh() {
        // The kept totals must be read before the rebuild, which replaces them. After this call
        // the table holds the fresh sums, so later steps start from those.
        const QStringList kept = keptTotals();
        shell::rebuildStockTotals(conn);
        EXPECT_EQ(keptTotals(), kept);
    }

    // The triggers by name, with their statements.
    QStringList triggers() const {
        // The server keeps its triggers in pg_trigger, where internal ones, such as those behind
        // foreign keys, are skipped; SQLite keeps the statement text in sqlite_master.
        if (pf.onServer())
            return column(QStringLiteral("select tgname || ':' || pg_get_triggerdef(oid) from pg_trigger "
                                         "where not tgisinternal order by tgname"));
        return column(QStringLiteral("select name || ':' || sql from sqlite_master where type='trigger' "
                                     "order by name"));
    }

    ProgramFolder pf;
    QString conn;
};

}  // namespace

TEST_F(ProductCascadeTest, RenameLeavesTheOldCodeInNoTableAndCopiesTheValues) {
    ASSERT_EQ(save(QStringLiteral("P2"), loadedSkus()), products::EditSaveResult::Saved);
    for (const char* table : kProductTables)
        EXPECT_EQ(column(QStringLiteral("select count(*) from \"%1\" where 商品编号='P1'").arg(q(table))),
                  QStringList{QStringLiteral("0")})
            << table;
    // The finished product of an assembly is named in its own column, which the loop above does
    // not look at.
    EXPECT_TRUE(column(QStringLiteral("select 编号 from 拆装记录明细表 where 成品编号='P1'")).isEmpty());
    // Three values run together: the new name, the cost as 10.0 and the time passed by save().
    EXPECT_EQ(column(QStringLiteral("select 品名 || 进价 || 创建时间 from 商品表 where 商品编号='P2'")),
              QStringList{QStringLiteral("新衬衫10.02025-03-20 10:00:00")});
    // Three is the number of P1 lines SetUp put into each table, the one without a SKU row
    // included: product values reach lines by code, not by SKU.
    for (const char* table : kLineTables)
        EXPECT_EQ(column(QStringLiteral("select count(*) from \"%1\" where 商品编号='P2' and 品名='新衬衫' "
                                        "and 商品类别='服装' and 单位系数=12 and 辅助单位='箱'")
                             .arg(q(table))),
                  QStringList{QStringLiteral("3")})
            << table;
    EXPECT_EQ(column(QStringLiteral("select distinct 单价 || ',' || 批发价 || ',' || 会员价 from 采购明细记录表 "
                                    "where 商品编号='P2'")),
              QStringList{QStringLiteral("20.0,15.0,18.0")});
    EXPECT_EQ(column(QStringLiteral("select distinct 售后提醒 from 销售记录明细表 where 商品编号='P2'")),
              QStringList{QStringLiteral("30")});
    EXPECT_EQ(column(QStringLiteral("select 条码 from 颜色尺码表 where 商品编号='P2' order by 编号")),
              QStringList({"B1", "B2"}));
    // The other product is untouched.
    EXPECT_EQ(lineSkus("销售记录明细表", QStringLiteral("P3")), QStringList{QStringLiteral("红/L/B1/")});
}

TEST_F(ProductCascadeTest, ChangedSkuFollowsIntoEveryLineAndNullMatchesEmpty) {
    auto skus = loadedSkus();
    // The spaces around B7 must be gone both in the lines and in the SKU row.
    skus[0] = changed(skus[0], QStringLiteral("粉"), QStringLiteral("XL"), QStringLiteral(" B7 "), QStringLiteral("批1"));
    // A row loaded with empty size and batch matches lines holding NULL there.
    skus.push_back(changed(loaded(QStringLiteral("9"), QStringLiteral("绿"), "", QStringLiteral("B9"), ""),
                           QStringLiteral("绿"), QStringLiteral("S"), QStringLiteral("B9"), ""));
    ASSERT_EQ(save(QStringLiteral("P2"), skus), products::EditSaveResult::Saved);
    // The last entry ends in an empty batch and not in ~: the line took over the row's empty
    // string in place of its NULL. The SKU table below gains 绿 as a third row, since it had none
    // before.
    for (const char* table : kLineTables)
        EXPECT_EQ(lineSkus(table, QStringLiteral("P2")),
                  QStringList({"粉/XL/B7/批1", "蓝/L/B2/", "绿/S/B9/"}))
            << table;
    EXPECT_EQ(column(QStringLiteral("select 颜色 || 尺码 || 条码 || 批次 from 颜色尺码表 where 商品编号='P2' "
                                    "order by 编号")),
              QStringList({"粉XLB7批1", "蓝LB2", "绿SB9"}));
    EXPECT_EQ(lineSkus("采购明细记录表", QStringLiteral("P3")), QStringList{QStringLiteral("红/L/B1/")});
}

// The code and a SKU change in one save: the kept stock totals follow the
// posted lines to their new keys just as summing the lines afresh gives.
TEST_F(ProductCascadeTest, StockTotalsFollowACodeAndSkuChange) {
    postLines();
    // Nets all movements of a key into one stock figure, followed by the number of rows behind it.
    const QString totals = QStringLiteral(
        "select 仓库||'/'||商品编号||'/'||颜色||'/'||coalesce(尺码,'~')||'/'||条码||'/'||"
        "coalesce(批次,'~')||'='||(期初数+进货数-销售数+数量差-调出+调入-拆开+生成)||'#'||行数 "
        "from 库存汇总表 order by 1");
    auto skus = loadedSkus();
    skus[0] = changed(skus[0], QStringLiteral("粉"), QStringLiteral("XL"), QStringLiteral("B7"), "");
    ASSERT_EQ(save(QStringLiteral("P2"), skus), products::EditSaveResult::Saved);
    const QStringList kept = column(totals);
    // Opening 5 + purchase 7 − sale 2 − stocktake 1 − transfer out 3 = 6. Five rows make it up:
    // the SKU row and one line from each of those four tables.
    EXPECT_TRUE(kept.contains(QStringLiteral("总仓/P2/粉/XL/B7/=6.0#5"))) << qPrintable(kept.join(u' '));
    // The kept rows were read above, before this call replaces them.
    shell::rebuildStockTotals(conn);
    EXPECT_EQ(column(totals), kept);
}

// A new code, in letter case too, moves every SKU's stock in every
// warehouse with it; the old code keeps none and no other product changes.
TEST_F(ProductCascadeTest, ACodeChangeKeepsTheStockOfEverySkuInEveryWarehouse) {
    postLines();
    const QStringList stock = stockOf(QStringLiteral("P1"));
    // Three SKUs, 绿 among them, in the two warehouses 总仓 and 分店.
    ASSERT_EQ(stock.size(), 6);
    const QStringList others = stockOf(QStringLiteral("P3"));
    const QStringList triggersBefore = triggers();
    // Each rename starts from the code the one before left behind. The middle one changes letter
    // case only, and the last returns to P1.
    const std::pair<const char*, const char*> renames[] = {{"P1", "P2"}, {"P2", "p2"}, {"p2", "P1"}};
    for (const auto& [from, to] : renames) {
        SCOPED_TRACE(std::string(from) + " -> " + to);
        ASSERT_EQ(products::saveProduct(conn, q(from), values(q(to)), loadedSkus(), {}),
                  products::EditSaveResult::Saved);
        EXPECT_EQ(stockOf(q(to)), stock);
        // The binary collation makes P2 and p2 different here; a comparison that ignores case
        // would count the new rows as leftovers of the old code.
        EXPECT_EQ(db::Query::scalar(conn, QStringLiteral("select count(*) from 库存汇总表 where 商品编号=:c "
                                                         "collate binary"),
                                    {{QStringLiteral("c"), q(from)}})
                      .asInteger(),
                  0);
        EXPECT_EQ(stockOf(QStringLiteral("P3")), others);
        // Whatever the save does to the triggers while it runs, they must be back afterwards with
        // the same statements.
        EXPECT_EQ(triggers(), triggersBefore);
        expectTotalsAsSummedAfresh();
    }
}

// SKU changes with a code change: the totals of two SKUs that become one
// add up, two SKUs may trade places, a NULL size is the empty one, and the
// kept totals stay what summing the lines afresh gives.
TEST_F(ProductCascadeTest, KeptTotalsFollowSkusThatMergeOrSwap) {
    postLines();
    const struct {
        const char* to;
        size_t row;  // the SKU row changed
        const char *y, *c, *t;
    } saves[] = {
        {"P2", 0, "粉", "XL", "B7"},
        {"P1", 0, "蓝", "L", "B2"},  // into the second row's SKU: one SKU from now on
        {"P2", 2, "绿", "S", "B9"},  // a row added for the lines with a NULL size
    };
    QString code = QStringLiteral("P1");
    std::vector<SkuRow> skus = loadedSkus();
    skus.push_back(loaded(QStringLiteral("9"), QStringLiteral("绿"), "", QStringLiteral("B9"), ""));
    // The rows are loaded again after each save, so that their old values match what the tables
    // now hold; reusing the saved ones would look for SKUs that are gone. The index in each case
    // refers to this reloaded list.
    for (const auto& s : saves) {
        SCOPED_TRACE(s.y);
        skus[s.row] = changed(skus[s.row], q(s.y), q(s.c), q(s.t), "");
        ASSERT_EQ(products::saveProduct(conn, code, values(q(s.to)), skus, {}), products::EditSaveResult::Saved);
        code = q(s.to);
        skus = products::loadSkuRows(conn, code);
        expectTotalsAsSummedAfresh();
    }
    // 红 went into 蓝: the lines of both and the opening quantities of both rows.
    QStringList before = stockOf(code);
    // Both opening quantities give 5 + 5 = 10, and each of the two line sets adds 1, which makes
    // 12.
    EXPECT_TRUE(before.contains(QStringLiteral("总仓/蓝/L/B2/=12"))) << qPrintable(before.join(u' '));
    // Two SKUs trade places, with their stock in every warehouse.
    skus[0] = changed(skus[0], QStringLiteral("绿"), QStringLiteral("S"), QStringLiteral("B9"), "");
    skus[2] = changed(skus[2], QStringLiteral("蓝"), QStringLiteral("L"), QStringLiteral("B2"), "");
    // Row 1 is a 蓝/L/B2 row too and is not edited itself. It has to follow row 0 to 绿/S/B9, or its
    // opening quantity of 5 would stay behind and the swapped figures below would not match.
    ASSERT_EQ(products::saveProduct(conn, code, values(code), skus, {}), products::EditSaveResult::Saved);
    for (QString& row : before) {
        // Each expected row is replaced once, in one direction. Running both replacements one
        // after the other would turn the first result straight back.
        row = row.contains(QStringLiteral("/蓝/L/B2/")) ? row.replace(QStringLiteral("/蓝/L/B2/"), QStringLiteral("/绿/S/B9/"))
                                                        : row.replace(QStringLiteral("/绿/S/B9/"), QStringLiteral("/蓝/L/B2/"));
    }
    // The new keys sort differently, and stockOf returns its rows sorted.
    before.sort();
    EXPECT_EQ(stockOf(code), before);
    expectTotalsAsSummedAfresh();
}

// Only the triggers that keep the stock totals step aside while a code
// change rewrites the lines: any other trigger of those tables fires for
// each line as always.
TEST_F(ProductCascadeTest, OtherTriggersOfTheLinesFireThroughACodeChange) {
    pf.exec(QStringLiteral("create table 记账(n integer)"));
    pf.exec(QStringLiteral("insert into 记账 values(0)"));
    if (pf.onServer()) {
        // A trigger on the server needs a function of its own; the value returned from an
        // after-row trigger is ignored.
        pf.exec(QStringLiteral("create function 记账_upd() returns trigger language plpgsql as "
                               "$$begin update 记账 set n=n+1; return null; end$$"));
        pf.exec(QStringLiteral("create trigger 记账_upd after update of 商品编号 on 销售记录明细表 "
                               "for each row execute function 记账_upd()"));
    } else {
        pf.exec(QStringLiteral("create trigger 记账_upd after update of 商品编号 on 销售记录明细表 "
                               "begin update 记账 set n=n+1; end"));
    }
    ASSERT_EQ(save(QStringLiteral("P2"), loadedSkus()), products::EditSaveResult::Saved);
    // One for each P1 line in the sales table: the trigger was neither held back, nor fired twice
    // for a line, nor fired for P3's line.
    EXPECT_EQ(column(QStringLiteral("select n from 记账")), QStringList{QStringLiteral("3")});
}

TEST_F(ProductCascadeTest, TwoSkusSwapInOneSave) {
    // Rewriting one SKU after the other would first turn 红 into 蓝 and then turn both into 红, so
    // the lines have to be matched on their old values as a whole.
    auto skus = loadedSkus();
    skus[0] = changed(skus[0], QStringLiteral("蓝"), QStringLiteral("L"), QStringLiteral("B2"), "");
    skus[1] = changed(skus[1], QStringLiteral("红"), QStringLiteral("L"), QStringLiteral("B1"), "");
    // The same SKU in a second opening warehouse follows the change of its first row.
    skus.push_back(loaded(QStringLiteral("3"), QStringLiteral("红"), QStringLiteral("L"),
                          QStringLiteral("B1"), "", QStringLiteral("分店")));
    ASSERT_EQ(save(QStringLiteral("P1"), skus), products::EditSaveResult::Saved);
    // The 绿 lines have no SKU row in this save and keep their NULLs.
    for (const char* table : kLineTables)
        EXPECT_EQ(lineSkus(table, QStringLiteral("P1")),
                  QStringList({"蓝/L/B2/", "红/L/B1/", "绿/~/B9/~"}))
            << table;
    EXPECT_EQ(column(QStringLiteral("select 颜色 || 条码 || 期初仓库 from 颜色尺码表 where 商品编号='P1' "
                                    "order by 编号")),
              QStringList({"蓝B2总仓", "红B1总仓", "蓝B2分店"}));
}

// A failure after the lines' stock triggers stepped aside: rows, kept
// totals and triggers are all as they were.
TEST_F(ProductCascadeTest, AFailureInTheMiddleLeavesEveryTableAsItWas) {
    postLines();
    // Rows and totals are recorded before the failing trigger is added, the trigger list after it,
    // so that list is expected to contain 失败 as well.
    const QStringList before = snapshot();
    const QStringList totals = keptTotals();
    pf.exec(QStringLiteral("create trigger 失败 before update on 调拨明细表 "
                           "begin select raise(abort, '写入失败'); end"));
    const QStringList triggersBefore = triggers();
    auto skus = loadedSkus();
    skus[0] = changed(skus[0], QStringLiteral("粉"), QStringLiteral("L"), QStringLiteral("B1"), "");
    // The code and a SKU both change here, so the rewrite of 调拨明细表 runs into the trigger while
    // other tables have changes to undo.
    EXPECT_THROW(save(QStringLiteral("P2"), skus), db::DbError);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(keptTotals(), totals);
    EXPECT_EQ(triggers(), triggersBefore);
    // The stock triggers work on.
    pf.exec(QStringLiteral("update 销售记录明细表 set 数量=4"));
    // The totals must have followed the update just made, which shows that the stock triggers are
    // active and not merely listed.
    expectTotalsAsSummedAfresh();
    // Puts the quantity back so that the snapshot taken at the start is valid for the second
    // failure.
    pf.exec(QStringLiteral("update 销售记录明细表 set 数量=2"));

    // A value a column cannot hold, at the very last SKU row.
    pf.exec(QStringLiteral("drop trigger 失败"));
    // The barcode has 51 characters. As the row comes last, the code change and the earlier SKU
    // rows have to be rolled back with it.
    skus.push_back(loaded("", QStringLiteral("白"), "", QString(51, u'9'), ""));
    EXPECT_THROW(save(QStringLiteral("P2"), skus), db::DbError);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(ProductCascadeTest, TakenCodeOrVanishedProductWritesNothing) {
    const QStringList before = snapshot();
    // The stored code is P3: a code counts as taken even when only its letter case differs.
    EXPECT_EQ(save(QStringLiteral("p3"), loadedSkus()), products::EditSaveResult::CodeTaken);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(products::saveProduct(conn, QStringLiteral("GONE"), values(QStringLiteral("GONE")), {}, {}),
              products::EditSaveResult::ProductMissing);
    EXPECT_EQ(snapshot(), before);
    // A change of letter case alone is the product's own code.
    EXPECT_EQ(save(QStringLiteral("p1"), {}), products::EditSaveResult::Saved);
    EXPECT_EQ(column(QStringLiteral("select 商品编号 from 商品表 order by ID")), QStringList({"p1", "P3"}));
    EXPECT_TRUE(column(QStringLiteral("select 编号 from 颜色尺码表 where 商品编号='P1'")).isEmpty());
}

TEST_F(ProductCascadeTest, CheckRefusesNumbersWithTrailingTextInTheDesignedOrder) {
    products::ProductForm f;
    f.name = QStringLiteral(" 衬衫 ");
    f.code = QStringLiteral(" P1 ");
    f.price = QStringLiteral("20");
    f.cost = QStringLiteral("10");
    f.wholesale = QStringLiteral("15");
    f.member = QStringLiteral("18");
    f.discount = QStringLiteral("1");
    f.stockMax = QStringLiteral("100");
    f.stockMin = QStringLiteral("1");
    // A single space is accepted and read as 0, while an empty box is refused in the cases below.
    // The after-sales box is left empty here, and that too gives 0.
    f.unitFactor = QStringLiteral(" ");
    QString error;
    const auto ok = products::checkProductForm(f, &error);
    ASSERT_TRUE(ok) << error.toStdString();
    EXPECT_EQ(ok->code, QStringLiteral("P1"));
    EXPECT_EQ(ok->name, QStringLiteral("衬衫"));
    // An empty mnemonic is stored as the text 0.
    EXPECT_EQ(ok->mnemonic, QStringLiteral("0"));
    EXPECT_EQ(ok->unitFactor, 0);
    EXPECT_EQ(ok->afterSalesDays, 0);

    // Each case names one box through a member pointer, the text to put there and the message
    // expected. An empty 库存上限 is reported as not being a number, unlike the boxes with a message
    // of their own for being empty. For 售后提醒, 7天 is no number at all, while 1.5 is a number but
    // not a whole one, so the messages differ.
    const struct {
        QString products::ProductForm::*box;
        QString text;
        const char* message;
    } cases[] = {
        {&products::ProductForm::name, QStringLiteral("  "), "品名不能为空。"},
        {&products::ProductForm::code, QString(), "商品编号不能为空。"},
        {&products::ProductForm::wholesale, QString(), "批发价不能为空。"},
        {&products::ProductForm::discount, QStringLiteral(" "), "默认折扣不能为空。"},
        {&products::ProductForm::unitFactor, QString(), "单位系数不能为空。"},
        {&products::ProductForm::wholesale, QStringLiteral("15元"), "批发价必须为数字。"},
        {&products::ProductForm::price, QStringLiteral("12a"), "单价必须为数字。"},
        {&products::ProductForm::stockMax, QString(), "库存上限必须为数字。"},
        {&products::ProductForm::stockMin, QStringLiteral("1,5"), "库存下限必须为数字。"},
        {&products::ProductForm::member, QStringLiteral("x"), "会员价必须为数字。"},
        {&products::ProductForm::discount, QStringLiteral("0.9折"), "默认折扣必须为数字。"},
        {&products::ProductForm::unitFactor, QStringLiteral("12a"), "单位系数必须为数字。"},
        {&products::ProductForm::cost, QStringLiteral("9'9"), "进价必须为数字。"},
        {&products::ProductForm::afterSalesDays, QStringLiteral("7天"), "售后提醒天数必须为数字。"},
        {&products::ProductForm::afterSalesDays, QStringLiteral("1.5"), "售后提醒天数必须为整数。"},
    };
    for (const auto& c : cases) {
        // A fresh copy of the valid form each time, so the one box replaced is the only reason for
        // the refusal.
        products::ProductForm bad = f;
        bad.*c.box = c.text;
        EXPECT_FALSE(products::checkProductForm(bad, &error)) << c.message;
        EXPECT_EQ(error, q(c.message));
    }
}

TEST_F(ProductCascadeTest, CostSyncReachesTheProductAndEveryLineOfItOnly) {
    products::syncCostPrice(conn, QStringLiteral("P1"), 7.5);
    EXPECT_EQ(column(QStringLiteral("select 进价 from 商品表 order by ID")), QStringList({"7.5", "1"}));
    // Purchases take the cost in 实价, the other four tables in 进价. The last entry is P3's line,
    // where the column is still NULL and is shown as an empty string.
    EXPECT_EQ(column(QStringLiteral("select coalesce(实价 || '','') from 采购明细记录表 order by 编号")),
              QStringList({"7.5", "7.5", "7.5", ""}));
    for (const char* table : {"销售记录明细表", "盘点明细记录表", "拆装记录明细表", "调拨明细表"})
        EXPECT_EQ(column(QStringLiteral("select coalesce(进价 || '','') from \"%1\" order by 编号").arg(q(table))),
                  QStringList({"7.5", "7.5", "7.5", ""}))
            << table;
}

TEST_F(ProductCascadeTest, SkuTemplatesForListedOrAllProducts) {
    // The first batch has spaces around it that must be trimmed. The second is a null string that
    // must be stored as empty: a NULL column would make the whole joined text below NULL.
    const std::vector<products::SkuTemplate> templates{{QStringLiteral("白"), QStringLiteral("S"), QStringLiteral(" 批A ")},
                                                       {QStringLiteral("黑"), QStringLiteral("M"), QString()}};
    const QString rows = QStringLiteral(
        "select 商品编号 || ':' || 颜色 || 尺码 || 条码 || 批次 || 期初数量 || 期初仓库 || 期初进价 "
        "from 颜色尺码表 order by 编号");
    // P3's earlier row 黑/M/B3 is replaced, not added to, and P1 keeps its rows. In
    // P3:白SP3批A0.0门店0.0 the barcode is the product code P3, and quantity and opening cost start at
    // 0.
    products::applySkuTemplates(conn, {QStringLiteral("P3")}, templates, QStringLiteral("门店"));
    EXPECT_EQ(column(rows), QStringList({"P1:红LB15.0总仓0.0", "P1:蓝LB25.0总仓0.0", "P3:白SP3批A0.0门店0.0",
                                         "P3:黑MP30.0门店0.0"}));

    // A SKU row whose product does not exist: the run for all products must remove it and create
    // nothing for its code.
    pf.exec(QStringLiteral("insert into 颜色尺码表(商品编号,颜色) values('OLD','灰')"));
    products::applySkuTemplatesToAll(conn, templates, QStringLiteral("门店"));
    EXPECT_EQ(column(rows), QStringList({"P1:白SP1批A0.0门店0.0", "P1:黑MP10.0门店0.0",
                                         "P3:白SP3批A0.0门店0.0", "P3:黑MP30.0门店0.0"}));
    products::clearAllSkus(conn);
    EXPECT_TRUE(column(rows).isEmpty());
}

TEST_F(ProductCascadeTest, ReservedAdministratorIsTheFirstStaffRow) {
    pf.exec(QStringLiteral("delete from 员工资料表"));
    // With no staff at all, nobody is reserved.
    EXPECT_FALSE(products::isReservedAdministrator(conn, QStringLiteral("老板")));
    pf.exec(QStringLiteral("insert into 员工资料表(姓名) values('老板'),('店员')"));
    EXPECT_TRUE(products::isReservedAdministrator(conn, QStringLiteral("老板")));
    EXPECT_FALSE(products::isReservedAdministrator(conn, QStringLiteral("店员")));
}
