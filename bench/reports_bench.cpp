// The sales and purchase summaries and the profit reports on the generated
// shop, each statement as the result window runs it: every sales summary
// and purchase summary for one month and for a year, and the profit
// reports for one month on average and on recorded cost; and the three
// longest summaries for a year in the result window. The bench only reads
// the shop.
#include "bench/bench_shop.h"
#include "platform/db/query.h"
#include "platform/db/short_sorts.h"
#include "purchasing/purchase_reports.h"
#include "sales/sales_summary_form.h"
#include "sales/sales_reports.h"
#include "shell/main_window.h"
#include "shell/show_sql_table.h"
#include <benchmark/benchmark.h>
#include <optional>
#include "tests/fixtures/main_window_on_context.h"

namespace {

const QStringList kSalesModes = {
    "按商品编号", "按商品备注", "按发货数量累计", "按备注行", "按业务员汇总", "按业务员查询",
    "按商品类别汇总", "按品牌汇总", "按负数销售统计", "按品名汇总", "按付款方式汇总", "按付款方式查询",
    "按付款方式以操作员筛选", "按仓库汇总", "按优惠金额统计", "按仓库", "按客户名称"};
const QStringList kPurchaseModes = {"按进货量排名", "按商品明细", "按品名汇总", "按类别汇总",
                                    "按品牌汇总", "按商品备注汇总", "按供应商编号", "按供应商编号汇总"};
const QStringList kProfitTitles = {"销售每日利润表", "销售每月利润表", "销售明细利润表", "销售单据利润表",
                                   "销售业绩排行榜"};

// Range 1: the month December 2024; else the year 2024.
QDate fromOf(const benchmark::State& state) { return state.range(1) ? QDate(2024, 12, 1) : QDate(2024, 1, 1); }
const QDate kTo(2024, 12, 31);

// The sales summaries sort in short runs, as sales::showSummary shows them.
void run(benchmark::State& state, const shell::ReportStatement& s, bool shortSortRuns = false) {
    db::Query q(benchShopFile());
    int rows = 0;
    for (auto _ : state) {
        q.setSql(s.sql);
        for (auto p = s.params.cbegin(); p != s.params.cend(); ++p) q.bind(p.key(), p.value());
        {
            std::optional<db::ShortSortRuns> shortRuns;
            if (shortSortRuns) shortRuns.emplace(benchShopFile());
            q.open();
        }
        rows = q.recordCount();
        q.close();
    }
    state.counters["rows"] = rows;
}

void BM_SalesSummary(benchmark::State& state) {
    const QString mode = kSalesModes.at(state.range(0));
    state.SetLabel(mode.toStdString());
    run(state, sales::salesSummary(mode, QStringLiteral("全部"), fromOf(state), kTo)->statement, true);
}

// The year's summary as the operator sees it: the result window, from the
// show request until the grid has painted its first screen.
void BM_SalesSummaryWindow(benchmark::State& state) {
    const QString mode = kSalesModes.at(state.range(0));
    state.SetLabel(mode.toStdString());
    const auto summary = sales::salesSummary(mode, QStringLiteral("全部"), QDate(2024, 1, 1), kTo);
    MainWindowOnContext form1;
    form1.ConnStr = benchShopFile();
    TShowSQLTable window(form1);
    window.resize(1000, 700);
    for (auto _ : state) {
        state.PauseTiming();
        window.hide();
        state.ResumeTiming();
        sales::showSummary(form1.ConnStr, *summary);
        window.DBGridEh1->repaint();
    }
    state.counters["rows"] = window.DBGridEh1->recordCount();
}

void BM_PurchaseSummary(benchmark::State& state) {
    const QString mode = kPurchaseModes.at(state.range(0));
    state.SetLabel(mode.toStdString());
    // The supplier modes with the code of a generated supplier.
    run(state, *purchasing::purchaseSummary(mode, fromOf(state), kTo, std::nullopt, QStringLiteral("G0001")));
}

void BM_ProfitReport(benchmark::State& state) {
    const QString title = kProfitTitles.at(state.range(0));
    const bool average = state.range(1) != 0;
    state.SetLabel(title.toStdString() + (average ? " 均价" : " 当时进价"));
    run(state, *sales::profitReport(title, average, std::nullopt, QDate(2024, 12, 1), kTo));
}

void allSales(benchmark::internal::Benchmark* b) {
    for (int period : {1, 0})
        for (int i = 0; i < kSalesModes.size(); ++i) b->Args({i, period});
}
void allPurchases(benchmark::internal::Benchmark* b) {
    for (int period : {1, 0})
        for (int i = 0; i < kPurchaseModes.size(); ++i) b->Args({i, period});
}
void allProfits(benchmark::internal::Benchmark* b) {
    for (int average : {1, 0})
        for (int i = 0; i < kProfitTitles.size(); ++i) b->Args({i, average});
}

}  // namespace

BENCHMARK(BM_SalesSummary)->Apply(allSales)->Unit(benchmark::kMillisecond)->Iterations(3);
// The three longest.
BENCHMARK(BM_SalesSummaryWindow)->Arg(0)->Arg(14)->Arg(15)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PurchaseSummary)->Apply(allPurchases)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ProfitReport)->Apply(allProfits)->Unit(benchmark::kMillisecond)->Iterations(3);
