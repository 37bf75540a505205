#include "shell/backup_progress.h"
#include "platform/ui/busy_progress.h"
#include "platform/ui/dialogs.h"
#include "shell/app_context.h"

namespace shell {

BackupOutcome backupShowingProgress(const QString& connStr, const QString& folder, const QString& name) {
    BackupOutcome outcome;
    ui::BusyProgress busy(QStringLiteral("正在备份数据库，请稍候…"), 0);
    // The copy works through connections of its own, so it can run beside
    // the window thread, which keeps the windows painted.
    busy.waitFor([&] { outcome = Bakdata(connStr, folder, name); });
    return outcome;
}

bool backupBeforeChange(const AppContext& context) {
    const BackupOutcome outcome =
        backupShowingProgress(context.ConnStr, backupFolder(context.BackupPath), QStringLiteral("自动备份"));
    if (outcome.lowDiskSpace)
        ui::showMessage(QStringLiteral(
            "软件所在的磁盘空间小于500M，会影响软件备份和使用，建议尽快清理磁盘空间。"));
    if (outcome.ok) return true;
    ui::showMessage(QStringLiteral("自动备份失败，操作没有进行。\n%1").arg(outcome.why));
    return false;
}

}  // namespace shell
