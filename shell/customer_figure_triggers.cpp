#include "shell/customer_figures.h"
#include "shell/jet_ddl.h"
#include "shell/trigger_text.h"

namespace shell {

namespace {

// A balance counts what the customer owes against the customer: the posted
// lines' value with its sign turned, each discount given back, the ledger's
// payments and the opening balance for the customer. Points count the posted
// lines not at a special price, less each discount, the points ledger and the
// opening points. Partner rows of suppliers count in neither.
constexpr RowTest kPostedLine[] = {{"有效", "= -1"}};
constexpr RowTest kPostedLineWithPoints[] = {{"有效", "= -1"}, {"特价", "= 0"}};
constexpr RowTest kCustomer[] = {{"客户类型", "<> '供应商'"}};

constexpr const char* kBalanceGroupKeys[] = {"单号", kFigureLineName, kFigureLineCode};
constexpr const char* kPointsGroupKeys[] = {"短日期", kFigureLineName, kFigureLineCode, "单号", "录入员", "备注"};

constexpr FigureRows kBalanceRows[] = {
    {"客户余额明细账", "单位名称", "单位编号", "付款金额", {}, false},
    {"客户表", "客户名称", "客户编号", "期初余额", kCustomer, true},
};
constexpr FigureRows kPointsRows[] = {
    {"积分明细账", "客户名称", "客户编号", "操作积分", {}, false},
    {"客户表", "客户名称", "客户编号", "期初积分", kCustomer, false},
};

constexpr CustomerFigure kFigures[] = {
    {"客户余额汇总", "余额", {"客户余额分组", kBalanceGroupKeys, kPostedLine, -1, '+'}, kBalanceRows},
    {"客户积分汇总", "积分", {"客户积分分组", kPointsGroupKeys, kPostedLineWithPoints, +1, '-'}, kPointsRows},
};

QString q(const char* name) {
    return quoted(str(name));
}

// The test of `tests` on a row; several are bracketed together, so that the
// test reads as one term wherever it stands.
QString rowTest(std::span<const RowTest> tests, const QString& row) {
    QStringList parts;
    for (const RowTest& t : tests) parts << rowColumn(row, str(t.column)) + u' ' + str(t.comparison);
    return parts.size() > 1 ? u'(' + parts.join(QStringLiteral(" AND ")) + u')' : parts.join(QString());
}

QString guarded(std::span<const RowTest> tests, const QString& row) {
    return tests.empty() ? QString() : rowTest(tests, row) + QStringLiteral(" AND ");
}

QStringList testColumns(std::span<const RowTest> tests) {
    QStringList columns;
    for (const RowTest& t : tests) columns << str(t.column);
    return columns;
}

// The key columns of a figure's row, as an insert lists them.
QString figureKeyColumns() {
    return q(kFigureName) + u',' + q(kFigureCode);
}

// The figure's row of the customer a row (OLD or NEW) names.
QString figureKey(TriggerDialect d, const QString& name, const QString& code, const QString& row) {
    return sameValue(d, q(kFigureName), rowColumn(row, name)) + QStringLiteral(" AND ") +
           sameValue(d, q(kFigureCode), rowColumn(row, code));
}

// The group of a figure a row (OLD or NEW) of the lines or of the group
// table itself belongs to.
QString sameGroup(TriggerDialect d, const FigureGroups& g, const QString& row) {
    QStringList parts;
    for (const char* key : g.keys) parts << sameValue(d, q(key), rowColumn(row, str(key)));
    return parts.join(QStringLiteral(" AND "));
}

// The group row a trigger of the group table follows: the file engine names
// it by its row id; on the server, where the table has no key of its own, its
// group is unique to it.
QString thisGroupRow(TriggerDialect d, const FigureGroups& g) {
    return d == TriggerDialect::File ? QStringLiteral("rowid = NEW.rowid") : sameGroup(d, g, kNew);
}

// The sum of a column over a group's rows, 0.0 when there are none.
QString totalOf(TriggerDialect d, const QString& value) {
    return d == TriggerDialect::File ? QStringLiteral("total(%1)").arg(value)
                                     : QStringLiteral("coalesce(sum(%1), 0)::double precision").arg(value);
}

// Where the triggers of one table go, each named after the table and the
// event it follows.
struct TriggerSet {
    TriggerDialect dialect;
    std::vector<FigureTrigger>& into;
    QString table, prefix;
    void add(const char* suffix, const QString& event, const QString& when, const QString& body,
             bool groupPart = false) const {
        const QString name = prefix + QString::fromLatin1(suffix);
        into.push_back({name, triggerStatement(dialect, name, event, table, when, body), groupPart});
    }
};

// The statement that works out the part of its figure of each group row of
// `f` that `where` chooses (empty: every row) from the row's line sum and its
// document's header rows; `row` names the group row (NEW in a trigger).
QString groupPartStatement(TriggerDialect d, const CustomerFigure& f, const QString& row, const QString& where) {
    const bool file = d == TriggerDialect::File;
    const QString partValue =
        QStringLiteral("%4 * %1 %2 %3")
            .arg(totalOf(d, QStringLiteral("CASE WHEN \"优惠\" IS NOT NULL THEN \"头数\" END")),
                 QString(QLatin1Char(f.groups.discount)), totalOf(d, QStringLiteral("\"优惠\"")),
                 rowColumn(row, QStringLiteral("金额")));
    return QStringLiteral(
               "  UPDATE %1 SET (\"值\", \"值行数\", \"值非空数\") = (\n"
               "    SELECT CASE WHEN %7 > 0 THEN %2 ELSE 0 END,\n"
               "      CASE WHEN %8 > 0 THEN %3(1, count(*)) ELSE 0 END,\n"
               "      CASE WHEN %7 > 0 THEN count(\"优惠\") ELSE 0 END\n"
               "    FROM (SELECT \"优惠金额\" AS \"优惠\", count(*) AS \"头数\" FROM %4 WHERE \"单号\" = %9 "
               "GROUP BY \"优惠金额\")%5)\n"
               "%6;\n")
        .arg(q(f.groups.table), rounded(d, partValue, 8), file ? QStringLiteral("max") : QStringLiteral("greatest"),
             q(kFigureHeaders), file ? QString() : QStringLiteral(" AS \"头\""),
             where.isEmpty() ? QString() : QStringLiteral("  WHERE ") + where,
             rowColumn(row, QStringLiteral("有值行数")), rowColumn(row, QStringLiteral("行数")),
             rowColumn(row, QStringLiteral("单号")));
}

// The triggers of a group table: its part worked out whenever its line sum
// changes (also as it is made), and that part carried into the figure.
void addGroupTableTriggers(TriggerDialect d, std::vector<FigureTrigger>& into, const CustomerFigure& f) {
    const QString groups = str(f.groups.table);
    const TriggerSet set{d, into, groups, groups + QStringLiteral("_往来_")};
    const QString figure = q(f.table), column = q(f.column);
    const QString name = str(kFigureLineName), code = str(kFigureLineCode);
    const QString part = groupPartStatement(d, f, kNew, thisGroupRow(d, f.groups));
    const QString removed = QStringLiteral(
        "  UPDATE %1 SET %2 = %4, \"行数\" = \"行数\" - OLD.\"值行数\", "
        "\"非空数\" = \"非空数\" - OLD.\"值非空数\"\n"
        "  WHERE %3;\n"
        "  DELETE FROM %1 WHERE \"行数\" = 0 AND %3;\n")
                                .arg(figure, column, figureKey(d, name, code, kOld),
                                     rounded(d, column + QStringLiteral(" - OLD.\"值\""), 8));
    const QString changed = QStringLiteral(
        "  UPDATE %1 SET %2 = %7, \"行数\" = \"行数\" + NEW.\"值行数\" - OLD.\"值行数\", "
        "\"非空数\" = \"非空数\" + NEW.\"值非空数\" - OLD.\"值非空数\"\n"
        "  WHERE %3;\n"
        "  INSERT INTO %1 (%6,%2,\"行数\",\"非空数\") SELECT %4, %5, %8, "
        "NEW.\"值行数\" - OLD.\"值行数\", NEW.\"值非空数\" - OLD.\"值非空数\"\n"
        "  WHERE %9;\n"
        "  DELETE FROM %1 WHERE \"行数\" = 0 AND %3;\n")
                                .arg(figure, column, figureKey(d, name, code, kNew), rowColumn(kNew, name),
                                     rowColumn(kNew, code), figureKeyColumns(),
                                     rounded(d, column + QStringLiteral(" + NEW.\"值\" - OLD.\"值\""), 8),
                                     rounded(d, QStringLiteral("NEW.\"值\" - OLD.\"值\""), 8), noRowChanged(d));
    const QStringList sums{QStringLiteral("金额"), QStringLiteral("行数"), QStringLiteral("有值行数")};
    const QStringList values{QStringLiteral("值"), QStringLiteral("值行数"), QStringLiteral("值非空数")};
    set.add("sum", updateOf(sums), {}, part, true);
    set.add("ins", QStringLiteral("INSERT"), {},
            QStringLiteral("  UPDATE %1 SET \"金额\" = \"金额\" WHERE %2;\n").arg(quoted(groups), thisGroupRow(d, f.groups)));
    set.add("del", QStringLiteral("DELETE"), QStringLiteral("OLD.\"值行数\" > 0"), removed);
    set.add("upd", updateOf(values), anyChanged(d, values), changed);
}

// The name of the triggers a table has for figure `f`: the figure's column
// names them where the table serves both figures.
QString triggerPrefix(const QString& table, const CustomerFigure& f, bool servesBoth) {
    return table + u'_' + (servesBoth ? str(f.column) + u'_' : QString()) + QStringLiteral("往来_");
}

// The triggers of the sales lines for one figure: each posted line added to
// its group, a group made for its first line and gone with its last.
void addLineTriggers(TriggerDialect d, std::vector<FigureTrigger>& into, const CustomerFigure& f) {
    const FigureGroups& g = f.groups;
    const QString lines = str(kFigureLines), groups = q(g.table);
    const TriggerSet set{d, into, lines, triggerPrefix(lines, f, true)};
    QStringList keys;
    for (const char* key : g.keys) keys << str(key);
    const auto value = [&g](const QString& row) {
        return (g.sign < 0 ? QStringLiteral("-1*") : QString()) + rowColumn(row, QStringLiteral("实价")) + u'*' +
               rowColumn(row, QStringLiteral("数量"));
    };
    const auto change = [&](const QString& row, char op) {
        const QString sign(QLatin1Char{op});
        return QStringLiteral("  UPDATE %1 SET \"金额\" = %3, \"行数\" = \"行数\" %2 1, "
                              "\"有值行数\" = \"有值行数\" %2 %4\n")
            .arg(groups, sign,
                 rounded(d, QStringLiteral("\"金额\" %1 coalesce(%2, 0)").arg(sign, value(row)), 8),
                 countOne(d, value(row) + QStringLiteral(" IS NOT NULL")));
    };
    QStringList columns, values;
    for (const QString& key : keys) {
        columns << quoted(key);
        values << rowColumn(kNew, key);
    }
    const QString made = QStringLiteral("  INSERT INTO %1 (%2,\"金额\",\"行数\",\"有值行数\",\"值行数\",\"值非空数\") "
                                        "SELECT %3, %4, 1, %5, 0, 0\n")
                             .arg(groups, columns.join(u','), values.join(QStringLiteral(", ")),
                                  rounded(d, QStringLiteral("coalesce(%1, 0)").arg(value(kNew)), 8),
                                  countOne(d, value(kNew) + QStringLiteral(" IS NOT NULL")));
    const QString gone =
        QStringLiteral("  DELETE FROM %1 WHERE \"行数\" = 0 AND %2;\n").arg(groups, sameGroup(d, g, kOld));
    const QString inserted = change(kNew, '+') + QStringLiteral("  WHERE ") + sameGroup(d, g, kNew) +
                             QStringLiteral(";\n") + made + QStringLiteral("  WHERE ") + noRowChanged(d) +
                             QStringLiteral(";\n");
    const QString deleted =
        change(kOld, '-') + QStringLiteral("  WHERE ") + sameGroup(d, g, kOld) + QStringLiteral(";\n") + gone;
    const QString updated = change(kOld, '-') + QStringLiteral("  WHERE ") + guarded(g.test, kOld) +
                            sameGroup(d, g, kOld) + QStringLiteral(";\n") + gone + change(kNew, '+') +
                            QStringLiteral("  WHERE ") + guarded(g.test, kNew) + sameGroup(d, g, kNew) +
                            QStringLiteral(";\n") + made + QStringLiteral("  WHERE ") + guarded(g.test, kNew) +
                            noRowChanged(d) + QStringLiteral(";\n");
    const QStringList watched =
        testColumns(g.test) + QStringList{QStringLiteral("实价"), QStringLiteral("数量")} + keys;
    const QString updateWhen = QStringLiteral("(%1 OR %2) AND (%3)")
                                   .arg(rowTest(g.test, kOld), rowTest(g.test, kNew), anyChanged(d, watched));
    set.add("ins", QStringLiteral("INSERT"), rowTest(g.test, kNew), inserted);
    set.add("del", QStringLiteral("DELETE"), rowTest(g.test, kOld), deleted);
    set.add("upd", updateOf(watched), updateWhen, updated);
}

// The triggers of the sales headers: a document's discount or number changed,
// made or gone has every group of its lines work out its part again.
void addHeaderTriggers(TriggerDialect d, std::vector<FigureTrigger>& into) {
    const QString headers = str(kFigureHeaders);
    const TriggerSet set{d, into, headers, headers + QStringLiteral("_往来_")};
    const auto again = [](const QString& numbers) {
        QString body;
        for (const CustomerFigure& f : kFigures)
            body += QStringLiteral("  UPDATE %1 SET \"金额\" = \"金额\" WHERE \"单号\" %2;\n").arg(q(f.groups.table), numbers);
        return body;
    };
    const QStringList watched{QStringLiteral("单号"), QStringLiteral("优惠金额")};
    set.add("ins", QStringLiteral("INSERT"), {}, again(QStringLiteral("= NEW.\"单号\"")));
    set.add("del", QStringLiteral("DELETE"), {}, again(QStringLiteral("= OLD.\"单号\"")));
    set.add("upd", updateOf(watched), anyChanged(d, watched), again(QStringLiteral("IN (OLD.\"单号\", NEW.\"单号\")")));
}

// The triggers of a table whose rows each add their value to the figure.
void addRowTriggers(TriggerDialect d, std::vector<FigureTrigger>& into, const CustomerFigure& f, const FigureRows& r,
                    bool servesBoth) {
    const QString table = str(r.table);
    const TriggerSet set{d, into, table, triggerPrefix(table, f, servesBoth)};
    const QString figure = q(f.table), column = q(f.column), name = str(r.name), code = str(r.code);
    const auto value = [&r](const QString& row) { return rowColumn(row, str(r.value)); };
    const auto change = [&](const QString& row, char op) {
        const QString sign(QLatin1Char{op});
        const auto sum = [&](const QString& to) {
            return to + QStringLiteral(" = ") +
                   rounded(d, QStringLiteral("%1 %2 coalesce(%3, 0)").arg(to, sign, value(row)), 8);
        };
        QString sums = sum(column);
        if (r.opening) sums += QStringLiteral(", ") + sum(QStringLiteral("\"期初\""));
        return QStringLiteral("  UPDATE %1 SET %2, \"行数\" = \"行数\" %3 1, \"非空数\" = \"非空数\" %3 %4\n"
                              "  WHERE %5%6;\n")
            .arg(figure, sums, sign, countOne(d, value(row) + QStringLiteral(" IS NOT NULL")), guarded(r.test, row),
                 figureKey(d, name, code, row));
    };
    const QString first = rounded(d, QStringLiteral("coalesce(%1, 0)").arg(value(kNew)), 8);
    const QString made = QStringLiteral("  INSERT INTO %1 (%10,%2%3,\"行数\",\"非空数\") "
                                        "SELECT %4, %5, %6%7, 1, %8\n  WHERE %9%11;\n")
                             .arg(figure, column, r.opening ? QStringLiteral(",\"期初\"") : QString(),
                                  rowColumn(kNew, name), rowColumn(kNew, code), first,
                                  r.opening ? QStringLiteral(", ") + first : QString(),
                                  countOne(d, value(kNew) + QStringLiteral(" IS NOT NULL")), guarded(r.test, kNew),
                                  figureKeyColumns(), noRowChanged(d));
    const QString gone =
        QStringLiteral("  DELETE FROM %1 WHERE \"行数\" = 0 AND %2;\n").arg(figure, figureKey(d, name, code, kOld));
    const QString inserted = change(kNew, '+') + made;
    const QString deleted = change(kOld, '-') + gone;
    const QStringList watched = QStringList{name, code} + testColumns(r.test) + QStringList{str(r.value)};
    const QString updateWhen = r.test.empty() ? anyChanged(d, watched)
                                              : QStringLiteral("(%1 OR %2) AND (%3)")
                                                    .arg(rowTest(r.test, kOld), rowTest(r.test, kNew), anyChanged(d, watched));
    set.add("ins", QStringLiteral("INSERT"), rowTest(r.test, kNew), inserted);
    set.add("del", QStringLiteral("DELETE"), rowTest(r.test, kOld), deleted);
    set.add("upd", updateOf(watched), updateWhen, deleted + inserted);
}

// Whether more than one figure sums the rows of `table`.
bool servesBoth(const char* table) {
    int figures = 0;
    for (const CustomerFigure& f : kFigures)
        for (const FigureRows& r : f.rows)
            if (QByteArray(r.table) == table) ++figures;
    return figures > 1;
}

}  // namespace

std::span<const CustomerFigure> customerFigures() {
    return kFigures;
}

QStringList customerFigureTables() {
    QStringList tables{str(kFigureHeaders), str(kFigureLines)};
    for (const CustomerFigure& f : kFigures)
        for (const FigureRows& r : f.rows)
            if (!tables.contains(str(r.table))) tables << str(r.table);
    return tables;
}

QString groupPartsSql(const CustomerFigure& f, const QString& where) {
    return groupPartStatement(TriggerDialect::File, f, q(f.groups.table), where).trimmed();
}

std::vector<FigureTrigger> customerFigureTriggers(TriggerDialect d) {
    std::vector<FigureTrigger> triggers;
    for (const CustomerFigure& f : kFigures) {
        addGroupTableTriggers(d, triggers, f);
        addLineTriggers(d, triggers, f);
    }
    addHeaderTriggers(d, triggers);
    // The ledgers first, then the partners' opening values: the n-th table
    // of rows of every figure in turn.
    for (std::size_t i = 0;; ++i) {
        bool any = false;
        for (const CustomerFigure& f : kFigures) {
            if (i >= f.rows.size()) continue;
            any = true;
            addRowTriggers(d, triggers, f, f.rows[i], servesBoth(f.rows[i].table));
        }
        if (!any) break;
    }
    return triggers;
}

}  // namespace shell
