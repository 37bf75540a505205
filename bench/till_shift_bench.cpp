// The till's shift end and restaurant floor on the generated shop
// (2,000,000 document lines and the till's last day):
//
// ShiftFigures: the figures of the cashier's 3,000 posted sales not yet
// settled, as the shift end asks its question with them.
// ShiftSettlement: the settlement's write transaction (figures again over
// the counted sales, the shift closed, the 结算表 row, the log row and the
// sales marked), rolled back after each run; on the till benchmarks' copy
// of the shop.
// RestaurantFloor: one floor of 40 tables read from the table list and
// looked up, 20 of them seated, with their cells' texts.
#include "bench/bench_shop.h"
#include "cashier/restaurant_tables.h"
#include "cashier/shift_end.h"
#include "platform/db/transaction.h"
#include "platform/files/line_file.h"
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const QString kCashier = QStringLiteral("张敏");
const QDateTime kEvening(QDate(2024, 12, 31), QTime(21, 0));

void ShiftFigures(benchmark::State& state) {
    const QString conn = benchShopFile();
    for (auto _ : state) {
        const cashier::ShiftFigures figures = cashier::countShift(conn, kCashier);
        if (figures.salesCount != shopgen::kCashierUnsettledSales) state.SkipWithError("not the generated shift");
        benchmark::DoNotOptimize(figures.salesTotal);
    }
}
BENCHMARK(ShiftFigures)->Unit(benchmark::kMillisecond);

void ShiftSettlement(benchmark::State& state) {
    const QString conn = benchShopCopy(QStringLiteral("till-"));
    const cashier::ShiftFigures figures = cashier::countShift(conn, kCashier);
    for (auto _ : state) {
        db::Transaction undone(conn);  // never committed: every run settles the same sales
        const auto settlement = cashier::settleShift(conn, kCashier, figures.counted, kEvening);
        if (!settlement || settlement->figures.salesCount != shopgen::kCashierUnsettledSales)
            state.SkipWithError("not the generated shift");
    }
}
BENCHMARK(ShiftSettlement)->Unit(benchmark::kMillisecond);

void RestaurantFloor(benchmark::State& state) {
    const QString conn = benchShopFile();
    QTemporaryDir folder;
    const QString list = folder.filePath(QStringLiteral("zhuohao.ini"));
    files::writeGbkLines(list, shopgen::shopTableNames());
    for (auto _ : state) {
        const cashier::FloorTables floor = cashier::readFloor(list, u'1');
        const std::vector<cashier::TableState> tables = cashier::tableStates(conn, floor.names, kEvening);
        int seated = 0;
        for (const cashier::TableState& table : tables) {
            seated += table.occupied;
            benchmark::DoNotOptimize(cashier::tableCellText(table));
        }
        if (seated != shopgen::kTablesPerFloor / 2) state.SkipWithError("not the generated floor");
    }
}
BENCHMARK(RestaurantFloor)->Unit(benchmark::kMillisecond);

}  // namespace
