// The staff window and the rights window opening on the generated shop, from
// the show request until the list has painted.
#include "bench/bench_shop.h"
#include "shell/staff_form.h"
#include "shell/main_window.h"
#include "shell/rights_form.h"
#include <benchmark/benchmark.h>
#include "tests/fixtures/main_window_on_context.h"

namespace {

// Each benchmark builds its context and window once, outside the loop, so construction is not
// timed. An iteration hides the window with the clock paused, since show() on a visible window
// would do nothing, and repaint() then draws at once instead of waiting for the event loop.
void StaffWindowOpen(benchmark::State& state) {
    MainWindowOnContext form1;
    form1.ConnStr = benchShopFile();
    form1.LoadList_cangku();
    THumanManger window(form1);
    for (auto _ : state) {
        state.PauseTiming();
        window.hide();
        state.ResumeTiming();
        window.show();
        window.DBGrideh1->repaint();
    }
    state.counters["rows"] = window.DBGrideh1->recordCount();
}
BENCHMARK(StaffWindowOpen)->Unit(benchmark::kMillisecond);

void RightsWindowOpenAndChooseAnOperator(benchmark::State& state) {
    MainWindowOnContext form1;
    form1.ConnStr = benchShopFile();
    TQuanXianForm window(form1);
    for (auto _ : state) {
        state.PauseTiming();
        window.hide();
        state.ResumeTiming();
        window.show();
        QTreeWidgetItem* root = window.TreeView1->topLevelItem(0);
        // Picks the last child under the first root. Setting the current item is not a click, so
        // the handler is called directly afterwards.
        window.TreeView1->setCurrentItem(root->child(root->childCount() - 1));
        window.TreeView1Click();
        window.RzCheckTree1->repaint();
    }
}
BENCHMARK(RightsWindowOpenAndChooseAnOperator)->Unit(benchmark::kMillisecond);

}  // namespace
