// The product file on the generated shop (20,000 products): the window's
// open as the operator sees it, listing every product, a keyword search of
// the search panel, each through the real window into its grid, and the
// sales chart of the busiest product. The shop file is generated once into
// the build's bench folder and reused.
#include "bench/bench_shop.h"
#include "bench/page_faults.h"
#include "platform/db/query.h"
#include "products/chart_form.h"
#include "products/product_file_form.h"
#include "products/product_file_logic.h"
#include "shell/main_window.h"
#include <QCoreApplication>
#include <QFile>
#include <benchmark/benchmark.h>
#include "tests/fixtures/main_window_on_context.h"

namespace {


// The main window holds the connection and the operator, and is the
// context the windows are built on.
MainWindowOnContext& mainWindow() {
    static MainWindowOnContext* form1 = [] {
        auto* f = new MainWindowOnContext;
        f->ConnStr = benchShopFile();
        f->CurUserName = QStringLiteral("管理员");
        f->CurUserRights = QString(100, u'1');
        // The lists the product file copies, as start-up loads them.
        f->LoadTree_leibie();
        f->LoadList_guige();
        f->LoadList_pinpai();
        f->LoadList_other();
        f->LoadList_pinming();
        return f;
    }();
    return *form1;
}

// The product file is made once, as at start-up.
TJiaGeForm& productFile() {
    static TJiaGeForm* form = new TJiaGeForm(mainWindow());
    return *form;
}

// The window shown and filled (the list of every product, the category tree
// and the search lists), as the main window's button opens it; the fill runs
// right after the window appears, in the event loop. The first open of a
// process is the one the operator waits for: run it alone, in a process of
// its own:
//   product_file_bench --benchmark_filter=OpenProductFile
void OpenProductFile(benchmark::State& state) {
    TJiaGeForm& form = productFile();
    const long faults = minorFaults();
    for (auto _ : state) {
        form.show();
        QCoreApplication::processEvents();
        state.PauseTiming();
        form.close();
        state.ResumeTiming();
    }
    state.counters["rows"] = form.DBGrideh1->recordCount();
    state.counters["faults"] = double(minorFaults() - faults);
}
BENCHMARK(OpenProductFile)->Unit(benchmark::kMillisecond)->Iterations(1);

void ListAllProducts(benchmark::State& state) {
    TJiaGeForm& form = productFile();
    form.ADOQuery1.setConnectionString(benchShopFile());
    products::openList(form.ADOQuery1, products::allProductsStatement());
    for (auto _ : state) form.ToolButton14Click();  // reopen the list, fill the grid
    state.counters["rows"] = form.DBGrideh1->recordCount();
}
BENCHMARK(ListAllProducts)->Unit(benchmark::kMillisecond);

// A word of a name in the middle of the table: it finds a few dozen rows.
void SearchByName(benchmark::State& state) {
    TJiaGeForm& form = productFile();
    const QString name =
        db::Query::scalar(benchShopFile(), QStringLiteral("select 品名 from 商品表 where ID=10000")).asString();
    form.RzComboBox7->setEditText(name.left(2));
    for (auto _ : state) form.RzBitBtn1Click();
    state.counters["rows"] = form.DBGrideh1->recordCount();
    form.RzComboBox7->setEditText(QString());
}
BENCHMARK(SearchByName)->Unit(benchmark::kMillisecond);

// Part of a code, as a clerk types it.
void SearchByCode(benchmark::State& state) {
    TJiaGeForm& form = productFile();
    const QString code =
        db::Query::scalar(benchShopFile(), QStringLiteral("select 商品编号 from 商品表 where ID=12345")).asString();
    form.RzComboBox2->setEditText(code.right(4));
    for (auto _ : state) form.RzBitBtn1Click();
    state.counters["rows"] = form.DBGrideh1->recordCount();
    form.RzComboBox2->setEditText(QString());
}
BENCHMARK(SearchByCode)->Unit(benchmark::kMillisecond);

// "生成【所选商品售价图形分析】" on the product with the most sales lines
// (five years of them): the chart window opened from the product file,
// filled, laid out and painted (the window appears in the event loop, so a
// repaint right after the click would paint nothing yet).
void OpenSalesChart(benchmark::State& state) {
    TJiaGeForm& form = productFile();
    static TChart_Form* chart = new TChart_Form(mainWindow());
    const QString code = db::Query::scalar(benchShopFile(), QStringLiteral("select 商品编号 from 销售记录明细表 "
                                                                           "group by 商品编号 order by count(*) desc "
                                                                           "limit 1"))
                             .asString();
    form.ADOQuery1.setConnectionString(benchShopFile());
    form.RzComboBox2->setEditText(code);
    form.RzBitBtn1Click();
    form.RzComboBox2->setEditText(QString());
    if (form.listedProductCodes() != QStringList{code}) state.SkipWithError("the product is not listed alone");
    for (auto _ : state) {
        form.N2Click();
        QCoreApplication::processEvents();
        state.PauseTiming();
        chart->close();
        QCoreApplication::processEvents();
        // The items of the series drawn before go once control is back in
        // the event loop; without that they would pile up in the scene.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["points"] = double(chart->points().size());
}
BENCHMARK(OpenSalesChart)->Unit(benchmark::kMillisecond);

}  // namespace
