// The reminders window on the generated shop, as the operator opens it:
// showing it loads the debtors over every customer's balance, the staff and
// customer birthdays and the after-sales services, and counts the stock
// below and above the limits in one pass; and each of its six loads apart,
// as clicking an item runs it.
#include "bench/bench_operator.h"
#include "bench/bench_shop.h"
#include "inventory/reminders_logic.h"
#include "inventory/reminders_form.h"
#include <benchmark/benchmark.h>

namespace {

void RemindersWindowShow(benchmark::State& state) {
    BenchOperator login(benchShopFile());
    TTiXingorm reminders(login.form1);
    for (auto _ : state) reminders.FormShow();
    state.counters["lowStockRows"] = reminders.ADOQuery1.recordCount();
}
BENCHMARK(RemindersWindowShow)->Unit(benchmark::kMillisecond);

// Each load apart, to see which one costs the time.
void RemindersOneLoad(benchmark::State& state) {
    BenchOperator login(benchShopFile());
    TTiXingorm reminders(login.form1);
    reminders.ADOQuery1.setConnectionString(login.form1.ConnStr);
    for (auto _ : state) reminders.load(inventory::Reminder(state.range(0)));
    state.counters["rows"] = reminders.ADOQuery1.recordCount();
}
BENCHMARK(RemindersOneLoad)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

}  // namespace
