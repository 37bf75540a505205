#include "shell/kept_totals_check.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/schema_objects.h"
#include "platform/db/transaction.h"
#include "platform/os/debug_log.h"
#include "shell/customer_figures.h"
#include "shell/document_totals.h"
#include "shell/stock.h"
#include <QElapsedTimer>
#include <algorithm>
#include <cmath>
#include <map>

namespace shell {

namespace {

// How long each step of the check took goes to the debug log: a large
// shop's check is slow somewhere, and that says where.
class CheckClock {
public:
    CheckClock() { timer_.start(); }
    void done(const QString& step) {
        os::debugLog(QStringLiteral("kept totals check: %1 in %2 ms").arg(step).arg(timer_.restart()));
    }

private:
    QElapsedTimer timer_;
};

// The tables of kept totals: the stock, the customers' figures with their
// groups, the lists' all-time figures.
QStringList keptTables() {
    QStringList tables{QStringLiteral("库存汇总表")};
    for (const CustomerFigure& f : customerFigures())
        tables << QString::fromUtf8(f.table) << QString::fromUtf8(f.groups.table);
    tables << QStringLiteral("单据汇总表");
    return tables;
}

// What a kept table's rows read as: the keys as they are, each number at 4
// decimals as the programs read it. A column X差 beside a column X is the
// rounding error X carries (a compensated sum): the two read as one.
struct Reading {
    QStringList keys, numbers;
};

Reading readingOf(const StoredColumns& t) {
    Reading reading;
    for (const QString& c : t.columns) {
        const QString error = c + QStringLiteral("差");
        if (c.endsWith(QStringLiteral("差")) && t.columns.contains(c.chopped(1))) continue;
        if (!t.numbers.contains(c))
            reading.keys << c;
        else if (t.columns.contains(error))
            reading.numbers << QStringLiteral("ccur(%1+%2)").arg(c, error);
        else
            reading.numbers << QStringLiteral("ccur(%1)").arg(c);
    }
    return reading;
}

// Two readings of one figure that agree as far as a double holds it: a sum
// beyond ten million, kept row by row or taken at once, differs in its last
// bits, and those reach the fourth decimal. Kept over hundreds of thousands
// of rows (the walk-in customer's points), each addition rounded, it drifts
// further: some hundred-billionths of the figure.
bool sameFigure(double kept, double fresh) {
    return std::abs(kept - fresh) <= std::max(std::abs(kept), std::abs(fresh)) * 1e-10 + 1e-9;
}

// How many differing rows the comparison looks at before it calls the
// tables different.
constexpr int kMostDiffering = 1000;

// The rows of table `t`'s copy `from` that its copy `less` does not hold as
// the programs read them, by their keys (in the case the keys compare
// without); null when there are too many to pair. A row stored alike in both
// reads alike, so only the rows stored differently are read: reading rounds
// every figure of a row, and a large table's rows are nearly all alike. As a
// kept table holds one row per key, a row read alike can only be its key's
// row of the other side, which is among those stored differently too.
std::optional<std::map<QString, std::vector<double>>> rowsNotIn(const QString& serverConnStr, const StoredColumns& t,
                                                                 const QString& from, const QString& less) {
    const Reading reading = readingOf(t);
    const QString values = (reading.keys + reading.numbers).join(u',');
    const QString stored = t.columns.join(u',');
    const auto storedOnlyIn = [&](const QString& one, const QString& other) {
        return QStringLiteral("(select %1 from %2 except select %1 from %3)").arg(stored, one, other);
    };
    db::Query rows(serverConnStr);
    rows.setSql(QStringLiteral("select %1 from %2 as 这边 except select %1 from %3 as 那边")
                    .arg(values, storedOnlyIn(from, less), storedOnlyIn(less, from)));
    rows.openFirst(kMostDiffering + 1);
    std::map<QString, std::vector<double>> byKey;
    for (int n = 0; !rows.eof(); rows.next(), ++n) {
        if (n == kMostDiffering) return std::nullopt;
        QStringList key;
        std::vector<double> numbers;
        for (int c = 0; c < rows.fieldCount(); ++c) {
            if (c < reading.keys.size())
                key << (rows.field(c).isNull() ? QStringLiteral("\\N") : rows.field(c).asString().toCaseFolded());
            else
                numbers.push_back(rows.field(c).asNumber());
        }
        byKey[key.join(u'\t')] = numbers;
    }
    return byKey;
}

// Whether the kept table `copy` (as it came over) and `fresh` (summed
// afresh) differ as the programs read them; the differing rows go to the
// debug log.
bool keptDiffers(const QString& serverConnStr, const StoredColumns& t, const QString& copy, const QString& fresh) {
    const auto kept = rowsNotIn(serverConnStr, t, copy, fresh);
    const auto summed = rowsNotIn(serverConnStr, t, fresh, copy);
    if (!kept || !summed) {
        os::debugLog(QStringLiteral("kept totals of %1 differ from the fresh sums in many rows").arg(t.name));
        return true;
    }
    bool differs = kept->size() != summed->size();
    for (const auto& [key, numbers] : *kept) {
        const auto other = summed->find(key);
        bool same = other != summed->end();
        for (size_t i = 0; same && i < numbers.size(); ++i) same = sameFigure(numbers[i], other->second[i]);
        if (!same) {
            QStringList figures;
            for (size_t i = 0; i < numbers.size(); ++i)
                figures << QString::number(numbers[i], 'f', 4) + u'/' +
                               (other == summed->end() ? QStringLiteral("-") : QString::number(other->second[i], 'f', 4));
            os::debugLog(QStringLiteral("kept total not as summed afresh: %1: %2: %3 (kept/fresh)")
                             .arg(t.name, key, figures.join(u' ')));
        }
        differs = differs || !same;
    }
    return differs;
}

}  // namespace

std::optional<QString> keptTotalsDiffer(const QString& serverConnStr, const std::vector<StoredColumns>& tables,
                                        const std::function<void(const QString&)>& say) {
    std::vector<const StoredColumns*> kept;
    for (const QString& name : keptTables())
        for (const StoredColumns& t : tables)
            if (t.name.compare(name, Qt::CaseInsensitive) == 0) kept.push_back(&t);
    CheckClock clock;
    const auto conn = db::Connection::shared(serverConnStr);
    for (const StoredColumns* t : kept)
        conn->execScript(QStringLiteral("CREATE TEMP TABLE 核对前_%1 AS SELECT %2 FROM %1").arg(t->name, t->columns.join(u',')));
    // The stock statement's fresh sums in place of the kept ones at once:
    // the rebuild's diffing, made for a database in use, pairs keys that may
    // be NULL, which the server does row by row.
    const QString stock = QStringLiteral("库存汇总表");
    const StoredColumns* stockTable = nullptr;
    for (const StoredColumns* t : kept)
        if (t->name.compare(stock, Qt::CaseInsensitive) == 0) stockTable = t;
    clock.done(QStringLiteral("kept totals set aside"));
    say(QStringLiteral("正在核对库存……"));
    if (stockTable) {
        conn->execScript(QStringLiteral("DELETE FROM ") + stock);
        conn->execScript(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM (%3) WHERE 行数<>0")
                             .arg(stock, stockTable->columns.join(u','), freshStockTotalsSql()));
    }
    clock.done(QStringLiteral("stock summed afresh"));
    say(QStringLiteral("正在核对客户的余额和积分……"));
    rebuildCustomerFigures(serverConnStr);
    clock.done(QStringLiteral("customer figures summed afresh"));
    say(QStringLiteral("正在核对单据的合计……"));
    for (const DocumentTables& kind : kDocumentKinds) fillDocumentTotals(serverConnStr, kind);
    clock.done(QStringLiteral("list totals summed afresh"));
    say(QStringLiteral("正在比较汇总数……"));
    std::optional<QString> differing;
    for (const StoredColumns* t : kept) {
        const QString copy = QStringLiteral("temp.核对前_") + t->name;
        // Both sides as they are now: the refill left the table three times
        // the rows it had, to the planner, and the copy was never looked at;
        // so planned, a large table's comparison sorted on disk.
        conn->execScript(QStringLiteral("ANALYZE %1; ANALYZE %2").arg(t->name, copy));
        if (!differing && keptDiffers(serverConnStr, *t, copy, t->name)) differing = t->name;
        conn->execScript(QStringLiteral("DROP TABLE ") + copy);
        clock.done(t->name + QStringLiteral(" compared"));
    }
    return differing;
}

std::optional<QString> keptTotalsDifferNow(const QString& serverConnStr) {
    std::vector<StoredColumns> tables;
    for (const QString& name : keptTables()) {
        StoredColumns t{name, {}, {}};
        db::Query q(serverConnStr);
        // The hidden row number is no column of the shop's, and a generated
        // one follows the columns it is made of.
        q.setSql(QStringLiteral("select attname, format_type(atttypid, atttypmod) from pg_attribute "
                                "where attrelid = cast(:t as regclass) and attnum > 0 and not attisdropped "
                                "and attgenerated = '' and attname <> 'rowid' order by attnum"));
        q.bind(QStringLiteral("t"), db::quotedName(name));
        q.open();
        for (; !q.eof(); q.next()) {
            t.columns << q.field(0).asString();
            const QString type = q.field(1).asString();
            if (type == QLatin1String("bigint") || type == QLatin1String("double precision")) t.numbers << t.columns.last();
        }
        tables.push_back(std::move(t));
    }
    // Never committed: the fresh sums stand in the kept ones' place only
    // for the comparison.
    db::Transaction check(serverConnStr);
    return keptTotalsDiffer(serverConnStr, tables, [](const QString&) {});
}

}  // namespace shell
