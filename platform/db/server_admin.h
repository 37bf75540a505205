#pragma once
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>

// What the maintenance of a database on a server needs beyond statements:
// who else is connected, which databases the server holds, its own upkeep.
namespace db {

// How many connections to the server database of `connStr` other programs
// hold, on this computer or another: every client's but this program's
// shared connection's (the server's own workers, and the programs' second
// links for reading lists, are not counted). A
// program that has just closed leaves the server a moment later: the count
// is read again for up to `grace` while it is not 0, and the fewest found
// is the answer: one that came and went meanwhile is not counted. Throws
// DbError.
int otherConnections(const QString& connStr, std::chrono::milliseconds grace = {});

// `connStr` with the database `name` of the same server in place of its own.
QString withServerDatabase(const QString& connStr, const QString& name);
// The name of the database a server's connection string names.
QString serverDatabaseName(const QString& connStr);

// The databases of the server of `connStr` that its user may open and that
// hold a table `table` in the public schema, by name. A database that will
// not open is left out. Throws DbError when the server cannot be reached.
QStringList serverDatabasesHolding(const QString& connStr, const QString& table);

// The server's own upkeep of the database of `connStr`: the space of
// deleted rows reused and the planner's figures renewed (VACUUM (ANALYZE));
// with `reindex`, every index of the database built anew. It runs on a
// connection of its own on a thread of its own, while `stillWorking` is
// called now and then on the caller's. Throws DbError.
void maintainServerDatabase(const QString& connStr, bool reindex, const std::function<void()>& stillWorking);

}  // namespace db
