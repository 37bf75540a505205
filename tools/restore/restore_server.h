#pragma once
#include "tools/restore/restore_logic.h"

// What the restore of a file and of a server database share, and the
// restore of a server database itself.
namespace restore {

QString dataFolder();  // the program folder's data/, ending in '/'
// data/old.mdb, where the database a restore replaces is kept.
QString safetyCopyPath();
// Whether the chosen backup is the safety copy itself, which goes back
// without being replaced by itself.
bool isSafetyCopy(const QString& backupFile);

// Whether the operator `who` may restore (right 91) by the operators of the
// database `connStr` names: the refusal, or empty.
QString operatorRefusal(const QString& connStr, const Operator& who);

QString failedMessage();
QString notUsableMessage();
QString safetyCopyFailedMessage();  // followed by why
QString doneMessage();

// restoreBackup for a shop whose data is on a server (`connStr`): the chosen
// file must be a dump of a shop database, and it is loaded over the
// server database in one transaction, taken in the writers' turn, so the
// database is never half restored and no program saves anything between
// the last check and the end. "In use" means another program's connection
// to that database, on this computer or another: the restore is refused
// and says how many there are. The database replaced is kept as the dump
// data/old.mdb first, unless the safety copy itself is restored.
Outcome restoreOnServer(const QString& connStr, const QString& backupFile, const Operator& who,
                        const std::function<void()>& safetyCopyKept, const tools::Progress& progress);

}  // namespace restore
