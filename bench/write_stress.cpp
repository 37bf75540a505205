// Several programs writing one database at once, as tills and back offices
// do: four writer processes and one reader on a copy of the generated shop.
//   write_stress [commits per writer]      (default 250: 1,000 in all)
// Writers save sales and purchase documents (number drawn, claimed and
// filled with lines, as a document window saves) and change product prices;
// the first writer also rebuilds the stock totals and regenerates every
// sale price, the two longest runs the system has. The reader reads stock
// all along. Every failed operation is printed; the program ends 1 when
// there was one. The figures are the waits of the commits.
#include "bench/bench_shop.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "products/product_file_logic.h"
#include "shell/document_numbers.h"
#include "shell/stock.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Writer ids run from 0 to kWriters - 1; id 0 is the one that also does the two long runs.
constexpr int kWriters = 4;

// The values that identify one stocked item on a document line, with the warehouse it is kept in.
struct Sku {
    QString code, colour, size, barcode, batch, warehouse;
};

// Takes the rows whose 编号 divides by 50, up to 1,000, so the picks are spread over the table.
// Callers use front() and random elements directly, so the table must hold at least one such row.
std::vector<Sku> someSkus(const QString& connStr) {
    db::Query q(connStr);
    q.setSql(QStringLiteral("select 商品编号,颜色,尺码,条码,批次,期初仓库 from 颜色尺码表 "
                            "where 编号 % 50 = 0 limit 1000"));
    q.open();
    std::vector<Sku> skus;
    // The fields are filled by position: the select list above and the members of Sku must keep
    // the same order.
    for (; !q.eof(); q.next())
        skus.push_back({q.field(0).asString(), q.field(1).asString(), q.field(2).asString(),
                        q.field(3).asString(), q.field(4).asString(), q.field(5).asString()});
    return skus;
}

// One document: its number drawn, then claimed and filled with lines in one
// transaction. A lost number is a failure here: no other program of this
// operator draws in the table.
void saveDocument(const shell::Numbering& n, const QString& header, const QString& lines,
                  const QString& warehouseColumn, const std::vector<Sku>& skus,
                  QRandomGenerator& rng) {
    // The number is drawn before the transaction opens, so the draw and the claim are separate
    // steps and other processes can write in between. Both are given the same marker column.
    const QString number = shell::drawNumber(n, header, QDate::currentDate(),
                                           QStringLiteral("运费"), QStringLiteral("日期")).number;
    if (number.isEmpty()) throw db::DbError(QStringLiteral("no number drawn"));
    db::Transaction t(n.connStr);
    // Throwing here skips the commit, and writer() counts the error as one failed operation.
    if (!shell::claimReservation(n.connStr, header, number, QStringLiteral("运费")))
        throw db::DbError(QStringLiteral("number %1 lost").arg(number));
    db::Query q(n.connStr);
    // Table and column names cannot be bound as parameters, so they are put into the text; they
    // come from literals in writer(). The header takes the first SKU's warehouse, while each line
    // below uses its own.
    q.setSql(QStringLiteral("update %1 set 运费=0, 有效=-1, 仓库=:w where 单号=:n").arg(header));
    q.bind(QStringLiteral("w"), skus.front().warehouse);
    q.bind(QStringLiteral("n"), number);
    q.exec();
    q.setSql(QStringLiteral("insert into %1(单号,商品编号,颜色,尺码,条码,批次,%2,数量,实价,短日期,有效) "
                            "values(:n,:code,:colour,:size,:barcode,:batch,:w,:qty,:price,:day,-1)")
                 .arg(lines, warehouseColumn));
    // One to five lines, since bounded(5) gives 0 to 4. The count is drawn once, in the loop's
    // first part, not on every pass.
    for (int i = 0, count = 1 + int(rng.bounded(5)); i < count; ++i) {
        const Sku& s = skus[rng.bounded(int(skus.size()))];
        q.bind(QStringLiteral("n"), number);
        q.bind(QStringLiteral("code"), s.code);
        q.bind(QStringLiteral("colour"), s.colour);
        q.bind(QStringLiteral("size"), s.size);
        q.bind(QStringLiteral("barcode"), s.barcode);
        q.bind(QStringLiteral("batch"), s.batch);
        q.bind(QStringLiteral("w"), s.warehouse);
        // Quantities run from 1 to 3 and prices from 10 to 99.
        q.bind(QStringLiteral("qty"), 1 + int(rng.bounded(3)));
        q.bind(QStringLiteral("price"), 10 + int(rng.bounded(90)));
        q.bind(QStringLiteral("day"), QDate::currentDate());
        q.exec();
    }
    t.commit();
}

