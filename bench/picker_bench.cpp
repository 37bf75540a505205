// The product picker on the generated shop (20,000 products, 60,000 SKU rows,
// 2,000,000 document lines): one warehouse's SKUs with their stock, as the
// picker opens them for a search text, a scanned barcode, an exact SKU and
// no search at all. The shop file is generated once into the build's bench
// folder and reused.
#include "bench/bench_shop.h"
#include "platform/db/query.h"
#include "products/stock_picker_logic.h"
#include <benchmark/benchmark.h>

namespace {

QString scalar(const QString& sql) {
    return db::Query::scalar(benchShopFile(), sql).asString();
}

// The warehouse with the most SKU rows.
QString busiestWarehouse() {
    return scalar(QStringLiteral(
        "SELECT 期初仓库 FROM 颜色尺码表 GROUP BY 期初仓库 ORDER BY count(*) DESC LIMIT 1"));
}

void run(benchmark::State& state, const products::PickerSearch& search) {
    for (auto _ : state) {
        db::Query q;
        products::openPicker(q, benchShopFile(), search);
        state.counters["rows"] = q.recordCount();
    }
}

products::PickerSearch inBusiestWarehouse(const QString& text) {
    products::PickerSearch s;
    s.warehouse = busiestWarehouse();
    s.text = text;
    s.hideZero = true;
    return s;
}

// A product name as the staff type it: the name of a middling product.
void PickerSearchByName(benchmark::State& state) {
    run(state, inBusiestWarehouse(scalar(QStringLiteral(
                   "SELECT 品名 FROM 商品表 WHERE ID = 10000"))));
}
BENCHMARK(PickerSearchByName)->Unit(benchmark::kMillisecond);

// A brand: a broad search that lists many products.
void PickerSearchByBrand(benchmark::State& state) {
    run(state, inBusiestWarehouse(scalar(QStringLiteral(
                   "SELECT 品牌 FROM 商品表 WHERE ID = 10000"))));
}
BENCHMARK(PickerSearchByBrand)->Unit(benchmark::kMillisecond);

// Part of a barcode.
void PickerSearchByBarcodePart(benchmark::State& state) {
    run(state, inBusiestWarehouse(
                   scalar(QStringLiteral("SELECT substr(条码, 4, 6) FROM 颜色尺码表 WHERE 编号 = 30000"))));
}
BENCHMARK(PickerSearchByBarcodePart)->Unit(benchmark::kMillisecond);

// A scanned barcode, resolved without showing the picker.
void PickerScannedBarcode(benchmark::State& state) {
    products::PickerSearch s = inBusiestWarehouse({});
    s.mode = products::SearchMode::Barcode;
    s.barcode = scalar(QStringLiteral("SELECT 条码 FROM 颜色尺码表 WHERE 编号 = 30000"));
    s.text = s.barcode;
    run(state, s);
}
BENCHMARK(PickerScannedBarcode)->Unit(benchmark::kMillisecond);

// The whole warehouse, as a new sales document opens the picker.
void PickerWholeWarehouse(benchmark::State& state) {
    run(state, inBusiestWarehouse({}));
}
BENCHMARK(PickerWholeWarehouse)->Unit(benchmark::kMillisecond);

// What the shown picker waits for before its list appears: the first 200
// rows of the whole warehouse and of a brand; the rest are read while the
// list is looked at.
void firstScreen(benchmark::State& state, const products::PickerSearch& search) {
    for (auto _ : state) {
        db::Query q;
        products::openPicker(q, benchShopFile(), search, 200);
        state.counters["rows"] = q.recordCount();
    }
}

void PickerWholeWarehouseFirstScreen(benchmark::State& state) {
    firstScreen(state, inBusiestWarehouse({}));
}
BENCHMARK(PickerWholeWarehouseFirstScreen)->Unit(benchmark::kMillisecond);

void PickerSearchByBrandFirstScreen(benchmark::State& state) {
    firstScreen(state, inBusiestWarehouse(scalar(QStringLiteral(
                           "SELECT 品牌 FROM 商品表 WHERE ID = 10000"))));
}
BENCHMARK(PickerSearchByBrandFirstScreen)->Unit(benchmark::kMillisecond);

}  // namespace
