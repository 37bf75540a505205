#pragma once
#include "tools/tool_progress.h"
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

// The screen-free rules of the restore tool: which backups it offers, and
// how one replaces data/data.mdb.
namespace restore {

// The folder of the database backups named in data/data.ini (its line 53),
// absolute and ending in '/'. When the file does not name one, the data
// folder, with `problem` saying so.
struct BackupFolder {
    QString path;
    QString problem;
};
BackupFolder configuredBackupFolder();

// The files directly in `folder` whose extension is `extension` (".mdb"),
// compared without regard to letter case, as folder + name.
QStringList GetAllFile(const QString& folder, const QString& extension);
// A file's last write, in local time to two seconds; invalid when missing.
QDateTime GetFileLastAccessTime(const QString& file);

// The backups offered: those of `folder`, or those of the data folder when
// `folder` holds none. A restore takes the file from the folder listed.
struct Listing {
    QString folder;
    QStringList files;
};
Listing listBackups(const QString& folder);

// The refusal of a chosen file name before anything is touched: the live
// database itself cannot be restored. Empty when it may be.
QString chosenNameRefusal(const QString& name);

// The operator who restores: a restore needs right 91.
struct Operator {
    QString name;
    QString password;
};

struct Outcome {
    bool done = false;
    QString message;  // what the person is told at the end
};

// Restores `backupFile` over data/data.mdb. A database that cannot be
// written (the file, or its folder) is refused before anything else is
// checked, said or copied. The back office and the till are asked to close
// first, and nothing is done while either still runs, nor
// while any other program has the database open: the database is held for
// this tool alone from that check until the copy is in place, so no program
// writes to the file being replaced. The chosen file is copied into the
// data folder (what a restore stopped midway left there is removed first)
// and checked there (it must be a sound database of this system);
// then, unless it is the safety copy itself, the live database is kept as
// data/old.mdb (`safetyCopyKept` is called then, and a failure stops the
// restore); last the checked copy replaces data/data.mdb in one rename. Any
// failure leaves the database as it was. `progress` hears each step.
// Where the settings name a database server, that database is restored
// from a dump of it instead (restore_server.h).
Outcome restoreBackup(const QString& backupFile, const Operator& who,
                      const std::function<void()>& safetyCopyKept,
                      const tools::Progress& progress = [](const QString&) {});

}  // namespace restore
