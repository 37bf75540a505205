// Rounding to currency scale, the rule every amount read from the database
// and every ccur() inside a statement goes through: amounts already at
// scale (what the tables hold) and sums that carry binary leftovers (what
// ccur() mostly rounds), called directly and through a statement.
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/text/money.h"
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <random>
#include <vector>

namespace {

// 4,096 amounts: at scale (prices and quantities as stored) or sums of a
// few of them (binary leftovers below the fourth decimal).
std::vector<double> amounts(bool atScale) {
    std::mt19937_64 random(20240305);
    std::uniform_int_distribution<long long> units(-99'999'999, 99'999'999);
    std::vector<double> values(4096);
    for (double& v : values) {
        v = double(units(random)) / 1e4;
        if (!atScale) v += double(units(random)) / 1e4 * 0.1 + 0.2;
    }
    return values;
}

void Currency(benchmark::State& state) {
    const std::vector<double> values = amounts(state.range(0) != 0);
    for (auto _ : state)
        for (double v : values) benchmark::DoNotOptimize(money::currency(v));
    state.SetItemsProcessed(state.iterations() * int64_t(values.size()));
}
BENCHMARK(Currency)->ArgName("atScale")->Arg(1)->Arg(0);

// ccur() over 100,000 rows of a statement, summed inside the engine.
void CcurInSql(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("money.db"));
    db::Connection::createFromScript(path, QStringLiteral("create table t(a real);"));
    db::Query q(path);
    q.setSql(QStringLiteral("insert into t with recursive c(i) as (select 1 union all select i+1 from c "
                            "where i<100000) select (i % 99991) / 7.0 from c"));
    q.exec();
    q.setSql(QStringLiteral("select sum(ccur(a)) from t"));
    for (auto _ : state) {
        q.open();
        benchmark::DoNotOptimize(q.field(0).asNumber());
    }
    state.SetItemsProcessed(state.iterations() * 100000);
    db::Connection::closeAll();
}
BENCHMARK(CcurInSql)->Unit(benchmark::kMillisecond);

}  // namespace
