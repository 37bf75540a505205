#pragma once
#include <QString>
#include <QStringList>
#include <functional>

// The server's own dumps of a database (pg_dump's custom format), made and
// read by the server's client programs, run without a shell between.
namespace db {

// Writes the dump of the server database that `connStr` names to `path`,
// then reads it back whole (pg_restore --list): a dump that cannot be read
// is no dump. Throws DbError; what is left at `path` is the caller's.
void dumpServerDatabase(const QString& connStr, const QString& path);

// What a dump holds, one entry a line ("id; kind oid TYPE schema name
// owner"), as pg_restore lists it. Throws DbError when the file is no dump
// the client can read.
QStringList dumpContents(const QString& path);
// Whether an entry of dumpContents is the table `table` of the public schema.
bool isDumpedTable(const QString& entry, const QString& table);

// Loads a dump into the server database of `connStr`, inside the
// transaction its caller has open on that database's shared connection:
// every object of the dump is dropped where it exists and made again with
// its rows, before the kept rules (indexes, triggers) are made, so nothing
// counts a row twice. A failure throws DbError and leaves the transaction
// for its caller to roll back, so the database is never half loaded.
// `stillWorking` is called now and then while it runs.
void loadDump(const QString& connStr, const QString& path, const std::function<void()>& stillWorking);

}  // namespace db
