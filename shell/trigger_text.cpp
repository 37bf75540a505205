#include "shell/trigger_text.h"
#include "shell/jet_ddl.h"

namespace shell {

QString triggerStatement(TriggerDialect dialect, const QString& name, const QString& event, const QString& table,
                         const QString& when, const QString& body) {
    if (dialect == TriggerDialect::File)
        return QStringLiteral("CREATE TRIGGER %1 AFTER %2 ON %3\n").arg(quoted(name), event, quoted(table)) +
               (when.isEmpty() ? QString() : QStringLiteral("WHEN ") + when + u'\n') + QStringLiteral("BEGIN\n") +
               body + QStringLiteral("END");
    // An AFTER row trigger's result is not used: the function returns NULL.
    return QStringLiteral("CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $$\nBEGIN\n").arg(quoted(name)) +
           body + QStringLiteral("  RETURN NULL;\nEND\n$$;\n") +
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
    return QStringLiteral("(%1 = %2 OR (%1 IS NULL AND %2 IS NULL))").arg(a, b);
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
