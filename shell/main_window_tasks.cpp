/*
 * Runs the main window's start-up work and the actions that involve other programs or the whole
 * database. Timer1Timer takes the start-up steps in order: the shift, the update check, the offer
 * to compact, the daily backup and the sales figures. An accepted compaction that starts its
 * program closes the window and skips the last two. Compacting, restoring and moving to the server
 * are all tied to right 91. A failed shift registration or online stamp is only logged, and the
 * work goes on.
 */
#include "platform/db/error.h"
#include "platform/files/line_file.h"
#include "platform/os/debug_log.h"
#include "platform/os/program_folder.h"
#include "platform/os/single_instance.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/busy_progress.h"
#include "platform/ui/form_registry.h"
#include "shell/backup_progress.h"
#include "shell/login_form.h"
#include "shell/open_document_entries.h"
#include "shell/login_logic.h"
#include "shell/main_window.h"
#include "shell/main_window_logic.h"
#include "shell/move_to_server.h"
#include "shell/programs.h"
#include "shell/startup_tasks.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
const QString kKessup = QStringLiteral("Kessup");
const QString kKessupMissing = QStringLiteral("Kessup程序文件不存在，请运行【Tovrel】，可以通过更新来修复。");
}  // namespace

// One second after the window is shown, once.
void TForm1::Timer1Timer() {
    // Stopped before anything else, because the message boxes below keep handling events and the
    // timer could otherwise fire again while one is open.
    Timer1->stop();
    N26Click();
    if (context_.UpdateCheckAtStart) startUpdateChecker(true);
    // True means that the compactor has started and this window is closing, so no backup or query
    // may begin now.
    if (offerCompaction()) return;
    makeDailyBackup();
    RefreshSalesInfo();
}

void TForm1::N26Click() {
    try {
        shell::registerShift(context_.ConnStr, context_.CurUserName, os::now());
    } catch (const db::DbError& e) {
        os::debugLog(QStringLiteral("shift not registered: ") + e.message());
    }
}

void TForm1::N21Click() { startUpdateChecker(false); }

// The update checker is a program of its own that this installation does
// not hold: there is nothing to start.
void TForm1::startUpdateChecker(bool hidden) {
    if (context_.OemWebsite == QStringLiteral("about:bank")) return;
    os::debugLog(QStringLiteral("update checker not started: it is not part of this system"));
    // The start-up call passes true and stays silent; only a person who clicked the menu item is
    // told.
    if (!hidden) sayNotProvided();
}

bool TForm1::offerCompaction() {
    // If the read fails, the setting stays empty and compactionDay decides on the day of the month
    // with that.
    QString setting;
    try {
        setting = shell::compactionSetting(context_.ConnStr);
    } catch (const db::DbError& e) {
        os::debugLog(QStringLiteral("compaction setting not read: ") + e.message());
    }
    const shell::CompactionDay day = shell::compactionDay(os::now().date().day(), setting);
    if (day.reset) shell::setCompactionSetting(context_.ConnStr, QStringLiteral("否"));
    // Compacting closes the back office and ends the till: it is offered to
    // an operator who may also restore the database.
    if (!day.offer || !shell::hasRight(context_.CurUserRights, 91)) return false;
    if (ui::Dialogs::current().message(
            QStringLiteral("提示"),
            QStringLiteral("今天是15号，建议进行一次数据库压缩，能提高读取速度及优化数据\r"
                           "点击【确定】会备份数据库，并关闭软件，现在进行数据库压缩吗？"),
            ui::Buttons::YesNo, ui::Icon::Information) != ui::Answer::Yes)
        return false;
    const QString compactor = QStringLiteral("Pellach");
    // Tested before the backup and the change of setting, so a missing compactor costs neither.
    if (!QFileInfo(shell::programFile(compactor)).isExecutable()) return false;
    // Without a backup nothing further happens: the setting stays as it was, the till keeps
    // running and start-up goes on as usual.
    if (!shell::backupBeforeChange(context_)) return false;
    shell::setCompactionSetting(context_.ConnStr, QStringLiteral("是"));
    if (os::instanceRunning(shell::kessupInstance()))
        EndProcess(shell::kessupInstance(), shell::programFile(kKessup));
    // On false, Timer1Timer carries on with the daily backup and the figures, and the window stays
    // open.
    if (!shell::startProgram(compactor)) return false;
    close();
    return true;
}

