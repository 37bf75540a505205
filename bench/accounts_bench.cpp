// The cash and bank accounts on the generated shop (2,000,000 document
// lines, most paid through 现金, and 20,000 vouchers): every account's
// balance in the window, the money-flow ledger of the busiest account, the
// saves of a voucher, a transfer and a correction, and renaming an account
// in every column that carries it. The saves and the rename work on a copy
// of the shop kept between runs.
#include "bench/bench_operator.h"
#include "bench/bench_shop.h"
#include "bench/floor_copy.h"
#include "finance/account_balances.h"
#include "finance/account_changes.h"
#include "finance/account_transfers.h"
#include "finance/money_accounts_form.h"
#include "finance/money_ledger.h"
#include "finance/voucher_save.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/schema_objects.h"
#include "platform/ui/data_grid.h"
#include "shell/document_numbers.h"
#include <QDateEdit>
#include <QFile>
#include <benchmark/benchmark.h>
#include <stdexcept>

namespace {

const QString kBusiest = QStringLiteral("现金");

shell::Numbering numbering(const QString& conn) {
    shell::Numbering n;
    n.connStr = conn;
    n.operatorName = QStringLiteral("压测");
    n.employeeNo = QStringLiteral("09");
    n.danhaoDigits = QStringLiteral("6");
    n.codeBase = QStringLiteral("0");
    n.codeDigits = QStringLiteral("6");
    return n;
}

// 统计 in the window with its opening dates: every account, all time.
void CashWindowAllTime(benchmark::State& state) {
    BenchOperator op(benchShopFile());
    TMoneyATMForm window(op.form1);
    window.RzDateTimeEdit1->setDate(QDate(2001, 1, 1));
    window.RzDateTimeEdit2->setDate(QDate::currentDate());
    for (auto _ : state) window.FlatButton8Click();
    state.counters["accounts"] = window.DBGrideh1->recordCount();
}
BENCHMARK(CashWindowAllTime)->Unit(benchmark::kMillisecond);

db::Query ledgerOf(const QString& account) {
    db::Query q(benchShopFile());
    q.setSql(finance::moneyLedgerSql());
    const QVariantMap params = finance::moneyLedgerParams(account, QDate(2001, 1, 1), QDate::currentDate());
    for (auto p = params.cbegin(); p != params.cend(); ++p) q.bind(p.key(), p.value());
    return q;
}

void LedgerFirstScreen(benchmark::State& state) {
    for (auto _ : state) {
        db::Query q = ledgerOf(kBusiest);
        q.openFirst(ui::DataGrid::kFirstScreenRows);
        benchmark::DoNotOptimize(q.recordCount());
    }
}
BENCHMARK(LedgerFirstScreen)->Unit(benchmark::kMillisecond);

void LedgerFiveYears(benchmark::State& state) {
    int rows = 0;
    for (auto _ : state) {
        db::Query q = ledgerOf(kBusiest);
        q.open();
        rows = q.recordCount();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(LedgerFiveYears)->Unit(benchmark::kMillisecond);

void SaveVoucherOf20Lines(benchmark::State& state) {
    const QString conn = benchShopCopy(QStringLiteral("accounts-"));
    const shell::Numbering who = numbering(conn);
    finance::Voucher v;
    v.date = QDate(2024, 12, 31);
    v.category = QStringLiteral("日常费用");
    v.handler = who.operatorName;
    for (int i = 0; i < 20; ++i)
        v.lines.push_back({QStringLiteral("办公用品"), 0, 10.5 + i, {}, kBusiest, {}});
    for (auto _ : state) {
        state.PauseTiming();
        v.number = shell::drawNumber(who, finance::kVoucherTable, v.date, finance::kVoucherMarker,
                                     finance::kVoucherDateColumn).number;
        state.ResumeTiming();
        if (finance::saveVoucher(who, v, finance::VoucherSaveKind::Reserved).status !=
            finance::VoucherSaveStatus::Saved)
            throw std::runtime_error("voucher not saved");
    }
}
BENCHMARK(SaveVoucherOf20Lines)->Unit(benchmark::kMillisecond);

void SaveTransfer(benchmark::State& state) {
    const QString conn = benchShopCopy(QStringLiteral("accounts-"));
    const shell::Numbering who = numbering(conn);
    for (auto _ : state)
        if (finance::transferMoney(who, kBusiest, QStringLiteral("工商银行"), 100, {}, QDate(2024, 12, 31))
                .save.status != finance::VoucherSaveStatus::Saved)
            throw std::runtime_error("transfer not saved");
}
BENCHMARK(SaveTransfer)->Unit(benchmark::kMillisecond);

void SaveCorrection(benchmark::State& state) {
    const QString conn = benchShopCopy(QStringLiteral("accounts-"));
    const shell::Numbering who = numbering(conn);
    int turn = 0;
    for (auto _ : state)
        if (finance::correctBalance(who, kBusiest, 1000.0 + (turn++ % 2), QDate(2024, 12, 31)).save.status !=
            finance::VoucherSaveStatus::Saved)
            throw std::runtime_error("correction not saved");
}
BENCHMARK(SaveCorrection)->Unit(benchmark::kMillisecond);

// The all-time balance of the busiest account alone: what a transfer and a
// correction must read inside their save, the least either can take.
void BalanceOfTheBusiestAccount(benchmark::State& state) {
    const QString conn = benchShopFile();
    for (auto _ : state) benchmark::DoNotOptimize(finance::accountBalance(conn, kBusiest));
}
BENCHMARK(BalanceOfTheBusiestAccount)->Unit(benchmark::kMillisecond);

// Each iteration renames the busiest account and the next gives its name
// back, so the copy ends as it began.
void RenameBusiestAccount(benchmark::State& state) {
    const QString conn = benchShopCopy(QStringLiteral("accounts-"));
    const QString names[] = {kBusiest, QStringLiteral("现金改名")};
    state.counters["rows"] = double(finance::accountMovementCount(conn, kBusiest));
    int turn = 0;
    for (auto _ : state) {
        if (finance::renameAccount(conn, names[turn % 2], names[(turn + 1) % 2]))
            throw std::runtime_error("rename refused");
        ++turn;
    }
    if (turn % 2 != 0) finance::renameAccount(conn, names[1], names[0]);
}
BENCHMARK(RenameBusiestAccount)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// The same rename on a fresh copy of the shop without the indexes that hold
// an account column: the rewrite of the rows alone, which no rename can beat.
void RenameAccountWithNoIndexToKeep(benchmark::State& state) {
    ShopCopyWithoutIndexes copy(QStringLiteral(SHOP_BENCH_FOLDER "/account-rename-floor.mdb"));
    for (auto _ : state) {
        state.PauseTiming();
        copy.make(finance::accountColumns());
        state.ResumeTiming();
        if (finance::renameAccount(copy.path(), kBusiest, QStringLiteral("现金改名")))
            throw std::runtime_error("rename refused");
    }
}
BENCHMARK(RenameAccountWithNoIndexToKeep)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
