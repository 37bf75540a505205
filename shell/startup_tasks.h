#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The screen-free rules of what the back office does by itself around its
// start: the operator's shift, the monthly compaction offer, the daily
// backup, and the steps after an update was installed.
namespace shell {

// Opens a shift in 上班表 for the operator unless one is open (one opened
// by an earlier run and never ended is taken over). Returns the start of
// the open shift. Throws db::DbError.
QDateTime registerShift(const QString& connStr, const QString& operatorName, const QDateTime& now);

// The monthly compaction on `day` of the month, with the setting
// '压缩数据库' as it stands: after the 20th the setting goes back to "否";
// on the 15th, unless this month's was accepted already, it is offered.
struct CompactionDay {
    bool reset = false;
    bool offer = false;
};
CompactionDay compactionDay(int day, const QString& setting);
QString compactionSetting(const QString& connStr);
void setCompactionSetting(const QString& connStr, const QString& value);

// data/otherset.ini: the date of the last daily backup (line 0), of the last
// update (line 1), and a "1".
QString othersetPath();
inline const QString kNoUpdateYet = QStringLiteral("没进行过更新");

// What the daily backup does with otherset.ini as it was found (nullopt:
// missing) on `today`; `todaysBackupExists` says whether today's dated
// backup is there already.
struct DailyBackup {
    bool removeFile = false;  // an empty file: removed, and nothing else is done
    bool backup = false;      // make the backup named by today's date
    QStringList lines;        // the file's lines to write (once the backup is made); empty: keep it
    std::optional<QString> lastUpdate;  // line 1, for the main window's caption
};
DailyBackup dailyBackup(const std::optional<QStringList>& file, const QDate& today, bool todaysBackupExists);

// The name of the dated backup of `day` ("yyyy-MM-dd").
QString datedBackupName(const QDate& day);

// The steps after the update checker installed an update (data/UpdateOK.ini):
// the marker and update/update_list.txt go, a staged checker in update/ is
// installed, `upgrade` brings the schema up to date, and otherset.ini
// records today as the update's date. False when there was no marker.
bool takeInstalledUpdate(const QDate& today, const std::function<void()>& upgrade);

// The update checker's program and its staged new version.
QString checkerFile();
QString stagedCheckerFile();
// A staged checker replaces the installed one when it is larger than
// 700000 bytes and its size differs (a missing one counts as different).
bool stagedCheckerWanted();
// Copies the staged checker over the installed one; `retry` is asked while
// the copy fails (the checker may still be running) and ends the attempt
// with false. The staged file goes once it is installed.
bool installStagedChecker(const std::function<bool()>& retry);
// A staged member top-up voucher goes into data/ unless one is there.
void installStagedVoucher();

}  // namespace shell
