#include "platform/db/schema_objects.h"
#include "platform/db/engine_kind.h"
#include "platform/db/query.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"
#include <QHash>
#include <QRegularExpression>
#include <optional>

namespace db {

// An embedded quote is doubled, so a"b becomes "a""b". On a server a quoted name is matched case
// for case, so it must be spelt as the catalogue holds it.
QString quotedName(const QString& name) {
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

namespace {

// The server's catalogue names ASCII identifiers in lower case; the
// statements name tables and columns as the file does.
const QString kServerTable = QStringLiteral(
    "c.relname = lower(cast(:table as text)) and c.relnamespace = cast(current_schema() as regnamespace)");

}  // namespace

// On a server, attnum > 0 leaves out system columns such as ctid, and attisdropped those whose
// catalogue row outlives their removal. In a file, hidden is 1 for a virtual table's hidden
// columns and 2 or 3 for generated ones, so <> 1 keeps the generated ones.
QStringList tableColumns(const QString& connStr, const QString& table) {
    return Query::firstColumn(
        connStr,
        isServer(connStr)
            ? QStringLiteral("select cast(a.attname as text) from pg_attribute a join pg_class c on c.oid = a.attrelid "
                             "where ") + kServerTable +
                  QStringLiteral(" and c.relkind = 'r' and a.attnum > 0 and not a.attisdropped order by a.attnum")
            : QStringLiteral("select name from pragma_table_xinfo(:table) where hidden <> 1 order by cid"),
        {{QStringLiteral("table"), table}});
}

QStringList tableNames(const QString& connStr) {
    return Query::firstColumn(
        connStr, isServer(connStr)
                     ? QStringLiteral("select cast(c.relname as text) from pg_class c where c.relkind = 'r' "
                                      "and c.relnamespace = cast(current_schema() as regnamespace) order by 1")
                     : QStringLiteral("select name from sqlite_master where type = 'table' "
                                      "and name not like 'sqlite%' order by name"));
}

// Nothing is filtered by name here, so a file's list also has the sqlite_autoindex entries the
// engine makes for constraints.
QStringList indexNames(const QString& connStr) {
    return Query::firstColumn(
        connStr, isServer(connStr)
                     ? QStringLiteral("select cast(c.relname as text) from pg_class c where c.relkind = 'i' "
                                      "and c.relnamespace = cast(current_schema() as regnamespace) order by 1")
                     : QStringLiteral("select name from sqlite_master where type = 'index' order by name"));
}

namespace {

// The checks of each column of a CREATE TABLE statement, by the column's
// name as written.
QHash<QString, QStringList> checksOfColumns(const QString& tableSql) {
    QHash<QString, QStringList> checks;
    // Without a statement there is no opening bracket, and indexOf would pass on -1.
    if (tableSql.isEmpty()) return checks;
    // Keys are lower-cased because column names ignore case in a file; a lookup must lower its
    // name too.
    for (const QString& part : topLevelParts(bracketed(tableSql, tableSql.indexOf(u'('))))
        checks.insert(leadingName(part).toLower(), clauses(part, QStringLiteral("CHECK")));
    return checks;
}

}  // namespace

std::vector<ColumnDeclaration> columnDeclarations(const QString& connStr, const QString& table) {
    std::vector<ColumnDeclaration> columns;
    const QVariantHash params{{QStringLiteral("table"), table}};
    if (isServer(connStr)) {
        Query q(connStr);
        // A check counts as the column's own only if conkey holds that single column: with a and b
        // as columns 1 and 2, check (a > 0) has {1} and is taken, check (a < b) has {1,2} and is
        // left out. The null given to format_type drops the length, so varchar(20) reads
        // "character varying".
        q.setSql(QStringLiteral(
            "select cast(a.attname as text), format_type(a.atttypid, null), pg_get_expr(d.adbin, d.adrelid), "
            "(select string_agg(pg_get_constraintdef(k.oid), chr(10) order by k.oid) from pg_constraint k "
            "where k.conrelid = c.oid and k.contype = 'c' and cardinality(k.conkey) = 1 "
            "and a.attnum = all(k.conkey)) "
            "from pg_attribute a join pg_class c on c.oid = a.attrelid "
            "left join pg_attrdef d on d.adrelid = a.attrelid and d.adnum = a.attnum "
            "where ") + kServerTable +
                 QStringLiteral(" and c.relkind = 'r' and a.attnum > 0 and not a.attisdropped and a.attgenerated = '' "
                                "and a.attidentity = '' and a.attname <> 'rowid' order by a.attnum"));
        q.bind(QStringLiteral("table"), table);
        q.open();
        for (; !q.eof(); q.next()) {
            // The checks arrive joined by line feeds. Splitting an empty text would give a list of
            // one empty string, hence the test for empty.
            const QString checks = q.field(3).asString();
            columns.push_back({q.field(0).asString(), q.field(1).asString(), q.field(2).asString(),
                               checks.isEmpty() ? QStringList() : checks.split(u'\n')});
        }
        return columns;
    }
    const QHash<QString, QStringList> checks = checksOfColumns(
        Query::scalar(connStr, QStringLiteral("select sql from sqlite_master where type = 'table' and name = :table"),
                      params)
            .asString());
    Query q(connStr);
    // Here hidden = 0 leaves generated columns out, unlike the <> 1 in tableColumns.
    q.setSql(QStringLiteral("select name, type, dflt_value from pragma_table_xinfo(:table) where hidden = 0 order by cid"));
    q.bind(QStringLiteral("table"), table);
    q.open();
    for (; !q.eof(); q.next())
        columns.push_back({q.field(0).asString(), q.field(1).asString(), q.field(2).asString(),
                           checks.value(q.field(0).asString().toLower())});
    return columns;
}

std::optional<QStringList> triggerColumns(const QString& connStr, const QString& name) {
    const QVariantHash params{{QStringLiteral("name"), name}};
    if (isServer(connStr)) {
        // Existence is asked first, because the column query below finds no rows both for a
        // missing trigger and for one without a column list.
        if (Query::scalar(connStr, QStringLiteral("select 1 from pg_trigger where not tgisinternal and tgname = :name"),
                          params)
                .isNull())
            return std::nullopt;
        return Query::firstColumn(
            connStr,
            QStringLiteral("select cast(a.attname as text) from pg_trigger t join pg_attribute a "
                           "on a.attrelid = t.tgrelid and a.attnum = any(t.tgattr) "
                           "where not t.tgisinternal and t.tgname = :name order by a.attnum"),
            params);
    }
    const Field sql = Query::scalar(
        connStr, QStringLiteral("select sql from sqlite_master where type = 'trigger' and name = :name"), params);
    if (sql.isNull()) return std::nullopt;
    // The lazy capture stops at the first separate word ON: "UPDATE OF price, on_hand ON item"
    // gives "price, on_hand", since the underscore keeps on_hand from ending the list. The dot
    // also matches line breaks, so a list may span lines.
    static const QRegularExpression updateOf(QStringLiteral("\\bUPDATE\\s+OF\\s+(.*?)\\s+ON\\b"),
                                             QRegularExpression::CaseInsensitiveOption |
                                                 QRegularExpression::DotMatchesEverythingOption);
    // Stays empty for a trigger that names no columns, which callers can tell from nullopt.
    QStringList columns;
    const auto m = updateOf.match(sql.asString());
    if (m.hasMatch())
        for (const QString& column : topLevelParts(m.captured(1))) columns << leadingName(column);
    return columns;
}

// An expression in a server's index has 0 in indkey, which matches no attribute, so it adds no
// column. The result has no set order.
QStringList indexedColumns(const QString& connStr, const QString& table) {
    return Query::firstColumn(
        connStr,
        isServer(connStr)
            ? QStringLiteral("select distinct cast(a.attname as text) from pg_index x join pg_class c on c.oid = x.indrelid "
                             "join pg_attribute a on a.attrelid = c.oid and a.attnum = any(x.indkey) where ") +
                  kServerTable
            : QStringLiteral("select distinct i.name from sqlite_master m, pragma_index_info(m.name) i "
                             "where m.type='index' and m.tbl_name=:table collate nocase"),
        {{QStringLiteral("table"), table}});
}

// With false as its last argument, setval makes the next number 1; with true it would be 2. The
// server restarts at 1 even if rows remain, while a file without its counter row continues after
// the largest rowid. The table sqlite_sequence exists only once a table with AUTOINCREMENT has
// been created.
void resetCounter(const QString& connStr, const QString& table) {
    Query q(connStr);
    q.setSql(isServer(connStr)
                 ? QStringLiteral("select setval(pg_get_serial_sequence(cast(cast(c.oid as regclass) as text), "
                                  "cast(a.attname as text)), 1, false) from pg_class c join pg_attribute a on "
                                  "a.attrelid = c.oid where ") +
                       kServerTable +
                       QStringLiteral(" and a.attnum > 0 and pg_get_serial_sequence(cast(cast(c.oid as regclass) as text), "
                                      "cast(a.attname as text)) is not null")
                 : QStringLiteral("delete from sqlite_sequence where name=:table"));
    q.bind(QStringLiteral("table"), table);
    // The server's reset is a select, since setval is a function, while the file's is a delete.
    if (isServer(connStr))
        q.open();
    else
        q.exec();
}

std::vector<SchemaObject> indexesHolding(const QString& connStr, const QString& table, const QString& column) {
    // Indexes that back a UNIQUE or PRIMARY KEY constraint have no statement
    // of their own and cannot be dropped; they stay.
    Query q(connStr);
    // The column may stand anywhere in the key: an index on (a, b) is found for b. One that uses
    // the column only inside an expression or its WHERE clause is not found. The order by oid or
    // rowid stands in for order of creation.
    q.setSql(isServer(connStr)
                 ? QStringLiteral("select cast(i.relname as text), pg_get_indexdef(i.oid) from pg_index x "
                                  "join pg_class c on c.oid = x.indrelid join pg_class i on i.oid = x.indexrelid "
                                  "where ") + kServerTable +
                       QStringLiteral(" and not exists (select 1 from pg_constraint k where k.conindid = i.oid) "
                                      "and exists (select 1 from pg_attribute a where a.attrelid = c.oid "
                                      "and a.attnum = any(x.indkey) and a.attname = lower(cast(:column as text))) "
                                      "order by i.oid")
                 : QStringLiteral("SELECT m.name, m.sql FROM sqlite_master m WHERE m.type = 'index' "
                                  "AND m.tbl_name = :table COLLATE NOCASE AND m.sql IS NOT NULL AND EXISTS "
                                  "(SELECT 1 FROM pragma_index_info(m.name) i WHERE i.name = :column COLLATE NOCASE) "
                                  "ORDER BY m.rowid"));
    q.bind(QStringLiteral("table"), table);
    q.bind(QStringLiteral("column"), column);
    q.open();
    std::vector<SchemaObject> indexes;
    for (; !q.eof(); q.next())
        indexes.push_back({QStringLiteral("index"), q.field(0).asString(), q.field(1).asString()});
    return indexes;
}

// A name given twice is returned twice, and withoutSchemaObjects would then fail on the second
// DROP, so names passed on to it must not repeat.
std::vector<SchemaObject> triggersNamed(const QString& connStr, const QStringList& names) {
    std::vector<SchemaObject> triggers;
    for (const QString& name : names) {
        const Field sql = Query::scalar(
            connStr,
            isServer(connStr) ? QStringLiteral("select pg_get_triggerdef(oid) from pg_trigger "
                                               "where not tgisinternal and tgname = :name")
                              : QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'trigger' AND name = :name"),
            {{QStringLiteral("name"), name}});
        if (!sql.isNull()) triggers.push_back({QStringLiteral("trigger"), name, sql.asString()});
    }
    return triggers;
}

namespace {

// A server's trigger belongs to its table and is dropped through it.
QString triggerTable(const QString& connStr, const QString& trigger) {
    // The regclass cast yields a name already quoted, and qualified where needed, so it goes into
    // the ON clause without quotedName. It must be read before the drop, which removes the row it
    // comes from.
    return Query::scalar(connStr,
                         QStringLiteral("select cast(cast(tgrelid as regclass) as text) from pg_trigger "
                                        "where not tgisinternal and tgname = :name"),
                         {{QStringLiteral("name"), trigger}})
        .asString();
}

}  // namespace

void withoutSchemaObjects(const QString& connStr, const std::vector<SchemaObject>& objects,
                          const std::function<void()>& work) {
    const auto conn = Connection::shared(connStr);
    std::optional<Transaction> own;
    // At depth 0 a transaction is opened here; at any other depth the caller's is used and the
    // commit below is left to it.
    if (conn->transactionDepth == 0) own.emplace(connStr);
    // An index gives DROP INDEX "name" on both engines; a server's trigger gives DROP TRIGGER
    // "name" ON its table. There is no IF EXISTS, so a missing object stops everything before the
    // work starts.
    for (const SchemaObject& o : objects)
        conn->execScript(QStringLiteral("DROP %1 %2").arg(o.type.toUpper(), quotedName(o.name)) +
                         (isServer(connStr) && o.type == u"trigger" ? QStringLiteral(" ON ") + triggerTable(connStr, o.name)
                                                                     : QString()));
    work();
    // The stored statements run unchanged, so the work must leave the tables and columns they name
    // in place. A unique index fails here if the work left duplicates, and the commit is then not
    // reached.
    for (const SchemaObject& o : objects) conn->execScript(o.sql);
    if (own) own->commit();
}

void withoutCheckConstraints(const QString& connStr, const std::function<void()>& work) {
    // A server undoes a failed statement without copying pages aside: the
    // checks cost nothing worth saving there.
    if (isServer(connStr)) return work();
    const auto conn = Connection::shared(connStr);
    // The earlier setting is kept so that calls can nest: an inner call reads 1 and leaves the
    // checks off, and the outer one, having read 0, turns them back on.
    const QString before = Query::scalar(connStr, QStringLiteral("PRAGMA ignore_check_constraints")).asString();
    const auto enforce = [&] {
        conn->execScript(before == QLatin1String("1") ? QStringLiteral("PRAGMA ignore_check_constraints=ON")
                                                      : QStringLiteral("PRAGMA ignore_check_constraints=OFF"));
    };
    conn->execScript(QStringLiteral("PRAGMA ignore_check_constraints=ON"));
    try {
        work();
    } catch (...) {
        // Restoring may itself throw; catching that here lets the bare throw below pass on the
        // work's own exception.
        try {
            enforce();
        } catch (...) {
            // The failure of the work is the one to report.
        }
        throw;
    }
    // Kept outside the try, so a failure to restore after successful work reaches the caller and
    // enforce is not run twice.
    enforce();
}

}  // namespace db
