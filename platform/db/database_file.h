#pragma once
#include <QString>
#include <QStringList>

// Work on whole database files, done while no program has them open: the
// checks, copies and swaps of the maintenance tools.
namespace db {

// What the engine's integrity check finds wrong in the database file at
// `path`, at most `limit` lines; empty when it is sound. `quick` runs the
// quick check (no index is compared with its table). Throws DbError when the
// file cannot be opened or is no database.
QStringList integrityProblems(const QString& path, bool quick, int limit = 10);

// Writes a compacted copy of the database file `source` (with what its
// write-ahead log holds) as the new file `dest`, flushed to disk. Throws
// DbError; a failed copy leaves no file behind.
void compactInto(const QString& source, const QString& dest);

// Copies the database file `source` (with what its write-ahead log holds)
// as the new file `dest`, flushed to disk: byte for byte when no log is
// beside it, else page by page through the engine. Throws DbError; a
// failed copy leaves no file behind.
void copyInto(const QString& source, const QString& dest);

// Puts the finished file `replacement` in place of the database file
// `target` with one rename, so a reader finds either the whole old file or
// the whole new one. First the old file's write-ahead log is written into it
// and its journal files are removed: left behind, they would be applied to
// the new file. Throws DbError when the rename fails; `target` is then the
// old database, whole.
void replaceDatabaseFile(const QString& replacement, const QString& target);

// Gives the database file `path`, its write-ahead log written into it first,
// the second name `keep` (in place of an older `keep`). Once `path` is
// replaced by replaceDatabaseFile, `keep` is the old database whole, kept
// without copying a byte. False when the file system cannot give the file a
// second name there; nothing is changed then.
bool keepUnderSecondName(const QString& path, const QString& keep);

// Removes a database file and its journal files.
void removeDatabaseFile(const QString& path);

}  // namespace db
