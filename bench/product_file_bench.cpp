// The product file on the generated shop (20,000 products): listing every
// product as the window opens, and a keyword search of the search panel,
// each through the real window into its grid. The shop file is generated
// once into the build's bench folder and reused.
#include "bench/bench_shop.h"
#include "platform/db/query.h"
#include "products/jiage_form.h"
#include "products/jiage_logic.h"
#include "shell/main_window.h"
#include <QFile>
#include <benchmark/benchmark.h>

namespace {


// The main window holds the connection and the operator; the product file
// is made once, as at start-up.
TJiaGeForm& productFile() {
    static TForm1* form1 = [] {
        auto* f = new TForm1;
        f->ConnStr = benchShopFile();
        f->CurUserName = QStringLiteral("管理员");
        f->CurUserRights = QString(100, u'1');
        return f;
    }();
    static TJiaGeForm* form = new TJiaGeForm;
    (void)form1;
    return *form;
}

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

}  // namespace
