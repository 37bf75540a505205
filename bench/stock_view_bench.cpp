// The stock view and the ledger of one SKU on the generated shop: every SKU
// in every warehouse as the view first opens (the first screen, then every
// row and the footer's sums), a period of one year summed from the lines
// (and its statement stepped through by the engine alone), and the ledger
// of the SKU with the most lines. Reads only.
#include "bench/bench_shop.h"
#include "bench/page_faults.h"
#include "inventory/stock_view_logic.h"
#include "platform/db/connection.h"
#include "platform/db/engine_kind.h"
#include "platform/db/query.h"
#include "shell/lookup_lists.h"
#include "shell/stock.h"
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

inventory::StockViewMode shownCosts() {
    return {false, false, true};
}

// Every row and the sums as the first open in a fresh process has them.
// `afterStart`: as the back office has them when a person first opens the
// view: the login has opened the connection and the main window has filled
// its sales panel, whose low-stock count reads the same kept totals. Without
// it: a bare process, with a new connection that reads the catalogue and no
// page of the file mapped. Each measures a fresh process only when it runs
// first, so a run of the whole target measures the back office's; alone:
//   stock_view_bench --benchmark_filter=StockViewEverythingFirstOpenInTheBackOffice
//   stock_view_bench --benchmark_filter=StockViewEverythingFirstOpenInABareProcess
void firstOpen(benchmark::State& state, bool afterStart) {
    const QString shop = benchShopFile();
    db::Connection::closeAll();
    if (afterStart) {
        using F = shell::SalesFigure;
        for (const F f : {F::ThisMonth, F::LastMonth, F::Today, F::Yesterday, F::VouchersThisMonth, F::LowStock})
            shell::salesFigure(shop, f, QDate::currentDate());
    }
    const long faults = minorFaults();
    for (auto _ : state) {
        db::Query q;
        inventory::openStockView(q, shop, {}, shownCosts(), 200);
        q.fetchAll();
        benchmark::DoNotOptimize(inventory::stockViewSums(shop, {}, shownCosts()));
        state.counters["rows"] = q.recordCount();
        state.counters["faults"] = double(minorFaults() - faults);
    }
}

void StockViewEverythingFirstOpenInTheBackOffice(benchmark::State& state) {
    firstOpen(state, true);
}
BENCHMARK(StockViewEverythingFirstOpenInTheBackOffice)->Unit(benchmark::kMillisecond)->Iterations(1);

void StockViewEverythingFirstOpenInABareProcess(benchmark::State& state) {
    firstOpen(state, false);
}
BENCHMARK(StockViewEverythingFirstOpenInABareProcess)->Unit(benchmark::kMillisecond)->Iterations(1);

void StockViewFirstScreen(benchmark::State& state) {
    for (auto _ : state) {
        db::Query q;
        inventory::openStockView(q, benchShopFile(), {}, shownCosts(), 200);
        state.counters["rows"] = q.recordCount();
    }
}
BENCHMARK(StockViewFirstScreen)->Unit(benchmark::kMillisecond);

// Every row and the sums, as the view has them once the rest is read.
void StockViewEverything(benchmark::State& state) {
    for (auto _ : state) {
        db::Query q;
        inventory::openStockView(q, benchShopFile(), {}, shownCosts(), 200);
        q.fetchAll();
        benchmark::DoNotOptimize(inventory::stockViewSums(benchShopFile(), {}, shownCosts()));
        state.counters["rows"] = q.recordCount();
    }
}
BENCHMARK(StockViewEverything)->Unit(benchmark::kMillisecond);

// Every row and the sums of the products whose name holds one of the
// brands, an eighth of the shop, as a person narrows the view.
void StockViewOfABrandEverything(benchmark::State& state) {
    inventory::StockViewFilter brand;
    brand.name = QStringLiteral("北辰");
    for (auto _ : state) {
        db::Query q;
        inventory::openStockView(q, benchShopFile(), brand, shownCosts(), 200);
        q.fetchAll();
        benchmark::DoNotOptimize(inventory::stockViewSums(benchShopFile(), brand, shownCosts()));
        state.counters["rows"] = q.recordCount();
    }
}
BENCHMARK(StockViewOfABrandEverything)->Unit(benchmark::kMillisecond);

// The footer's sums alone, the part of the above that the engine does.
void StockViewSums(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(inventory::stockViewSums(benchShopFile(), {}, shownCosts()));
}
BENCHMARK(StockViewSums)->Unit(benchmark::kMillisecond);

