// The purchase document list on a copy of the generated shop: the query
// handler as the operator runs it, from the filters to the filled grid and
// the totals panel, for one month with every filter empty and for five
// years with a supplier or number keyword; and one document opened by its
// exact number in its saved-document window, as the supplier settlement
// does.
#include "bench/bench_operator.h"
#include "bench/bench_shop.h"
#include "purchasing/purchase_look_form.h"
#include "purchasing/purchase_forms.h"
#include "purchasing/purchase_list_form.h"
#include <benchmark/benchmark.h>

namespace {

// 0: December 2024, filters empty; 1: five years, supplier "供";
// 2: five years, number containing "1234".
void setFilters(TJinHuoManger& list, int kind) {
    list.RzComboBox1->setEditText(QString());
    list.RzDateTimeEdit1->setDate(kind == 0 ? QDate(2024, 12, 1) : QDate(2020, 1, 1));
    list.RzDateTimeEdit2->setDate(QDate(2024, 12, 31));
    list.RzButtonEdit2->setText(kind == 1 ? QStringLiteral("供") : QString());
    list.RzComboBox5->setEditText(kind == 2 ? QStringLiteral("1234") : QString());
}

struct Operator : BenchOperator {
    Operator() : BenchOperator(benchShopCopy(QStringLiteral("purlist-"))) {}
};

void BM_PurchaseListQuery(benchmark::State& state) {
    Operator op;
    TJinHuoManger list(op.form1);
    list.show();
    setFilters(list, int(state.range(0)));
    for (auto _ : state) list.SpeedButton1Click();
    state.counters["rows"] = list.DBGrideh1->recordCount();
}
BENCHMARK(BM_PurchaseListQuery)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_PurchaseListOneDocument(benchmark::State& state) {
    Operator op;
    TJinHuoDan_Look look(op.form1);  // the window the document opens in; it registers itself
    purchasing::offerPurchaseEntries();
    TJinHuoManger list(op.form1);
    list.show();
    setFilters(list, 0);
    list.SpeedButton1Click();
    const QString number = db::Field(list.DBGrideh1->value(0, QStringLiteral("单号"))).asString();
    for (auto _ : state) list.showDocument(number);
    state.counters["rows"] = list.DBGrideh1->recordCount();
}
BENCHMARK(BM_PurchaseListOneDocument)->Unit(benchmark::kMillisecond);

}  // namespace
