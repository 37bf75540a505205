#include "shell/jet_ddl.h"
#include <QRegularExpression>
#include <stdexcept>

namespace shell {

namespace {

const QString kNowDefault =
    QStringLiteral(" DEFAULT (strftime('%Y-%m-%d %H:%M:%S','now','localtime'))");

// Dates are text in exactly the two forms the programs write.
QString dateCheck(const QString& q) {
    return QStringLiteral(" CHECK (%1 IS NULL OR %1 GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]'"
                          " OR %1 GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] "
                          "[0-2][0-9]:[0-5][0-9]:[0-5][0-9]')")
        .arg(q);
}

QString textOfWidth(const QString& q, const QString& width) {
    return QStringLiteral(" TEXT COLLATE NOCASE CHECK (length(%1) <= %2)").arg(q, width);
}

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
    parts << current.trimmed();
    return parts;
}

struct JetColumn {
    QString name;
    QString type;
};

JetColumn parseColumn(const QString& text) {
    const qsizetype blank = text.indexOf(u' ');
    if (blank < 0) throw std::invalid_argument("column without a type: " + text.toStdString());
    return {text.left(blank), text.mid(blank + 1)};
}

}  // namespace

QString quoted(const QString& name) {
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

bool isBitType(const QString& jetType) {
    return normalised(jetType) == QStringLiteral("bit");
}

QString columnDefinition(const QString& column, const QString& jetType) {
    static const QRegularExpression withWidth(QStringLiteral(R"(^(?:varchar|text) ?\((\d+)\)$)"));
    static const QRegularExpression counter(QStringLiteral(R"(^counter ?\(1, ?1\) primary key$)"));
    const QString q = quoted(column);
    const QString type = normalised(jetType);
    if (const auto m = withWidth.match(type); m.hasMatch()) return q + textOfWidth(q, m.captured(1));
    if (type == u"string") return q + textOfWidth(q, QStringLiteral("255"));
    if (type == u"memo") return q + QStringLiteral(" TEXT COLLATE NOCASE");
    if (type == u"money" || type == u"currency") return q + QStringLiteral(" REAL");
    if (type == u"integer") return q + QStringLiteral(" INTEGER");
    if (type == u"bit") return q + QStringLiteral(" INTEGER DEFAULT 0");
    if (type == u"datetime") return q + QStringLiteral(" TEXT") + dateCheck(q);
    if (type == u"datetime default now()") return q + QStringLiteral(" TEXT") + kNowDefault + dateCheck(q);
    if (counter.match(type).hasMatch()) return q + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
    throw std::invalid_argument("unknown column type: " + jetType.toStdString());
}

QString createTableStatement(const QString& table, const QString& jetColumns) {
    QStringList definitions;
    for (const QString& text : splitColumns(jetColumns)) {
        const JetColumn column = parseColumn(text);
        definitions << QStringLiteral("  ") + columnDefinition(column.name, column.type);
    }
    return QStringLiteral("CREATE TABLE %1 (\n%2\n) STRICT")
        .arg(quoted(table), definitions.join(QStringLiteral(",\n")));
}

QStringList bitColumnsOf(const QString& jetColumns) {
    QStringList bits;
    for (const QString& text : splitColumns(jetColumns)) {
        const JetColumn column = parseColumn(text);
        if (isBitType(column.type)) bits << column.name;
    }
    return bits;
}

QString bitInsertTrigger(const QString& table) { return table + QStringLiteral("_bit_ins"); }
QString bitUpdateTrigger(const QString& table) { return table + QStringLiteral("_bit_upd"); }

QStringList bitTriggerStatements(const QString& table, const QStringList& bitColumns) {
    if (bitColumns.isEmpty()) return {};
    QStringList when, set, names;
    for (const QString& column : bitColumns) {
        const QString q = quoted(column);
        when << QStringLiteral("NEW.%1 IS NULL OR NEW.%1 NOT IN (0,-1)").arg(q);
        set << QStringLiteral("    %1 = CASE WHEN %1 IS NULL OR %1 = 0 THEN 0 ELSE -1 END").arg(q);
        names << q;
    }
    const QString body =
        QStringLiteral("\nWHEN %1\nBEGIN\n  UPDATE %2 SET\n%3\n  WHERE rowid = NEW.rowid;\nEND")
            .arg(when.join(QStringLiteral(" OR ")), quoted(table), set.join(QStringLiteral(",\n")));
    const QString q = quoted(table);
    return {
        QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2").arg(quoted(bitInsertTrigger(table)), q) +
            body,
        QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2 ON %3")
                .arg(quoted(bitUpdateTrigger(table)), names.join(u','), q) +
            body,
    };
}

}  // namespace shell
