#pragma once
#include <QString>

namespace shell {

// What a backup did: `why` is a reason in plain Chinese when it failed.
struct BackupOutcome {
    bool ok = false;
    QString path;
    QString why;
    bool lowDiskSpace = false;  // the copy was made, but the disk is nearly full
};

// The folder the backups go to: data.ini's backup path `backupPath` (as the
// running program holds it), or the program folder's data/ when none is set.
QString backupFolder(const QString& backupPath);

// Why a typed backup name cannot be used, or empty when it can. A name is
// one plain file name: no folder separators, no "..", no characters a file
// name on another system could not hold.
QString backupNameRefusal(const QString& name);

// The file a backup named `name` (trimmed) is written to in `folder`.
QString backupPath(const QString& folder, const QString& name);

// True when `path` names the database file that `connStr` opens (by its
// real path, so another spelling or a link is caught too).
bool isOpenDatabase(const QString& path, const QString& connStr);

// True when the disk of `folder` has less than 500 MB free.
bool lowDiskSpace(const QString& folder);

// Copies the database that `connStr` opens (the file the program works on,
// an account set included) to folder/<name>.mdb. The copy is written under a
// temporary name, checked, and only then put in place of an older copy of
// that name, so a failed backup never leaves a damaged or missing copy.
BackupOutcome Bakdata(const QString& connStr, const QString& folder, const QString& name);

}  // namespace shell
