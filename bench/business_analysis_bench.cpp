// The business analysis on the generated shop (2020 to 2024): every figure
// over the five years, and over one month, for every warehouse and for one.
// Reads only.
#include "bench/bench_shop.h"
#include "finance/account_balances.h"
#include "finance/business_analysis.h"
#include "inventory/stock_view_logic.h"
#include "partners/partner_balance.h"
#include "platform/db/query.h"
#include <benchmark/benchmark.h>

namespace {

// The common body of the three whole-analysis benchmarks. The counters are overwritten in each
// iteration, so the report shows the last run's counts, a quick check that the range held any
// documents.
void analyse(benchmark::State& state, QDate from, QDate to, const QString& warehouse) {
    const finance::AnalysisRange range{from, to, warehouse};
    const QString shop = benchShopFile();  // built before the clock runs
    for (auto _ : state) {
        const finance::BusinessFigures f = finance::analyseBusiness(shop, range);
        state.counters["sales"] = f.sales.count;
        state.counters["purchases"] = f.purchases.count;
    }
}

void BusinessAnalysisFiveYears(benchmark::State& state) {
    analyse(state, QDate(2020, 1, 1), QDate(2024, 12, 31), QString());
}
BENCHMARK(BusinessAnalysisFiveYears)->Unit(benchmark::kMillisecond);

// Both dates are days of the month itself, its first and its last.
void BusinessAnalysisOneMonth(benchmark::State& state) {
    analyse(state, QDate(2024, 6, 1), QDate(2024, 6, 30), QString());
}
BENCHMARK(BusinessAnalysisOneMonth)->Unit(benchmark::kMillisecond);

// The same month as BusinessAnalysisOneMonth, so the gap between the two times comes from
// narrowing to one warehouse.
void BusinessAnalysisOneMonthOneWarehouse(benchmark::State& state) {
    analyse(state, QDate(2024, 6, 1), QDate(2024, 6, 30), QStringLiteral("总仓库"));
}
BENCHMARK(BusinessAnalysisOneMonthOneWarehouse)->Unit(benchmark::kMillisecond);

// The figures of every date that each run includes, one by one.
void AnalysisPayables(benchmark::State& state) {
    // Fetched ahead of the loop because the first call in a process may have to generate the shop
    // or move it to a server; later calls return the kept name.
    const QString shop = benchShopFile();
    // The total is taken in the database: every supplier's balance is worked out, but a single
    // value comes back. total() gives 0 where sum() would give null for no rows.
    for (auto _ : state)
        benchmark::DoNotOptimize(db::Query::scalar(
            shop, QStringLiteral("select total(余额) from (") + partners::owedSuppliersSql(shop) + u')'));
}
BENCHMARK(AnalysisPayables)->Unit(benchmark::kMillisecond);

// Measured as the payables are, with the sum wrapped round the customers' statement.
void AnalysisReceivables(benchmark::State& state) {
    const QString shop = benchShopFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(db::Query::scalar(
            shop, QStringLiteral("select total(总余额) from (") + partners::debtorCustomersSql() + u')'));
}
BENCHMARK(AnalysisReceivables)->Unit(benchmark::kMillisecond);

void AnalysisStock(benchmark::State& state) {
    const QString shop = benchShopFile();
    inventory::StockViewFilter filter;
    // Rows with zero stock are not filtered out, so the sums run over the unreduced view.
    filter.hideZero = false;
    for (auto _ : state) benchmark::DoNotOptimize(inventory::stockViewSums(shop, filter, {true, false, true}));
}
BENCHMARK(AnalysisStock)->Unit(benchmark::kMillisecond);

// No dates are passed, unlike the ranges given to analyse. DoNotOptimize keeps the unused result
// from being compiled away.
void AnalysisFunds(benchmark::State& state) {
    const QString shop = benchShopFile();
    for (auto _ : state) benchmark::DoNotOptimize(finance::accountBalances(shop));
}
BENCHMARK(AnalysisFunds)->Unit(benchmark::kMillisecond);

}  // namespace