// A short transaction with a single update, on the product table that the price regeneration of
// writer 0 also concerns.
void changePrice(const QString& connStr, const std::vector<Sku>& skus, QRandomGenerator& rng) {
    db::Transaction t(connStr);
    db::Query q(connStr);
    q.setSql(QStringLiteral("update 商品表 set 单价=:p where 商品编号=:code"));
    q.bind(QStringLiteral("p"), 10 + int(rng.bounded(90)));
    q.bind(QStringLiteral("code"), skus[rng.bounded(int(skus.size()))].code);
    q.exec();
    t.commit();
}

// A writer: prints "waits <ms> <ms> …" (one per operation) on its last line.
int writer(const QString& file, int id, int commits) {
    // Each writer has its own operator name and employee number (id 2 is 压测2 with 92), which is
    // what lets saveDocument treat a lost number as a failure.
    shell::Numbering n;
    n.connStr = file;
    n.operatorName = QStringLiteral("压测%1").arg(id);
    n.employeeNo = QStringLiteral("9%1").arg(id);
    n.danhaoDigits = QStringLiteral("6");
    // A fixed seed per writer makes its choices repeatable, yet different from those of the other
    // writers.
    QRandomGenerator rng(quint32(id + 1));
    const std::vector<Sku> skus = someSkus(file);
    int failures = 0;
    QStringList waits;
    for (int i = 0; i < commits; ++i) {
        QElapsedTimer timer;
        timer.start();
        try {
            // The long runs replace the operation due at that index: with 250 commits, a purchase
            // at 62 and a sale at 125. Otherwise, of every four operations two are sales, one a
            // purchase and one a price change. The long runs add nothing to `waits`, so they do
            // not distort the figures.
            if (id == 0 && i == commits / 4) {
                shell::rebuildStockTotals(file);
                // Messages go to stderr because run() parses stdout for the waits line.
                std::fprintf(stderr, "stock totals rebuilt in %lld ms\n", timer.elapsed());
            } else if (id == 0 && i == commits / 2) {
                products::regenerateSalePrices(file);
                std::fprintf(stderr, "sale prices regenerated in %lld ms\n", timer.elapsed());
            } else if (i % 4 == 3) {
                changePrice(file, skus, rng);
                waits << QString::number(timer.elapsed());
            } else if (i % 4 == 2) {
                saveDocument(n, QStringLiteral("采购明细表"), QStringLiteral("采购明细记录表"),
                             QStringLiteral("仓库"), skus, rng);
                waits << QString::number(timer.elapsed());
            } else {
                saveDocument(n, QStringLiteral("销售记录表"), QStringLiteral("销售记录明细表"),
                             QStringLiteral("发货仓库"), skus, rng);
                waits << QString::number(timer.elapsed());
            }
        } catch (const db::DbError& e) {
            // The writer goes on after a failure; the failed operation leaves no wait, as the
            // exception passes over the append.
            ++failures;
            std::fprintf(stderr, "writer %d, operation %d: %s\n", id, i, qUtf8Printable(e.message()));
        }
    }
    std::printf("waits %s\n", qPrintable(waits.join(u' ')));
    return failures == 0 ? 0 : 1;
}

