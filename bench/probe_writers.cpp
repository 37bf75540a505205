/*
 * Writes sales, purchases and settlements to a database until a set time, and logs what came of
 * each. The three entry points, till, backOffice and financeClerk, follow one path: startRun sets
 * the process-wide deadline and the message sink, a Writer loads its pool of lines, and nextTick
 * paces the operations until the deadline. An operation draws a number, builds its document from
 * the pool and commits inside persist, which repeats it after a database failure. A commit that
 * answers with a conflict changes the document and goes round again. preparePartners creates the
 * partner codes the operations pick from, so it has to run before them.
 */
#include "bench/probe_writers.h"
#include "bench/probe_log.h"
#include "bench/till_lines.h"
#include "cashier/sale_commit.h"
#include "partners/member_logic.h"
#include "partners/partner_balance.h"
#include "partners/settlement.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/text/money.h"
#include "platform/ui/dialogs.h"
#include "purchasing/purchase_line_rules.h"
#include "purchasing/purchase_save.h"
#include "sales/sales_line_rules.h"
#include "sales/sales_save.h"
#include "shell/document_numbers.h"
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>
#include <vector>

namespace probe {

namespace {

const QString kStore = QStringLiteral("一号门店");
// The customer of a sale that no member's credit pays for. preparePartners does not insert this
// code.
const QString kWalkIn = QStringLiteral("001");

// Gives the word for the second field of a "fault" line. Kinds other than Server and Busy share
// "other", so the message beside it has to tell them apart.
QString kindOf(const db::DbError& e) {
    switch (e.kind()) {
    case db::DbError::Kind::Server: return QStringLiteral("server");
    case db::DbError::Kind::Busy: return QStringLiteral("busy");
    default: return QStringLiteral("other");
    }
}

// Wall-clock time, because `until` is given on the same scale. How long a commit took is measured
// with QElapsedTimer instead, which a change of the clock does not disturb.
qint64 now() { return QDateTime::currentMSecsSinceEpoch(); }

// The end of the writer's run; a server still failing a minute past it is
// taken for gone for good.
qint64 deadline = 0;

// Runs `attempt` until it gives an answer: a database failure is logged
// with its message and the operation is tried again.
template <class F>
auto persist(F attempt) -> decltype(attempt()) {
    // The attempt runs from its beginning each time, so whatever it fills must be reset inside it
    // or be harmless to fill twice.
    for (;;) {
        try {
            return attempt();
        } catch (const db::DbError& e) {
            // Logged before the decision to give up, so the failure that ends the process is in
            // the log as well.
            probeLog({QStringLiteral("fault"), kindOf(e), e.message()});
            // The deadline is 0 until startRun has set it, and the first failure would then be
            // thrown on at once. That is why startRun comes before the Writer, whose constructor
            // already reads the database.
            if (now() > deadline + 60000) throw;
            // Keeps a server that is down from being asked in a tight loop, which would also flood
            // the log with faults.
            QThread::msleep(200);
        }
    }
}

// Fixed notation with four decimals and a point whatever the locale: 12.5 gives "12.5000". The
// same text serves as a paid amount and as a log field.
QString amountText(double amount) { return QString::number(amount, 'f', 4); }

QString today() { return QDate::currentDate().toString(Qt::ISODate); }

// The customer's balance at this moment, read again after a failure. A customer without a figure
// counts as 0.
double balanceOf(const QString& conn, const QString& code) {
    const partners::Figure f = persist([&] { return partners::customerBalance(conn, code); });
    return f ? money::currency(f->asNumber()) : 0;
}

// Serves suppliers too: preparePartners puts them in the same table as the customers, told apart
// by their type.
QString nameOf(const QString& conn, const QString& code) {
    return persist([&] {
        return db::Query::scalar(conn, QStringLiteral("select 客户名称 from 客户表 where 客户编号=:c"),
                                 {{QStringLiteral("c"), code}})
            .asString();
    });
}

// A number drawn and reserved in `table`; a draw that met a failing
// server composes one without a reservation, which the save's claim finds.
QString drawNumber(const shell::Numbering& n, const QString& table, const QString& marker, const QString& dateColumn) {
    for (;;) {
        const QString number = shell::drawNumber(n, table, QDate::currentDate(), marker, dateColumn).number;
        // An empty number means none was drawn; a document cannot go on without one, so the draw
        // is repeated after a pause.
        if (!number.isEmpty()) return number;
        QThread::msleep(200);
    }
}

// What every writer holds: who it is, the SKUs it sells and a generator of
// its own.
struct Writer {
    // Seeded with the process number, so that writers running side by side do not all pick the
    // same lines, partners and moments.
    Writer(const QString& conn, const QString& name, const QString& employeeNo)
        : rng(quint32(QCoreApplication::applicationPid())) {
        n.connStr = conn;
        n.operatorName = name;
        n.employeeNo = employeeNo;
        n.danhaoDigits = QStringLiteral("6");
        // The columns have to exist before the fill sets values in them. pickLines gives its table
        // the same fields, which lets it copy a row by field name.
        pool.setFields(sales::salesLineFields());
        persist([&] {
            // A fill that failed halfway may have left rows behind; a new attempt starts from an
            // empty table so that they do not appear twice.
            pool.emptyTable();
            fillTillLines(conn, kStore, 60, pool, [](ui::MemTable& line, const db::Query& q) {
                // The line's amount is the unit price. The totals of sales are later summed from
                // this field.
                line.setValue(QStringLiteral("xiaoji"), q.field(QStringLiteral("单价")).value());
                line.setValue(QStringLiteral("cangku"), kStore);
            });
            return 0;
        });
    }
    // One to three lines of the pool.
    void pickLines(ui::MemTable& lines) {
        lines.setFields(sales::salesLineFields());
        // bounded(3) gives 0 to 2, hence one to three lines. The count is drawn once, in the
        // loop's first clause, not again on each pass.
        for (int i = 0, count = 1 + int(rng.bounded(3)); i < count; ++i) {
            // Rows are drawn independently, so one document may hold the same SKU twice. The pool
            // must have at least one row.
            const int row = int(rng.bounded(pool.recordCount()));
            lines.append();
            for (const ui::MemField& f : pool.fields()) lines.setValue(f.name, pool.value(row, f.name));
            lines.post();
        }
    }
    // Returns a reference into `from`, so the list has to outlive its use. The partner lists
    // passed here are static.
    const QString& pick(const QStringList& from) { return from[int(rng.bounded(int(from.size())))]; }
    // Sleeps until the next tick of `periodMs`; false once the time is up.
    bool nextTick(int periodMs) {
        // With a period of 0 there is no schedule: the next operation starts at once and the
        // deadline alone ends the run.
        if (periodMs > 0) {
            // Tills start at random moments of a second, as people work.
            tick = tick == 0 ? now() + rng.bounded(periodMs) : tick + periodMs;
            // Ticks count from the previous tick, not from the end of the work, so a slow commit
            // does not lower the rate. With a period of 1000 and the last tick at 5000, work
            // ending at 7300 makes the next tick 6000: no wait. The ticks 6000 and 7000 are caught
            // up back to back, and the writer sleeps again before 8000.
            if (const qint64 wait = tick - now(); wait > 0) QThread::msleep(quint64(wait));
        }
        // Checked after the sleep, so an operation whose tick falls on or past the deadline is not
        // begun. One already begun is carried through.
        return now() < deadline;
    }
    shell::Numbering n;
    // Filled once by the constructor and then only read, so documents carry the prices as they
    // stood when the writer started.
    ui::MemTable pool;
    QRandomGenerator rng;
    // The moment the latest operation was due, in milliseconds since the epoch; 0 before the first
    // one.
    qint64 tick = 0;
};

// One sale at the till, committed as the cashier window commits it: the
// number reserved beforehand, the customer's balance as shown, then the
// checks and the commit, again after a failure (the sale stays on the
// screen), under a new number when the reserved one is gone, and paid in
// cash when the member's credit no longer covers it. Without cash
// (`creditOnly`) a sale the credit does not cover is not made.
void sellAtTill(Writer& w, bool fromCredit, bool creditOnly) {
    const QString& conn = w.n.connStr;
    const cashier::CommitSettings settings{conn, w.n.operatorName};
    ui::MemTable lines;
    w.pickLines(lines);
    cashier::TillSale sale;
    sale.number = drawNumber(w.n, QStringLiteral("销售记录表"), QStringLiteral("运费"), QStringLiteral("日期"));
    sale.date = today();
    sale.warehouse = kStore;
    sale.account = QStringLiteral("现金");
    sale.summary = QStringLiteral("Kessup销售");
    // The same price that the constructor put in xiaoji, so the price type named here agrees with
    // the amounts of the lines.
    sale.priceType = QStringLiteral("单价");
    sale.salesperson = w.n.operatorName;
    sale.discountText = QStringLiteral("1");
    sale.due = money::currency(lines.sum(QStringLiteral("xiaoji")));
    // Used both as the cash paid and as the amount in the log, so the two cannot differ in their
    // digits.
    const QString dueText = amountText(sale.due);
    sale.customerCode = kWalkIn;
    if (fromCredit) {
        const QString member = w.pick(prepaidMembers());
        const double balance = balanceOf(conn, member);
        // The member becomes the customer only when the credit covers the whole sale. With 120 due
        // and a balance of 100, the sale stays with the walk-in customer and is paid in cash, or
        // is dropped when `creditOnly` is set.
        if (balance >= sale.due) {
            sale.customerCode = member;
            sale.paidText = QStringLiteral("0");
            sale.balance = balance;
            // The balance shown, the cashier takes a moment before OK:
            // meanwhile another till may spend the same credit.
            QThread::msleep(w.rng.bounded(200));
        } else if (creditOnly) {
            // Leaves without a log line; the number drawn above goes unused.
            return;
        }
    }
    sale.customerName = nameOf(conn, sale.customerCode);
    // Still empty means that the credit branch did not take the sale, since that branch sets "0".
    // The sale is then paid in full.
    if (sale.paidText.isEmpty()) {
        sale.paidText = dueText;
        sale.balance = balanceOf(conn, sale.customerCode);
    }
    if (const QString refusal = cashier::checkSale(sale, lines, settings).refusal; !refusal.isEmpty()) {
        probeLog({QStringLiteral("refused"), refusal});
        return;
    }
    // Left only by a return or an exception. A taken number or a changed balance alters `sale` and
    // commits it again with the same lines.
    for (;;) {
        double balanceNow = 0;
        qint64 ms = 0;
        const cashier::CommitResult r = persist([&] {
            // Started inside the attempt, so that the time logged is that of the attempt that gave
            // an answer, without the failed ones and the pauses between them.
            QElapsedTimer timer;
            timer.start();
            const cashier::CommitResult result = cashier::commitSale(settings, sale, lines, &balanceNow);
            ms = timer.elapsed();
            return result;
        });
        switch (r) {
        case cashier::CommitResult::Committed:
            // Written after commitSale has returned, so a process killed in between leaves a sale
            // in the database that the log lacks, not a logged sale that was never committed. The
            // last field tells credit from cash by the paid text.
            probeLog({QStringLiteral("sale"), sale.number, QString::number(lines.recordCount()), dueText,
                      QString::number(ms), sale.customerCode, sale.paidText == u"0" ? QStringLiteral("credit")
                                                                                     : QStringLiteral("cash")});
            return;
        case cashier::CommitResult::NumberTaken:
            probeLog({QStringLiteral("renumbered"), sale.number});
            sale.number = drawNumber(w.n, QStringLiteral("销售记录表"), QStringLiteral("运费"), QStringLiteral("日期"));
            break;
        case cashier::CommitResult::BalanceChanged:
            probeLog({QStringLiteral("balance-changed"), sale.customerCode, amountText(sale.balance),
                      amountText(balanceNow)});
            // The next commit must carry the new balance, or it would meet the same difference
            // again.
            sale.balance = balanceNow;
            // With 120 due, 150 shown and 50 left after another till's sale, the member now pays
            // "120.0000" in cash and stays the customer. Had 130 been left, the paid text would
            // stay "0" and the sale would go to the credit again.
            if (balanceNow < sale.due) {
                if (creditOnly) return;
                sale.paidText = dueText;
            }
            break;
        case cashier::CommitResult::PasswordRequired:
            probeLog({QStringLiteral("refused"), QStringLiteral("password"), sale.customerCode});
            return;
        case cashier::CommitResult::Refused:  // checkSale passed it above
            // The commit's answer carries no text, so the check is run once more to get the reason
            // for the log.
            probeLog({QStringLiteral("refused"), cashier::checkSale(sale, lines, settings).refusal});
            return;
        }
    }
}

void saveSales(Writer& w, int periodMs) {
    const QString& conn = w.n.connStr;
    ui::MemTable lines;
    w.pickLines(lines);
    sales::SalesHeader h;
    h.date = today();
    h.customerCode = w.pick(creditCustomers());
    h.customerName = nameOf(conn, h.customerCode);
    h.warehouse = kStore;
    h.account = QStringLiteral("现金");
    h.total = money::currency(lines.sum(QStringLiteral("xiaoji")));
    // On credit, in part or in full; a sale a second is paid at once.
    const int share = periodMs > 0 ? 2 : int(w.rng.bounded(3));
    // The share counts halves: for a total of 90, 0 pays nothing, 1 pays 45 and 2 pays 90.
    h.paid = money::currency(h.total * share / 2);
    h.balance = balanceOf(conn, h.customerCode);
    h.number = drawNumber(w.n, QStringLiteral("销售记录表"), QStringLiteral("运费"), QStringLiteral("日期"));
    for (;;) {
        qint64 ms = 0;
        const sales::SaveResult r = persist([&] {
            QElapsedTimer timer;
            timer.start();
            // The save works on a copy, so nothing a failed attempt did to its header reaches the
            // next attempt or the log line.
            sales::SalesHeader attempt = h;
            const sales::SaveResult result = sales::saveSalesDocument(w.n, attempt, lines, std::nullopt);
            ms = timer.elapsed();
            return result;
        });
        if (r == sales::SaveResult::Saved) {
            probeLog({QStringLiteral("sales"), h.number, QString::number(lines.recordCount()), amountText(h.total),
                      QString::number(ms), h.customerCode, amountText(h.paid)});
            return;
        }
        // Whatever answer is not Saved is met with a new number and another save; the lines and
        // amounts stay as they are.
        probeLog({QStringLiteral("renumbered"), h.number});
        h.number = drawNumber(w.n, QStringLiteral("销售记录表"), QStringLiteral("运费"), QStringLiteral("日期"));
    }
}

void savePurchase(Writer& w) {
    const QString& conn = w.n.connStr;
    ui::MemTable lines;
    lines.setFields(purchasing::purchaseLineFields());
    ui::MemTable picked;
    // The pool holds sales lines, so the picked ones serve only as a source of products; the
    // purchase lines are built from them below.
    w.pickLines(picked);
    double total = 0;
    for (int r = 0; r < picked.recordCount(); ++r) {
        // Translates the sales line's field names back to the product columns that lineFromProduct
        // is given, with the SKU's own columns in a second map.
        QVariantMap product{{QStringLiteral("商品编号"), picked.value(r, QStringLiteral("商品编号"))},
                            {QStringLiteral("品名"), picked.value(r, QStringLiteral("pinming"))},
                            {QStringLiteral("规格"), picked.value(r, QStringLiteral("guige"))},
                            {QStringLiteral("单位"), picked.value(r, QStringLiteral("danwei"))},
                            {QStringLiteral("单价"), picked.value(r, QStringLiteral("danjia"))},
                            {QStringLiteral("进价"), picked.value(r, QStringLiteral("jinjia"))},
                            {QStringLiteral("批发价"), picked.value(r, QStringLiteral("pifajia"))},
                            {QStringLiteral("会员价"), picked.value(r, QStringLiteral("huiyuanjia"))}};
        const QVariantMap sku{{QStringLiteral("颜色"), picked.value(r, QStringLiteral("yanse"))},
                              {QStringLiteral("尺码"), picked.value(r, QStringLiteral("chima"))},
                              {QStringLiteral("条码"), picked.value(r, QStringLiteral("tiaoma"))},
                              {QStringLiteral("批次"), picked.value(r, QStringLiteral("pici"))}};
        const QVariantMap line = purchasing::lineFromProduct(product, sku);
        lines.append();
        for (auto it = line.begin(); it != line.end(); ++it) lines.setValue(it.key(), it.value());
        const int quantity = 1 + int(w.rng.bounded(5));
        // Set after the copied values, so that the drawn quantity of 1 to 5 replaces any that
        // lineFromProduct supplied.
        lines.setValue(QStringLiteral("shuliang"), quantity);
        lines.setValue(QStringLiteral("fzxishu"), 0);
        lines.post();
        // Sums price times quantity as the lines are built: a shijia of 12.5 and a quantity of 3
        // add 37.5.
        total += money::currency(line.value(QStringLiteral("shijia")).toDouble()) * quantity;
    }
    purchasing::PurchaseHeader h;
    h.date = today();
    h.supplierCode = w.pick(creditSuppliers());
    h.supplierName = nameOf(conn, h.supplierCode);
    h.warehouse = kStore;
    h.account = QStringLiteral("现金");
    h.total = money::currency(total);
    // The supplier's counterpart of balanceOf, with 0 when there is no figure.
    h.balance = persist([&] {
        const partners::Figure f = partners::supplierBalance(conn, h.supplierCode);
        return f ? money::currency(f->asNumber()) : 0.0;
    });
    purchasing::SaveOptions options;
    options.openingWarehouse = kStore;
    h.number = drawNumber(w.n, QStringLiteral("采购明细表"), QStringLiteral("运费"), QStringLiteral("日期"));
    for (;;) {
        qint64 ms = 0;
        const purchasing::SaveResult r = persist([&] {
            QElapsedTimer timer;
            timer.start();
            purchasing::PurchaseHeader attempt = h;
            const purchasing::SaveResult result = purchasing::savePurchaseDocument(w.n, attempt, lines, options);
            ms = timer.elapsed();
            return result;
        });
        if (r == purchasing::SaveResult::Saved) {
            probeLog({QStringLiteral("purchase"), h.number, QString::number(lines.recordCount()), amountText(h.total),
                      QString::number(ms), h.supplierCode});
            return;
        }
        probeLog({QStringLiteral("renumbered"), h.number});
        h.number = drawNumber(w.n, QStringLiteral("采购明细表"), QStringLiteral("运费"), QStringLiteral("日期"));
    }
}

// A settlement of a partner's unpaid documents as the settlement window
// makes it: the list loaded, part of what is owed paid and allocated by
// the window's rule, committed; loaded again when a document changed
// meanwhile.
void settle(Writer& w, const partners::SettlementLedger& ledger, const QString& code) {
    const QString& conn = w.n.connStr;
    const QString name = nameOf(conn, code);
    QString number = drawNumber(w.n, ledger.ledgerTable, QStringLiteral("付款金额"), QStringLiteral("付款日期"));
    for (;;) {
        // A new table each round, so no allocation from a round that failed to commit is carried
        // into the next.
        ui::MemTable copy;
        persist([&] {
            partners::loadUnpaid(conn, ledger, code, QDate(2000, 1, 1), QDate::currentDate(), copy);
            return 0;
        });
        partners::Units owed = 0;
        for (const partners::SettlementRow& row : partners::settlementRows(copy, ledger.payField))
            owed += row.outstanding();
        if (owed <= 0) {
            // financeClerk runs without a period, so this pause keeps it from querying without
            // rest while nothing is owed.
            QThread::msleep(50);  // nothing owed: the reservation is released by the next draw
            return;
        }
        // Pays 30 to 100 percent of what is owed, drawn anew each round: with 200000 units owed
        // and 20 drawn, 50 percent or 100000 units.
        const partners::Units amount = owed * (30 + w.rng.bounded(71)) / 100;
        partners::allocate(copy, ledger.payField, amount, owed);
        // Read again after allocate has written the payments into the table; the rows used for the
        // sum above were taken before it.
        const auto rows = partners::settlementRows(copy, ledger.payField);
        const partners::SettlementEntry entry{number, name, code, QStringLiteral("现金"), QString(),
                                              w.n.operatorName, kStore, QDate::currentDate(), amount};
        const partners::CommitOutcome out = persist([&] { return partners::commitSettlement(conn, ledger, rows, entry); });
        switch (out.kind) {
        case partners::CommitOutcome::Done:
            probeLog({QStringLiteral("settle"), ledger.ledgerTable, number, amountText(partners::fromUnits(amount)),
                      QString::number(rows.size()), code});
            return;
        case partners::CommitOutcome::NumberTaken:
            probeLog({QStringLiteral("renumbered"), number});
            // Only the number was refused, yet the next round also loads the list and draws the
            // amount afresh.
            number = drawNumber(w.n, ledger.ledgerTable, QStringLiteral("付款金额"), QStringLiteral("付款日期"));
            break;
        case partners::CommitOutcome::DocumentGone:
        case partners::CommitOutcome::PaidChanged:
            // The number is kept; the documents are loaded again, because the rows just sent no
            // longer match the database.
            probeLog({QStringLiteral("reloaded"), number, out.document});
            break;
        }
    }
}

// What the programs tell the person at the screen (a number not drawn
// while the server restarts) goes to the log, answered at once: nobody is
// at the screen.
class LoggedMessages final : public ui::Dialogs {
public:
    // Answers Ok whatever buttons were offered, so a message cannot hold up the writer.
    ui::Answer message(const QString&, const QString& text, ui::Buttons, ui::Icon) override {
        probeLog({QStringLiteral("message"), text});
        return ui::Answer::Ok;
    }
    // The file and input questions are answered as if the person had cancelled them.
    QString openFile(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&, const QString&, int*) override { return {}; }
    std::optional<QString> inputText(const QString&, const QString&, const QString&) override { return std::nullopt; }
};

void startRun(qint64 until) {
    // Static, because the dialogs keep using it through the installed pointer after this function
    // has returned.
    static LoggedMessages messages;
    ui::Dialogs::install(&messages);
    deadline = until;
    probeLog({QStringLiteral("start"), QString::number(QCoreApplication::applicationPid())});
}

}  // namespace

const QStringList& creditCustomers() {
    static const QStringList codes{QStringLiteral("PC1"), QStringLiteral("PC2"), QStringLiteral("PC3")};
    return codes;
}

const QStringList& creditSuppliers() {
    static const QStringList codes{QStringLiteral("PS1"), QStringLiteral("PS2")};
    return codes;
}

const QStringList& prepaidMembers() {
    static const QStringList codes{QStringLiteral("PM1"), QStringLiteral("PM2"), QStringLiteral("PM3"),
                                   QStringLiteral("PM4"), QStringLiteral("PM5")};
    return codes;
}

void preparePartners(const QString& conn) {
    // Not run through persist: a failure here goes straight to the caller.
    db::Query q(conn);
    q.setSql(QStringLiteral("insert into 客户表(客户编号,客户名称,客户类型,期初余额,期初积分,会员折扣,价格类型) "
                            "values(:c,:n,:t,0,0,1,'单价')"));
    const auto add = [&](const QStringList& codes, const QString& type, const QString& name) {
        for (const QString& code : codes) {
            q.bind(QStringLiteral("c"), code);
            // The name ends with the code, as in 挂账客户PC1, so that each partner's name is
            // different.
            q.bind(QStringLiteral("n"), name + code);
            q.bind(QStringLiteral("t"), type);
            q.exec();
        }
    };
    add(creditCustomers(), QStringLiteral("客户"), QStringLiteral("挂账客户"));
    add(creditSuppliers(), QStringLiteral("供应商"), QStringLiteral("挂账供应商"));
    add(prepaidMembers(), QStringLiteral("会员"), QStringLiteral("预存会员"));
    // Members start with an opening balance of 0, so their credit comes from this top-up alone.
    // The name is composed as in the insert above, to match the customer row.
    for (const QString& code : prepaidMembers())
        partners::insertTopUp(conn, {code, QStringLiteral("预存会员") + code, kTopUp, QStringLiteral("现金"), QString(),
                                     QStringLiteral("探测"), kStore, QDate::currentDate()});
}

int till(const QString& conn, const QString& name, qint64 until, int periodMs) {
    startRun(until);
    Writer w(conn, name, QStringLiteral("07"));  // the tills draw from one sequence
    while (w.nextTick(periodMs)) sellAtTill(w, w.rng.bounded(3) == 0, false);
    return 0;
}

int backOffice(const QString& conn, const QString& name, qint64 until, int periodMs, bool purchases) {
    startRun(until);
    Writer w(conn, name, QStringLiteral("07"));
    for (int i = 0; w.nextTick(periodMs); ++i) {
        // Odd rounds are purchases when these are wanted, so the two kinds alternate, beginning
        // with a sales document.
        if (purchases && i % 2 == 1) savePurchase(w);
        else saveSales(w, periodMs);
    }
    return 0;
}

int financeClerk(const QString& conn, const QString& name, qint64 until) {
    startRun(until);
    Writer w(conn, name, QStringLiteral("09"));
    for (int i = 0; w.nextTick(0); ++i) {
        // Rounds go in threes: a customer settlement, a supplier settlement, then a sale from
        // credit, which is not made when the credit falls short.
        if (i % 3 == 0) settle(w, partners::customerLedger(), w.pick(creditCustomers()));
        else if (i % 3 == 1) settle(w, partners::supplierLedger(), w.pick(creditSuppliers()));
        else sellAtTill(w, true, true);
    }
    return 0;
}

}  // namespace probe
