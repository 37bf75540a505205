// Derived stock on the generated shop (20,000 products, 60,000 SKU rows,
// 2,000,000 document lines over five years). The shop file is generated once
// into the build's bench folder and reused.
#include "bench/literal_stock.h"
#include "bench/bench_shop.h"
#include "bench/page_faults.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "shell/stock.h"
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {


// Every 20th product: a thousand codes, rarely and often sold alike.
const QStringList& sampleCodes() {
    static const QStringList codes = [] {
        db::Query q(benchShopFile());
        q.setSql(QStringLiteral("SELECT 商品编号 FROM 商品表 WHERE ID % 20 = 0 ORDER BY ID"));
        q.open();
        QStringList out;
        for (; !q.eof(); q.next()) out << q.field(0).asString();
        return out;
    }();
    return codes;
}

// The product with the most sales lines.
QString busiestCode() {
    return db::Query::scalar(benchShopFile(),
                             QStringLiteral("SELECT 商品编号 FROM 销售记录明细表 GROUP BY 商品编号 "
                                            "ORDER BY count(*) DESC LIMIT 1"))
        .asString();
}

double literalTotal(const QString& code) {
    db::Query q(benchShopFile());
    q.setSql(shopgen::literalProductTotal());
    q.bind(QStringLiteral("code"), code);
    q.open();
    return q.field(0).asNumber();
}

void LoadkucunNumber(benchmark::State& state) {
    const QStringList& codes = sampleCodes();
    qsizetype i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(shell::loadkucun_number(benchShopFile(), codes[i++ % codes.size()]));
}
BENCHMARK(LoadkucunNumber)->Unit(benchmark::kMillisecond);

void LoadkucunNumberBusiestProduct(benchmark::State& state) {
    const QString code = busiestCode();
    for (auto _ : state) benchmark::DoNotOptimize(shell::loadkucun_number(benchShopFile(), code));
}
BENCHMARK(LoadkucunNumberBusiestProduct)->Unit(benchmark::kMillisecond);

// The straightforward statement sums every product of the shop before it
// keeps one. The counters put it beside loadkucun_number on the same codes,
// after checking that both give the same figures.
void LiteralProductTotal(benchmark::State& state) {
    const QStringList& codes = sampleCodes();
    qsizetype i = 0;
    qint64 literalNs = 0;
    for (auto _ : state) {
        const QString& code = codes[i++ % codes.size()];
        QElapsedTimer timer;
        timer.start();
        const double literal = literalTotal(code);
        literalNs += timer.nsecsElapsed();
        if (literal != shell::loadkucun_number(benchShopFile(), code))
            state.SkipWithError(qPrintable(QStringLiteral("figures differ for ") + code));
    }
    constexpr int fastRuns = 1000;
    QElapsedTimer timer;
    timer.start();
    for (int k = 0; k < fastRuns; ++k)
        benchmark::DoNotOptimize(shell::loadkucun_number(benchShopFile(), codes[k % codes.size()]));
    const double fastMs = double(timer.nsecsElapsed()) / 1e6 / fastRuns;
    const double literalMs = double(literalNs) / 1e6 / double(state.iterations());
    state.counters["literal_ms"] = literalMs;
    state.counters["fast_ms"] = fastMs;
    state.counters["ratio"] = literalMs / fastMs;
}
BENCHMARK(LiteralProductTotal)->Unit(benchmark::kMillisecond)->Iterations(5);

// The stock view's shape: every SKU in every warehouse with the product
// columns the view shows, opened as the screens open it.
shell::KucunQuery everySku() {
    return shell::KucunQuery(shell::StockGrouping::SkuWarehouse)
        .withProductColumns({"品名", "规格", "商品类别", "特价", "辅助单位", "单位系数", "进价",
                             "单价", "批发价", "会员价", "助记码", "默认折扣", "单位", "品牌",
                             "备注", "库存上限", "库存下限"});
}

void StockOfEverySku(benchmark::State& state) {
    const shell::KucunQuery query = everySku();
    const QString shop = benchShopFile();
    for (auto _ : state) {
        db::Query q = query.open(shop);
        state.counters["rows"] = q.recordCount();
    }
}
BENCHMARK(StockOfEverySku)->Unit(benchmark::kMillisecond);

// The first open of a fresh process: a new connection reads the catalogue
// and starts with an empty page cache. Run alone, in a process of its own:
//   stock_bench --benchmark_filter=StockOfEverySkuFirstOpen
void StockOfEverySkuFirstOpen(benchmark::State& state) {
    const shell::KucunQuery query = everySku();
    const QString shop = benchShopFile();
    db::Connection::closeAll();
    const long faults = minorFaults();
    for (auto _ : state) {
        db::Query q = query.open(shop);
        state.counters["rows"] = q.recordCount();
        state.counters["faults"] = double(minorFaults() - faults);
    }
}
BENCHMARK(StockOfEverySkuFirstOpen)->Unit(benchmark::kMillisecond)->Iterations(1);

// What a screen of the stock waits for before its list appears: the first
// 200 rows; the rest are read while the list is looked at.
void StockOfEverySkuFirstScreen(benchmark::State& state) {
    const shell::StockStatement s = everySku().statement();
    const QString shop = benchShopFile();
    for (auto _ : state) {
        db::Query q(shop);
        q.setSql(s.sql);
        q.openFirst(200);
        state.counters["rows"] = q.recordCount();
    }
}
BENCHMARK(StockOfEverySkuFirstScreen)->Unit(benchmark::kMillisecond);

// The same statement stepped through by the engine alone, without reading
// the rows into a query: the part of the figure above the SQL takes.
void StockOfEverySkuEngineOnly(benchmark::State& state) {
    const QByteArray sql = everySku().statement().sql.toUtf8();
    sqlite3* db = db::Connection::shared(benchShopFile())->handle();
    for (auto _ : state) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr);
        int rows = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) ++rows;
        sqlite3_finalize(stmt);
        state.counters["rows"] = rows;
    }
}
BENCHMARK(StockOfEverySkuEngineOnly)->Unit(benchmark::kMillisecond);

// What keeping the totals costs a save: twenty posted sales lines of
// existing SKUs, each updating its SKU's totals row, written in one
// transaction that is then rolled back.
void PostTwentySalesLines(benchmark::State& state) {
    const QString shop = benchShopFile();
    db::Query lines(shop);
    lines.setSql(QStringLiteral(
        "INSERT INTO 销售记录明细表 (单号,商品编号,颜色,尺码,条码,批次,发货仓库,数量,进价,有效,短日期) "
        "SELECT 'BENCH',商品编号,颜色,尺码,条码,批次,期初仓库,1,10,-1,'2026-12-14' "
        "FROM 颜色尺码表 WHERE 编号 >= :k AND 编号 < :k + 20"));
    int k = 0;
    for (auto _ : state) {
        db::Transaction transaction(shop);
        lines.setSql(lines.sql());
        lines.bind(QStringLiteral("k"), 1 + 20 * (k++ % 2500));
        state.counters["lines"] = lines.exec();
    }
}
BENCHMARK(PostTwentySalesLines)->Unit(benchmark::kMillisecond);

}  // namespace
