#include "shell/schema_toolkit.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/schema_objects.h"
#include "platform/db/transaction.h"
#include "platform/os/debug_log.h"
#include "shell/jet_ddl.h"
#include "shell/settings_store.h"
#include "shell/sql_helpers.h"
#include <QFile>

namespace shell {

namespace {

void run(const QString& connStr, const QString& sql) {
    db::Query q(connStr);
    q.setSql(sql);
    q.exec();
}

void logSkipped(const db::DbError& e) {
    os::debugLog(QStringLiteral("statement skipped: ") + e.message());
}

QStringList names(const QString& connStr, const QString& sql, const QString& table) {
    db::Query q(connStr);
    q.setSql(sql);
    q.bind(QStringLiteral("table"), table);
    q.open();
    QStringList list;
    for (q.first(); !q.eof(); q.next()) list << q.field(0).asString();
    return list;
}

void dropTriggers(const QString& connStr, const QStringList& triggers) {
    for (const QString& trigger : triggers)
        run(connStr, QStringLiteral("DROP TRIGGER IF EXISTS ") + quoted(trigger));
}

void dropBitTriggers(const QString& connStr, const QString& table) {
    dropTriggers(connStr, {bitInsertTrigger(table), bitUpdateTrigger(table)});
}

void dropDateTriggers(const QString& connStr, const QString& table) {
    dropTriggers(connStr, {dateInsertTrigger(table), dateUpdateTrigger(table)});
}

QStringList dateTriggerSql(const QString& connStr, const QString& table) {
    return db::Query::firstColumn(
        connStr,
        QStringLiteral("select sql from sqlite_master where type = 'trigger' and name in (:ins, :upd) "
                       "order by name = :upd"),
        {{QStringLiteral("ins"), dateInsertTrigger(table)}, {QStringLiteral("upd"), dateUpdateTrigger(table)}});
}

QString tableSql(const QString& connStr, const QString& table) {
    return db::Query::scalar(connStr,
                             QStringLiteral("select sql from sqlite_master where type = 'table' and name = :table"),
                             {{QStringLiteral("table"), table}})
        .asString();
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
    return names(connStr,
                 QStringLiteral("select name from pragma_table_info(:table) "
                                "where upper(type) = 'INTEGER' and dflt_value = '0' order by cid"),
                 table);
}

void refreshBitTriggers(const QString& connStr, const QString& table) {
    dropBitTriggers(connStr, table);
    for (const QString& statement : bitTriggerStatements(table, bitColumns(connStr, table)))
        run(connStr, statement);
}

QStringList dateColumns(const QString& connStr, const QString& table) {
    const QString sql = tableSql(connStr, table);
    QStringList dates;
    for (const QString& column : columnsOf(connStr, table))
        if (declaresDate(sql, column)) dates << column;
    return dates;
}

bool dateTriggersCurrent(const QString& connStr, const QString& table) {
    return dateTriggerSql(connStr, table) == dateTriggerStatements(table, dateColumns(connStr, table));
}

void refreshDateTriggers(const QString& connStr, const QString& table) {
    dropDateTriggers(connStr, table);
    for (const QString& statement : dateTriggerStatements(table, dateColumns(connStr, table)))
        run(connStr, statement);
}

void AddZiduan(const QString& connStr, const QString& table, const QString& column,
               const QString& jetType) {
    const QString definition = columnDefinition(column, jetType);
    try {
        if (hasColumn(connStr, table, column)) return;
        db::Transaction t(connStr);
        run(connStr, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(quoted(table), definition));
        if (isBitType(jetType)) refreshBitTriggers(connStr, table);
        // A table whose dates are not kept whole yet gets its triggers from
        // the upgrade, after its midnights are rewritten.
        if (isDateType(jetType) && !dateTriggerSql(connStr, table).isEmpty())
            refreshDateTriggers(connStr, table);
        t.commit();
    } catch (const db::DbError& e) {
        logSkipped(e);
    }
}

void changeziduanname(const QString& connStr, const QString& table, const QString& oldColumn,
                      const QString& newColumn, const QString& jetType) {
    AddZiduan(connStr, table, newColumn, jetType);
    try {
        // [name] and not "name": a double-quoted name of no column would be
        // read as a text and copied into every row.
        run(connStr, QStringLiteral("UPDATE %1 SET %2 = [%3]")
                         .arg(quoted(table), quoted(newColumn), oldColumn));
    } catch (const db::DbError& e) {
        logSkipped(e);
        return;
    }
    dropColumn(connStr, table, oldColumn);
}

void createTable(const QString& connStr, const QString& table, const QString& jetColumns) {
    try {
        db::Transaction t(connStr);
        run(connStr, createTableStatement(table, jetColumns));
        for (const QString& statement : bitTriggerStatements(table, bitColumnsOf(jetColumns)) +
                                             dateTriggerStatements(table, dateColumnsOf(jetColumns)))
            run(connStr, statement);
        t.commit();
    } catch (const db::DbError& e) {
        logSkipped(e);
    }
}

void dropTable(const QString& connStr, const QString& table) {
    updatesql(connStr, QStringLiteral("DROP TABLE ") + quoted(table));
}

void dropColumn(const QString& connStr, const QString& table, const QString& column) {
    try {
        db::Transaction t(connStr);
        // The engine refuses to drop a column that a trigger names, and the
        // yes/no and date triggers name every such column of their table:
        // they go first and come back over the columns that remain.
        const bool bit = bitColumns(connStr, table).contains(column, Qt::CaseInsensitive);
        const bool date = dateColumns(connStr, table).contains(column, Qt::CaseInsensitive) &&
                          !dateTriggerSql(connStr, table).isEmpty();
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

std::vector<db::Connection::SchemaObject> deliveredSchema() {
    QFile file(QStringLiteral(":/schema.sql"));
    if (!file.open(QIODevice::ReadOnly))
        throw db::DbError(QStringLiteral("the delivered schema is not in the program"));
    return db::Connection::schemaOfScript(QString::fromUtf8(file.readAll()));
}

}  // namespace

QStringList deliveredStatementsFor(const QString& table) {
    QStringList statements;
    for (const auto& object : deliveredSchema())
        if (object.table == table && object.type != u"trigger")
            statements << object.sql;
    return statements;
}

void addDeliveredIndexes(const QString& connStr) {
    const QStringList present = db::Query::firstColumn(
        connStr, QStringLiteral("select name from sqlite_master where type = 'index'"));
    for (const auto& object : deliveredSchema()) {
        if (object.type != u"index" || present.contains(object.name, Qt::CaseInsensitive)) continue;
        try {
            run(connStr, object.sql);
        } catch (const db::DbError& e) {
            logSkipped(e);
        }
    }
}

void AddSysSet(const QString& connStr, const QString& key, const QString& defaultValue) {
    if (readSetting(connStr, key)) return;
    db::Query q(connStr);
    q.setSql(QStringLiteral("insert into 缺省值设定表(类别,默认值) values(:key,:value)"));
    q.bind(QStringLiteral("key"), key);
    q.bind(QStringLiteral("value"), defaultValue);
    q.exec();
}

QString leftJoinUpdate(const QString& target, const QString& column, const QString& source,
                       const QString& value, const QString& key, const QString& condition) {
    QString sql = QStringLiteral("update %1 set %2=(select s.%4 from %3 s where s.%5=%1.%5 "
                                 "order by s.rowid desc limit 1)")
                      .arg(target, column, source, value, key);
    if (!condition.isEmpty()) sql += QStringLiteral(" where ") + condition;
    return sql;
}

}  // namespace shell
