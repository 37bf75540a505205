#pragma once
#include <QString>
#include <functional>
#include <vector>

namespace db {

// An index or trigger as the catalogue holds it: its kind ("index",
// "trigger"), its name and the exact statement that created it.
struct SchemaObject {
    QString type;
    QString name;
    QString sql;
};

// A table, column, index or trigger name quoted for a statement.
QString quotedName(const QString& name);

// The indexes of `table` made by CREATE INDEX that hold `column` among their
// columns, in the order they were created.
std::vector<SchemaObject> indexesHolding(const QString& connStr, const QString& table, const QString& column);

// Drops `objects`, runs `work` and creates the objects again with their
// exact statements, all in one transaction (the caller's, or its own): a
// bulk change then pays neither an index's nor a trigger's cost row by row.
// When anything throws, the objects are back as they were with everything
// else `work` did undone.
void withoutSchemaObjects(const QString& connStr, const std::vector<SchemaObject>& objects,
                          const std::function<void()>& work);

}  // namespace db
