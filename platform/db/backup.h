#pragma once
#include <QString>

namespace db {

// Copies the database a connection string names to `destPath` (copyInUse),
// so the copy holds every committed change, also those still in the
// write-ahead log, and nothing is written into the database itself. The
// copy is checked (quick_check) and then renamed over any existing file at
// `destPath`, so that file is replaced only by a finished, whole copy; a
// copy found damaged is the database's damage, and the program writes to it
// no more.
// Throws DbError; a failed copy leaves no file behind. A database on a
// server is copied as the server's own dump (pg_dump's custom format), read
// back (pg_restore --list) before it replaces anything.
void backupDatabase(const QString& connStr, const QString& destPath);

}  // namespace db
