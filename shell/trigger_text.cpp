#include "shell/trigger_text.h"
#include "shell/jet_ddl.h"
#include <QRegularExpression>

namespace shell {

namespace {

// The server's test that a kept column holds a row's value, NULL equal to
// NULL only.
const QString kServerSameValue = QStringLiteral("(%1 = %2 OR (%1 IS NULL AND %2 IS NULL))");

// A statement of a server trigger's body, run with each of its key tests a
// plain equality whenever the row's values it compares are all present, as
// they nearly always are. The server keeps one plan of each statement of a
// trigger for every row after the first few; for the test that allows a NULL
// that plan can follow only the first column of an index, so each row's
// statements would read every kept row of its product or customer, and the
// stale versions that each change leaves in the index until the next vacuum.
QString withPlainKeys(const QString& statement) {
    // kServerSameValue of a kept column and a row's column.
    static const QRegularExpression test(
        QStringLiteral("\\((\\S+) = ((?:NEW|OLD)\\.\\S+) OR \\(\\1 IS NULL AND \\2 IS NULL\\)\\)"));
    QStringList present;
    QString plain;
    qsizetype from = 0;
    for (auto it = test.globalMatch(statement); it.hasNext();) {
        const auto m = it.next();
        const QString value = m.captured(2) + QStringLiteral(" IS NOT NULL");
        if (!present.contains(value)) present << value;
        plain += statement.mid(from, m.capturedStart() - from) + m.captured(1) + QStringLiteral(" = ") + m.captured(2);
        from = m.capturedEnd();
    }
    if (present.isEmpty()) return statement;
    return QStringLiteral("  IF %1 THEN\n%2  ELSE\n%3  END IF;\n")
        .arg(present.join(QStringLiteral(" AND ")), plain + statement.mid(from), statement);
}

// Each statement of a server trigger's body (each ends its line with ";")
// with plain key tests where it can.
QString withPlainKeysEach(const QString& body) {
    QString out;
    qsizetype from = 0;
    for (qsizetype end = body.indexOf(QStringLiteral(";\n")); end >= 0; end = body.indexOf(QStringLiteral(";\n"), from)) {
        out += withPlainKeys(body.mid(from, end + 2 - from));
        from = end + 2;
    }
    return out + body.mid(from);
}

}  // namespace

QString triggerStatement(TriggerDialect dialect, const QString& name, const QString& event, const QString& table,
                         const QString& when, const QString& body) {
    if (dialect == TriggerDialect::File)
        return QStringLiteral("CREATE TRIGGER %1 AFTER %2 ON %3\n").arg(quoted(name), event, quoted(table)) +
               (when.isEmpty() ? QString() : QStringLiteral("WHEN ") + when + u'\n') + QStringLiteral("BEGIN\n") +
               body + QStringLiteral("END");
    // An AFTER row trigger's result is not used: the function returns NULL.
    return QStringLiteral("CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $$\nBEGIN\n").arg(quoted(name)) +
           withPlainKeysEach(body) + QStringLiteral("  RETURN NULL;\nEND\n$$;\n") +
           QStringLiteral("CREATE TRIGGER %1 AFTER %2 ON %3 FOR EACH ROW\n").arg(quoted(name), event, quoted(table)) +
           (when.isEmpty() ? QString() : QStringLiteral("WHEN (") + when + QStringLiteral(")\n")) +
           QStringLiteral("EXECUTE FUNCTION %1()").arg(quoted(name));
}

QString rowColumn(const QString& row, const QString& column) {
    return row + u'.' + quoted(column);
}

QString updateOf(const QStringList& columns) {
    QStringList quotedColumns;
    for (const QString& column : columns) quotedColumns << quoted(column);
    return QStringLiteral("UPDATE OF ") + quotedColumns.join(u',');
}

QString sameValue(TriggerDialect dialect, const QString& a, const QString& b) {
    if (dialect == TriggerDialect::File) return a + QStringLiteral(" IS ") + b;
    // The server finds no row along an index by IS NOT DISTINCT FROM: each
    // trigger would read the whole kept table, and a refill of many rows
    // would take the square of their number. Spelled out, the equality
    // takes the index (the test stands in WHERE clauses only, where a NULL
    // keeps no row, as false does).
    return kServerSameValue.arg(a, b);
}

QString anyChanged(TriggerDialect dialect, const QStringList& columns) {
    const QString differs =
        dialect == TriggerDialect::File ? QStringLiteral(" IS NOT ") : QStringLiteral(" IS DISTINCT FROM ");
    QStringList changed;
    for (const QString& column : columns)
        changed << rowColumn(QStringLiteral("OLD"), column) + differs + rowColumn(QStringLiteral("NEW"), column);
    return changed.join(QStringLiteral(" OR "));
}

QString rounded(TriggerDialect dialect, const QString& value, int places) {
    // The server rounds only exact numbers; the decimal form of a double
    // rounds half away from zero as the file engine's round does.
    if (dialect == TriggerDialect::File) return QStringLiteral("round(%1, %2)").arg(value).arg(places);
    return QStringLiteral("round((%1)::numeric, %2)::double precision").arg(value).arg(places);
}

QString countOne(TriggerDialect dialect, const QString& test) {
    return dialect == TriggerDialect::File ? u'(' + test + u')' : u'(' + test + QStringLiteral(")::int");
}

QString noRowChanged(TriggerDialect dialect) {
    return dialect == TriggerDialect::File ? QStringLiteral("changes() = 0") : QStringLiteral("NOT FOUND");
}

}  // namespace shell
