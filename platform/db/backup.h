#pragma once
#include <QString>

namespace db {

// Copies the database a connection string names to `destPath` with the
// engine's online backup, so the copy holds every committed change, also
// those still in the write-ahead log that a copy of the file would miss.
// An existing file at `destPath` is replaced only by a finished copy.
// Throws DbError; a failed copy leaves no file behind.
void backupDatabase(const QString& connStr, const QString& destPath);

}  // namespace db
