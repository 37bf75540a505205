// Converting a database of the earlier layout, and the upgrade that follows,
// on 100,000 sales lines: as the start-up runs it before the login, with the
// backup first and the progress shown at every stage.
#include "bench/old_layout.h"
#include "platform/db/connection.h"
#include "platform/os/program_folder.h"
#include "shell/schema_upgrade.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// 2,000 products kept in two warehouses, 1,000 customers and 100 suppliers;
// 20,000 sales documents with 100,000 lines, 5,000 purchase documents with
// 25,000 lines and 200 returns.
const char* const kEarlierShop = R"(
    CREATE TEMP TABLE n AS
      WITH RECURSIVE c(value) AS (SELECT 0 UNION ALL SELECT value + 1 FROM c WHERE value < 99999)
      SELECT value FROM c;
    INSERT INTO 属性设置表 (类别, 下拉值) VALUES ('仓库', '一号店'), ('仓库', '二号店');
    INSERT INTO 商品表 (商品编号, 品名, 进价, 单价)
      SELECT printf('P%05d', value), '商品', 10, 13 FROM n WHERE value BETWEEN 1 AND 2000;
    INSERT INTO 库存表 (商品编号, 品名, 进价, 单价, 仓库, 数量)
      SELECT printf('P%05d', value / 2 + 1), '商品', 10, 13, iif(value % 2 = 0, '一号店', '二号店'), value % 7
      FROM n WHERE value BETWEEN 0 AND 3999;
    INSERT INTO 库存明细账 (商品编号, 操作数量, 仓库, 摘要)
      SELECT printf('P%05d', value), 5, '一号店', '期初库存' FROM n WHERE value BETWEEN 1 AND 2000;
    INSERT INTO 客户表 (客户编号, 客户名称, 客户类型, 余额, 积分)
      SELECT printf('C%04d', value), printf('客户%04d', value), '客户', value % 50, value % 30
      FROM n WHERE value BETWEEN 1 AND 1000;
    INSERT INTO 供应商表 (商号, 商名, 联系方式)
      SELECT printf('%03d', value), printf('供应商%03d', value), '' FROM n WHERE value BETWEEN 1 AND 100;
    INSERT INTO 销售记录表 (单号, 日期, 时间, 客户编号, 客户名称, 实收总额, 欠款余额, 已过账, 运费)
      SELECT printf('XS%06d', value), '2014-01-02', '2014-01-02 09:00:00', '', printf('客户%04d', value % 1000 + 1),
             65, value % 3, -1, 0
      FROM n WHERE value BETWEEN 1 AND 20000;
    INSERT INTO 销售记录明细表 (单号, 商品编号, 数量, 实价, 进价, 发货仓库, 短日期, 有效)
      SELECT printf('XS%06d', value / 5 + 1), printf('P%05d', value % 2000 + 1), 1, 13, 10,
             iif(value % 2 = 0, '一号店', '二号店'), '2014-01-02', 0
      FROM n WHERE value BETWEEN 0 AND 99999;
    INSERT INTO 采购明细表 (单号, 日期, 商号, 商名, 本次总额, 欠款余额, 有效, 运费)
      SELECT printf('JH%06d', value), '2014-01-01', printf('%03d', value % 100 + 1),
             printf('供应商%03d', value % 100 + 1), 500, value % 5, -1, 0
      FROM n WHERE value BETWEEN 1 AND 5000;
    INSERT INTO 采购明细记录表 (单号, 商号, 商品编号, 数量, 实价, 仓库, 短日期, 有效)
      SELECT printf('JH%06d', value / 5 + 1), printf('%03d', (value / 5) % 100 + 1), printf('P%05d', value % 2000 + 1),
             10, 10, iif(value % 2 = 0, '一号店', '二号店'), '2014-01-01', -1
      FROM n WHERE value BETWEEN 0 AND 24999;
    INSERT INTO 退货明细记录 (单号, 收货仓库, 客户编号, 客户名称, 时间, 日期, 操作账户, 销售单号)
      SELECT printf('R%04d', value), '一号店', printf('C%04d', value), printf('客户%04d', value),
             '2014-02-01 10:00:00', '2014-02-01', '现金', '' FROM n WHERE value BETWEEN 1 AND 200;
    DROP TABLE n;
)";

// Each round builds a new database with the clock paused and times runConversion on it. The
// progress callback doubles as a probe: the gaps between its calls show how long one stage stayed
// on display. The delivered schema is read once, before the rounds, and serves all of them.
void ConversionOfAnEarlierLayoutWith100000Lines(benchmark::State& state) {
    QFile schema(QStringLiteral(SHOP_SCHEMA_FILE));
    schema.open(QIODevice::ReadOnly);
    const QString delivered = QString::fromUtf8(schema.readAll());
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        QDir(dir.path()).mkpath(QStringLiteral("data"));
        const QString path = dir.filePath(QStringLiteral("data/data.mdb"));
        // The order matters: the delivered schema comes first, makeEarlierLayout then reshapes it
        // while it holds no documents, and the rows are loaded last because some of them go into
        // tables that only the earlier layout has, such as 库存表 and 供应商表.
        db::Connection::createFromScript(path, delivered);
        os::setProgramFolder(dir.path(), dir.filePath(QStringLiteral("Ostrand")));
        oldlayout::makeEarlierLayout(path);
        db::Connection::shared(path)->execScript(QString::fromUtf8(kEarlierShop));
        // How long the display stays on one stage at most.
        int stages = 0;
        // Runs from one progress call to the next, not over the whole conversion.
        QElapsedTimer longest;
        qint64 longestStage = 0;
        shell::UpgradeOptions options;
        // restart() returns the time since the previous call and starts again from zero. Calls at
        // 100, 400 and 450 ms measure 100, 300 and 50, so longestStage becomes 300. The lambda
        // holds references to locals of this round, which live until runConversion has returned.
        options.progress = [&](const QString&) {
            ++stages;
            longestStage = std::max(longestStage, longest.restart());
        };
        state.ResumeTiming();
        // Has to come before runConversion: the first progress call restarts this timer, and
        // restarting one that was never started gives no defined result.
        longest.start();
        if (!shell::runConversion(path, options).done) state.SkipWithError("the conversion stopped");

        state.PauseTiming();
        // The last stage has no following progress call to end it, so its time is taken here.
        // Without this a long final stage would be missing from the maximum.
        longestStage = std::max(longestStage, longest.elapsed());
        // Counters are assigned, not added up, so with several rounds they would show the last
        // one.
        state.counters["stages"] = stages;
        state.counters["longest_stage_ms"] = double(longestStage);
        // Done while the database file still exists: `dir` is destroyed at the end of the round
        // and deletes its folder with it.
        db::Connection::closeAll();
        state.ResumeTiming();
    }
}
BENCHMARK(ConversionOfAnEarlierLayoutWith100000Lines)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
