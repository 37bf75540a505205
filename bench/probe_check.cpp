/*
 * Judges a run of concurrent writers by comparing what they logged as committed with what the
 * database holds. mark() notes the highest row number of each document table before the writers
 * start; check() takes that text back, with the writers' logs and the restart times, once they are
 * done. It reads the logs into memory, gathers the posted documents added since the mark, looks
 * each logged commit up among them and runs further queries for broken documents and balances. All
 * findings go to standard output, and the return value sums them up.
 */
#include "bench/probe_check.h"
#include "bench/probe_writers.h"
#include "partners/partner_balance.h"
#include "platform/db/query.h"
#include "platform/text/money.h"
#include "shell/kept_totals_check.h"
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTextStream>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

namespace probe {

namespace {

// The documents of one kind: header, lines, the ledger of their payments
// and its column naming a document, the header's partner code column.
struct Kind {
    // Names of tables and columns, put into the SQL as text because SQL cannot bind names as
    // parameters.
    QString header, lines, ledger, ledgerDocument, partner;
    const QStringList& partners;
};

// Kind keeps a reference to its partner list, so the lists behind creditCustomers() and
// creditSuppliers() must live as long as this static table.
const std::vector<Kind>& kinds() {
    static const std::vector<Kind> all{
        {QStringLiteral("销售记录表"), QStringLiteral("销售记录明细表"), QStringLiteral("客户余额明细账"),
         QStringLiteral("销售单号"), QStringLiteral("客户编号"), creditCustomers()},
        {QStringLiteral("采购明细表"), QStringLiteral("采购明细记录表"), QStringLiteral("供应商余额明细账"),
         QStringLiteral("进货单号"), QStringLiteral("商号"), creditSuppliers()}};
    return all;
}

void say(const QString& text) { std::printf("%s\n", qUtf8Printable(text)); }

// `since` is bound only if the statement names :since; for other statements the argument is
// ignored and callers pass 0.
qint64 count(const QString& conn, const QString& sql, qint64 since) {
    if (!sql.contains(QStringLiteral(":since"))) return db::Query::scalar(conn, sql).asInteger();
    return db::Query::scalar(conn, sql, {{QStringLiteral("since"), since}}).asInteger();
}

// A committed document or settlement as its writer logged it.
struct Logged {
    // On the same clock as the restart times and `timedFrom`, with which it is compared.
    qint64 at = 0;
    QString what, table, number;
    int lines = 0;
    double amount = 0;
    // Stays -1 for settlements, whose log lines are read without a duration.
    qint64 ms = -1;
};

struct Log {
    QString name;
    std::vector<Logged> committed;
    int starts = 0;
    QMap<QString, int> faults;  // message → how often
};

// A log that cannot be opened gives an empty Log under its name, not an error; it then shows as 0
// committed. Fields are time, kind, then what the kind needs: "1000, sale, XS1, 3, 29.5, 12" is
// document XS1 with 3 lines worth 29.5, committed in 12 ms. Lines with too few fields for their
// kind are skipped.
Log readLog(const QString& path) {
    Log log{QFileInfo(path).completeBaseName(), {}, 0, {}};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return log;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QStringList f = in.readLine().split(u'\t');
        if (f.size() < 2) continue;
        const QString& what = f[1];
        if (what == u"start") ++log.starts;
        if (what == u"fault" && f.size() >= 4) ++log.faults[f[3]];
        if (what == u"message" && f.size() >= 3) ++log.faults[QStringLiteral("（提示框）") + f[2]];
        if ((what == u"sale" || what == u"sales" || what == u"purchase") && f.size() >= 6)
            log.committed.push_back({f[0].toLongLong(), what,
                                     what == u"purchase" ? QStringLiteral("采购明细表") : QStringLiteral("销售记录表"),
                                     f[2], f[3].toInt(), f[4].toDouble(), f[5].toLongLong()});
        // A settlement names its own ledger table in the third field, where documents have their
        // number.
        if (what == u"settle" && f.size() >= 5)
            log.committed.push_back({f[0].toLongLong(), what, f[2], f[3], 0, f[4].toDouble(), -1});
    }
    return log;
}

// A posted document as the database holds it.
struct Held {
    int rows = 0;  // header rows of the number
    int lines = 0;
    double amount = 0;
};

// The left join keeps a posted header without valid lines, and count(l.单号) makes that 0 where
// count(*) would say 1. Grouping by 编号 as well keeps two headers with one number apart, so `rows`
// becomes 2 for them, while lines and amount are those of the row read last.
std::map<QString, Held> postedSince(const QString& conn, const Kind& k, qint64 since) {
    db::Query q(conn);
    q.setSql(QStringLiteral("select h.单号, count(l.单号), sum(l.实价*l.数量) from %1 h left join %2 l "
                            "on l.单号=h.单号 and l.有效<>0 where h.编号>:since and h.有效<>0 and h.运费 is not null "
                            "group by h.编号, h.单号")
                 .arg(k.header, k.lines));
    q.bind(QStringLiteral("since"), since);
    q.open();
    std::map<QString, Held> held;
    for (; !q.eof(); q.next()) {
        Held& h = held[q.field(0).asString()];
        ++h.rows;
        h.lines = int(q.field(1).asInteger());
        h.amount = q.field(2).asNumber();
    }
    return held;
}

// Nearest rank on a sorted copy: for five values p = 0.5 gives ceil(2.5) - 1 = 2, the third
// smallest, and p = 1 the largest. p must be above 0; no values give 0.
double percentile(std::vector<qint64> ms, double p) {
    if (ms.empty()) return 0;
    std::sort(ms.begin(), ms.end());
    return double(ms[std::min(ms.size() - 1, size_t(std::ceil(p * double(ms.size())) - 1))]);
}

}  // namespace

