/*
 * Keeps the program's start-up chores apart from any window: shift and compaction state live in
 * the database, while backup and update state live in files under the program folder. The
 * decisions about compaction and backup are pure functions that return a plan for the caller to
 * carry out. The update steps act on the files directly. Both the backup plan and the update steps
 * depend on the line order of otherset.ini, so a change to that layout must be made in both.
 */
#include "shell/startup_tasks.h"
#include "platform/db/query.h"
#include "platform/files/line_file.h"
#include "platform/os/debug_log.h"
#include "platform/os/program_folder.h"
#include "platform/os/single_instance.h"
#include "shell/sql_helpers.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace shell {

namespace {
constexpr qint64 kCheckerMinimumSize = 700000;
const QString kChecker = QStringLiteral("Tovrel");
}  // namespace

QDateTime registerShift(const QString& connStr, const QString& operatorName, const QDateTime& now) {
    db::Query open(connStr);
    open.setSql(QStringLiteral("select 上班时间,操作员 from 上班表 where 操作员=:op and 下班时间 is null order by 编号 limit 1"));
    open.bind(QStringLiteral("op"), operatorName);
    open.open();
    if (!open.eof()) return open.field(QStringLiteral("上班时间")).asDateTime();
    // Milliseconds are dropped, so 08:30:15.250 is stored and returned as 08:30:15, and the caller
    // holds the same start as the row.
    const QDateTime start(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
    db::Query insert(connStr);
    insert.setSql(QStringLiteral("insert into 上班表(上班时间,操作员) values(:str1,:str2)"));
    insert.bind(QStringLiteral("str1"), start);
    insert.bind(QStringLiteral("str2"), operatorName);
    insert.exec();
    return start;
}

CompactionDay compactionDay(int day, const QString& setting) {
    // Day 15 with "否" gives an offer, day 20 gives neither, and day 21 gives a reset, which lets
    // next month's offer appear again.
    return {day > 20, day == 15 && setting != QStringLiteral("是")};
}

QString compactionSetting(const QString& connStr) {
    return db::Query::scalar(connStr, QStringLiteral("select 默认值 from 缺省值设定表 where 类别='压缩数据库'"))
        .asString();
}

void setCompactionSetting(const QString& connStr, const QString& value) {
    // This is a plain update, so the setting's row must already exist for the value to be kept.
    updatesql(connStr, QStringLiteral("update 缺省值设定表 set 默认值=:v where 类别='压缩数据库'"),
              {{QStringLiteral("v"), value}});
}

QString othersetPath() { return os::programPath(QStringLiteral("data/otherset.ini")); }

QString datedBackupName(const QDate& day) { return day.toString(QStringLiteral("yyyy-MM-dd")); }

DailyBackup dailyBackup(const std::optional<QStringList>& file, const QDate& today, bool todaysBackupExists) {
    DailyBackup plan;
    const QString day = datedBackupName(today);
    if (!file) {
        plan.backup = true;
        plan.lines = {day, kNoUpdateYet, QStringLiteral("1")};
        return plan;
    }
    if (file->isEmpty()) {
        plan.removeFile = true;
        return plan;
    }
    QStringList lines = *file;
    // A file of one line lacks the update's date: none is known.
    const bool rewrite = lines.size() == 1;
    if (rewrite) lines << kNoUpdateYet;
    plan.lastUpdate = lines[1];
    const QDate last = QDate::fromString(lines[0].trimmed(), QStringLiteral("yyyy-MM-dd"));
    if ((!last.isValid() || last < today) && !todaysBackupExists) {
        plan.backup = true;
        lines[0] = day;
        if (lines.size() == 2) lines << QStringLiteral("1");
        plan.lines = lines;
    } else if (rewrite) {
        plan.lines = lines;
    }
    return plan;
}

bool takeInstalledUpdate(const QDate& today, const std::function<void()>& upgrade) {
    const QString marker = os::programPath(QStringLiteral("data/UpdateOK.ini"));
    if (!QFileInfo::exists(marker)) return false;
    QFile::remove(marker);
    QFile::remove(os::programPath(QStringLiteral("update/update_list.txt")));
    if (QFileInfo::exists(stagedCheckerFile())) {
        // QFile::copy refuses to overwrite, so the old program has to go first.
        QFile::remove(checkerFile());
        QFile::copy(stagedCheckerFile(), checkerFile());
    }
    if (upgrade) upgrade();
    QStringList lines = files::readGbkLines(othersetPath());
    if (QFileInfo::exists(othersetPath())) {
        while (lines.size() < 2) lines << QString();
        lines[1] = datedBackupName(today);
    } else {
        // A last backup two days back makes dailyBackup still see today's as due.
        lines = {datedBackupName(today.addDays(-2)), datedBackupName(today)};
    }
    if (!files::writeGbkLines(othersetPath(), lines)) os::debugLog(QStringLiteral("otherset.ini not written"));
    return true;
}

QString checkerFile() { return os::programPath(kChecker); }
QString stagedCheckerFile() { return os::programPath(QStringLiteral("update/") + kChecker); }

bool stagedCheckerWanted() {
    const QFileInfo staged(stagedCheckerFile());
    // Exactly 700000 bytes is still refused.
    if (!staged.isFile() || staged.size() <= kCheckerMinimumSize) return false;
    const QFileInfo installed(checkerFile());
    return !installed.exists() || installed.size() != staged.size();
}

bool installStagedChecker(const std::function<bool()>& retry) {
    os::requestClose(kChecker, std::chrono::milliseconds(300));
    QFile::remove(checkerFile());
    QThread::msleep(50);
    // Each failed round asks the checker to close again and clears the target before the next
    // copy. On giving up, the staged file remains for a later attempt.
    while (!QFile::copy(stagedCheckerFile(), checkerFile())) {
        os::requestClose(kChecker, std::chrono::milliseconds(300));
        QFile::remove(checkerFile());
        QThread::msleep(100);
        if (!retry()) return false;
    }
    QFile::remove(stagedCheckerFile());
    return true;
}

void installStagedVoucher() {
    const QString staged = os::programPath(QStringLiteral("update/会员充值凭证.fr3"));
    const QString target = os::programPath(QStringLiteral("data/会员充值凭证.fr3"));
    // An existing voucher is never replaced, and the staged one stays in update/ either way.
    if (QFileInfo::exists(staged) && !QFileInfo::exists(target)) QFile::copy(staged, target);
}

}  // namespace shell
