// Drawing a document number on a sales table of 1,000,000 saved documents
// spread over five years (about 550 a day), with and without the date in
// the number. Each round releases the previous round's reservation, counts,
// checks the number and reserves it, in one transaction.
//
// The second argument opens the file as the programs do (0) or with
// synchronous=NORMAL and a memory map (1): a commit then no longer waits for
// the disk, and counting a whole table reads its pages without copies.
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "shell/document_numbers.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

const QString kSales = QStringLiteral("销售记录表");

struct SalesFile {
    QTemporaryDir dir;
    QString path;

    SalesFile() : path(dir.filePath(QStringLiteral("data.mdb"))) {
        QFile schema(QStringLiteral(SHOP_SCHEMA_FILE));
        schema.open(QIODevice::ReadOnly);
        db::Connection::createFromScript(path, QString::fromUtf8(schema.readAll()));
        db::Query q(path);
        q.setSql(QStringLiteral(
            "insert into 销售记录表(单号,日期,操作员,运费) "
            "with recursive c(i) as (select 1 union all select i+1 from c where i<1000000) "
            "select 'XS0' || (i % 5) || printf('%08d', i), "
            "strftime('%Y-%m-%d', julianday('2020-01-01') + i / 550), '店员' || (i % 5), 0 from c"));
        q.exec();
    }
};

const QString& salesFile() {
    static SalesFile file;
    return file.path;
}

void DrawNumber(benchmark::State& state) {
    const QString& path = salesFile();
    db::Connection::closeAll();
    if (state.range(1)) {
        sqlite3* h = db::Connection::shared(path)->handle();
        sqlite3_exec(h, "PRAGMA synchronous=NORMAL; PRAGMA mmap_size=1073741824", nullptr, nullptr,
                     nullptr);
    }
    shell::Numbering n;
    n.connStr = path;
    n.operatorName = QStringLiteral("店员9");
    n.employeeNo = QStringLiteral("09");
    n.danhaoDigits = QStringLiteral("6");
    n.withDate = state.range(0) != 0;
    const QDate day(2022, 6, 1);
    QString number;
    for (auto _ : state) {
        number = shell::drawNumber(n, kSales, day, QStringLiteral("运费"), QStringLiteral("日期")).number;
        benchmark::DoNotOptimize(number);
    }
    if (number.isEmpty()) state.SkipWithError("no number drawn");
    state.SetLabel(number.toStdString());
    db::Connection::closeAll();
}
BENCHMARK(DrawNumber)
    ->ArgNames({"date", "tuned"})
    ->ArgsProduct({{1, 0}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
