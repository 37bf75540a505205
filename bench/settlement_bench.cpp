// Batch settlement on the generated shop: 500 unpaid documents of one
// customer listed, allocated and committed; and the running account of the
// customer with the most documents over five years.
#include "bench/bench_shop.h"
#include "partners/account_records.h"
#include "partners/partner_balance.h"
#include "partners/settlement.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "shell/document_numbers.h"
#include <benchmark/benchmark.h>

namespace {

const QString kCode = QStringLiteral("JZ500");

// A copy of the shop with a customer of 500 unpaid documents of three lines each.
QString shopCopy() {
    // The lambda runs once per process. The count beforehand keeps the customer and the documents
    // from being inserted a second time if the copy already holds them.
    static const QString path = [] {
        const QString conn = benchShopCopy(QStringLiteral("settlement-"));
        if (db::Query::scalar(conn, QStringLiteral("select count(*) from 销售记录表 where 客户编号=:c"),
                              {{QStringLiteral("c"), kCode}})
                .asInteger() == 0) {
            // One transaction spans all 2,001 inserts: the customer, 500 headers and 1,500 lines.
            // A failure part way leaves none of them, so the count above finds either nothing or
            // the full set.
            db::Transaction t(conn);
            db::Query q(conn);
            q.setSql(QStringLiteral("insert into 客户表(客户编号,客户名称,客户类型,期初余额) values (:c,'结帐压测','客户',0)"));
            q.bind(QStringLiteral("c"), kCode);
            q.exec();
            for (int d = 1; d <= 500; ++d) {
                const QString number = QStringLiteral("JZXS%1").arg(d, 6, 10, QLatin1Char('0'));
                // Document 1 is dated 2 January 2024 and document 500 is dated 15 May 2025. All of
                // them must stay inside the date range given to loadUnpaid, or fewer than 500
                // would be listed.
                const QString date = QDate(2024, 1, 1).addDays(d).toString(Qt::ISODate);
                q.setSql(QStringLiteral("insert into 销售记录表(单号,日期,客户编号,客户名称,优惠金额,已付金额,已清款,有效,运费) "
                                        "values (:n,:d,:c,'结帐压测',0.3,0,0,-1,0)"));
                q.bind(QStringLiteral("n"), number);
                q.bind(QStringLiteral("d"), date);
                q.bind(QStringLiteral("c"), kCode);
                q.exec();
                for (int l = 0; l < 3; ++l) {
                    q.setSql(QStringLiteral("insert into 销售记录明细表(单号,客户编号,客户名,商品编号,实价,数量,有效,特价,短日期) "
                                            "values (:n,:c,'结帐压测','P',:p,1,-1,0,:d)"));
                    q.bind(QStringLiteral("n"), number);
                    q.bind(QStringLiteral("c"), kCode);
                    // Prices vary with the document and the line. For d = 8 the three lines cost
                    // 11.1, 12.1 and 13.1, together 36.3, against the 0.3 of 优惠金额 in the header.
                    q.bind(QStringLiteral("p"), 10.1 + d % 7 + l);
                    q.bind(QStringLiteral("d"), date);
                    q.exec();
                }
            }
            t.commit();
        }
        return conn;
    }();
    return path;
}

// Puts the documents back to the unpaid state they were inserted in and removes the customer's
// ledger rows. The setup writes no ledger rows for this customer, so the delete by code takes only
// what settlements have added.
void resetDocuments(const QString& conn) {
    db::Transaction t(conn);
    db::Query q(conn);
    q.setSql(QStringLiteral("update 销售记录表 set 已清款=0,已付金额=0,付款单号=null where 客户编号=:c"));
    q.bind(QStringLiteral("c"), kCode);
    q.exec();
    q.setSql(QStringLiteral("delete from 客户余额明细账 where 单位编号=:c"));
    q.bind(QStringLiteral("c"), kCode);
    q.exec();
    t.commit();
}

// One pass lists the unpaid documents, reads the balance, spreads the amount over the documents
// and commits the result. The commit marks documents as paid, so each pass depends on the reset
// before it.
void SettlementOf500Documents(benchmark::State& state) {
    const QString conn = shopCopy();
    const auto& ledger = partners::customerLedger();
    shell::Numbering n;
    n.connStr = conn;
    n.operatorName = QStringLiteral("压测");
    n.employeeNo = QStringLiteral("89");
    n.danhaoDigits = QStringLiteral("6");
    int documents = 0;
    for (auto _ : state) {
        // The reset and the drawing of the number are preparation and stay untimed. The number is
        // drawn after the reset, when the ledger no longer holds the previous pass's payment.
        state.PauseTiming();
        resetDocuments(conn);
        const QString number = shell::drawNumber(n, ledger.ledgerTable, QDate(2025, 3, 20),
                                              QStringLiteral("付款金额"), QStringLiteral("付款日期")).number;
        state.ResumeTiming();
        ui::MemTable copy;
        partners::loadUnpaid(conn, ledger, kCode, QDate(2010, 1, 1), QDate(2025, 12, 31), copy);
        const auto balance = partners::customerBalance(conn, kCode);
        // The customer's debt is a negative balance, so the sign is turned to make the owed amount
        // positive. A missing balance counts as 0.
        const partners::Units owed = -partners::toUnits(balance ? balance->asNumber() : 0);
        // Less than owed, so that one document is paid in part.
        const partners::Units amount = owed - 12345;
        // Has to come before settlementRows, which collects the rows by the same pay field.
        partners::allocate(copy, ledger.payField, amount, owed);
        const auto rows = partners::settlementRows(copy, ledger.payField);
        const partners::SettlementEntry entry{number, QStringLiteral("结帐压测"), kCode, QStringLiteral("现金"),
                                              QString(), n.operatorName, QStringLiteral("总仓"), QDate(2025, 3, 20),
                                              amount};
        if (partners::commitSettlement(conn, ledger, rows, entry).kind != partners::CommitOutcome::Done)
            state.SkipWithError("the settlement was not written");
        documents = copy.recordCount();
    }
    state.counters["documents"] = documents;
}
// The count is fixed because the library would otherwise choose it from the timed part alone,
// while every pass also carries the untimed reset.
BENCHMARK(SettlementOf500Documents)->Unit(benchmark::kMillisecond)->Iterations(10);

void RunningAccountOverFiveYears(benchmark::State& state) {
    const QString conn = benchShopFile();
    // Sales to walk-in customers are saved with an empty code and would win the count by far, so
    // they are left out. The static keeps this grouping query to a single run, outside the timed
    // loop.
    static const QString code = db::Query::scalar(conn, QStringLiteral(
        "select 客户编号 from 销售记录表 where 客户编号<>'' group by 客户编号 order by count(*) desc limit 1")).asString();
    const QDate to = QDate::currentDate();
    int rows = 0;
    for (auto _ : state) {
        const auto s = partners::accountStatement(partners::customerLedger(), partners::AccountView::Running, code,
                                                  to.addYears(-5), to);
        // Building the statement, binding its parameters by name, opening it and counting the rows
        // all belong to the measured time.
        db::Query q(conn);
        q.setSql(s.sql);
        for (auto p = s.params.cbegin(); p != s.params.cend(); ++p) q.bind(p.key(), p.value());
        q.open();
        rows = q.recordCount();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(RunningAccountOverFiveYears)->Unit(benchmark::kMillisecond);

}  // namespace
