/*
 * Builds SQL text for the triggers that keep 库存汇总表, and the formula that nets its sums, from the
 * constant catalogue kTables. For each movement of a table, addNew and takeOld write the
 * statements that count a row in or out, using the key from keyColumns and the row test from
 * counts. stockTriggerStatements joins these into insert, delete and update bodies and passes them
 * to triggerStatement, which wraps them for the dialect. Nothing here runs SQL; callers execute
 * the text.
 */
#include "shell/stock_movements.h"
#include "shell/jet_ddl.h"
#include "shell/trigger_text.h"

namespace shell {

namespace {

// The empty row value is never read: this table has no test column, so counts returns before using
// it.
constexpr Movement kOpening[] = {{"期初数", "期初仓库", +1, ""}};
constexpr Movement kPurchase[] = {{"进货数", "仓库", +1, "-1"}};
constexpr Movement kSale[] = {{"销售数", "发货仓库", -1, "-1"}};
constexpr Movement kStocktake[] = {{"数量差", "仓库", +1, "-1"}};
constexpr Movement kTransfer[] = {{"调出", "来源仓库", -1, "-1"}, {"调入", "目标仓库", +1, "-1"}};
// The values carry their own SQL quotes because counts pastes them in unescaped. A row holds one
// kind at a time, so it counts for at most one of the two movements.
constexpr Movement kAssembly[] = {{"拆开", "仓库", -1, "'拆开'"}, {"生成", "仓库", +1, "'生成'"}};

constexpr MovementTable kTables[] = {
    {"颜色尺码表", "", "期初数量", "期初进价", "", kOpening},
    {"采购明细记录表", "有效", "数量", "实价", "短日期", kPurchase},
    {"销售记录明细表", "有效", "数量", "进价", "短日期", kSale},
    {"盘点明细记录表", "有效", "数量差", "进价", "日期", kStocktake},
    {"调拨明细表", "有效", "调拨数", "进价", "日期", kTransfer},
    {"拆装记录明细表", "拆装类别", "数量", "进价", "日期", kAssembly},
};

const QString kTotals = QStringLiteral("\"库存汇总表\"");

// The test that a row (OLD or NEW) counts for `m`; empty when every row does.
QString counts(const MovementTable& t, const Movement& m, const QString& row) {
    if (!*t.testColumn) return {};
    // A NULL in the test column makes this comparison null, so such a row does not count.
    return row + u'.' + quoted(str(t.testColumn)) + QStringLiteral(" = ") + str(m.rowValue);
}

QString andThen(const QString& condition) {
    return condition.isEmpty() ? QString() : condition + QStringLiteral(" AND ");
}

// The warehouse first, then the SKU columns, as the totals are keyed.
QStringList keyColumns(const Movement& m) {
    QStringList keys{str(m.warehouse)};
    for (const char* column : kSkuColumns) keys << str(column);
    return keys;
}

// The totals row of the key a row (OLD or NEW) counts under.
QString sameKey(TriggerDialect d, const Movement& m, const QString& row) {
    QStringList parts;
    const QStringList keys = keyColumns(m);
    // The totals call this column 仓库 whatever the row's own table calls it; the SKU columns share
    // one name on both sides. NULL must match NULL here, or a row without a colour would never
    // find its totals row.
    parts << sameValue(d, QStringLiteral("\"仓库\""), row + u'.' + quoted(keys.front()));
    for (qsizetype i = 1; i < keys.size(); ++i) parts << sameValue(d, quoted(keys[i]), row + u'.' + quoted(keys[i]));
    return parts.join(QStringLiteral(" AND "));
}

// `op` tells whether the row is counted in or out, not the movement's direction: a new sale of 3
// raises 销售数 by 3, and the minus comes in with stockFormula. The text has no WHERE yet; the caller
// must append one, or the whole table would be updated.
QString sumChange(TriggerDialect d, const MovementTable& t, const Movement& m, const QString& row, char op) {
    const QString sum = quoted(str(m.totalsColumn));
    const QString sign(QLatin1Char{op});
    return QStringLiteral("  UPDATE %1 SET %2 = %3, \"行数\" = \"行数\" %4 1\n")
        .arg(kTotals, sum,
             rounded(d, QStringLiteral("%1 %2 coalesce(%3.%4, 0)").arg(sum, sign, row, quoted(str(t.quantity))), 4),
             sign);
}

// A NEW row counted in: its key's row made when missing, then its quantity added.
QString addNew(TriggerDialect d, const MovementTable& t, const Movement& m, const QString& guard) {
    // The order must match the column list of the INSERT below, so a change to kSkuColumns needs
    // the same change there.
    QStringList values;
    for (const QString& key : keyColumns(m)) values << QStringLiteral("NEW.") + quoted(key);
    // The row starts with 行数 0 because the UPDATE that follows adds the 1. The INSERT has to come
    // first, or the first row of a new key would find nothing to update.
    return QStringLiteral("  INSERT INTO %1 (\"仓库\",\"商品编号\",\"颜色\",\"尺码\",\"条码\",\"批次\",\"行数\")\n")
               .arg(kTotals) +
           QStringLiteral("  SELECT ") + values.join(QStringLiteral(", ")) + QStringLiteral(", 0\n") +
           QStringLiteral("  WHERE ") + andThen(guard) + QStringLiteral("NOT EXISTS (SELECT 1 FROM ") + kTotals +
           QStringLiteral(" WHERE ") + sameKey(d, m, QStringLiteral("NEW")) + QStringLiteral(");\n") +
           sumChange(d, t, m, QStringLiteral("NEW"), '+') + QStringLiteral("  WHERE ") + andThen(guard) +
           sameKey(d, m, QStringLiteral("NEW")) + QStringLiteral(";\n");
}

// An OLD row counted out: its quantity taken back, and its key's row gone
// once no row counts under it.
QString takeOld(TriggerDialect d, const MovementTable& t, const Movement& m, const QString& guard) {
    const QString key = sameKey(d, m, QStringLiteral("OLD"));
    // The count drops before the DELETE looks at it: 行数 going 2 to 1 keeps the row, 1 to 0 removes
    // it.
    return sumChange(d, t, m, QStringLiteral("OLD"), '-') + QStringLiteral("  WHERE ") + andThen(guard) + key +
           QStringLiteral(";\n  DELETE FROM ") + kTotals + QStringLiteral(" WHERE \"行数\" = 0 AND ") + key +
           QStringLiteral(";\n");
}

// The tests of the rows that count for any movement, each once.
QStringList anyCounts(const MovementTable& t, const QString& row) {
    QStringList tests;
    for (const Movement& m : t.movements) {
        const QString test = counts(t, m, row);
        // Both movements of a transfer give the same test, which is kept once; the two kinds of an
        // assembly line give two.
        if (!test.isEmpty() && !tests.contains(test)) tests << test;
    }
    return tests;
}

// The columns whose change moves stock: per movement its test, quantity,
// warehouse and SKU columns, each once.
QStringList watchedColumns(const MovementTable& t) {
    // For 调拨明细表 this gives nine columns: 有效, 调拨数, 来源仓库, the five SKU columns and 目标仓库. Cost and
    // date are left out, so changing them alone leaves the totals untouched.
    QStringList columns;
    for (const Movement& m : t.movements) {
        QStringList own;
        if (*t.testColumn) own << str(t.testColumn);
        own << str(t.quantity) << keyColumns(m);
        for (const QString& column : own)
            if (!columns.contains(column)) columns << column;
    }
    return columns;
}

}  // namespace

// The span and the pointers from movementTable refer to constants that live as long as the
// program; callers free nothing.
std::span<const MovementTable> movementTables() {
    return kTables;
}

const MovementTable* movementTable(const QString& table) {
    for (const MovementTable& t : kTables)
        if (table.compare(str(t.table), Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

QString stockFormula() {
    QString formula;
    for (const MovementTable& t : kTables)
        for (const Movement& m : t.movements) {
            // The full result is 期初数+进货数-销售数+数量差-调出+调入-拆开+生成; the first term gets no leading plus.
            if (m.sign < 0) formula += u'-';
            else if (!formula.isEmpty()) formula += u'+';
            formula += str(m.totalsColumn);
        }
    return formula;
}

QStringList stockTriggerNames(const MovementTable& table) {
    const QString prefix = str(table.table) + QStringLiteral("_库存_");
    // stockTriggerStatements picks these by position, so the order insert, delete, update must
    // stay.
    return {prefix + QStringLiteral("ins"), prefix + QStringLiteral("del"), prefix + QStringLiteral("upd")};
}

QStringList stockTriggerStatements(const MovementTable& t, TriggerDialect d) {
    const QString table = str(t.table);
    const QStringList names = stockTriggerNames(t);
    // With one movement the trigger's WHEN is its test already; with two,
    // each statement names the rows it is for.
    const bool several = t.movements.size() > 1;
    QString inserted, deleted, taken, added;
    for (const Movement& m : t.movements) {
        inserted += addNew(d, t, m, several ? counts(t, m, QStringLiteral("NEW")) : QString());
        deleted += takeOld(d, t, m, several ? counts(t, m, QStringLiteral("OLD")) : QString());
        // An update always needs the guards, even with one movement, because its WHEN passes if
        // either OLD or NEW counts. When 有效 of a sale goes from 0 to -1, the OLD part does nothing
        // and the NEW part adds the quantity.
        taken += takeOld(d, t, m, counts(t, m, QStringLiteral("OLD")));
        added += addNew(d, t, m, counts(t, m, QStringLiteral("NEW")));
    }
    const QStringList columns = watchedColumns(t);
    const QStringList tests = anyCounts(t, QStringLiteral("OLD")) + anyCounts(t, QStringLiteral("NEW"));
    const QString anyChange = anyChanged(d, columns);
    // Without tests the first bracket would be empty and the SQL invalid. The brackets are needed
    // because AND binds tighter than OR.
    const QString updateWhen = tests.isEmpty() ? anyChange
                                               : QStringLiteral("(%1) AND (%2)")
                                                     .arg(tests.join(QStringLiteral(" OR ")), anyChange);
    const QString newRows = anyCounts(t, QStringLiteral("NEW")).join(QStringLiteral(" OR "));
    const QString oldRows = anyCounts(t, QStringLiteral("OLD")).join(QStringLiteral(" OR "));
    // The update takes the old values out before adding the new ones, so a totals row with a
    // single counted row under it is deleted and inserted again even when its key stays the same.
    return {
        triggerStatement(d, names[0], QStringLiteral("INSERT"), table, newRows, inserted),
        triggerStatement(d, names[1], QStringLiteral("DELETE"), table, oldRows, deleted),
        triggerStatement(d, names[2], updateOf(columns), table, updateWhen, taken + added),
    };
}

}  // namespace shell
