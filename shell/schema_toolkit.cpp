/*
 * Alters tables in a database file or on a server and keeps their yes/no and date triggers in line
 * with the columns. Adding, creating or dropping picks its SQL by db::isServer and shares one
 * transaction with the trigger work, so a failure half way leaves table and triggers as they were.
 * The refresh functions read the columns back from the database and so have to follow the layout
 * change. Failures of the tolerated changes pass through logSkipped, which decides between logging
 * and stopping the run.
 */
#include "shell/schema_toolkit.h"
#include "platform/db/connection.h"
#include "platform/db/engine_kind.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/schema_objects.h"
#include "platform/db/transaction.h"
#include "platform/os/debug_log.h"
#include "shell/jet_ddl.h"
#include "shell/server_schema.h"
#include "shell/settings_store.h"
#include "shell/sql_helpers.h"
#include <QFile>
#include <QHash>
#include <algorithm>

namespace shell {

namespace {

void run(const QString& connStr, const QString& sql) {
    db::Query q(connStr);
    q.setSql(sql);
    q.exec();
}

// Called in a handler of a step's failure: the statement's own failure is
// harmless and goes to the debug log; a database that cannot be read or
// written (busy, read-only, the server away) is thrown on, for the run to stop.
void logSkipped(const db::DbError& e) {
    // The bare throw passes on the exception being handled; called outside a catch block it would
    // end the program through std::terminate.
    if (e.kind() != db::DbError::Kind::Other) throw;
    os::debugLog(QStringLiteral("statement skipped: ") + e.message());
}

// Runs a script of the server's own SQL (server_schema.h).
void runOnServer(const QString& connStr, const QString& script) {
    db::Connection::shared(connStr)->execServerScript(script);
}

void dropTriggers(const QString& connStr, const QStringList& triggers) {
    for (const QString& trigger : triggers)
        run(connStr, QStringLiteral("DROP TRIGGER IF EXISTS ") + quoted(trigger));
}

// The yes/no and the date rule of a table: on a file a pair of triggers
// after the change (jet_ddl.h), on a server a trigger before it
// (server_schema.h).
void dropBitTriggers(const QString& connStr, const QString& table) {
    // On a server the rule is rewritten over an empty column list, which takes the place of a
    // drop.
    if (db::isServer(connStr))
        runOnServer(connStr, serverBitRule(table, {}));
    else
        dropTriggers(connStr, {bitInsertTrigger(table), bitUpdateTrigger(table)});
}

void dropDateTriggers(const QString& connStr, const QString& table) {
    if (db::isServer(connStr))
        runOnServer(connStr, serverDateRule(table, {}));
    else
        dropTriggers(connStr, {dateInsertTrigger(table), dateUpdateTrigger(table)});
}

bool hasDateRule(const QString& connStr, const QString& table) {
    // On a file the update trigger stands for the pair. has_value() asks for the trigger itself,
    // so one that names no columns still counts.
    return db::triggerColumns(connStr, db::isServer(connStr) ? serverDateRuleName(table) : dateUpdateTrigger(table))
        .has_value();
}

QStringList dateTriggerSql(const QString& connStr, const QString& table) {
    QStringList statements;
    for (const db::SchemaObject& trigger : db::triggersNamed(connStr, {dateInsertTrigger(table), dateUpdateTrigger(table)}))
        statements << trigger.sql;
    return statements;
}

}  // namespace

QStringList columnsOf(const QString& connStr, const QString& table) { return db::tableColumns(connStr, table); }

bool hasTable(const QString& connStr, const QString& table) {
    return !columnsOf(connStr, table).isEmpty();
}

bool hasColumn(const QString& connStr, const QString& table, const QString& column) {
    return columnsOf(connStr, table).contains(column, Qt::CaseInsensitive);
}

QStringList bitColumns(const QString& connStr, const QString& table) {
    QStringList bits;
    for (const db::ColumnDeclaration& c : db::columnDeclarations(connStr, table))
        if (isBitDeclaration(c.type, c.defaultValue)) bits << c.name;
    return bits;
}

void refreshBitTriggers(const QString& connStr, const QString& table) {
    if (db::isServer(connStr)) {
        runOnServer(connStr, serverBitRule(table, bitColumns(connStr, table)));
        return;
    }
    // Both names are freed first, since CREATE TRIGGER fails on a name in use.
    dropBitTriggers(connStr, table);
    for (const QString& statement : bitTriggerStatements(table, bitColumns(connStr, table)))
        run(connStr, statement);
}

QStringList dateColumns(const QString& connStr, const QString& table) {
    QStringList dates;
    for (const db::ColumnDeclaration& c : db::columnDeclarations(connStr, table))
        if (std::any_of(c.checks.begin(), c.checks.end(), isDateCheck)) dates << c.name;
    return dates;
}

bool dateTriggersCurrent(const QString& connStr, const QString& table) {
    const QStringList dates = dateColumns(connStr, table);
    // On a file the stored trigger text is compared, in order, with the text that would be created
    // now, so a change in the wording of dateTriggerStatements also makes the triggers outdated.
    if (!db::isServer(connStr)) return dateTriggerSql(connStr, table) == dateTriggerStatements(table, dates);
    const std::optional<QStringList> ruled = db::triggerColumns(connStr, serverDateRuleName(table));
    // A server rule over two columns of a table that now has three is outdated; having no rule is
    // current just when the table has no date columns.
    return ruled ? *ruled == dates : dates.isEmpty();
}

void refreshDateTriggers(const QString& connStr, const QString& table) {
    if (db::isServer(connStr)) {
        runOnServer(connStr, serverDateRule(table, dateColumns(connStr, table)));
        return;
    }
    dropDateTriggers(connStr, table);
    for (const QString& statement : dateTriggerStatements(table, dateColumns(connStr, table)))
        run(connStr, statement);
}

void AddZiduan(const QString& connStr, const QString& table, const QString& column,
               const QString& jetType) {
    const QString definition = columnDefinition(column, jetType);
    try {
        // Matched by name alone and without regard to case: a column that exists with another type
        // is kept as it is.
        if (hasColumn(connStr, table, column)) return;
        db::Transaction t(connStr);
        if (db::isServer(connStr))
            runOnServer(connStr, serverAddColumn(table, definition));
        else
            run(connStr, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(quoted(table), definition));
        if (isBitType(jetType)) refreshBitTriggers(connStr, table);
        // A table whose dates are not kept whole yet gets its triggers from
        // the upgrade, after its midnights are rewritten.
        if (isDateType(jetType) && hasDateRule(connStr, table)) refreshDateTriggers(connStr, table);
        t.commit();
    } catch (const db::DbError& e) {
        logSkipped(e);
    }
}

void changeziduanname(const QString& connStr, const QString& table, const QString& oldColumn,
                      const QString& newColumn, const QString& jetType) {
    // If the column could not be added, AddZiduan may merely have logged that; the copy below then
    // fails on the missing name and the old column is kept. If the new column was there already,
    // the copy overwrites it in all rows.
    AddZiduan(connStr, table, newColumn, jetType);
    try {
        // [name] and not "name": a double-quoted name of no column would be
        // read as a text and copied into every row.
        db::withOwnSavepoint(connStr, [&] {
            run(connStr, QStringLiteral("UPDATE %1 SET %2 = [%3]").arg(quoted(table), quoted(newColumn), oldColumn));
        });
    } catch (const db::DbError& e) {
        logSkipped(e);
        // Also taken when the old column is gone, so a second call after a finished rename changes
        // nothing.
        return;
    }
    dropColumn(connStr, table, oldColumn);
}

void createTable(const QString& connStr, const QString& table, const QString& jetColumns) {
    try {
        db::Transaction t(connStr);
        if (db::isServer(connStr)) {
            runOnServer(connStr, serverFormOf(createTableStatement(table, jetColumns)));
        } else {
            run(connStr, createTableStatement(table, jetColumns));
            // The triggers are worked out from the column text itself, not read back from the
            // table, and none is run if the CREATE before them fails.
            for (const QString& statement : bitTriggerStatements(table, bitColumnsOf(jetColumns)) +
                                                 dateTriggerStatements(table, dateColumnsOf(jetColumns)))
                run(connStr, statement);
        }
        t.commit();
    } catch (const db::DbError& e) {
        logSkipped(e);
    }
}

void dropTable(const QString& connStr, const QString& table) {
    runHarmless(connStr, QStringLiteral("DROP TABLE ") + quoted(table));
}

void runHarmless(const QString& connStr, const QString& sql, const QVariantHash& params) {
    try {
        execTolerated(connStr, sql, params);
    } catch (const db::DbError& e) {
        logSkipped(e);
    }
}

void dropColumn(const QString& connStr, const QString& table, const QString& column) {
    try {
        db::Transaction t(connStr);
        // The engines refuse to drop a column that a trigger names, and the
        // yes/no and date rules name every such column of their table: they
        // go first and come back over the columns that remain.
        const bool bit = bitColumns(connStr, table).contains(column, Qt::CaseInsensitive);
        // Both answers are taken before the drop, while the column is still declared. The date
        // rule counts only where it is in place, so a table still waiting for its date triggers
        // does not get them here.
        const bool date =
            dateColumns(connStr, table).contains(column, Qt::CaseInsensitive) && hasDateRule(connStr, table);
        if (bit) dropBitTriggers(connStr, table);
        if (date) dropDateTriggers(connStr, table);
        run(connStr, QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(quoted(table), quoted(column)));
        if (bit) refreshBitTriggers(connStr, table);
        if (date) refreshDateTriggers(connStr, table);
        t.commit();
    } catch (const db::DbError& e) {
        logSkipped(e);
    }
}

namespace {

// An empty script would look like a schema without tables or indexes, so a failed open throws
// instead. addDeliveredIndexes calls this outside its try block, so the error is not logged as a
// skipped index.
QString deliveredScript() {
    QFile file(QStringLiteral(":/schema.sql"));
    if (!file.open(QIODevice::ReadOnly))
        throw db::DbError(QStringLiteral("the delivered schema is not in the program"));
    return QString::fromUtf8(file.readAll());
}

}  // namespace

QStringList deliveredStatementsFor(const QString& table) {
    QStringList statements;
    for (const auto& object : db::Connection::schemaOfScript(deliveredScript()))
        if (object.table == table && object.type != u"trigger")
            statements << object.sql;
    return statements;
}

void addDeliveredIndexes(const QString& connStr) {
    const QStringList present = db::indexNames(connStr);
    const QString script = deliveredScript();
    const QHash<QString, QString> onServer = db::isServer(connStr) ? serverIndexes(script) : QHash<QString, QString>();
    for (const auto& object : db::Connection::schemaOfScript(script)) {
        if (object.type != u"index" || present.contains(object.name, Qt::CaseInsensitive)) continue;
        try {
            // One savepoint per index, so an index that fails does not undo those made before it.
            db::withOwnSavepoint(connStr, [&] {
                if (db::isServer(connStr))
                    runOnServer(connStr, onServer.value(object.name));
                else
                    run(connStr, object.sql);
            });
        } catch (const db::DbError& e) {
            logSkipped(e);
        }
    }
}

void AddSysSet(const QString& connStr, const QString& key, const QString& defaultValue) {
    if (readSetting(connStr, key)) return;
    db::Query q(connStr);
    // Bound values need no escaping, so a quote in the default text is stored as it stands.
    q.setSql(QStringLiteral("insert into 缺省值设定表(类别,默认值) values(:key,:value)"));
    q.bind(QStringLiteral("key"), key);
    q.bind(QStringLiteral("value"), defaultValue);
    q.exec();
}

QString leftJoinUpdate(const QString& target, const QString& column, const QString& source,
                       const QString& value, const QString& key, const QString& condition) {
    // With target A, column c, source B, value v and key k this gives: update A set c=(select s.v
    // from B s where s.k=A.k order by s.rowid desc limit 1). The names go in unquoted, as given.
    QString sql = QStringLiteral("update %1 set %2=(select s.%4 from %3 s where s.%5=%1.%5 "
                                 "order by s.rowid desc limit 1)")
                      .arg(target, column, source, value, key);
    // Appended after arg() has run, so a % in the condition, as in a LIKE pattern, is not taken
    // for a placeholder.
    if (!condition.isEmpty()) sql += QStringLiteral(" where ") + condition;
    return sql;
}

}  // namespace shell
