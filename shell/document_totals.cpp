#include "shell/document_totals.h"
#include "platform/db/query.h"
#include "shell/jet_ddl.h"
#include "shell/trigger_text.h"
#include <span>

namespace shell {

namespace {

// One sum of the kept row: the product of `factors` of each row that counts,
// only where `onlyBelow` (when given) is below zero at currency scale. The
// sum carries its rounding error in the column named after it with 差.
struct TotalsSum {
    const char* column;
    std::span<const char* const> factors;
    const char* onlyBelow;
};

// What one of a kind's tables adds to its row: the rows posted (有效 = -1)
// or every row, counted in 单数 or not, and its sums.
struct TotalsSource {
    bool postedOnly;
    bool counted;
    std::span<const TotalsSum> sums;
};

constexpr const char* kDiscount[] = {"优惠金额"};
constexpr const char* kLineAmount[] = {"实价", "数量"};
constexpr const char* kPayment[] = {"付款金额"};

constexpr TotalsSum kHeaderSums[] = {{"优惠", kDiscount, nullptr}};
// A return is a line whose quantity is below zero at currency scale.
constexpr TotalsSum kLineSums[] = {{"金额", kLineAmount, nullptr}, {"退货", kLineAmount, "数量"}};
constexpr TotalsSum kLedgerSums[] = {{"付款", kPayment, nullptr}};

constexpr TotalsSource kHeaderTotals{true, true, kHeaderSums};
constexpr TotalsSource kLineTotals{true, false, kLineSums};
constexpr TotalsSource kLedgerTotals{false, false, kLedgerSums};

QString posted(const QString& row) {
    return rowColumn(row, QStringLiteral("有效")) + QStringLiteral(" = -1");
}

// What a row (OLD, taken away, or NEW, added) adds to `sum`.
QString amount(const TotalsSum& sum, const QString& row) {
    QStringList factors;
    for (const char* factor : sum.factors) factors << rowColumn(row, str(factor));
    const QString value = (row == kOld ? QStringLiteral("-") : QString()) + QStringLiteral("coalesce(") +
                          factors.join(QStringLiteral(" * ")) + QStringLiteral(", 0)");
    if (!sum.onlyBelow) return value;
    return QStringLiteral("CASE WHEN %1 <= -0.00005 THEN %2 ELSE 0 END").arg(rowColumn(row, str(sum.onlyBelow)), value);
}

// `value` added to the sum `column`, its rounding error to the column's 差
// (the exact remainder of the addition, whichever addend is the larger).
QString compensated(const QString& column, const QString& value) {
    const QString c = quoted(column), error = quoted(column + QStringLiteral("差"));
    return QStringLiteral("%1 = %1 + (%2), %3 = %3 + CASE WHEN abs(%1) >= abs(%2) THEN (%1 - (%1 + (%2))) + (%2) "
                          "ELSE ((%2) - (%1 + (%2))) + %1 END")
        .arg(c, value, error);
}

QString change(const DocumentTables& kind, const TotalsSource& source, const QString& row, bool guarded) {
    QStringList sets;
    if (source.counted) sets << (row == kOld ? QStringLiteral("\"单数\" = \"单数\" - 1") : QStringLiteral("\"单数\" = \"单数\" + 1"));
    for (const TotalsSum& sum : source.sums) sets << compensated(str(sum.column), amount(sum, row));
    return QStringLiteral("  UPDATE \"单据汇总表\" SET %1\n  WHERE %2\"单据\" = '%3';\n")
        .arg(sets.join(QStringLiteral(", ")), guarded ? posted(row) + QStringLiteral(" AND ") : QString(),
             str(kind.header));
}

// The columns whose change moves the sums: the posted flag, then each
// factor and test column once.
QStringList watchedColumns(const TotalsSource& source) {
    QStringList columns;
    if (source.postedOnly) columns << QStringLiteral("有效");
    for (const TotalsSum& sum : source.sums) {
        for (const char* factor : sum.factors)
            if (!columns.contains(str(factor))) columns << str(factor);
        if (sum.onlyBelow && !columns.contains(str(sum.onlyBelow))) columns << str(sum.onlyBelow);
    }
    return columns;
}

void addTriggers(TriggerDialect d, std::vector<TotalsTrigger>& to, const DocumentTables& kind, const char* tableName,
                 const TotalsSource& source) {
    const QString table = str(tableName), prefix = table + QStringLiteral("_单据汇总_");
    const bool test = source.postedOnly;
    const QStringList watched = watchedColumns(source);
    const QString updateWhen = test ? QStringLiteral("(%1 OR %2) AND (%3)").arg(posted(kOld), posted(kNew), anyChanged(d, watched))
                                    : anyChanged(d, watched);
    const QString ins = prefix + QStringLiteral("ins"), del = prefix + QStringLiteral("del"),
                  upd = prefix + QStringLiteral("upd");
    to.push_back({ins, triggerStatement(d, ins, QStringLiteral("INSERT"), table, test ? posted(kNew) : QString(),
                                        change(kind, source, kNew, false))});
    to.push_back({del, triggerStatement(d, del, QStringLiteral("DELETE"), table, test ? posted(kOld) : QString(),
                                        change(kind, source, kOld, false))});
    to.push_back({upd, triggerStatement(d, upd, updateOf(watched), table, updateWhen,
                                        change(kind, source, kOld, test) + change(kind, source, kNew, test))});
}

}  // namespace

std::vector<TotalsTrigger> documentTotalsTriggers(TriggerDialect d) {
    std::vector<TotalsTrigger> triggers;
    for (const DocumentTables& kind : kDocumentKinds) {
        addTriggers(d, triggers, kind, kind.header, kHeaderTotals);
        addTriggers(d, triggers, kind, kind.lines, kLineTotals);
        addTriggers(d, triggers, kind, kind.ledger, kLedgerTotals);
    }
    return triggers;
}

void fillDocumentTotals(const QString& connStr, const DocumentTables& tables) {
    db::Query q(connStr);
    // The kind's row is written whole: its running rounding differences start
    // again from the sums. ("where true" keeps the upsert's ON from being
    // read as a join's.)
    q.setSql(QStringLiteral("insert into 单据汇总表(单据,单数,优惠,金额,退货,付款) select :t,"
                            "(select count(编号) from %1 where 有效=-1),"
                            "coalesce((select sum(优惠金额) from %1 where 有效=-1),0),"
                            "coalesce(l.金额,0),coalesce(l.退货,0),"
                            "coalesce((select sum(付款金额) from %3),0) "
                            "from (select sum(实价*数量) as 金额,sum(case when ccur(数量)<0 then 实价*数量 end) as 退货 "
                            "from %2 where 有效=-1) l where true "
                            "on conflict (单据) do update set 单数=excluded.单数,优惠=excluded.优惠,优惠差=0,"
                            "金额=excluded.金额,金额差=0,退货=excluded.退货,退货差=0,付款=excluded.付款,付款差=0")
                 .arg(str(tables.header), str(tables.lines), str(tables.ledger)));
    q.bind(QStringLiteral("t"), str(tables.header));
    q.exec();
}

}  // namespace shell
