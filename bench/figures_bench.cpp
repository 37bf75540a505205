// The back office's sales panel on the generated shop: its six figures as
// the main window reads them a second after its start and again after every
// save, on a thread of its own, the panel showing them when they come.
//
// held_ms is what the window's thread is held for (the person waits for
// nothing else), shown_ms the time until the figures are shown. The reads
// themselves: the five counts of documents, and the low-stock count, which
// sums the stock of every product in every warehouse.
// SalesPanelAtStart measures a fresh process only when it runs first (a run
// of the whole target, or alone):
//   figures_bench --benchmark_filter=SalesPanelAtStart
#include "bench/bench_shop.h"
#include "platform/db/connection.h"
#include "shell/lookup_lists.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <benchmark/benchmark.h>
#include "tests/fixtures/main_window_on_context.h"

namespace {

using F = shell::SalesFigure;
constexpr F kDocumentCounts[] = {F::ThisMonth, F::LastMonth, F::Today, F::Yesterday, F::VouchersThisMonth};

// One refresh of the panel as a save or the start-up task asks for it.
void refresh(benchmark::State& state, TForm1& window) {
    QElapsedTimer clock;
    clock.start();
    window.RefreshSalesInfo();
    const double held = clock.nsecsElapsed() / 1e6;
    while (window.figuresBeingRead()) {
        QApplication::processEvents();
        QThread::usleep(200);
    }
    const double shown = clock.nsecsElapsed() / 1e6;
    state.SetIterationTime(held / 1000);
    state.counters["held_ms"] = held;
    state.counters["shown_ms"] = shown;
}

void SalesPanelAtStart(benchmark::State& state) {
    db::Connection::closeAll();
    MainWindowOnContext window;
    window.ConnStr = benchShopFile();
    for (auto _ : state) refresh(state, window);
}
BENCHMARK(SalesPanelAtStart)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void SalesPanelAfterSave(benchmark::State& state) {
    MainWindowOnContext window;
    window.ConnStr = benchShopFile();
    refresh(state, window);  // the start's
    for (auto _ : state) refresh(state, window);
}
// Held for next to nothing, so timed for a set number of refreshes: each one
// reads every figure.
BENCHMARK(SalesPanelAfterSave)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// The reads themselves on the window's connection, once it has read them
// before.
void DocumentCounts(benchmark::State& state) {
    const QDate today = QDate::currentDate();
    for (const F f : kDocumentCounts) shell::salesFigure(benchShopFile(), f, today);
    for (auto _ : state)
        for (const F f : kDocumentCounts) benchmark::DoNotOptimize(shell::salesFigure(benchShopFile(), f, today));
}
BENCHMARK(DocumentCounts)->Unit(benchmark::kMillisecond);

// The count as the start-up reads it: the first read of a fresh process,
// before the file's pages or the server's connection are at hand. A fresh
// process only when it runs alone:
//   figures_bench --benchmark_filter=LowStockCountInAFreshProcess
void LowStockCountInAFreshProcess(benchmark::State& state) {
    const QString shop = benchShopFile();
    db::Connection::closeAll();
    for (auto _ : state) benchmark::DoNotOptimize(shell::salesFigure(shop, F::LowStock, QDate::currentDate()));
}
BENCHMARK(LowStockCountInAFreshProcess)->Unit(benchmark::kMillisecond)->Iterations(1);

void LowStockCount(benchmark::State& state) {
    const QDate today = QDate::currentDate();
    shell::salesFigure(benchShopFile(), F::LowStock, today);
    for (auto _ : state) benchmark::DoNotOptimize(shell::salesFigure(benchShopFile(), F::LowStock, today));
}
BENCHMARK(LowStockCount)->Unit(benchmark::kMillisecond);

}  // namespace
