// The partner list of the generated shop's customers with their balances:
// the shown window from the query button until its first screen, record
// count and footer placeholders are up; then the same with the footer's
// sums and every row read, as the window has them once it is idle; and
// the list statement alone.
#include "bench/bench_operator.h"
#include "bench/bench_shop.h"
#include "partners/partner_list_form.h"
#include "partners/partner_balance.h"
#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

void PartnerListWithBalances(benchmark::State& state) {
    BenchOperator login(benchShopFile());
    TKeHuForm list(login.form1);
    list.YouxiaoCheck->setChecked(true);
    list.show();
    QCoreApplication::processEvents();
    for (auto _ : state) list.RzBitBtn1Click();
    state.counters["rows"] = list.currentGrid()->recordCount();
}
BENCHMARK(PartnerListWithBalances)->Unit(benchmark::kMillisecond);

void PartnerListWithBalancesEveryRowAndSums(benchmark::State& state) {
    BenchOperator login(benchShopFile());
    TKeHuForm list(login.form1);
    list.YouxiaoCheck->setChecked(true);
    list.show();
    for (auto _ : state) {
        list.RzBitBtn1Click();
        QCoreApplication::processEvents();  // the footer's sums
        list.readWholeList();
    }
    state.counters["rows"] = list.currentGrid()->recordCount();
}
BENCHMARK(PartnerListWithBalancesEveryRowAndSums)->Unit(benchmark::kMillisecond);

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
