// The reminders window on the generated shop: showing it runs five of its
// six loads (stock below and above the limits, debtors over every customer's
// balance, staff and customer birthdays), as the operator opens it.
#include "bench/bench_shop.h"
#include "inventory/reminders_logic.h"
#include "inventory/tixing_form.h"
#include "platform/ui/form_registry.h"
#include "shell/main_window.h"
#include <benchmark/benchmark.h>

namespace {

void RemindersWindowShow(benchmark::State& state) {
    TForm1 form1;
    form1.ConnStr = benchShopFile();
    form1.CurUserName = QStringLiteral("压测");
    form1.CurUserRights = QString(100, u'1');
    ui::FormRegistry::add(QStringLiteral("TForm1"), &form1);
    {
        TTiXingorm reminders;
        for (auto _ : state) reminders.FormShow();
        state.counters["lowStockRows"] = reminders.ADOQuery1.recordCount();
    }
    ui::FormRegistry::remove(QStringLiteral("TForm1"));
}
BENCHMARK(RemindersWindowShow)->Unit(benchmark::kMillisecond);

// Each load apart, to see which one costs the time.
void RemindersOneLoad(benchmark::State& state) {
    TForm1 form1;
    form1.ConnStr = benchShopFile();
    ui::FormRegistry::add(QStringLiteral("TForm1"), &form1);
    {
        TTiXingorm reminders;
        reminders.ADOQuery1.setConnectionString(form1.ConnStr);
        for (auto _ : state) reminders.load(inventory::Reminder(state.range(0)));
        state.counters["rows"] = reminders.ADOQuery1.recordCount();
    }
    ui::FormRegistry::remove(QStringLiteral("TForm1"));
}
BENCHMARK(RemindersOneLoad)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

}  // namespace
