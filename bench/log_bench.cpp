// The operation log on a shop that has used the system for years: one
// million rows. Writing a row and opening a month in the viewer's query and
// grid must stay fast.
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/ui/data_grid.h"
#include "shell/oplog.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QString logDatabase() {
    static QTemporaryDir dir;
    static QString connStr;
    if (!connStr.isEmpty()) return connStr;
    QFile schema(QStringLiteral(SHOP_SCHEMA_FILE));
    schema.open(QIODevice::ReadOnly);
    const QString path = dir.filePath(QStringLiteral("data.mdb"));
    db::Connection::createFromScript(path, QString::fromUtf8(schema.readAll()));
    connStr = QStringLiteral("Data Source=") + path;
    // One row every 2.5 minutes over about five years.
    db::Query fill(connStr);
    fill.setSql(QStringLiteral(
        "insert into 日志表(操作员,操作,时间) "
        "with recursive n(i) as (select 0 union all select i+1 from n where i < 999999) "
        "select '管理员', '查看库存信息', strftime('%Y-%m-%d %H:%M:%S', '2021-01-01', (i*150) || ' seconds') from n"));
    fill.exec();
    return connStr;
}

void AddLogOnAMillionRows(benchmark::State& state) {
    const QString connStr = logDatabase();
    for (auto _ : state) shell::AddLog(connStr, QStringLiteral("管理员"), QStringLiteral("登录系统"));
}
BENCHMARK(AddLogOnAMillionRows)->Unit(benchmark::kMicrosecond);

void ViewerOpensOneMonth(benchmark::State& state) {
    const QString connStr = logDatabase();
    ui::DataGrid grid;
    for (auto _ : state) {
        db::Query q(connStr);
        q.setSql(QStringLiteral("select * from 日志表 where 时间 >= :d1 and 时间 <= :d2 order by 编号 desc"));
        q.bind(QStringLiteral("d1"), QDate(2024, 3, 1));
        q.bind(QStringLiteral("d2"), QDate(2024, 4, 1));
        q.open();
        grid.setQuery(q);
        benchmark::DoNotOptimize(grid.model()->rowCount());
    }
}
BENCHMARK(ViewerOpensOneMonth)->Unit(benchmark::kMillisecond);

}  // namespace