void TForm1::makeDailyBackup() {
    const QString path = shell::othersetPath();
    // Stays without a value when the file does not exist, so dailyBackup can tell a missing file
    // from an empty one.
    std::optional<QStringList> found;
    if (QFileInfo::exists(path)) found = files::readGbkLines(path);
    const QDate today = os::now().date();
    const QString name = shell::datedBackupName(today);
    const QString folder = shell::backupFolder(context_.BackupPath);
    // dailyBackup only decides; the steps below carry out its plan. It is told whether today's
    // .mdb is already in the backup folder, so a second start on the same day can be recognised.
    const shell::DailyBackup plan =
        shell::dailyBackup(found, today, QFileInfo::exists(QDir(folder).filePath(name + QStringLiteral(".mdb"))));
    // Removing the file ends the task: no title change, backup or new lines at this start.
    if (plan.removeFile) {
        QFile::remove(path);
        return;
    }
    if (plan.lastUpdate) {
        const auto* login = qobject_cast<TLoginForm*>(ui::FormRegistry::peek(QStringLiteral("TLoginForm")));
        setWindowTitle(windowTitle() + QStringLiteral("  本机更新时间:") + *plan.lastUpdate + u' ' +
                       (login ? login->versionText() : QString()));
    }
    if (plan.backup) {
        const shell::BackupOutcome outcome = shell::backupShowingProgress(context_.ConnStr, folder, name);
        if (outcome.lowDiskSpace)
            ui::showMessage(QStringLiteral("软件所在的磁盘空间小于500M，会影响软件备份和使用，建议尽快清理磁盘空间。"));
        if (!outcome.ok) {
            // Not recorded as made: the next start tries again.
            ui::showMessage(QStringLiteral("每日自动备份失败。\n") + outcome.why);
            return;
        }
    }
    // Reached only when the backup succeeded or none was due, so the file never records a failed
    // one. An empty plan leaves the file untouched.
    if (!plan.lines.isEmpty() && !files::writeGbkLines(path, plan.lines))
        os::debugLog(QStringLiteral("otherset.ini not written"));
}

void TForm1::N70Click() {
    if (!shell::hasRight(context_.CurUserRights, 91)) {
        ui::showMessage(QStringLiteral("您没有权限!"));
        return;
    }
    context_.AddLog(QStringLiteral("使用Kastrel"));
    // The restore tool's former name, out of the way.
    const QString former = shell::programFile(QStringLiteral("Kastrel"));
    // QFile::rename does not overwrite, so if DalvrenSQL is already there the old file keeps its
    // name and the start below goes ahead all the same.
    if (QFileInfo::exists(former)) QFile::rename(former, shell::programFile(QStringLiteral("DalvrenSQL")));
    if (!shell::startProgram(QStringLiteral("Dalvren")))
        ui::showMessage(QStringLiteral("Dalvren程序文件不存在，请运行【Tovrel】，可以通过更新来修复。"));
}

void TForm1::MoveToServerClick() {
    if (!shell::hasRight(context_.CurUserRights, 91)) {
        ui::showMessage(QStringLiteral("您没有权限!"));
        return;
    }
    if (ui::ask(QStringLiteral("把数据库文件 data.mdb 的全部数据搬到数据库服务器上吗？\n数据库文件保持不变。")) !=
        ui::Answer::Yes)
        return;
    try {
        // Declared inside the try block, so the progress window is gone before the catch shows why
        // the move was refused.
        ui::BusyProgress busy(QStringLiteral("正在搬到数据库服务器……"), 100);
        shell::moveFolderToServer([&busy](const QString& step, int percent) {
            busy.setText(step);
            busy.progressTo(percent, 100);
        });
    } catch (const shell::MoveRefused& e) {
        ui::showMessage(e.message());
        return;
    }
    // Logged only after the move went through; a refusal has returned by then.
    context_.AddLog(QStringLiteral("搬到数据库服务器"));
    ui::showMessage(QStringLiteral("数据已经搬到数据库服务器。请关闭本软件，再重新打开。"));
}

void TForm1::FlatButton30Click() {
    if (ui::ask(QStringLiteral("打开【Kessup】需关闭后台，确定要打开【Kessup】界面吗？")) != ui::Answer::Yes)
        return;
    // Called only if a handler is offered, and before the checks below, so the sales document is
    // closed even when Kessup turns out to be missing.
    if (shell::closeSalesDocument.offered()) shell::closeSalesDocument();
    if (!QFileInfo(shell::programFile(kKessup)).isExecutable()) {
        ui::showMessage(kKessupMissing);
        return;
    }
    const auto stamp = [this](bool leaving) {
        try {
            shell::stampOnline(context_.ConnStr, context_.CurUserName, leaving);
        } catch (const db::DbError& e) {
            os::debugLog(QStringLiteral("online stamp not set: ") + e.message());
        }
    };
    // Before the till starts: its login refuses an operator seen online
    // in the last three minutes.
    stamp(true);
    QProcessEnvironment handOver;
    // The password goes to the new program in an environment variable, while the operator's name
    // is an ordinary argument.
    handOver.insert(QString::fromLatin1(shell::kHandOverPasswordVariable), context_.CurUserPassword);
    if (!shell::startProgram(kKessup, {QStringLiteral("doit"), context_.CurUserName}, handOver)) {
        // Kessup did not start and this window stays open, so the stamp goes from a day back to
        // now and the operator counts as online again.
        stamp(false);
        ui::showMessage(kKessupMissing);
        return;
    }
    close();
}

void TForm1::EndProcess(const QString& instance, const QString& file) {
    // Waits no longer than kCloseWait. A program that does not end is only logged, and the caller
    // continues, as offerCompaction does.
    if (!os::endInstance(instance, file, shell::kCloseWait))
        os::debugLog(QStringLiteral("%1 keeps running").arg(instance));
}
