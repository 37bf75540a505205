// The stocktaking sheet on the generated shop: saving a posted sheet of
// 10,000 lines, from the number check to the commit, with the stock totals
// kept by the triggers. Saves work on a copy of the shared shop file; each
// run's sheet is deleted again untimed, so every run meets the same shop.
#include "bench/bench_shop.h"
#include "bench/shop_model.h"
#include "inventory/stocktake_logic.h"
#include "platform/db/query.h"
#include "shell/document_numbers.h"
#include <benchmark/benchmark.h>

namespace {

constexpr int kLines = 10000;

void BM_SavePostedStocktake(benchmark::State& state) {
    const QString conn = benchShopCopy(QStringLiteral("stocktake-"));
    shell::Numbering n;
    n.connStr = conn;
    n.operatorName = QStringLiteral("压测");
    n.employeeNo = QStringLiteral("88");
    n.danhaoDigits = QStringLiteral("6");
    db::Query skus(conn);
    skus.setSql(QStringLiteral("select s.商品编号,s.颜色,s.尺码,s.条码,s.批次,p.品名,p.单位,p.进价,p.单价,p.单位系数 "
                               "from 颜色尺码表 s join 商品表 p on p.商品编号=s.商品编号 limit :n"));
    skus.bind(QStringLiteral("n"), kLines);
    skus.open();
    if (skus.recordCount() < kLines) return state.SkipWithError("the shop has too few SKUs");
    ui::MemTable lines;
    lines.setFields(inventory::stocktakeLineFields());
    inventory::StocktakeLineRules rules(lines, true, {});
    int i = 0;
    for (skus.first(); !skus.eof(); skus.next(), ++i) {
        lines.append();
        const std::pair<const char*, const char*> fields[] = {
            {"商品编号", "商品编号"}, {"yanse", "颜色"}, {"chima", "尺码"},   {"tiaoma", "条码"},  {"pici", "批次"},
            {"pinming", "品名"},     {"danwei", "单位"}, {"jinjia", "进价"}, {"danjia", "单价"}, {"fzxishu", "单位系数"}};
        for (const auto& [field, column] : fields)
            lines.setValue(QString::fromUtf8(field), skus.field(QString::fromUtf8(column)).value());
        lines.setValue(QStringLiteral("kcshuliang"), i % 7);
        lines.setValue(QStringLiteral("shuliang"), i % 5);
        lines.post();
    }
    inventory::StocktakeHeader h;
    h.date = QDate::currentDate();
    h.counter = QStringLiteral("压测");
    h.warehouse = QString::fromStdString(shopgen::kShopA);
    h.kind = QStringLiteral("月底盘点");
    for (auto _ : state) {
        state.PauseTiming();
        h.number = shell::drawNumber(n, inventory::kStocktakeTable, h.date, inventory::kStocktakeMarker,
                                     inventory::kStocktakeDateColumn).number;
        state.ResumeTiming();
        if (inventory::saveNewStocktake(n, h, lines) != inventory::SaveResult::Saved)
            state.SkipWithError("number lost");
        state.PauseTiming();
        inventory::deleteStocktake(conn, h.number);
        state.ResumeTiming();
    }
    state.SetLabel("10,000 posted lines");
}
BENCHMARK(BM_SavePostedStocktake)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
