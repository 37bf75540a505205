// The partner list of the generated shop's customers with their balances:
// from the query button until the grid holds every row.
#include "bench/bench_shop.h"
#include "partners/kehu_form.h"
#include "partners/partner_balance.h"
#include "shell/main_window.h"
#include <benchmark/benchmark.h>

namespace {

void PartnerListWithBalances(benchmark::State& state) {
    TForm1 form1;
    form1.ConnStr = benchShopFile();
    TKeHuForm list;
    list.YouxiaoCheck->setChecked(true);
    for (auto _ : state) list.RzBitBtn1Click();
    state.counters["rows"] = list.currentGrid()->recordCount();
}
BENCHMARK(PartnerListWithBalances)->Unit(benchmark::kMillisecond);

void PartnerListWithBalancesStatementOnly(benchmark::State& state) {
    const QString connStr = benchShopFile();
    for (auto _ : state) {
        db::Query q(connStr);
        q.setSql(partners::listWithBalancesSql(QStringLiteral("客户类型<>'供应商'")));
        q.open();
        benchmark::DoNotOptimize(q.recordCount());
    }
}
BENCHMARK(PartnerListWithBalancesStatementOnly)->Unit(benchmark::kMillisecond);

}  // namespace
