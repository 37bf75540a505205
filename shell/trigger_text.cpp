#include "shell/trigger_text.h"
#include "shell/jet_ddl.h"

namespace shell {

QString triggerStatement(const QString& name, const QString& event, const QString& table, const QString& when,
                         const QString& body) {
    return QStringLiteral("CREATE TRIGGER %1 AFTER %2 ON %3\n").arg(quoted(name), event, quoted(table)) +
           (when.isEmpty() ? QString() : QStringLiteral("WHEN ") + when + u'\n') + QStringLiteral("BEGIN\n") +
           body + QStringLiteral("END");
}

QString rowColumn(const QString& row, const QString& column) {
    return row + u'.' + quoted(column);
}

QString updateOf(const QStringList& columns) {
    QStringList quotedColumns;
    for (const QString& column : columns) quotedColumns << quoted(column);
    return QStringLiteral("UPDATE OF ") + quotedColumns.join(u',');
}

QString anyChanged(const QStringList& columns) {
    QStringList changed;
    for (const QString& column : columns)
        changed << QStringLiteral("%1 IS NOT %2").arg(rowColumn(QStringLiteral("OLD"), column),
                                                      rowColumn(QStringLiteral("NEW"), column));
    return changed.join(QStringLiteral(" OR "));
}

}  // namespace shell
