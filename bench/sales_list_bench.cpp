// The sales document list on the generated shop (400,000 documents over
// five years, 1,200,000 lines): the query handler as the operator runs it,
// from the filters to the filled grid and the totals panel, for one month
// with every filter empty and for five years with a customer or number
// keyword; and the list statement alone.
#include "bench/bench_operator.h"
#include "bench/bench_shop.h"
#include "platform/db/query.h"
#include "sales/sales_list_form.h"
#include "sales/sales_list_logic.h"
#include <benchmark/benchmark.h>

namespace {

// 0: December 2024, filters empty; 1: five years, customer "张";
// 2: five years, number containing "1234".
void setFilters(TSales_Manger& list, int kind) {
    list.RzComboBox1->setEditText(QString());
    list.RzDateTimeEdit1->setDate(kind == 0 ? QDate(2024, 12, 1) : QDate(2020, 1, 1));
    list.RzDateTimeEdit2->setDate(QDate(2024, 12, 31));
    list.RzButtonEdit2->setText(kind == 1 ? QStringLiteral("张") : QString());
    list.RzComboBox5->setEditText(kind == 2 ? QStringLiteral("1234") : QString());
}

void BM_SalesListQuery(benchmark::State& state) {
    BenchOperator login(benchShopFile());
    TSales_Manger list(login.form1);
    list.show();
    setFilters(list, int(state.range(0)));
    for (auto _ : state) list.SpeedButton1Click();
    state.counters["rows"] = list.DBGrideh1->recordCount();
}
BENCHMARK(BM_SalesListQuery)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The statement and the totals apart, to see where the time goes.
// 0: December 2024; 1: the year 2024 of 总仓库.
void BM_SalesListStatement(benchmark::State& state) {
    const QString conn = benchShopFile();
    documents::DocumentListFilter f;
    f.from = state.range(0) == 0 ? QDate(2024, 12, 1) : QDate(2024, 1, 1);
    f.to = QDate(2024, 12, 31);
    if (state.range(0) == 1) f.warehouse = QStringLiteral("总仓库");
    db::Query q;
    for (auto _ : state) sales::openSalesList(q, conn, f, {false, true});
    state.counters["rows"] = q.recordCount();
}
BENCHMARK(BM_SalesListStatement)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SalesListTotals(benchmark::State& state) {
    const QString conn = benchShopFile();
    for (auto _ : state) benchmark::DoNotOptimize(sales::salesListTotals(conn, QDate(2024, 12, 1), QDate(2024, 12, 31)));
}
BENCHMARK(BM_SalesListTotals)->Unit(benchmark::kMillisecond);

}  // namespace
