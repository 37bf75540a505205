// The schema upgrade on a database that is already current, as it runs
// after every program update: every probe finds its work done. The database
// holds a shop's worth of documents, since the fill statements that run on
// every upgrade read whole tables.
#include "platform/db/connection.h"
#include "platform/os/program_folder.h"
#include "shell/schema_upgrade.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// 2,000 products, 20,000 sales documents with 100,000 lines, 5,000 purchase
// documents with 25,000 lines, 500 stocktakes with 10,000 lines.
const char* const kShopData = R"(
    CREATE TEMP TABLE n AS
      WITH RECURSIVE c(value) AS (SELECT 0 UNION ALL SELECT value + 1 FROM c WHERE value < 99999)
      SELECT value FROM c;
    INSERT INTO 商品表 (商品编号, 品名, 进价, 单价, 辅助单位, 单位系数)
      SELECT printf('P%05d', value), '商品', 10, 13, '箱', 0 FROM n WHERE value BETWEEN 1 AND 2000;
    INSERT INTO 销售记录表 (单号, 日期, 时间, 运费, 已付金额, 优惠金额, 有效)
      SELECT printf('XS%06d', value), '2024-01-01', '2024-01-01 09:00:00', 0, 0, 0, -1
      FROM n WHERE value BETWEEN 1 AND 20000;
    INSERT INTO 销售记录明细表 (单号, 商品编号, 数量, 实价, 进价, 单位系数, 有效)
      SELECT printf('XS%06d', value / 5 + 1), printf('P%05d', value % 2000 + 1), 1, 13, 10, 0, -1
      FROM n WHERE value BETWEEN 0 AND 99999;
    INSERT INTO 采购明细表 (单号, 日期, 运费, 已付金额, 优惠金额, 有效)
      SELECT printf('JH%06d', value), '2024-01-01', 0, 0, 0, -1 FROM n WHERE value BETWEEN 1 AND 5000;
    INSERT INTO 采购明细记录表 (单号, 商品编号, 数量, 实价, 单位系数, 有效)
      SELECT printf('JH%06d', value / 5 + 1), printf('P%05d', value % 2000 + 1), 10, 10, 0, -1
      FROM n WHERE value BETWEEN 0 AND 24999;
    INSERT INTO 盘点记录表 (单号, 盘点日期, 有效) SELECT printf('PD%05d', value), '2024-01-01', -1
      FROM n WHERE value BETWEEN 1 AND 500;
    INSERT INTO 盘点明细记录表 (单号, 商品编号, 日期, 时间, 单位系数, 有效)
      SELECT printf('PD%05d', value / 20 + 1), printf('P%05d', value % 2000 + 1), '2024-01-01',
             '2024-01-01 09:00:00', 0, -1 FROM n WHERE value BETWEEN 0 AND 9999;
)";

void UpgradeOfACurrentDatabase(benchmark::State& state) {
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("data"));
    const QString path = dir.filePath(QStringLiteral("data/data.mdb"));
    QFile schema(QStringLiteral(SHOP_SCHEMA_FILE));
    schema.open(QIODevice::ReadOnly);
    db::Connection::createFromScript(path, QString::fromUtf8(schema.readAll()));
    os::setProgramFolder(dir.path(), dir.filePath(QStringLiteral("Ostrand")));
    db::Connection::shared(path)->execScript(QString::fromUtf8(kShopData));

    shell::UpgradeOptions options;
    options.fromConversion = true;  // no completion box to answer
    for (auto _ : state) {
        if (!shell::runUpgrade(path, options).done) state.SkipWithError("the upgrade stopped");
    }
    if (QFile::exists(shell::upgradeBackupPath())) state.SkipWithError("a current database was backed up");
    db::Connection::closeAll();
}
BENCHMARK(UpgradeOfACurrentDatabase)->Unit(benchmark::kMillisecond);

}  // namespace
