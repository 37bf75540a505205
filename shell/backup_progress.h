#pragma once
#include "shell/backup.h"
#include <QString>

// The backups a person waits for, with their windows and messages.
namespace shell {

struct AppContext;

// Bakdata with a window that shows the copy is under way (it can take
// seconds on a shop's years of data), for a backup the person waits for.
BackupOutcome backupShowingProgress(const QString& connStr, const QString& folder, const QString& name);

// The copy "自动备份" taken before a change that cannot be undone. When it
// fails the person is told why and that nothing was changed, and the result
// is false: the caller must not go on. The copy is of the run's database, in
// its backup folder.
bool backupBeforeChange(const AppContext& context);

}  // namespace shell
