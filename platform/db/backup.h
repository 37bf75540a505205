#pragma once
#include <QString>

namespace db {

// Copies the database a connection string names to `destPath` with the
// engine's online backup, so the copy holds every committed change, also
// those still in the write-ahead log that a copy of the file would miss.
// The copy is checked (quick_check) and then renamed over any existing file
// at `destPath`, so that file is replaced only by a finished, whole copy.
// Throws DbError; a failed copy leaves no file behind. A database on a
// server is copied as the server's own dump (pg_dump's custom format), read
// back (pg_restore --list) before it replaces anything.
void backupDatabase(const QString& connStr, const QString& destPath);

}  // namespace db
