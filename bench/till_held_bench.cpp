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

// `count` lines of the store's SKUs with barcodes, as the sale list holds
// them.
void fillLines(const QString& conn, int count, ui::MemTable& lines) {
    lines.setFields(cashier::saleLineFields());
    db::Query q(conn);
    q.setSql(QStringLiteral("select s.商品编号,s.颜色,s.尺码,s.条码,s.批次,p.品名,p.规格,p.单位,p.单价,p.进价,p.批发价,"
                            "p.会员价 from 颜色尺码表 s join 商品表 p on p.商品编号=s.商品编号 "
                            "where s.条码<>'' and s.期初仓库=:w limit :n"));
    q.bind(QStringLiteral("w"), kStore);
    q.bind(QStringLiteral("n"), count);
    q.open();
    for (; !q.eof(); q.next()) {
        lines.append();
        const std::pair<const char*, const char*> copied[] = {
            {"商品编号", "商品编号"}, {"yanse", "颜色"},     {"chima", "尺码"},      {"tiaoma", "条码"},
            {"pici", "批次"},         {"pinming", "品名"},   {"guige", "规格"},      {"danwei", "单位"},
            {"yuanjia", "单价"},      {"danjia", "单价"},    {"shijia", "单价"},     {"jinjia", "进价"},
            {"pifajia", "批发价"},    {"huiyuanjia", "会员价"}};
        for (const auto& [field, column] : copied)
            lines.setValue(QString::fromUtf8(field), q.field(QString::fromUtf8(column)).value());
        lines.setValue(QStringLiteral("zhekou"), 1);
        lines.setValue(QStringLiteral("shuliang"), 1);
        lines.setValue(QStringLiteral("cangku"), kStore);
        lines.post();
    }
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
        sale.number = cashier::reserveSaleNumber(n, QDate::currentDate());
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
        bench.sale.number = cashier::reserveSaleNumber(bench.n, QDate::currentDate());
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
