// Saving an edited product on the generated shop (20,000 products, 60,000
// SKU rows, 2,000,000 document lines): a code change with every cascade
// (product row, five line tables, SKU rows, a changed SKU). Each iteration
// renames the busiest product and back, so the shop file ends as it began;
// the benchmark works on a copy of the shared shop file, kept between runs.
#include "bench/bench_shop.h"
#include "bench/page_faults.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "products/product_cascade.h"
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>

namespace {

QString shopCopy() {
    // Each iteration leaves the shop as it found it, so the copy is reused.
    static const QString path = benchShopCopy(QStringLiteral("product_save-"));
    return path;
}

QString busiestCode(const QString& conn) {
    return db::Query::scalar(conn, QStringLiteral("SELECT 商品编号 FROM 销售记录明细表 GROUP BY 商品编号 "
                                                  "ORDER BY count(*) DESC LIMIT 1"))
        .asString();
}

products::ProductValues productValues(const QString& conn, const QString& code) {
    db::Query q(conn);
    q.setSql(QStringLiteral("select * from 商品表 where 商品编号=:c"));
    q.bind(QStringLiteral("c"), code);
    q.open();
    auto s = [&q](const char* f) { return q.field(QString::fromUtf8(f)).asString(); };
    auto n = [&q](const char* f) { return q.field(QString::fromUtf8(f)).asNumber(); };
    products::ProductValues v;
    v.category = s("商品类别");
    v.code = code;
    v.name = s("品名");
    v.mnemonic = s("助记码");
    v.guige = s("规格");
    v.unit = s("单位");
    v.note = s("备注");
    v.brand = s("品牌");
    v.price = n("单价");
    v.cost = n("进价");
    v.wholesale = n("批发价");
    v.member = n("会员价");
    v.discount = n("默认折扣");
    v.stockMax = n("库存上限");
    v.stockMin = n("库存下限");
    v.intro = s("简介");
    v.auxUnit = s("辅助单位");
    v.unitFactor = n("单位系数");
    v.afterSalesDays = qint64(n("售后提醒"));
    return v;
}

// One save as the window makes it: the code changes to `to` and the first
// SKU's colour to `colour`.
void save(const QString& conn, const QString& from, const QString& to, const QString& colour) {
    std::vector<products::SkuRow> skus = products::loadSkuRows(conn, from);
    if (!skus.empty()) {
        skus[0].yanse = colour;
        skus[0].edit = true;
    }
    products::ProductValues v = productValues(conn, from);
    v.code = to;
    if (products::saveProduct(conn, from, v, skus, QDateTime::currentDateTime()) !=
        products::EditSaveResult::Saved)
        throw std::runtime_error("save refused");
}

// The busiest product, renamed by each save and given its code back.
struct Renaming {
    QString conn = shopCopy();
    QString code = busiestCode(conn);
    QString renamed = code + QStringLiteral("-X");
    QString colour = firstColour(conn, code);

    static QString firstColour(const QString& conn, const QString& code) {
        const std::vector<products::SkuRow> rows = products::loadSkuRows(conn, code);
        return rows.empty() ? QString() : rows[0].yanse;
    }
    void forth() const { save(conn, code, renamed, QStringLiteral("基准色")); }
    void back() const { save(conn, renamed, code, colour); }
};

// The program's event loop between two saves: a save leaves the copy of its
// pages into the database file (the checkpoint) to it.
void idle(benchmark::State& state) {
    state.PauseTiming();
    QCoreApplication::processEvents();
    state.ResumeTiming();
}

void SaveProductWithCodeChange(benchmark::State& state) {
    const Renaming r;
    const QString& conn = r.conn;
    const QString& code = r.code;
    state.counters["lines"] = db::Query::scalar(conn, QStringLiteral("select (select count(*) from "
        "采购明细记录表 where 商品编号=:c)+(select count(*) from 销售记录明细表 where 商品编号=:c)"
        "+(select count(*) from 盘点明细记录表 where 商品编号=:c)+(select count(*) from 拆装记录明细表 "
        "where 商品编号=:c)+(select count(*) from 调拨明细表 where 商品编号=:c)"),
        {{QStringLiteral("c"), code}}).asNumber();
    for (auto _ : state) {
        r.forth();
        idle(state);
        r.back();
        idle(state);
    }
    state.SetItemsProcessed(state.iterations() * 2);  // saves
}
BENCHMARK(SaveProductWithCodeChange)->Unit(benchmark::kMillisecond);

// The first save of a fresh process, as the operator's first save after
// starting the program: the code change alone, timed once, after the edit
// window has opened the product (and read its lines ahead, as the window
// does); the product gets its code back outside the timing. Run alone, in a
// process of its own:
//   product_save_bench --benchmark_filter=FirstSaveWithCodeChange
void FirstSaveWithCodeChange(benchmark::State& state) {
    const Renaming r;
    products::readAheadLines(r.conn, r.code);
    const long faults = minorFaults();
    for (auto _ : state) r.forth();
    state.counters["faults"] = double(minorFaults() - faults);
    QCoreApplication::processEvents();
    r.back();
}
BENCHMARK(FirstSaveWithCodeChange)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
