#include "platform/db/schema_objects.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include <optional>

namespace db {

QString quotedName(const QString& name) {
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

std::vector<SchemaObject> indexesHolding(const QString& connStr, const QString& table, const QString& column) {
    // Indexes that back a UNIQUE or PRIMARY KEY constraint have no statement
    // of their own and cannot be dropped; they stay.
    Query q(connStr);
    q.setSql(QStringLiteral("SELECT m.name, m.sql FROM sqlite_master m WHERE m.type = 'index' "
                            "AND m.tbl_name = :table COLLATE NOCASE AND m.sql IS NOT NULL AND EXISTS "
                            "(SELECT 1 FROM pragma_index_info(m.name) i WHERE i.name = :column COLLATE NOCASE) ORDER BY m.rowid"));
    q.bind(QStringLiteral("table"), table);
    q.bind(QStringLiteral("column"), column);
    q.open();
    std::vector<SchemaObject> indexes;
    for (; !q.eof(); q.next())
        indexes.push_back({QStringLiteral("index"), q.field(0).asString(), q.field(1).asString()});
    return indexes;
}

std::vector<SchemaObject> triggersNamed(const QString& connStr, const QStringList& names) {
    std::vector<SchemaObject> triggers;
    for (const QString& name : names) {
        const Field sql = Query::scalar(
            connStr, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'trigger' AND name = :name"),
            {{QStringLiteral("name"), name}});
        if (!sql.isNull()) triggers.push_back({QStringLiteral("trigger"), name, sql.asString()});
    }
    return triggers;
}

void withoutSchemaObjects(const QString& connStr, const std::vector<SchemaObject>& objects,
                          const std::function<void()>& work) {
    const auto conn = Connection::shared(connStr);
    std::optional<Transaction> own;
    if (conn->transactionDepth == 0) own.emplace(connStr);
    for (const SchemaObject& o : objects)
        conn->execScript(QStringLiteral("DROP %1 %2").arg(o.type.toUpper(), quotedName(o.name)));
    work();
    for (const SchemaObject& o : objects) conn->execScript(o.sql);
    if (own) own->commit();
}

void withoutCheckConstraints(const QString& connStr, const std::function<void()>& work) {
    const auto conn = Connection::shared(connStr);
    const QString before = Query::scalar(connStr, QStringLiteral("PRAGMA ignore_check_constraints")).asString();
    const auto enforce = [&] {
        conn->execScript(before == QLatin1String("1") ? QStringLiteral("PRAGMA ignore_check_constraints=ON")
                                                      : QStringLiteral("PRAGMA ignore_check_constraints=OFF"));
    };
    conn->execScript(QStringLiteral("PRAGMA ignore_check_constraints=ON"));
    try {
        work();
    } catch (...) {
        try {
            enforce();
        } catch (...) {
            // The failure of the work is the one to report.
        }
        throw;
    }
    enforce();
}

}  // namespace db
