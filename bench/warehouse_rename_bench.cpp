// Renaming the busiest warehouse of the generated shop (2,000,000 document
// lines, most of them in 总仓库) in every table that carries its name, the
// kept stock totals included. The benchmark works on a copy of the shared
// shop file, kept between runs: each iteration renames the warehouse and
// the next gives it its name back, so the copy ends as it began.
#include "bench/bench_shop.h"
#include "bench/floor_copy.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/schema_objects.h"
#include "products/warehouse_logic.h"
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <stdexcept>
#include <unistd.h>

namespace {

void RenameBusiestWarehouse(benchmark::State& state) {
    const QString conn = benchShopCopy(QStringLiteral("warehouse_rename-"));
    const QString names[] = {QStringLiteral("总仓库"), QStringLiteral("总仓库改名")};
    state.counters["lines"] =
        db::Query::scalar(conn, QStringLiteral("select (select count(*) from 采购明细记录表 where 仓库=:w)"
                                               "+(select count(*) from 销售记录明细表 where 发货仓库=:w)"
                                               "+(select count(*) from 调拨明细表 where 来源仓库=:w or 目标仓库=:w)"
                                               "+(select count(*) from 盘点明细记录表 where 仓库=:w)"
                                               "+(select count(*) from 拆装记录明细表 where 仓库=:w)"
                                               "+(select count(*) from 颜色尺码表 where 期初仓库=:w)"),
                          {{QStringLiteral("w"), names[0]}})
            .asNumber();
    int turn = 0;
    for (auto _ : state) {
        const QString& from = names[turn % 2];
        const QString& to = names[(turn + 1) % 2];
        if (products::renameWarehouse(conn, from, to)) throw std::runtime_error("rename refused");
        ++turn;
    }
    // The journal keeps the size the largest rename gave it: the pages a
    // rename writes twice, once into the journal and once back into the file.
    state.counters["journalMB"] = double(QFileInfo(conn + QStringLiteral("-wal")).size()) / 1e6;
    // An odd number of renames leaves the copy renamed: give the name back.
    if (turn % 2 != 0) products::renameWarehouse(conn, names[1], names[0]);
}
BENCHMARK(RenameBusiestWarehouse)->Unit(benchmark::kMillisecond)->Iterations(2);

// The same rename on a copy of the shop that has no index holding a
// warehouse column: what rewriting the rows and their pages costs, journal
// and checkpoint included, when no index needs keeping in step. No rename
// of the real shop can take less. Each iteration starts from a fresh copy.
void RenameWithNoIndexToKeep(benchmark::State& state) {
    ShopCopyWithoutIndexes copy(QStringLiteral(SHOP_BENCH_FOLDER "/rename-floor.mdb"));
    for (auto _ : state) {
        state.PauseTiming();
        copy.make(products::warehouseColumns());
        state.ResumeTiming();
        if (products::renameWarehouse(copy.path(), QStringLiteral("总仓库"), QStringLiteral("总仓库改名")))
            throw std::runtime_error("rename refused");
    }
}
BENCHMARK(RenameWithNoIndexToKeep)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// What the disk takes to write the whole shop once, flushed: a rename that
// changes most pages cannot take less than the time to write those pages
// twice (journal and file), whatever it does with the processor.
void PlainCopyOfTheShop(benchmark::State& state) {
    const QString shop = benchShopFile();
    const QString copy = QStringLiteral(SHOP_BENCH_FOLDER "/plain-copy.mdb");
    for (auto _ : state) {
        QFile::remove(copy);
        QFile::copy(shop, copy);
        QFile written(copy);
        if (!written.open(QIODevice::ReadWrite) || ::fsync(written.handle()) != 0)
            throw std::runtime_error("copy not flushed");
    }
    state.counters["MB"] = double(QFileInfo(shop).size()) / 1e6;
    QFile::remove(copy);
}
BENCHMARK(PlainCopyOfTheShop)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
