#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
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

// The columns of `table` in table order, generated ones included: they are
// columns a statement reads. Empty when there is no such table. On a server
// the names come as its catalogue holds them (ASCII in lower case).
QStringList tableColumns(const QString& connStr, const QString& table);

// The tables of the database, in the order of their names; on a server as
// its catalogue names them (ASCII in lower case).
QStringList tableNames(const QString& connStr);

// The names of the database's indexes (on a server also those behind a
// key), as the catalogue names them.
QStringList indexNames(const QString& connStr);

// A column as the catalogue declares it: the engine's name of its type
// ("INTEGER", "bigint" …), its default as written (empty for none) and the
// checks of it alone, each as the catalogue states it.
struct ColumnDeclaration {
    QString name, type, defaultValue;
    QStringList checks;
};
// The declarations of `table`'s columns in table order, generated ones and
// (on a server) the row number left out. Empty for no such table.
std::vector<ColumnDeclaration> columnDeclarations(const QString& connStr, const QString& table);

// The columns whose update fires the trigger `name` (its UPDATE OF list),
// in table order; nullopt when the database has no such trigger.
std::optional<QStringList> triggerColumns(const QString& connStr, const QString& name);

// The columns of `table` that some index holds.
QStringList indexedColumns(const QString& connStr, const QString& table);

// Starts the counter of `table`'s key again, as for an empty table.
void resetCounter(const QString& connStr, const QString& table);

// The indexes of `table` made by CREATE INDEX that hold `column` among their
// columns, in the order they were created.
std::vector<SchemaObject> indexesHolding(const QString& connStr, const QString& table, const QString& column);

// The triggers among `names` that the database holds, with their exact
// statements, in the order of `names`.
std::vector<SchemaObject> triggersNamed(const QString& connStr, const QStringList& names);

// Drops `objects`, runs `work` and creates the objects again with their
// exact statements, all in one transaction (the caller's, or its own): a
// bulk change then pays neither an index's nor a trigger's cost row by row.
// When anything throws, the objects are back as they were with everything
// else `work` did undone: by its own transaction, or by the caller's, which
// must then be rolled back (no savepoint of its own: the engine would copy
// aside every page the work changes).
void withoutSchemaObjects(const QString& connStr, const std::vector<SchemaObject>& objects,
                          const std::function<void()>& work);

// Runs `work` with the file's CHECK constraints not enforced, and enforces
// them again afterwards, also when `work` throws. A statement that may fail a
// CHECK half-way copies aside every page it changes so as to undo itself
// alone; a bulk change whose one new value the caller has checked against
// those constraints, in a transaction a failure rolls back whole, need not.
void withoutCheckConstraints(const QString& connStr, const std::function<void()>& work);

}  // namespace db