// One line per table, its name and highest 编号 with a space between; an empty table gives 0.
// check() splits the text on exactly this form.
QString mark(const QString& conn) {
    QString text;
    for (const Kind& k : kinds())
        for (const QString& table : {k.header, k.lines})
            text += table + u' ' +
                    QString::number(db::Query::scalar(conn, QStringLiteral("select coalesce(max(编号),0) from ") + table)
                                        .asInteger()) +
                    u'\n';
    return text;
}

// Run it after the writers have stopped, since it reads logs and tables one after another and
// would report a commit made in between. `timedFrom` splits off the warm-up; 0 means there was
// none. Returns 0 if nothing was found wrong and 1 otherwise.
int check(const QString& conn, const QString& markText, const QStringList& logPaths, const QString& restarts,
          qint64 timedFrom) {
    QMap<QString, qint64> since;
    for (const QString& line : markText.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split(u' ');
        // A table absent from the mark reads as 0 later on, which makes its whole content count as
        // new.
        since[f[0]] = f[1].toLongLong();
    }
    std::vector<Log> logs;
    for (const QString& path : logPaths) logs.push_back(readLog(path));

    qint64 lost = 0, duplicates = 0, half = 0, overpaid = 0, overspent = 0, committed = 0;
    std::map<QString, std::map<QString, Held>> held;
    for (const Kind& k : kinds()) {
        // Keyed by header table, the same name readLog puts into Logged::table, so a logged
        // document finds its own kind.
        held[k.header] = postedSince(conn, k, since[k.header]);
        // Covers the whole table, not just rows after the mark, and counts numbers, not surplus
        // rows: one number on three headers adds 1.
        duplicates += count(conn, QStringLiteral("select count(*) from (select 单号 from %1 group by 单号 having count(*)>1) d")
                                      .arg(k.header), 0);
        // Any line counts here, valid or not; a header whose lines are all invalid is not reported
        // by this query.
        const qint64 noLines = count(conn, QStringLiteral("select count(*) from %1 h where h.编号>:since and h.有效<>0 and "
                                                          "not exists (select 1 from %2 l where l.单号=h.单号)")
                                               .arg(k.header, k.lines), since[k.header]);
        // A header whose 运费 is null does not count as a header, so its lines are reported as well.
        const qint64 noHeader = count(conn, QStringLiteral("select count(*) from %1 l where l.编号>:since and not exists "
                                                           "(select 1 from %2 h where h.单号=l.单号 and h.运费 is not null)")
                                                .arg(k.lines, k.header), since[k.lines]);
        half += noLines + noHeader;
        if (noLines + noHeader) say(QStringLiteral("%1: %2 posted headers without lines, %3 lines without their header")
                                        .arg(k.header).arg(noLines).arg(noHeader));
        // Paid beyond the total, by the header or by the ledger rows naming it.
        const QString total = QStringLiteral("(coalesce((select sum(实价*数量) from %1 l where l.单号=h.单号 and l.有效<>0),0)"
                                             "-coalesce(h.优惠金额,0))").arg(k.lines);
        const QString partners = u'\'' + k.partners.join(QStringLiteral("','")) + u'\'';
        // The margin of 0.001 absorbs binary leftovers: with lines of 100 and a discount of 5 the
        // total is 95, so 95.0005 paid passes and 95.01 is counted. Only the listed credit
        // partners are looked at, old documents included.
        const qint64 byHeader = count(conn, QStringLiteral("select count(*) from %1 h where h.有效<>0 and h.%2 in (%3) "
                                                           "and h.已付金额>%4+0.001").arg(k.header, k.partner, partners, total), 0);
        // Without ledger rows the sum is null and the comparison is not true, so an unpaid
        // document is not counted.
        const qint64 byLedger = count(conn, QStringLiteral("select count(*) from %1 h where h.有效<>0 and h.%2 in (%3) and "
                                                           "(select sum(付款金额) from %5 p where p.%6=h.单号)>%4+0.001")
                                                .arg(k.header, k.partner, partners, total, k.ledger, k.ledgerDocument), 0);
        // A document overpaid by both measures adds 2.
        overpaid += byHeader + byLedger;
        if (byHeader + byLedger) say(QStringLiteral("%1: %2 paid beyond the total by the header, %3 by the ledger")
                                         .arg(k.header).arg(byHeader).arg(byLedger));
    }
    // Every committed thing logged is in the database, whole.
    std::vector<qint64> tillMs, officeMs, warmUpMs;
    for (const Log& log : logs)
        for (const Logged& c : log.committed) {
            ++committed;
            bool whole = false;
            if (c.what == u"settle") {
                // One settlement may span several ledger rows under its number, so their sum is
                // compared with the logged amount.
                const double paid = db::Query::scalar(conn, QStringLiteral("select sum(付款金额) from %1 where 单号=:n").arg(c.table),
                                                      {{QStringLiteral("n"), c.number}}).asNumber();
                whole = std::abs(paid - c.amount) < 0.0001;
            } else {
                // Only documents after the mark are in here, so a logged number that exists solely
                // on an older row counts as lost. A number held by two headers fails too, even if
                // its lines and amount agree.
                const auto& docs = held[c.table];
                const auto found = docs.find(c.number);
                // A till sale's amount is its lines at their prices; the
                // purchase's and the document's too.
                whole = found != docs.end() && found->second.rows == 1 && found->second.lines == c.lines &&
                        std::abs(found->second.amount - c.amount) < 0.0001;
                (c.at < timedFrom ? warmUpMs : c.what == u"sale" ? tillMs : officeMs).push_back(c.ms);
            }
            if (!whole) {
                ++lost;
                say(QStringLiteral("not in the database as logged: %1 %2 %3 (%4)").arg(c.what, c.table, c.number, log.name));
            }
        }
    for (const QString& member : prepaidMembers()) {
        const partners::Figure balance = partners::customerBalance(conn, member);
        // Rounded before the sign is tested, so a leftover such as -0.00000001 becomes 0 and is
        // not taken for overspending. No balance counts as 0.
        const double figure = balance ? money::currency(balance->asNumber()) : 0;
        if (figure < 0) {
            ++overspent;
            say(QStringLiteral("prepaid overspent: %1 balance %2").arg(member).arg(figure));
        }
    }
    // An empty result means the kept totals agree; otherwise it holds the text printed with the
    // verdict.
    const std::optional<QString> keptDiffer = shell::keptTotalsDifferNow(conn);

    // Each writer went on after each restart.
    qint64 notRecovered = 0;
    std::vector<qint64> restartTimes;
    // Without a path or a readable file there are no restart times, and the recovery check below
    // finds nothing to report.
    if (QFile file(restarts); !restarts.isEmpty() && file.open(QIODevice::ReadOnly))
        for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts))
            restartTimes.push_back(line.toLongLong());
    for (const Log& log : logs)
        for (size_t i = 0; i < restartTimes.size(); ++i) {
            // The window runs from this restart to the next, and is open-ended after the last.
            // With restarts at 1000 and 2000, a commit at 1500 answers for the first only; the
            // second needs one later than 2000.
            const qint64 from = restartTimes[i], to = i + 1 < restartTimes.size() ? restartTimes[i + 1] : LLONG_MAX;
            const bool again = std::any_of(log.committed.begin(), log.committed.end(),
                                           [&](const Logged& c) { return c.at > from && c.at < to; });
            if (!again) {
                // Counts pairs of writer and restart, so three writers and two restarts can give
                // up to 6.
                ++notRecovered;
                say(QStringLiteral("%1 committed nothing after restart %2").arg(log.name).arg(i + 1));
            }
        }

    // Faults and messages are listed for the reader and do not enter the verdict; a writer may
    // meet an error as long as nothing it logged as committed is lost.
    say(QStringLiteral("-- what the writers met"));
    for (const Log& log : logs) {
        QMap<QString, int> byKind;
        for (const Logged& c : log.committed) ++byKind[c.what];
        QStringList kinds;
        for (auto it = byKind.begin(); it != byKind.end(); ++it) kinds << QStringLiteral("%1 %2").arg(it.value()).arg(it.key());
        say(QStringLiteral("%1: %2 committed (%3), %4 process start(s)").arg(log.name).arg(log.committed.size())
                .arg(kinds.join(QStringLiteral(", "))).arg(log.starts));
        for (auto it = log.faults.begin(); it != log.faults.end(); ++it)
            say(QStringLiteral("    %1 x \"%2\"").arg(it.value()).arg(it.key()));
    }
    say(QStringLiteral("-- commit times"));
    if (timedFrom > 0)
        say(QStringLiteral("before the timed run (each writer's first commits): %1, p50 %2 ms, longest %3 ms")
                .arg(warmUpMs.size()).arg(percentile(warmUpMs, 0.5)).arg(percentile(warmUpMs, 1)));
    say(QStringLiteral("till sales: %1, p50 %2 ms, p99 %3 ms, longest %4 ms")
            .arg(tillMs.size()).arg(percentile(tillMs, 0.5)).arg(percentile(tillMs, 0.99)).arg(percentile(tillMs, 1)));
    // Everything timed that is not a till "sale": documents logged as "sales" or "purchase".
    say(QStringLiteral("back-office documents: %1, p50 %2 ms, p99 %3 ms, longest %4 ms")
            .arg(officeMs.size()).arg(percentile(officeMs, 0.5)).arg(percentile(officeMs, 0.99)).arg(percentile(officeMs, 1)));
    say(QStringLiteral("-- verdicts"));
    say(QStringLiteral("committed and logged: %1").arg(committed));
    say(QStringLiteral("lost: %1").arg(lost));
    say(QStringLiteral("duplicate document numbers: %1").arg(duplicates));
    say(QStringLiteral("half documents: %1").arg(half));
    say(QStringLiteral("over-paid documents: %1").arg(overpaid));
    say(QStringLiteral("prepaid overspent: %1").arg(overspent));
    say(QStringLiteral("kept totals equal fresh sums: %1").arg(keptDiffer ? QStringLiteral("NO, ") + *keptDiffer : QStringLiteral("yes")));
    if (!restartTimes.empty())
        say(QStringLiteral("writers that did not go on after a restart: %1 (of %2 restarts x %3 writers)")
                .arg(notRecovered).arg(restartTimes.size()).arg(logs.size()));
    // At least one commit is required, because empty or unreadable logs would otherwise pass with
    // every count at zero.
    const bool clean = committed > 0 && lost == 0 && duplicates == 0 && half == 0 && overpaid == 0 && overspent == 0 &&
                       !keptDiffer && notRecovered == 0;
    say(clean ? QStringLiteral("VERDICT: clean") : QStringLiteral("VERDICT: FAULT"));
    return clean ? 0 : 1;
}

}  // namespace probe
