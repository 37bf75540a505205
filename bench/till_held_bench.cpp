// Held sales at the till on the generated shop (2,000,000 document lines):
//
// HeldSaleCount: the counter's caption figure for an operator holding 30
// sales among the shop's documents.
// HoldSale/20: a sale of 20 lines held (header, lines and log row in one
// transaction); its number is reserved outside the timing, as the previous
// sale's clearing reserves it.
// ReadHeldSale/20: a held sale of 20 lines read back into the sale list:
// its header and lines read, its customer's balance and points, and the
// lines put back as held.
//
// Holds go into a copy of the shared shop file of their own, kept between
// runs.
#include "bench/bench_shop.h"
#include "bench/till_lines.h"
#include "cashier/held_sales.h"
#include "cashier/sale_list.h"
#include "cashier/till_start.h"
#include "platform/db/query.h"
#include "platform/ui/mem_table.h"
#include "shell/document_numbers.h"
#include <benchmark/benchmark.h>

namespace {

const QString kStore = QStringLiteral("一号门店");
const QString kOperator = QStringLiteral("挂单压测");
constexpr int kHeldSales = 30;

QString shopCopy() {
    static const QString path = benchShopCopy(QStringLiteral("till-held-"));
    return path;
}

void fillLines(const QString& conn, int count, ui::MemTable& lines) {
    lines.setFields(cashier::saleLineFields());
    fillTillLines(conn, kStore, count, lines, [](ui::MemTable& line, const db::Query&) {
        line.setValue(QStringLiteral("cangku"), kStore);
    });
}

struct HeldBench {
    explicit HeldBench(int lineCount) {
        conn = shopCopy();
        n.connStr = conn;
        n.operatorName = kOperator;
        n.employeeNo = QStringLiteral("89");
        n.danhaoDigits = QStringLiteral("6");
        fillLines(conn, lineCount, lines);
        sale.date = QDate::currentDate().toString(Qt::ISODate);
        sale.customerCode = QStringLiteral("001");
        sale.customerName =
            db::Query::scalar(conn, QStringLiteral("select 客户名称 from 客户表 where 客户编号='001'")).asString();
        sale.warehouse = kStore;
        sale.account = QStringLiteral("现金");
        sale.discountText = QStringLiteral("1");
        sale.salesperson = kOperator;
        // The operator's holds, made once per copy.
        for (int held = cashier::heldSaleCount(conn, kOperator); held < kHeldSales; ++held) hold();
    }
    bool hold() {
        sale.number = cashier::reserveSaleNumber(n, QDate::currentDate()).number;
        return cashier::holdSale(conn, kOperator, sale, lines) == cashier::HoldResult::Held;
    }

    QString conn;
    shell::Numbering n;
    ui::MemTable lines;
    cashier::TillSale sale;
};

void BM_HeldSaleCount(benchmark::State& state) {
    HeldBench bench(5);
    for (auto _ : state) benchmark::DoNotOptimize(cashier::heldSaleCount(bench.conn, kOperator));
    state.SetLabel(std::to_string(cashier::heldSaleCount(bench.conn, kOperator)) + " held");
}
BENCHMARK(BM_HeldSaleCount)->Unit(benchmark::kMillisecond);

void BM_HoldSale(benchmark::State& state) {
    HeldBench bench(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        bench.sale.number = cashier::reserveSaleNumber(bench.n, QDate::currentDate()).number;
        state.ResumeTiming();
        if (cashier::holdSale(bench.conn, kOperator, bench.sale, bench.lines) != cashier::HoldResult::Held)
            state.SkipWithError("not held");
    }
    state.SetLabel(std::to_string(bench.lines.recordCount()) + " lines");
    // Back to the operator's usual holds for the next run.
    db::Query q(bench.conn);
    for (const char* table : {"销售记录明细表", "销售记录表"}) {
        q.setSql(QStringLiteral("delete from %1 where 单号 in (select 单号 from 销售记录表 where 操作员=:op "
                                "and 备注='Kessup挂单' and 有效=0 order by 编号 desc limit -1 offset :keep)")
                     .arg(QString::fromUtf8(table)));
        q.bind(QStringLiteral("op"), kOperator);
        q.bind(QStringLiteral("keep"), kHeldSales);
        q.exec();
    }
}
BENCHMARK(BM_HoldSale)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_ReadHeldSale(benchmark::State& state) {
    HeldBench bench(int(state.range(0)));
    if (!bench.hold()) state.SkipWithError("not held");
    const QString number = bench.sale.number;
    cashier::SaleList sale(bench.conn, {});
    for (auto _ : state) {
        state.PauseTiming();
        sale.clear();
        state.ResumeTiming();
        const std::optional<cashier::HeldSale> held = cashier::readHeldSale(bench.conn, kOperator, number);
        if (!held) {
            state.SkipWithError("not held");
            break;
        }
        cashier::restoreHeldSale(sale, *held, cashier::heldSaleCustomer(bench.conn, held->header, 1));
    }
    state.SetLabel(std::to_string(sale.lines().recordCount()) + " lines");
}
BENCHMARK(BM_ReadHeldSale)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace
