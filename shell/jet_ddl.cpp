/*
 * Builds, as text, the SQLite table and trigger statements for columns declared in the old
 * engine's types; nothing is executed here. A column list is cut at its outer commas, each piece
 * is parted into name and type, and columnDefinition maps the type or throws. The checks declared
 * there look only at a value's form, so the trigger builders add what a check cannot do: rewriting
 * a value, and refusing a date the calendar lacks. Both builders share triggerPair, and the
 * recognisers at the top rely on the exact check text written here.
 */
#include "shell/jet_ddl.h"
#include "platform/db/schema_objects.h"
#include "platform/db/sql_text.h"
#include <QRegularExpression>
#include <stdexcept>

namespace shell {

namespace {

// SQLite takes an expression as a default only in parentheses. The format yields the date-and-time
// form, so the default passes the column's own check.
const QString kNowDefault =
    QStringLiteral(" DEFAULT (strftime('%Y-%m-%d %H:%M:%S','now','localtime'))");

// Dates are text in exactly the two forms the programs write.
const QString kBareDate = QStringLiteral("[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]");
// Must stay below kBareDate: objects of one file are initialised in the order they stand.
const QString kDateAndTime = kBareDate + QStringLiteral(" [0-2][0-9]:[0-5][0-9]:[0-5][0-9]");

// Tests the shape only: 2024-02-30 and hour 25 both match the patterns, and it is the date
// triggers that refuse them.
QString dateCheck(const QString& q) {
    return QStringLiteral(" CHECK (%1 IS NULL OR %1 GLOB '%2' OR %1 GLOB '%3')").arg(q, kBareDate, kDateAndTime);
}

// A NULL passes, since a CHECK fails only on a false result and length(NULL) is NULL.
QString textOfWidth(const QString& q, const QString& width) {
    return QStringLiteral(" TEXT COLLATE NOCASE CHECK (length(%1) <= %2)").arg(q, width);
}

// Runs of blanks become one, which is why the type patterns below allow for a single optional
// space.
QString normalised(const QString& jetType) { return jetType.simplified().toLower(); }

// The column list split at the commas between columns, not those inside a
// type's parentheses ("counter(1,1)").
QStringList splitColumns(const QString& jetColumns) {
    QStringList parts;
    int depth = 0;
    QString current;
    for (const QChar c : jetColumns) {
        if (c == u'(') ++depth;
        if (c == u')') --depth;
        if (c == u',' && depth == 0) {
            parts << current.trimmed();
            current.clear();
        } else {
            current += c;
        }
    }
    // The last column has no comma after it. An empty list or a trailing comma leaves an empty
    // piece here, which parseColumn then refuses.
    parts << current.trimmed();
    return parts;
}

struct JetColumn {
    QString name;
    QString type;
};

JetColumn parseColumn(const QString& text) {
    // Only the first blank separates, so the type keeps its own: "编号 counter(1,1) primary key"
    // gives 编号 and "counter(1,1) primary key". A column name therefore cannot contain a blank.
    const qsizetype blank = text.indexOf(u' ');
    if (blank < 0) throw std::invalid_argument("column without a type: " + text.toStdString());
    return {text.left(blank), text.mid(blank + 1)};
}

}  // namespace

QString quoted(const QString& name) {
    return db::quotedName(name);
}

bool isBitType(const QString& jetType) {
    return normalised(jetType) == QStringLiteral("bit");
}

bool isDateType(const QString& jetType) {
    return normalised(jetType).startsWith(QStringLiteral("datetime"));
}

// Compares text, so a change to dateCheck's wording or spacing stops tables created earlier from
// being recognised.
bool declaresDate(const QString& tableSql, const QString& column) {
    return tableSql.contains(dateCheck(quoted(column)));
}

bool isDateCheck(const QString& check) {
    // Both patterns must occur, each with its quotes: without them the bare date would also be
    // found as the beginning of the longer pattern.
    for (const QString& pattern : {kBareDate, kDateAndTime})
        if (!check.contains(u'\'' + pattern + u'\'') && !check.contains(u'\'' + db::globRegex(pattern) + u'\''))
            return false;
    return true;
}

// The default tells the two apart: columnDefinition gives a plain integer column none.
bool isBitDeclaration(const QString& type, const QString& defaultValue) {
    return (type.compare(QStringLiteral("INTEGER"), Qt::CaseInsensitive) == 0 ||
            type.compare(QStringLiteral("bigint"), Qt::CaseInsensitive) == 0) &&
           defaultValue == u"0";
}

QString columnDefinition(const QString& column, const QString& jetType) {
    static const QRegularExpression withWidth(QStringLiteral(R"(^(?:varchar|text) ?\((\d+)\)$)"));
    static const QRegularExpression counter(QStringLiteral(R"(^counter ?\(1, ?1\) primary key$)"));
    const QString q = quoted(column);
    const QString type = normalised(jetType);
    if (const auto m = withWidth.match(type); m.hasMatch()) return q + textOfWidth(q, m.captured(1));
    // Without a width, string gets a limit of 255, whereas memo below has no limit at all.
    if (type == u"string") return q + textOfWidth(q, QStringLiteral("255"));
    if (type == u"memo") return q + QStringLiteral(" TEXT COLLATE NOCASE");
    if (type == u"money" || type == u"currency") return q + QStringLiteral(" REAL");
    if (type == u"integer") return q + QStringLiteral(" INTEGER");
    if (type == u"bit") return q + QStringLiteral(" INTEGER DEFAULT 0");
    if (type == u"datetime") return q + QStringLiteral(" TEXT") + dateCheck(q);
    if (type == u"datetime default now()") return q + QStringLiteral(" TEXT") + kNowDefault + dateCheck(q);
    // SQLite allows AUTOINCREMENT only on a column declared exactly INTEGER PRIMARY KEY. A counter
    // with another start or step does not match and ends in the exception.
    if (counter.match(type).hasMatch()) return q + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
    throw std::invalid_argument("unknown column type: " + jetType.toStdString());
}

QString createTableStatement(const QString& table, const QString& jetColumns) {
    QStringList definitions;
    for (const QString& text : splitColumns(jetColumns)) {
        const JetColumn column = parseColumn(text);
        definitions << QStringLiteral("  ") + columnDefinition(column.name, column.type);
    }
    // A STRICT table accepts just a few type names, among them INTEGER, REAL and TEXT, so
    // columnDefinition must never pass an old type name through.
    return QStringLiteral("CREATE TABLE %1 (\n%2\n) STRICT")
        .arg(quoted(table), definitions.join(QStringLiteral(",\n")));
}

namespace {

QStringList columnsOfKind(const QString& jetColumns, bool (*isKind)(const QString&)) {
    QStringList names;
    for (const QString& text : splitColumns(jetColumns)) {
        const JetColumn column = parseColumn(text);
        if (isKind(column.type)) names << column.name;
    }
    return names;
}

}  // namespace

QStringList bitColumnsOf(const QString& jetColumns) {
    return columnsOfKind(jetColumns, isBitType);
}

QStringList dateColumnsOf(const QString& jetColumns) {
    return columnsOfKind(jetColumns, isDateType);
}

QString longMidnight(const QString& column) {
    return column + QStringLiteral(" GLOB '* 00:00:00'");
}

QString bitInsertTrigger(const QString& table) { return table + QStringLiteral("_bit_ins"); }
QString bitUpdateTrigger(const QString& table) { return table + QStringLiteral("_bit_upd"); }
QString dateInsertTrigger(const QString& table) { return table + QStringLiteral("_date_ins"); }
QString dateUpdateTrigger(const QString& table) { return table + QStringLiteral("_date_upd"); }

namespace {

// A trigger pair that puts a row right after an insert and after an update
// of `columns`: when `when` holds for a column of the new row, `statements`
// run and then `set` rewrites each column of the row.
struct RowRule {
    QString insertTrigger, updateTrigger;
    QString when;        // %1: NEW."column"
    QString statements;  // each line indented and ended; empty: none
    QString set;         // %1: "column"
};

QStringList triggerPair(const QString& table, const QStringList& columns, const RowRule& rule) {
    // Also keeps the date rule's statement from being used with an empty WHERE when there are no
    // date columns.
    if (columns.isEmpty()) return {};
    QStringList when, set, names;
    for (const QString& column : columns) {
        const QString q = quoted(column);
        when << rule.when.arg(QStringLiteral("NEW.") + q);
        // One faulty column causes all of them to be rewritten, so the expression must leave a
        // good value as it is. The rewrite sets watched columns and can fire the update trigger,
        // whose WHEN no longer holds by then.
        set << QStringLiteral("    %1 = ").arg(q) + rule.set.arg(q);
        names << q;
    }
    const QString q = quoted(table);
    const QString body =
        QStringLiteral("\nWHEN %1\nBEGIN\n%2  UPDATE %3 SET\n%4\n  WHERE rowid = NEW.rowid;\nEND")
            .arg(when.join(QStringLiteral(" OR ")), rule.statements, q, set.join(QStringLiteral(",\n")));
    return {
        QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2").arg(quoted(rule.insertTrigger), q) + body,
        QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2 ON %3")
                .arg(quoted(rule.updateTrigger), names.join(u','), q) +
            body,
    };
}

// A date that exists: the engine's calendar gives it back unchanged (it
// turns 2024-02-30 into 2024-03-01 and gives NULL for month 13), from year
// 1 on. NULL, no date at all, is no date that does not exist.
const QString kNoSuchDate =
    QStringLiteral("NOT (%1 >= '0001' AND (%1 IS date(%1, '+0 days') OR %1 IS datetime(%1, '+0 days')))");

}  // namespace

QStringList bitTriggerStatements(const QString& table, const QStringList& bitColumns) {
    // NULL needs its own test, because NULL NOT IN (0,-1) is NULL and would not fire the trigger.
    // A stored 1 fires it and becomes -1.
    return triggerPair(table, bitColumns,
                       {bitInsertTrigger(table), bitUpdateTrigger(table),
                        QStringLiteral("%1 IS NULL OR %1 NOT IN (0,-1)"), QString(),
                        QStringLiteral("CASE WHEN %1 IS NULL OR %1 = 0 THEN 0 ELSE -1 END")});
}

QStringList dateTriggerStatements(const QString& table, const QStringList& dateColumns) {
    QStringList noSuchDate;
    for (const QString& column : dateColumns)
        noSuchDate << kNoSuchDate.arg(QStringLiteral("NEW.") + quoted(column));
    // The refusal runs before the rewrite: "2024-02-30 00:00:00" aborts the statement instead of
    // being shortened, while "2024-03-01 00:00:00" passes and is cut to its first 10 characters.
    return triggerPair(table, dateColumns,
                       {dateInsertTrigger(table), dateUpdateTrigger(table),
                        longMidnight(QStringLiteral("%1")) + QStringLiteral(" OR ") + kNoSuchDate,
                        QStringLiteral("  SELECT RAISE(ABORT, 'no such date') WHERE ") +
                            noSuchDate.join(QStringLiteral(" OR ")) + QStringLiteral(";\n"),
                        QStringLiteral("CASE WHEN ") + longMidnight(QStringLiteral("%1")) +
                            QStringLiteral(" THEN substr(%1, 1, 10) ELSE %1 END")});
}

}  // namespace shell
