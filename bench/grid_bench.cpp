// How long a list of 100,000 rows takes to load into a grid, to show and to
// sort by a click on a column title.
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/ui/data_grid.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 100000;

const QStringList kFields = {QStringLiteral("编号"), QStringLiteral("操作员"),
                             QStringLiteral("操作"), QStringLiteral("时间"),
                             QStringLiteral("金额")};

std::vector<std::vector<QVariant>> makeRows() {
    const QStringList names = {QStringLiteral("张三"), QStringLiteral("李四"),
                               QStringLiteral("王五"), QStringLiteral("赵六"),
                               QStringLiteral("钱七"), QStringLiteral("孙八")};
    std::vector<std::vector<QVariant>> rows;
    rows.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
        const int mixed = int((i * 7919LL) % kRows);  // an order unlike the codes
        rows.push_back({qint64(i + 1), names[mixed % names.size()] + QString::number(mixed % 97),
                        QStringLiteral("修改商品档案 %1").arg(mixed),
                        QStringLiteral("2024-%1-%2 09:%3:00")
                            .arg(mixed % 12 + 1, 2, 10, QChar(u'0'))
                            .arg(mixed % 28 + 1, 2, 10, QChar(u'0'))
                            .arg(mixed % 60, 2, 10, QChar(u'0')),
                        double(mixed % 100000) / 100});
    }
    return rows;
}

// Loads the rows and paints the first screen, as a list window shows them.
void BM_LoadAndShow(benchmark::State& state) {
    const auto rows = makeRows();
    ui::DataGrid grid;
    grid.setFooter(QStringLiteral("金额"), ui::Footer::Sum);
    grid.resize(1000, 700);
    grid.show();
    for (auto _ : state) {
        state.PauseTiming();
        auto copy = rows;
        state.ResumeTiming();
        grid.setRows(kFields, std::move(copy));
        grid.repaint();
    }
}
BENCHMARK(BM_LoadAndShow)->Unit(benchmark::kMillisecond);

// Copies the rows of an open query into the grid.
void BM_LoadFromQuery(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.mdb"));
    db::Connection::createFromScript(path, QStringLiteral("create table t(x)"));
    db::Query query(path);
    query.setSql(QStringLiteral(
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < 100000) "
        "select i as 编号, '张三' || (i % 97) as 操作员, '修改商品档案 ' || i as 操作, "
        "'2024-03-05 09:05:07' as 时间, i / 100.0 as 金额 from n"));
    query.open();
    ui::DataGrid grid;
    grid.resize(1000, 700);
    grid.show();
    for (auto _ : state) {
        grid.setQuery(query);
        grid.repaint();
    }
    db::Connection::closeAll();
}
BENCHMARK(BM_LoadFromQuery)->Unit(benchmark::kMillisecond);

// Sorts by one column (argument: its index in kFields), ascending and
// descending in turn, and paints the first screen.
void BM_SortByColumn(benchmark::State& state) {
    ui::DataGrid grid;
    grid.resize(1000, 700);
    grid.show();
    grid.setRows(kFields, makeRows());
    const int column = int(state.range(0));
    bool ascending = true;
    for (auto _ : state) {
        grid.sortByColumn(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        grid.repaint();
        ascending = !ascending;
    }
    state.SetLabel(kFields[column].toStdString());
}
BENCHMARK(BM_SortByColumn)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

}  // namespace
