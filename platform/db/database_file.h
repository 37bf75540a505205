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
// write-ahead log holds) as the new file `dest`. Throws DbError; a failed
// copy leaves no file behind. The copy is not yet on disk: flushAndCheck.
void compactInto(const QString& source, const QString& dest);

// Copies the database file `source` (with what its write-ahead log holds)
// as the new file `dest`: byte for byte when no log is beside it, else page
// by page through the engine. Throws DbError; a failed copy leaves no file
// behind. The copy is not yet on disk: flushAndCheck.
void copyInto(const QString& source, const QString& dest);

// Copies the database file `source`, which other connections may be reading
// and writing meanwhile, as the new file `dest` holding one committed state
// of it. Byte for byte when its write-ahead log can be emptied into it first:
// a read transaction begun while the log is empty reads the file alone, and
// until it ends no checkpoint writes into the file (in rollback-journal mode
// no writer does), so the file's bytes stay that state while they are copied.
// When other connections keep the log from emptying, page by page through
// the engine's online backup. Throws DbError; a failed copy leaves no file
// behind. The copy is not yet on disk: flushAndCheck.
void copyInUse(const QString& source, const QString& dest);

// Writes the new database file `path` to disk while the engine's quick check
// reads it (from memory, where it was just written): what the check finds
// wrong, empty when the file is sound. Throws DbError when the file cannot be
// written to disk or opened as a database.
QStringList flushAndCheck(const QString& path);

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