// The year up to the last sale.
inventory::StockViewFilter oneYear() {
    const QDate last = db::Query::scalar(benchShopFile(), QStringLiteral("SELECT max(短日期) FROM 销售记录明细表"))
                           .asDateTime()
                           .date();
    inventory::StockViewFilter year;
    year.from = last.addYears(-1).addDays(1);
    year.to = last;
    return year;
}

// The year's statement stepped through by the engine alone, its values bound
// as a query binds them, without reading the rows: how many there are.
int stepThrough(const inventory::StockViewStatement& s) {
    const QByteArray sql = s.sql.toUtf8();
    sqlite3* db = db::Connection::shared(benchShopFile())->handle();
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr);
    for (auto it = s.params.begin(); it != s.params.end(); ++it) {
        const QVariant& v = it.value();
        const QByteArray text = (v.typeId() == QMetaType::QDateTime
                                     ? v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                 : v.typeId() == QMetaType::QDate ? v.toDate().toString(QStringLiteral("yyyy-MM-dd"))
                                                                  : v.toString())
                                    .toUtf8();
        sqlite3_bind_text(stmt, sqlite3_bind_parameter_index(stmt, (u':' + it.key()).toUtf8().constData()),
                          text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    int rows = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) ++rows;
    sqlite3_finalize(stmt);
    return rows;
}

// The two below are timed as a second look at the year: the first one in a
// process pays for the year's lines coming into its memory (the file's pages
// mapped, the page cache filled: tens of thousands of page faults), whichever
// reads them, and in a run of the whole target the view came first, so it
// bore that alone and the engine's figure did not.
void StockViewOneYear(benchmark::State& state) {
    const inventory::StockViewFilter year = oneYear();
    stepThrough(inventory::stockViewStatement(year, shownCosts()));
    for (auto _ : state) {
        const long faults = minorFaults();
        db::Query q;
        inventory::openStockView(q, benchShopFile(), year, shownCosts());
        state.counters["rows"] = q.recordCount();
        state.counters["faults"] = double(minorFaults() - faults);
    }
}
BENCHMARK(StockViewOneYear)->Unit(benchmark::kMillisecond);

// The same statement stepped through by the engine alone on the same
// connection: the least the figure above can take.
void StockViewOneYearEngineOnly(benchmark::State& state) {
    const inventory::StockViewStatement s = inventory::stockViewStatement(oneYear(), shownCosts());
    stepThrough(s);
    for (auto _ : state) {
        const long faults = minorFaults();
        state.counters["rows"] = stepThrough(s);
        state.counters["faults"] = double(minorFaults() - faults);
    }
}
BENCHMARK(StockViewOneYearEngineOnly)->Unit(benchmark::kMillisecond);

// Every row's statement stepped through by the file's engine alone, its
// values left unread: the least StockViewEverything can take without its
// sums, and so the floor under the first open on a quiet machine.
void StockViewEverythingEngineOnly(benchmark::State& state) {
    if (db::isServer(benchShopFile())) {
        state.SkipWithError("the file's engine only");
        return;
    }
    const inventory::StockViewStatement s = inventory::stockViewStatement({}, shownCosts());
    for (auto _ : state) state.counters["rows"] = stepThrough(s);
}
BENCHMARK(StockViewEverythingEngineOnly)->Unit(benchmark::kMillisecond);

void LedgerOfTheBusiestSku(benchmark::State& state) {
    db::Query busiest(benchShopFile());
    busiest.setSql(QStringLiteral(
        "SELECT 商品编号,发货仓库,颜色,尺码,条码,批次 FROM 销售记录明细表 GROUP BY 商品编号,发货仓库,颜色,尺码,条码,批次 "
        "ORDER BY count(*) DESC LIMIT 1"));
    busiest.open();
    const shell::SkuKey sku{busiest.field(0).value(), busiest.field(1).value(), busiest.field(2).value(),
                            busiest.field(3).value(), busiest.field(4).value(), busiest.field(5).value()};
    const shell::StockStatement s = shell::stockMovementLines(sku, std::nullopt);
    for (auto _ : state) {
        db::Query q(benchShopFile());
        q.setSql(s.sql);
        for (auto it = s.params.begin(); it != s.params.end(); ++it) q.bind(it.key(), it.value());
        q.open();
        state.counters["rows"] = q.recordCount();
    }
}
BENCHMARK(LedgerOfTheBusiestSku)->Unit(benchmark::kMillisecond);

}  // namespace