// The reader: reads one product's stock over and over until `stop` exists.
int reader(const QString& file, const QString& stop) {
    // The loop ends once run() has created the `stop` file, which is looked for before each read.
    const std::vector<Sku> skus = someSkus(file);
    int reads = 0;
    QRandomGenerator rng(99);
    while (!QFile::exists(stop)) {
        shell::KucunQuery(shell::StockGrouping::SkuWarehouse)
            .where(shell::StockKey::Product, skus[rng.bounded(int(skus.size()))].code)
            .open(file);
        ++reads;
    }
    std::printf("reads %d\n", reads);
    return 0;
}

int run(int commits) {
    const QString shop = benchShopFile();
    // The copy takes the database file alone, so connections are closed first; changes still in
    // the write-ahead journal would otherwise be missing from it.
    db::Connection::closeAll();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("stress.mdb"));
    if (!QFile::copy(shop, file)) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(shop));
        return 1;
    }
    const QString self = QCoreApplication::applicationFilePath();
    const QString stop = dir.filePath(QStringLiteral("stop"));
    QProcess readerProcess;
    // Errors of the child processes appear at once on this program's stderr, while their stdout is
    // kept to be read after they end.
    readerProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    readerProcess.start(self, {QStringLiteral("--reader"), file, stop});
    std::vector<std::unique_ptr<QProcess>> writers;
    QElapsedTimer timer;
    timer.start();
    for (int id = 0; id < kWriters; ++id) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(self, {QStringLiteral("--writer"), file, QString::number(id), QString::number(commits)});
        writers.push_back(std::move(p));
    }
    std::vector<int> waits;
    int failed = 0;
    for (auto& p : writers) {
        // No time limit. The writers run side by side, so waiting for them in starting order takes
        // only as long as the slowest.
        p->waitForFinished(-1);
        if (p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0) ++failed;
        // The prefix is six characters long, hence mid(6): "waits 12 7" gives 12 and 7. Skipping
        // empty parts leaves nothing for a writer without waits.
        for (const QString& line : QString::fromUtf8(p->readAllStandardOutput()).split(u'\n'))
            if (line.startsWith(QStringLiteral("waits ")))
                for (const QString& w : line.mid(6).split(u' ', Qt::SkipEmptyParts)) waits.push_back(w.toInt());
    }
    const double seconds = timer.elapsed() / 1000.0;
    // Creating the empty file is the signal to the reader. It must come after the writers have
    // ended, so that reads go on throughout, and before the wait below, which would otherwise not
    // return.
    QFile(stop).open(QIODevice::WriteOnly);
    readerProcess.waitForFinished(-1);
    std::sort(waits.begin(), waits.end());
    // Picks from the sorted waits by rounding the position down. A default run without failures
    // has 4 * 250 - 2 = 998 waits, so the median is at index 498, the 99% value at 987 and the
    // longest at 997. No waits give 0.
    const auto at = [&](double q) { return waits.empty() ? 0 : waits[size_t(q * double(waits.size() - 1))]; };
    // The format has no line end of its own because the reader's text brings one.
    std::printf("%d writers x %d operations in %.1f s; %s", kWriters, commits, seconds,
                QString::fromUtf8(readerProcess.readAllStandardOutput()).toUtf8().constData());
    std::printf("document saves and price changes: %zu, median %d ms, 99%% %d ms, longest %d ms\n",
                waits.size(), at(0.5), at(0.99), at(1.0));
    std::printf("writers with a failed operation: %d\n", failed);
    return failed == 0 ? 0 : 1;
}

}  // namespace

// The same program plays three parts: started by hand it runs the test and starts itself again
// with --writer or --reader. The argument counts include the program's own path.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    try {
        if (args.size() == 5 && args[1] == u"--writer")
            return writer(args[2], args[3].toInt(), args[4].toInt());
        if (args.size() == 4 && args[1] == u"--reader") return reader(args[2], args[3]);
        return run(args.size() == 2 ? args[1].toInt() : 250);
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(e.message()));
        return 1;
    }
}
