// Income and expense vouchers on the generated shop: the voucher list of one
// month, the summary of one year and saving a 20-line voucher from the
// number check to the commit. They work on a copy of the shared shop that
// holds at least 20,000 vouchers over five years (filled here when the shop
// has fewer), kept between runs.
#include "bench/bench_shop.h"
#include "finance/voucher_logic.h"
#include "finance/voucher_save.h"
#include "platform/db/json_rows.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/db/values.h"
#include "shell/document_numbers.h"
#include <QJsonArray>
#include <benchmark/benchmark.h>

namespace {

// The copy is topped up to this many vouchers, so a shop holding 5,000 gets 15,000 more and one
// already at 20,000 gets none.
constexpr int kVouchers = 20000;

// Sends all rows as one JSON value to a single insert statement, instead of running one insert per
// row. The values have no names, so every inner array must list them in the order of `columns`.
void insertRows(const QString& conn, const QString& table, const QStringList& columns, const QJsonArray& rows) {
    db::Query q(conn);
    q.setSql(db::jsonRowsInsert(conn, table, columns));
    q.bind(QStringLiteral("rows"), db::jsonRows(rows));
    q.exec();
}

// Saved vouchers spread evenly over the five years before `last`, one to
// three lines each, over four accounts; every tenth one unposted.
void fillVouchers(const QString& conn, int count, QDate last) {
    // The lists are walked by index modulo their size, so the data is the same for the same count
    // and end date.
    const QStringList accounts{"现金", "银行", "支付宝", "微信"};
    const QStringList categories{"房租", "工资", "水电", "杂费", "其他收入"};
    const QDate first = last.addYears(-5);
    const qint64 days = first.daysTo(last);
    db::Transaction t(conn);
    QJsonArray headers, lines;
    for (int i = 0; i < count; ++i) {
        // Multiplying before dividing keeps the spread even. Over 1,826 days and 20,000 vouchers,
        // i = 0 to 10 fall on the first day and i = 11 on the next (1826 * 11 / 20000 = 1). As i
        // stays below count, `last` itself is not reached.
        const QDate date = first.addDays(days * i / count);
        const QString number = QStringLiteral("SZB%1").arg(i, 6, 10, QLatin1Char('0'));
        const bool posted = i % 10 != 0;
        const int lineCount = 1 + i % 3;
        double income = 0, expense = 0;
        for (int l = 0; l < lineCount; ++l) {
            // Every fourth value of i + l is income, the others expense. Voucher 2 has three
            // lines: 24 and 37 as expense, then 50 as income since 2 + 2 = 4, so its header must
            // say income 50 and expense 61.
            const bool in = (i + l) % 4 == 0;
            const double amount = 10 + (i * 7 + l * 13) % 500;
            (in ? income : expense) += amount;
            // The line repeats its header's number, date and posted flag; the number is what ties
            // the two tables together.
            lines.append(QJsonArray{number, categories[(i + l) % categories.size()], in ? amount : 0.0,
                                    in ? 0.0 : amount, accounts[(i + l) % accounts.size()], db::dateText(date),
                                    db::dateText(date) + QStringLiteral(" 10:00:00"), posted ? -1 : 0});
        }
        headers.append(QJsonArray{number, db::dateText(date), QStringLiteral("压测"), categories[i % categories.size()],
                                  QStringLiteral("单位%1").arg(i % 50), income, expense, posted ? -1 : 0,
                                  QStringLiteral("压测"), QStringLiteral("压测"), QString()});
    }
    // The header totals were summed from the very lines inserted below, and both inserts share one
    // transaction, so a broken fill cannot leave headers without lines in a copy that later runs
    // count again.
    insertRows(conn, QStringLiteral("临时收支表"),
               {"单号", "日期", "操作员", "收支类别", "收支单位", "收入总额", "支出总额", "有效", "使用人", "经手人",
                "操作账户"},
               headers);
    insertRows(conn, QStringLiteral("临时收支明细记录"),
               {"单号", "费用名称", "收入金额", "支出金额", "操作账户", "短日期", "时间", "有效"}, lines);
    t.commit();
}

// Uses the same condition as the count in voucherShop: rows without an income total do not count
// as saved vouchers. The list and summary benchmarks place their periods by this date.
QDate lastVoucherDate(const QString& conn) {
    return db::Query::scalar(conn, QStringLiteral("select max(日期) from 临时收支表 where 收入总额 is not null"))
        .asDateTime()
        .date();
}

// The copy is prepared on the first call and shared by the benchmarks of this program. They call
// it before their timed loop, so the fill is not part of any figure.
const QString& voucherShop() {
    static const QString conn = [] {
        const QString copy = benchShopCopy(QStringLiteral("voucher-"));
        const qint64 saved =
            db::Query::scalar(copy, QStringLiteral("select count(*) from 临时收支表 where 收入总额 is not null"))
                .asInteger();
        if (saved < kVouchers) {
            // New vouchers end where the sales end, so both cover the same period; a shop without
            // sales uses today.
            const QDate last = db::Query::scalar(copy, QStringLiteral("select max(日期) from 销售记录表")).asDateTime().date();
            fillVouchers(copy, int(kVouchers - saved), last.isValid() ? last : QDate::currentDate());
        }
        return copy;
    }();
    return conn;
}

void BM_VoucherListOneMonth(benchmark::State& state) {
    const QString& conn = voucherShop();
    const QDate last = lastVoucherDate(conn);
    // From the first of the month to the newest voucher: if that is 17 March, the list covers 1 to
    // 17 March.
    const finance::VoucherListFilter filter{QDate(last.year(), last.month(), 1), last, {}, {}, {}, {}, {}, {}};
    int rows = 0;
    for (auto _ : state) {
        db::Query q;
        finance::openVoucherList(q, conn, filter);
        rows = q.recordCount();
    }
    state.SetLabel(QStringLiteral("%1 vouchers").arg(rows).toStdString());
}
BENCHMARK(BM_VoucherListOneMonth)->Unit(benchmark::kMillisecond);

void BM_VoucherSummaryOneYear(benchmark::State& state) {
    const QString& conn = voucherShop();
    const QDate last = lastVoucherDate(conn);
    // Adding a day after going back a year avoids counting the same calendar day twice: 2024-12-31
    // gives 2024-01-01 to 2024-12-31. The statement is built once, outside the timing.
    const shell::ReportStatement s = finance::voucherSummaryStatement({last.addYears(-1).addDays(1), last, {}, {}, {}, {}});
    int rows = 0;
    for (auto _ : state) {
        // A new query for each iteration keeps setting the statement and binding its values in the
        // measured time.
        db::Query q(conn);
        q.setSql(s.sql);
        for (auto it = s.params.cbegin(); it != s.params.cend(); ++it) q.bind(it.key(), it.value());
        q.open();
        rows = q.recordCount();
    }
    state.SetLabel(QStringLiteral("%1 vouchers").arg(rows).toStdString());
}
BENCHMARK(BM_VoucherSummaryOneYear)->Unit(benchmark::kMillisecond);

void BM_SaveVoucher20Lines(benchmark::State& state) {
    const QString& conn = voucherShop();
    shell::Numbering n;
    n.connStr = conn;
    n.operatorName = QStringLiteral("压测");
    n.employeeNo = QStringLiteral("88");
    n.danhaoDigits = QStringLiteral("6");
    finance::Voucher v;
    v.date = QDate::currentDate();
    v.category = QStringLiteral("杂费");
    // Five lines carry income (5 * 12.5 = 62.5) and fifteen carry expense (15 * 7.25 = 108.75),
    // alternating between the two accounts.
    for (int l = 0; l < 20; ++l)
        v.lines.push_back({QStringLiteral("费用%1").arg(l), l % 4 == 0 ? 12.5 : 0.0, l % 4 == 0 ? 0.0 : 7.25, {},
                           l % 2 ? QStringLiteral("现金") : QStringLiteral("银行"), {}});
    for (auto _ : state) {
        // Each save uses up a number, so a new one is drawn per iteration with the clock stopped.
        // The saved vouchers stay in the copy.
        state.PauseTiming();
        v.number = shell::drawNumber(n, finance::kVoucherTable, v.date, finance::kVoucherMarker,
                                     finance::kVoucherDateColumn).number;
        state.ResumeTiming();
        if (finance::saveVoucher(n, v, finance::VoucherSaveKind::Reserved).status != finance::VoucherSaveStatus::Saved)
            state.SkipWithError("number lost");
    }
    state.SetLabel("20 lines");
}
BENCHMARK(BM_SaveVoucher20Lines)->Unit(benchmark::kMillisecond);

}  // namespace
