// The till's sale commit on the generated shop (2,000,000 document lines):
//
// TillCommit/3 and /20: from the checkout's OK to the sale committed (the
// checks, then header, lines, payment row and log row in one transaction),
// for a sale of 3 and of 20 lines; the number is reserved outside the
// timing, as the previous sale's clearing reserves it.
// CommitToReceiptByte: from OK to the raw receipt's first byte read at the
// receipt printer's port (a pseudo-terminal mapped as COM1).
//
// Commits work on a copy of the shared shop file, kept between runs.
#include "bench/bench_shop.h"
#include "bench/till_lines.h"
#include "cashier/receipt.h"
#include "cashier/sale_commit.h"
#include "partners/partner_balance.h"
#include "platform/text/money.h"
#include "platform/db/query.h"
#include "platform/os/program_folder.h"
#include "platform/ui/mem_table.h"
#include "sales/sales_line_rules.h"
#include "shell/document_numbers.h"
#include "tests/fixtures/pty_pair.h"
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const QString kStore = QStringLiteral("一号门店");

QString shopCopy() {
    static const QString path = benchShopCopy(QStringLiteral("till-"));
    return path;
}

void fillLines(const QString& conn, int count, ui::MemTable& lines) {
    lines.setFields(sales::salesLineFields());
    fillTillLines(conn, kStore, count, lines, [](ui::MemTable& line, const db::Query& q) {
        line.setValue(QStringLiteral("xiaoji"), q.field(QStringLiteral("单价")).value());
    });
}

struct TillBench {
    explicit TillBench(int lineCount) {
        conn = shopCopy();
        n.connStr = conn;
        n.operatorName = QStringLiteral("压测");
        n.employeeNo = QStringLiteral("88");
        n.danhaoDigits = QStringLiteral("6");
        settings = {conn, n.operatorName};
        fillLines(conn, lineCount, lines);
        sale.date = QDate::currentDate().toString(Qt::ISODate);
        sale.customerCode = QStringLiteral("001");
        sale.customerName =
            db::Query::scalar(conn, QStringLiteral("select 客户名称 from 客户表 where 客户编号='001'")).asString();
        sale.warehouse = kStore;
        sale.account = QStringLiteral("现金");
        sale.discountText = QStringLiteral("1");
        sale.due = lines.sum(QStringLiteral("xiaoji"));
        sale.paidText = QString::number(sale.due, 'f', 2);
    }
    // The next sale's number, as clearing the previous one reserves it, and
    // the customer's balance, as choosing the customer shows it.
    void reserve() {
        sale.number = cashier::reserveSaleNumber(n, QDate::currentDate()).number;
        const partners::Figure balance = partners::customerBalance(conn, sale.customerCode);
        sale.balance = balance ? money::currency(balance->asNumber()) : 0;
    }
    // Empty when committed; else why not.
    std::string commit() const {
        const QString refusal = cashier::checkSale(sale, lines, settings).refusal;
        if (!refusal.isEmpty()) return refusal.toStdString();
        return cashier::commitSale(settings, sale, lines) == cashier::CommitResult::Committed ? std::string()
                                                                                             : "not committed";
    }

    QString conn;
    shell::Numbering n;
    cashier::CommitSettings settings;
    ui::MemTable lines;
    cashier::TillSale sale;
};

void BM_TillCommit(benchmark::State& state) {
    TillBench bench(int(state.range(0)));
    std::string why;  // outlives the run, which reports it
    for (auto _ : state) {
        state.PauseTiming();
        bench.reserve();
        state.ResumeTiming();
        why = bench.commit();
        if (!why.empty()) state.SkipWithError(why.c_str());
    }
    state.SetLabel(std::to_string(bench.lines.recordCount()) + " lines");
}
BENCHMARK(BM_TillCommit)->Arg(3)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_CommitToReceiptByte(benchmark::State& state) {
    TillBench bench(3);
    PtyPair printer;
    QTemporaryDir folder;
    QDir(folder.path()).mkpath(QStringLiteral("data"));
    QSettings(folder.filePath(QStringLiteral("data/program.ini")), QSettings::IniFormat)
        .setValue(QStringLiteral("Devices/COM1"), printer.slave());
    os::setProgramFolder(folder.path());
    cashier::ReceiptSetup setup;
    setup.print.receiptPort = QStringLiteral("COM1");
    setup.headText = QStringLiteral("欢迎光临");
    cashier::ReceiptSale receipt;
    receipt.paidText = bench.sale.paidText;
    receipt.changeText = QStringLiteral("0");
    for (auto _ : state) {
        state.PauseTiming();
        bench.reserve();
        receipt.number = bench.sale.number;
        state.ResumeTiming();
        if (!bench.commit().empty() || !cashier::sendReceiptToPort(bench.lines, receipt, setup).printed)
            state.SkipWithError("not printed");
        benchmark::DoNotOptimize(printer.read(1));
        state.PauseTiming();
        while (printer.hasBytes()) printer.read(1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CommitToReceiptByte)->Unit(benchmark::kMillisecond);

}  // namespace
