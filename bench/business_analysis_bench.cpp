// The business analysis on the generated shop (2020 to 2024): every figure
// over the five years, and over one month, for every warehouse and for one.
// Reads only.
#include "bench/bench_shop.h"
#include "finance/business_analysis.h"
#include <benchmark/benchmark.h>

namespace {

void analyse(benchmark::State& state, QDate from, QDate to, const QString& warehouse) {
    const finance::AnalysisRange range{from, to, warehouse};
    for (auto _ : state) {
        const finance::BusinessFigures f = finance::analyseBusiness(benchShopFile(), range);
        state.counters["sales"] = f.sales.count;
        state.counters["purchases"] = f.purchases.count;
    }
}

void BusinessAnalysisFiveYears(benchmark::State& state) {
    analyse(state, QDate(2020, 1, 1), QDate(2024, 12, 31), QString());
}
BENCHMARK(BusinessAnalysisFiveYears)->Unit(benchmark::kMillisecond);

void BusinessAnalysisOneMonth(benchmark::State& state) {
    analyse(state, QDate(2024, 6, 1), QDate(2024, 6, 30), QString());
}
BENCHMARK(BusinessAnalysisOneMonth)->Unit(benchmark::kMillisecond);

void BusinessAnalysisOneMonthOneWarehouse(benchmark::State& state) {
    analyse(state, QDate(2024, 6, 1), QDate(2024, 6, 30), QStringLiteral("总仓库"));
}
BENCHMARK(BusinessAnalysisOneMonthOneWarehouse)->Unit(benchmark::kMillisecond);

}  // namespace
