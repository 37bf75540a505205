/*
 * Carries out the actions of the backup page: listing the copies in the backup folder, making one
 * by hand, deleting the selected one or the old ones, and choosing a folder. The handlers take the
 * folder from context_.BackupPath, not from the text box. Names and files first pass the shell's
 * refusal checks, and a deletion is confirmed by the person before anything is removed. The list
 * is read from the folder again after each such action.
 */
#include "platform/os/debug_log.h"
#include "platform/os/program_folder.h"
#include "platform/ui/dialogs.h"
#include "shell/app_context.h"
#include "shell/backup_progress.h"
#include "shell/backup_list.h"
#include "shell/settings_form.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Gives false and writes a debug log line when the file cannot be removed. The callers go on
// either way, and a file that stayed shows up again in the refreshed list.
bool removeBackup(const QString& folder, const QString& fileName) {
    const QString path = QDir(folder).filePath(fileName);
    if (QFile::remove(path)) return true;
    os::debugLog(QStringLiteral("backup %1 could not be deleted").arg(path));
    return false;
}

}  // namespace

void TSysSetForm::RefreshBackupList() {
    // Returns before the clear, so with a blank path the rows already shown stay.
    if (context_.BackupPath.trimmed().isEmpty()) return;
    ListView1->clear();
    for (const shell::BackupFile& f : shell::listBackups(shell::backupFolder(context_.BackupPath))) {
        auto* row = new QTreeWidgetItem(ListView1);
        row->setText(0, f.name);
        row->setText(1, QString::number(f.sizeKb) + QLatin1Char('K'));
        row->setText(2, f.written.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    }
}

void TSysSetForm::FlatButton4Click() {
    const std::optional<QString> name = ui::Dialogs::current().inputText(
        QStringLiteral("提示"), QStringLiteral("可更改备份的数据库名称"),
        os::now().date().toString(QStringLiteral("yyyy-MM-dd")));
    // No name at all and a name of blanks only both end the action without a message.
    if (!name || name->trimmed().isEmpty()) return;
    if (const QString refusal = shell::backupNameRefusal(*name); !refusal.isEmpty()) {
        ui::showMessage(refusal);
        return;
    }
    const QString folder = shell::backupFolder(context_.BackupPath);
    // The proposed name is today's date, the name of the day's automatic
    // copy: an older backup is replaced only when the person says so.
    // (The open database itself is refused by the backup, not asked about.)
    if (const QFileInfo existing(shell::backupPath(folder, *name));
        existing.exists() && !shell::isOpenDatabase(existing.filePath(), context_.ConnStr) &&
        ui::ask(QStringLiteral("备份文件[%1]已存在，是否替换原来的备份？").arg(existing.fileName())) != ui::Answer::Yes)
        return;
    const shell::BackupOutcome outcome = shell::backupShowingProgress(context_.ConnStr, folder, *name);
    // Low disk space is reported apart from the result, so this message can come before either a
    // success or a failure.
    if (outcome.lowDiskSpace)
        ui::showMessage(QStringLiteral(
            "软件所在的磁盘空间小于500M，会影响软件备份和使用，建议尽快清理磁盘空间。"));
    RefreshBackupList();
    ui::showMessage(outcome.ok ? QStringLiteral("备份操作完成。")
                               : QStringLiteral("备份没有完成。\n%1").arg(outcome.why));
}

void TSysSetForm::FlatButton1Click() {
    const QTreeWidgetItem* row = ListView1->currentItem();
    if (!row) return;
    // Column 0 holds the file name just as RefreshBackupList put it there; the check, the question
    // and the deletion all rely on it.
    const QString name = row->text(0);
    const QString folder = shell::backupFolder(context_.BackupPath);
    if (const QString refusal = shell::deleteRefusal(folder, name, context_.ConnStr); !refusal.isEmpty()) {
        ui::showMessage(refusal);
        return;
    }
    if (ui::ask(QStringLiteral("确认要删除[%1]数据库吗？如该数据库在使用中则不能删除。").arg(name)) !=
        ui::Answer::Yes)
        return;
    removeBackup(folder, name);
    RefreshBackupList();
}

void TSysSetForm::FlatButton8Click() {
    if (ui::ask(QStringLiteral("确认要删除31天以前的数据库备份文件吗？请确定1个月以前的备份已经没用了，"
                               "删除后将不能用[Kastrel]来恢复到备份的时间。")) != ui::Answer::Yes)
        return;
    const QString folder = shell::backupFolder(context_.BackupPath);
    // Taken once, so that each file's age is judged against the same moment even if the loop runs
    // long.
    const QDateTime now = os::now();
    // A copy goes only if it is prunable by its name and the refusal check has nothing against it.
    // Refused files are passed over without a message.
    for (const shell::BackupFile& f : shell::listBackups(folder))
        if (shell::isPrunable(f.name, now) && shell::deleteRefusal(folder, f.name, context_.ConnStr).isEmpty())
            removeBackup(folder, f.name);
    ui::showMessage(QStringLiteral("删除操作完毕！"));
    RefreshBackupList();
}

void TSysSetForm::RzButtonEdit1ButtonClick() {
    const QString chosen =
        ui::Dialogs::current().chooseFolder(QStringLiteral("请指定文件夹"), RzButtonEdit1->text());
    // An empty result leaves the box as it was. Only the text changes here; the handlers above go
    // on using context_.BackupPath.
    if (!chosen.isEmpty()) RzButtonEdit1->setText(chosen);
}
