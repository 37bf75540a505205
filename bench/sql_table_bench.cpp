// The report window opening a one-month sales summary (per product: the
// quantity and amount of the month's posted sales lines) on the generated
// shop, from the show request until the grid has painted its first screen.
#include "bench/bench_shop.h"
#include "platform/db/query.h"
#include "shell/main_window.h"
#include "shell/show_sql_table.h"
#include <QDate>
#include <QFile>
#include <benchmark/benchmark.h>
#include "tests/fixtures/main_window_on_context.h"

namespace {


const QString kMonthSummary = QStringLiteral(
    "select 商品编号,品名,sum(数量) as 数量,sum(数量*实价) as 金额 from 销售记录明细表 "
    "where 有效=-1 and 短日期>=:from and 短日期<=:to group by 商品编号,品名 order by 商品编号");

// The first day of the last whole month of the shop's sales.
QDate monthStart() {
    const QDate last = db::Query::scalar(benchShopFile(),
                                         QStringLiteral("select max(短日期) from 销售记录明细表"))
                           .asDateTime()
                           .date();
    return QDate(last.year(), last.month(), 1).addMonths(-1);
}

QVariantMap monthParams() {
    const QDate from = monthStart();
    return {{QStringLiteral("from"), from}, {QStringLiteral("to"), from.addMonths(1).addDays(-1)}};
}

void MonthSalesSummary(benchmark::State& state) {
    MainWindowOnContext form1;
    form1.ConnStr = benchShopFile();
    const QVariantMap params = monthParams();
    TShowSQLTable window(form1);
    window.resize(1000, 700);
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        window.hide();
        window.RzPanel1->setText(QStringLiteral("商品销售月汇总"));
        window.setSqlText(kMonthSummary);
        window.SQLParams = params;
        state.ResumeTiming();
        window.show();
        window.DBGridEh1->repaint();
        rows = window.DBGridEh1->recordCount();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(MonthSalesSummary)->Unit(benchmark::kMillisecond);

// The statement alone, to tell the database's share from the window's.
void MonthSalesSummaryQueryOnly(benchmark::State& state) {
    const QVariantMap params = monthParams();
    db::Query q(benchShopFile());
    for (auto _ : state) {
        q.setSql(kMonthSummary);
        for (auto p = params.cbegin(); p != params.cend(); ++p) q.bind(p.key(), p.value());
        q.open();
        benchmark::DoNotOptimize(q.recordCount());
    }
}
BENCHMARK(MonthSalesSummaryQueryOnly)->Unit(benchmark::kMillisecond);

}  // namespace
