/*
 * Builds and runs the SQL behind a list of documents: its rows, its totals, and the posting and
 * deleting of one document. openDocumentList joins the conditions of listConditions to the sums of
 * lineSums; both are written against the header alias h, so the final statement has to keep that
 * alias. Table and column names go into the SQL as text, while filter values and document numbers
 * are bound. Posting and deleting each work in one transaction and answer Missing when the number
 * is blank or no header row matches.
 */
#include "documents/document_list_logic.h"
#include "platform/db/engine_kind.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/db/values.h"
#include "platform/text/number_format.h"
#include "shell/keyword_search.h"

namespace documents {

namespace {

QString utf8(const char* s) {
    return QString::fromUtf8(s);
}

double sumOf(const QString& connStr, const QString& sql, const QVariantHash& params = {}) {
    return db::Query::scalar(connStr, sql, params).asNumber();
}

}  // namespace

// Has to run after the SQL containing the same placeholders is set; openDocumentList keeps that
// order.
void ListConditions::bindTo(db::Query& q) const {
    for (auto it = params.cbegin(); it != params.cend(); ++it) q.bind(it.key(), it.value());
}

// Each condition is added together with its parameter, so the text and the bindings cannot drift
// apart. The posted state and both dates always take part; a blank text filter adds neither
// condition nor parameter.
ListConditions listConditions(const DocumentListFilter& filter, const FilterColumns& columns) {
    QStringList where{filter.posted ? QStringLiteral("h.有效=-1") : QStringLiteral("h.有效=0"),
                      QStringLiteral("h.日期>=:d1"), QStringLiteral("h.日期<=:d2")};
    // Any text other than these two, an empty one included, leaves the cleared state unfiltered.
    if (filter.cleared.trimmed() == u"已清款") where << QStringLiteral("h.已清款=-1");
    if (filter.cleared.trimmed() == u"未清款") where << QStringLiteral("h.已清款=0");
    ListConditions c;
    c.params = {{QStringLiteral("d1"), filter.from}, {QStringLiteral("d2"), db::midnightUpperBound(filter.to)}};
    const auto equal = [&](const QString& value, const QString& column, const char* param) {
        if (value.trimmed().isEmpty()) return;
        where << column + QStringLiteral("=:") + utf8(param);
        c.params.insert(utf8(param), value.trimmed());
    };
    const auto containing = [&](const QString& value, const QString& column, const char* param) {
        if (value.trimmed().isEmpty()) return;
        where << shell::containsCondition(column, utf8(param));
        c.params.insert(utf8(param), shell::likeLiteral(value.trimmed()));
    };
    equal(filter.warehouse, utf8(columns.warehouse), "warehouse");
    equal(filter.staff, utf8(columns.staff), "staff");
    containing(filter.partner, utf8(columns.partner), "partner");
    containing(filter.note, QStringLiteral("h.附加说明"), "note");
    containing(filter.summary, QStringLiteral("h.摘要"), "summary");
    // Both branches bind the same name, so only one may run. With the exact match, "12" finds
    // document 12 alone; otherwise it also finds 112 and 120.
    if (filter.exactNumber)
        equal(filter.number, QStringLiteral("h.单号"), "number");
    else
        containing(filter.number, QStringLiteral("h.单号"), "number");
    c.where = where.join(QStringLiteral(" and "));
    return c;
}

namespace {

// The sums of a document's lines, each as a column of the list: on the file
// a subquery per sum, which the file engine answers along the lines' index
// at once; on the server one lateral subquery gives them all, as each
// descent of the index compares case-insensitive document numbers and
// costs the server more than the sum itself.
struct LineSums {
    QString columns;  // ",本次总额,件数,…" of the select list
    QString join;     // what the server joins to the header, or empty
};

// For the two standard sums the server gets ",s.s0-h.优惠金额 as 本次总额,s.s1 as 件数" plus a join that
// defines s0 and s1. Otherwise each column carries its own subquery and the join stays empty.
LineSums lineSums(const shell::DocumentTables& tables, const std::vector<LineSum>& sums, bool onServer) {
    const QString lines = QStringLiteral(" from ") + utf8(tables.lines) + QStringLiteral(" l where l.单号=h.单号");
    LineSums s;
    QStringList lateral;
    for (const LineSum& sum : sums) {
        const QString summed = QStringLiteral("sum(") + utf8(sum.expression) + u')';
        // The size is read before the sum is appended, so the names count up from s0 and match the
        // lateral select list.
        if (onServer) {
            const QString part = QStringLiteral("s") + QString::number(lateral.size());
            lateral << summed + QStringLiteral(" as ") + part;
            s.columns += u',' + QStringLiteral("s.") + part;
        } else {
            s.columns += QStringLiteral(",(select ") + summed + lines + u')';
        }
        // The discount is subtracted outside the sum because it belongs to the header: inside, it
        // would be taken off once per line.
        if (sum.lessDiscount) s.columns += QStringLiteral("-h.优惠金额");
        s.columns += QStringLiteral(" as ") + utf8(sum.name);
    }
    // An aggregate without grouping gives one row even for a document without lines, so such a
    // document stays in the list, with null sums.
    if (onServer)
        s.join = QStringLiteral(" left join lateral (select ") + lateral.join(u',') + lines + QStringLiteral(") s on true");
    return s;
}

}  // namespace

// Reuses the caller's query: it is closed, given new SQL and bindings, and left open on the rows,
// ordered by 单号.
void openDocumentList(db::Query& q, const QString& connStr, const shell::DocumentTables& tables,
                      const ListSelect& columns, const DocumentListFilter& filter) {
    const QString paid = columns.paidFromPayments
                             ? QStringLiteral("(select sum(p.付款金额) from %1 p where p.%2=h.单号)")
                                   .arg(utf8(tables.ledger), utf8(tables.ledgerDocument))
                             : QStringLiteral("h.已付金额");
    std::vector<LineSum> sums{{"l.实价*l.数量", "本次总额", true}, {"l.数量", "件数", false}};
    sums.insert(sums.end(), columns.furtherSums.begin(), columns.furtherSums.end());
    const LineSums summed = lineSums(tables, sums, db::isServer(connStr));
    const ListConditions where = listConditions(filter, columns.filters);
    q.close();
    q.setConnectionString(connStr);
    // The balance is computed in an outer select because 本次总额 and 已付金额 are aliases of the inner
    // one and can't be used beside their own definitions. With lines worth 500, a discount of 20
    // and 300 paid, 本次总额 is 480 and 欠款余额 180.
    q.setSql(QStringLiteral("select *,本次总额-已付金额 as 欠款余额 from (select ") + utf8(columns.header) + u',' + paid +
             QStringLiteral(" as 已付金额") + summed.columns + QStringLiteral(" from ") + utf8(tables.header) +
             QStringLiteral(" h") + summed.join + QStringLiteral(" where ") + where.where +
             QStringLiteral(") t order by 单号"));
    where.bindTo(q);
    q.open();
}

// Only the period figures follow the date range. The all-time ones come from the stored row of
// 单据汇总表, and the opening balances from 客户表 through a condition inserted as SQL text.
ListTotals listTotals(const QString& connStr, const shell::DocumentTables& tables, const QString& openingCondition,
                      QDate from, QDate to) {
    const QVariantHash range{{QStringLiteral("d1"), from}, {QStringLiteral("d2"), db::midnightUpperBound(to)}};
    const QString header = utf8(tables.header), lines = utf8(tables.lines), ledger = utf8(tables.ledger);
    ListTotals t;
    t.periodPaid = sumOf(
        connStr, QStringLiteral("select sum(付款金额) from %1 where 付款日期>=:d1 and 付款日期<=:d2").arg(ledger), range);
    // Returns are lines with a negative quantity, so with positive prices this total is negative.
    // In Access SQL, ccur rounds to four decimals, which keeps a remainder such as -0.00001 from
    // counting as a return.
    t.periodReturns =
        sumOf(connStr,
              QStringLiteral("select sum(数量*实价) from %1 where 短日期>=:d1 and 短日期<=:d2 and ccur(数量)<0").arg(lines),
              range);
    db::Query kept(connStr);
    // Each kept figure is a base plus a difference column, and only their sum is the current
    // value. The row is found by the header table's name.
    kept.setSql(QStringLiteral("select 单数,优惠+优惠差 as 优惠,金额+金额差 as 金额,退货+退货差 as 退货,付款+付款差 as 付款 "
                               "from 单据汇总表 where 单据=:t"));
    kept.bind(QStringLiteral("t"), header);
    kept.open();
    if (kept.eof()) throw db::DbError(QStringLiteral("单据汇总表 has no row for ") + header);
    t.allCount = int(kept.field(QStringLiteral("单数")).asInteger());
    t.allDiscount = kept.field(QStringLiteral("优惠")).asNumber();
    // Needs allDiscount read first: a kept amount of 1000 with a discount of 50 gives 950.
    t.allAmount = kept.field(QStringLiteral("金额")).asNumber() - t.allDiscount;
    t.allReturns = kept.field(QStringLiteral("退货")).asNumber();
    t.allPaid = kept.field(QStringLiteral("付款")).asNumber();
    t.allOpening = sumOf(connStr, QStringLiteral("select sum(期初余额) from 客户表 where ") + openingCondition);
    return t;
}

QString totalsText(double value) {
    return text::formatFloat(QString(), value);
}

DocumentChange postDocument(const QString& connStr, const shell::DocumentTables& tables, const QString& number) {
    if (number.trimmed().isEmpty()) return DocumentChange::Missing;
    db::Transaction tx(connStr);
    db::Query q(connStr);
    q.setSql(QStringLiteral("update %1 set 有效=-1 where 单号=:n").arg(utf8(tables.header)));
    q.bind(QStringLiteral("n"), number);
    // The header decides whether the document exists. The row count of the lines is ignored, so a
    // document without lines can be posted too.
    if (q.exec() == 0) return DocumentChange::Missing;
    q.setSql(QStringLiteral("update %1 set 有效=-1 where 单号=:n").arg(utf8(tables.lines)));
    q.bind(QStringLiteral("n"), number);
    q.exec();
    tx.commit();
    return DocumentChange::Done;
}

// A partner name narrows only the ledger deletions; header, lines and the further tables go by
// number alone.
DocumentChange deleteDocument(const QString& connStr, const shell::DocumentTables& tables, const QString& number,
                              const std::optional<QString>& partnerName, const QStringList& alsoDelete) {
    if (number.trimmed().isEmpty()) return DocumentChange::Missing;
    db::Transaction tx(connStr);
    db::Query q(connStr);
    // withName must be true exactly when the SQL contains :k, and only when partnerName holds a
    // value, since it is dereferenced here.
    const auto run = [&](const QString& sql, bool withName) {
        q.setSql(sql);
        q.bind(QStringLiteral("n"), number);
        if (withName) q.bind(QStringLiteral("k"), *partnerName);
        return q.exec();
    };
    if (run(QStringLiteral("delete from %1 where 单号=:n").arg(utf8(tables.header)), false) == 0)
        return DocumentChange::Missing;
    run(QStringLiteral("delete from %1 where 单号=:n").arg(utf8(tables.lines)), false);
    // Payments made with the document and those that settled it.
    const QString ofPartner = partnerName ? QStringLiteral(" and 单位名称=:k") : QString();
    // A payment can refer to the document through either column, so the ledger is cleared once by
    // each.
    for (const QString& column : {QStringLiteral("单号"), utf8(tables.ledgerDocument)})
        run(QStringLiteral("delete from %1 where %2=:n").arg(utf8(tables.ledger), column) + ofPartner,
            partnerName.has_value());
    // These tables must have a 单号 column. They are cleared before the commit, so their deletions
    // belong to the same transaction.
    for (const QString& table : alsoDelete) run(QStringLiteral("delete from %1 where 单号=:n").arg(table), false);
    tx.commit();
    return DocumentChange::Done;
}

}  // namespace documents
