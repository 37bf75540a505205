// Transfers and assembly documents on the generated shop: saving a 200-line
// transfer from the number check to the commit (the kept stock totals of
// both warehouses follow in the same transaction), the transfer and the
// assembly list of one month, and the transfer summary by product of one
// year. Saves work on a copy of the shared shop file, kept between runs.
#include "bench/bench_shop.h"
#include "inventory/assembly_logic.h"
#include "inventory/transfer_logic.h"
#include "platform/db/query.h"
#include "shell/document_numbers.h"
#include "shell/pub_date_search_logic.h"
#include <benchmark/benchmark.h>

namespace {

// The SKU rows are read once, and each run walks them again to build its sheet and draw its number
// with the clock stopped, so only saveNewTransfer is timed. A saved transfer is not deleted
// afterwards, so the copy gains one document per run. The library chooses the number of runs and
// may call the function more than once, which repeats everything above the loop.
void BM_SaveTransfer200Lines(benchmark::State& state) {
    const QString conn = benchShopCopy(QStringLiteral("transfer-"));
    shell::Numbering n;
    n.connStr = conn;
    n.operatorName = QStringLiteral("压测");
    n.employeeNo = QStringLiteral("88");
    n.danhaoDigits = QStringLiteral("6");
    db::Query skus(conn);
    skus.setSql(QStringLiteral("select s.商品编号,s.颜色,s.尺码,s.条码,s.批次,p.品名,p.单价,p.进价,p.批发价,p.会员价 "
                               "from 颜色尺码表 s join 商品表 p on p.商品编号=s.商品编号 limit 200"));
    skus.open();
    const QString source = db::Query::scalar(conn, QStringLiteral("select 仓库 from 仓库表 order by 仓库 limit 1")).asString();
    // Values are positional and must follow the member order of TransferHeader. The number stays
    // empty here because each run draws its own.
    inventory::TransferHeader h{QString(), QDate::currentDate(), QStringLiteral("压测仓"), source,
                                QStringLiteral("补货"), QStringLiteral("压测"), QString(), true};
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh table per run keeps the sheet at 200 lines; one declared above the loop would
        // hold 400 in the second run.
        ui::MemTable lines;
        lines.setFields(inventory::transferLineFields());
        for (skus.first(); !skus.eof(); skus.next()) {
            lines.append();
            // Each pair is the sheet's field, then the query's column; a column named here must
            // also be in the select above.
            const std::pair<const char*, const char*> fields[] = {
                {"商品编号", "商品编号"}, {"yanse", "颜色"},    {"chima", "尺码"},        {"tiaoma", "条码"},
                {"pici", "批次"},         {"pinming", "品名"},  {"danjia", "单价"},       {"jinjia", "进价"},
                {"pifajia", "批发价"},    {"huiyuanjia", "会员价"}};
            for (const auto& [field, column] : fields)
                lines.setValue(QString::fromUtf8(field), skus.field(QString::fromUtf8(column)).value());
            lines.setValue(QStringLiteral("moveshuliang"), 2);
            lines.setValue(QStringLiteral("kcshuliang"), 10);
            lines.post();
        }
        // Each saved transfer uses up its number, so a new one is drawn per run, for the same date
        // the header carries.
        h.number = shell::drawNumber(n, inventory::kTransferTable, h.date, inventory::kTransferMarker,
                                     QStringLiteral("日期")).number;
        state.ResumeTiming();
        if (inventory::saveNewTransfer(conn, h, lines) != inventory::TransferSave::Saved)
            state.SkipWithError("number lost");
    }
    state.SetLabel("200 lines");
}
BENCHMARK(BM_SaveTransfer200Lines)->Unit(benchmark::kMillisecond);

// The month comes from the newest transfer, not from today, so the figure doesn't drift with the
// calendar: a last date of 2024-12-31 gives 2024-12-01 to 2024-12-31. The query is opened anew in
// each run, and the last run's row count becomes the label.
void BM_TransferListOneMonth(benchmark::State& state) {
    const QString conn = benchShopFile();
    const QDate last = db::Query::scalar(conn, QStringLiteral("select max(日期) from 调拨表")).asDateTime().date();
    inventory::TransferListFilter filter{QDate(last.year(), last.month(), 1), last, {}, {}, {}, {}, {}};
    int rows = 0;
    for (auto _ : state) {
        db::Query q;
        inventory::openTransferList(q, conn, filter);
        rows = q.recordCount();
    }
    state.SetLabel(QStringLiteral("%1 transfers").arg(rows).toStdString());
}
BENCHMARK(BM_TransferListOneMonth)->Unit(benchmark::kMillisecond);

void BM_AssemblyListOneMonth(benchmark::State& state) {
    const QString conn = benchShopFile();
    const QDate last = db::Query::scalar(conn, QStringLiteral("select max(日期) from 拆装记录表")).asDateTime().date();
    // The dates come from the assembly table itself, so this month can differ from the transfer
    // list's.
    inventory::AssemblyListFilter filter{QDate(last.year(), last.month(), 1), last, {}, {}, {}, {}};
    int rows = 0;
    for (auto _ : state) {
        db::Query q;
        inventory::openAssemblyList(q, conn, filter);
        rows = q.recordCount();
    }
    state.SetLabel(QStringLiteral("%1 documents").arg(rows).toStdString());
}
BENCHMARK(BM_AssemblyListOneMonth)->Unit(benchmark::kMillisecond);

// The statement is put together once, untimed; each run sets the SQL, binds, opens and counts.
void BM_TransferSummaryOneYear(benchmark::State& state) {
    const QString conn = benchShopFile();
    const QDate last = db::Query::scalar(conn, QStringLiteral("select max(日期) from 调拨明细表")).asDateTime().date();
    const inventory::ReportPieces r = inventory::transferSummaryReport(true);
    // With a last line on 2024-12-31 the bounds passed are 2023-12-31 and 2025-01-01.
    const shell::DateRangeStatement s =
        shell::dateRangeStatement(r.head, QStringLiteral("日期"), r.tail, {}, last.addYears(-1), last.addDays(1), {}, {});
    int rows = 0;
    for (auto _ : state) {
        db::Query q(conn);
        q.setSql(s.sql);
        // Iterators are used because a range-for over a Qt map gives the values without the
        // parameter names.
        for (auto it = s.params.begin(); it != s.params.end(); ++it) q.bind(it.key(), it.value());
        q.open();
        rows = q.recordCount();
    }
    state.SetLabel(QStringLiteral("%1 rows").arg(rows).toStdString());
}
BENCHMARK(BM_TransferSummaryOneYear)->Unit(benchmark::kMillisecond);

}  // namespace
