/*
 * Checks what the program does shortly after start: offering a monthly database compaction, making
 * the dated daily backup, opening the operator's shift and taking over an installed update. The
 * rules for compaction and backup are first tested as plain functions of the day and the stored
 * state. The same rules are then run through the main window's timer handler with a fixed clock,
 * against a real database. State passes from one start to the next through data/otherset.ini, the
 * compaction setting in the database and the dated backup files. The update steps work on files in
 * the program folder alone.
 */
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/server_dump.h"
#include "platform/files/line_file.h"
#include "platform/os/program_folder.h"
#include "platform/ui/form_registry.h"
#include "shell/main_window.h"
#include "shell/startup_tasks.h"
#include "tests/fixtures/delivered_staff.h"
#include "tests/fixtures/program_folder.h"
#include "tests/fixtures/scripted_dialogs.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include "tests/fixtures/main_window_on_context.h"

namespace {

// Compared with the dialog character by character, so the carriage return between the two
// sentences belongs to the expected text.
const QString kOffer = QStringLiteral(
    "今天是15号，建议进行一次数据库压缩，能提高读取速度及优化数据\r"
    "点击【确定】会备份数据库，并关闭软件，现在进行数据库压缩吗？");
// A 15th, the day of the compaction offer; adding 1, 5 and 6 days gives the 16th, 20th and 21st
// that the rules tell apart.
const QDate kTaskDay(2024, 5, 15);

// 是 means that this month's offer was accepted, and any other value, even an empty one, leaves it
// open. From the 21st on the setting is reset, whatever it holds, so that the next 15th offers
// again. On the 20th a 是 still stands.
TEST(StartupRules, TheCompactionIsOfferedOnTheFifteenthOnceAMonth) {
    struct Case {
        int day;
        const char* setting;
        bool reset, offer;
    };
    const Case cases[] = {
        {15, "否", false, true}, {15, "", false, true},   {15, "是", false, false}, {14, "否", false, false},
        {16, "否", false, false}, {20, "是", false, false}, {21, "是", true, false},  {31, "否", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        const shell::CompactionDay day = shell::compactionDay(c.day, QString::fromUtf8(c.setting));
        EXPECT_EQ(day.reset, c.reset);
        EXPECT_EQ(day.offer, c.offer);
    }
}

TEST(StartupRules, TheDailyBackupIsMadeOnceADay) {
    const QString today = QStringLiteral("2024-05-15");
    const QString none = shell::kNoUpdateYet;
    struct Case {
        const char* what;
        // No value means that the file does not exist, which is not the same as a file without
        // lines.
        std::optional<QStringList> file;
        bool backupThere;
        bool backup;
        QStringList lines;
        std::optional<QString> lastUpdate;
    };
    // The first line is the day of the last backup, the second the last update. An older or
    // unreadable day makes a backup due, and the file is then written with three lines. Empty
    // expected lines mean that nothing is to be written. A dated backup already there prevents
    // another one, except on a first start. A single line of today is only completed with the
    // second line.
    const Case cases[] = {
        {"first start", std::nullopt, false, true, {today, none, "1"}, std::nullopt},
        {"first start, backup there", std::nullopt, true, true, {today, none, "1"}, std::nullopt},
        {"same day again", QStringList{today, "2024-05-01", "1"}, false, false, {}, QString("2024-05-01")},
        {"next day", QStringList{"2024-05-14", "2024-05-01", "1"}, false, true, {today, "2024-05-01", "1"},
         QString("2024-05-01")},
        {"two lines", QStringList{"2024-05-14", none}, false, true, {today, none, "1"}, none},
        {"dated backup there already", QStringList{"2024-05-14", none, "1"}, true, false, {}, none},
        {"unreadable date", QStringList{"前天", none, "1"}, false, true, {today, none, "1"}, none},
        {"one line, due", QStringList{"2024-05-14"}, false, true, {today, none, "1"}, none},
        {"one line, not due", QStringList{today}, false, false, {today, none}, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const shell::DailyBackup plan = shell::dailyBackup(c.file, kTaskDay, c.backupThere);
        EXPECT_FALSE(plan.removeFile);
        EXPECT_EQ(plan.backup, c.backup);
        EXPECT_EQ(plan.lines, c.lines);
        EXPECT_EQ(plan.lastUpdate, c.lastUpdate);
    }
    // A file that exists but has no lines is to be removed, and no backup is made in that run.
    EXPECT_TRUE(shell::dailyBackup(QStringList{}, kTaskDay, false).removeFile);
    EXPECT_FALSE(shell::dailyBackup(QStringList{}, kTaskDay, false).backup);
}

class StartupTaskTest : public ::testing::Test {
protected:
    StartupTaskTest() {
        f.ConnStr = pf.connectionString();
        f.TEMPADO.setConnectionString(f.ConnStr);
        f.CurUserName = kAdmin;
    }
    // The fixed time is kept outside the fixture, so it must be released here or later tests would
    // run on it.
    ~StartupTaskTest() override {
        os::setFixedNow({});
        ui::FormRegistry::clear();
    }
    // The start-up task run on `day` at 09:30.
    void runOn(const QDate& day) {
        // The timer is started only to show that the handler stops it, so that the task runs once
        // per start. The handler itself is called directly, without waiting for the timer.
        os::setFixedNow(QDateTime(day, QTime(9, 30)));
        f.Timer1->start();
        f.Timer1Timer();
        EXPECT_FALSE(f.Timer1->isActive());
    }
    QString setting() const {
        return db::Query::scalar(pf.connectionString(),
                                 QStringLiteral("select 默认值 from 缺省值设定表 where 类别='压缩数据库'"))
            .asString();
    }
    // This only updates, so it relies on the delivered database having a row for this setting.
    void setSetting(const char* value) {
        pf.exec(QStringLiteral("update 缺省值设定表 set 默认值=:v where 类别='压缩数据库'"),
                {{QStringLiteral("v"), QString::fromUtf8(value)}});
    }
    QString backup(const char* day) const { return pf.file(QStringLiteral("data/%1.mdb").arg(day)); }
    QStringList otherset() const { return files::readGbkLines(pf.file("data/otherset.ini")); }

    // The database must be a file here, because a test opens the dated backup as a database of its
    // own.
    ProgramFolder pf{ProgramFolder::Database::File};
    ScriptedDialogs dialogs;
    MainWindowOnContext f;
};

TEST_F(StartupTaskTest, AFirstStartRegistersTheShiftAndMakesTheDatedBackup) {
    // The day is a 15th, so the offer has to count as accepted already, or its dialog would appear
    // in a test that expects none.
    setSetting("是");
    runOn(kTaskDay);
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(otherset(), (QStringList{"2024-05-15", shell::kNoUpdateYet, "1"}));
    ASSERT_TRUE(QFileInfo::exists(backup("2024-05-15")));
    // Equal row counts show that the backup can be opened and holds the data, not merely that a
    // file of that name exists.
    EXPECT_EQ(db::Query::firstColumn(QStringLiteral("Data Source=") + backup("2024-05-15"),
                                     QStringLiteral("select count(*) from 缺省值设定表")),
              db::Query::firstColumn(pf.connectionString(), QStringLiteral("select count(*) from 缺省值设定表")));
    // Only shifts without an end time are listed, so a second start that opened another shift
    // would show as a second entry.
    const auto shifts = [&] {
        return db::Query::firstColumn(pf.connectionString(),
                                      QStringLiteral("select 上班时间 from 上班表 where 操作员=:n and 下班时间 is null"),
                                      {{QStringLiteral("n"), kAdmin}});
    };
    EXPECT_EQ(shifts(), QStringList{"2024-05-15 09:30:00"});

    // The same day again: the shift stays the one open, and no second backup.
    QFile::remove(backup("2024-05-15"));
    // The backup was deleted just before, so it would reappear if it were made again. The date in
    // otherset.ini alone prevents that.
    runOn(kTaskDay);
    EXPECT_FALSE(QFileInfo::exists(backup("2024-05-15")));
    EXPECT_EQ(shifts(), QStringList{"2024-05-15 09:30:00"});
    EXPECT_TRUE(f.windowTitle().contains(QStringLiteral("  本机更新时间:") + shell::kNoUpdateYet));

    // The next day makes the next one.
    runOn(kTaskDay.addDays(1));
    EXPECT_TRUE(QFileInfo::exists(backup("2024-05-16")));
    EXPECT_EQ(otherset(), (QStringList{"2024-05-16", shell::kNoUpdateYet, "1"}));
}

// On a server the day's backup is the server's dump, under the day's name.
TEST(ServerStartupTask, TheDatedBackupIsADumpOfTheServerDatabase) {
    ProgramFolder pf;
    if (!pf.onServer()) GTEST_SKIP() << "for a database on a server";
    ScriptedDialogs dialogs;
    MainWindowOnContext f;
    f.ConnStr = pf.connectionString();
    f.TEMPADO.setConnectionString(f.ConnStr);
    f.CurUserName = kAdmin;
    // A day without the compaction offer.
    os::setFixedNow(QDateTime(kTaskDay.addDays(1), QTime(9, 30)));
    f.Timer1Timer();
    // There is no fixture here to restore the clock and clear the registry, so both are done by
    // hand before the window is destroyed.
    os::setFixedNow({});
    ui::FormRegistry::clear();
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join('\n').toStdString();
    // On a server the file keeps the .mdb name but holds a dump, so its table of contents is read
    // and the file is not opened as a database.
    const QStringList contents = db::dumpContents(pf.file(QStringLiteral("data/2024-05-16.mdb")));
    EXPECT_TRUE(std::any_of(contents.begin(), contents.end(),
                            [](const QString& e) { return db::isDumpedTable(e, QStringLiteral("缺省值设定表")); }));
    // value(0) gives an empty string when the file has no lines, so the test fails with a message
    // instead of reading past the end.
    EXPECT_EQ(files::readGbkLines(pf.file("data/otherset.ini")).value(0), QStringLiteral("2024-05-16"));
}

TEST_F(StartupTaskTest, TheCompactionOfferFollowsTheDayTheSettingAndTheRight) {
    struct Case {
        const char* what;
        QDate day;
        const char* setting;
        QString rights;
        bool asked;
        const char* after;
    };
    const QString all(100, u'1');
    // 90 ones, a zero and 9 ones: 100 positions with only right 91 missing.
    const QString no91 = QString(90, u'1') + u'0' + QString(9, u'1');
    // The cases share one database and run in order, so each sets the setting it starts from. The
    // last column is the setting after the run: the accepted offer leaves 否, since no compaction
    // takes place, and only the 21st turns 是 into 否.
    const Case cases[] = {
        {"15th", kTaskDay, "否", all, true, "否"},
        {"15th, accepted already", kTaskDay, "是", all, false, "是"},
        {"15th, no right 91", kTaskDay, "否", no91, false, "否"},
        {"16th", kTaskDay.addDays(1), "否", all, false, "否"},
        {"20th", kTaskDay.addDays(5), "是", all, false, "是"},
        {"21st", kTaskDay.addDays(6), "是", all, false, "否"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setSetting(c.setting);
        f.CurUserRights = c.rights;
        dialogs.shown.clear();
        // Yes: without the compact tool in the program folder the task goes on.
        runOn(c.day);
        EXPECT_EQ(dialogs.texts(), c.asked ? QStringList{kOffer} : QStringList());
        EXPECT_EQ(setting(), QString::fromUtf8(c.after));
        EXPECT_TRUE(QFileInfo::exists(backup(qPrintable(c.day.toString(Qt::ISODate)))));
        EXPECT_FALSE(QFileInfo::exists(pf.file("data/自动备份.mdb")));
    }
}

TEST(UpdateSteps, AnInstalledUpdateIsTakenOnce) {
    ProgramFolder pf;
    ASSERT_TRUE(QDir(pf.path()).mkpath("update"));
    // Each file contains its own path, so the content of Tovrel later proves that it came from the
    // update folder.
    for (const char* file : {"data/UpdateOK.ini", "update/update_list.txt", "update/Tovrel"}) {
        QFile f(pf.file(file));
        f.open(QIODevice::WriteOnly);
        f.write(file);
    }
    int upgrades = 0;
    EXPECT_TRUE(shell::takeInstalledUpdate(kTaskDay, [&] { ++upgrades; }));
    EXPECT_EQ(upgrades, 1);
    EXPECT_FALSE(QFile::exists(pf.file("data/UpdateOK.ini")));
    EXPECT_FALSE(QFile::exists(pf.file("update/update_list.txt")));
    QFile installed(pf.file("Tovrel"));
    ASSERT_TRUE(installed.open(QIODevice::ReadOnly));
    EXPECT_EQ(installed.readAll(), "update/Tovrel");
    // Without an earlier file, two lines are written: the update day and, before it, a day two
    // days earlier. For the daily backup rule that first line is an older day, so a backup is due.
    EXPECT_EQ(files::readGbkLines(shell::othersetPath()), (QStringList{"2024-05-13", "2024-05-15"}));

    // The first call removed the marker UpdateOK.ini, so there is nothing left to take and the
    // upgrade is not run again.
    EXPECT_FALSE(shell::takeInstalledUpdate(kTaskDay.addDays(1), [&] { ++upgrades; }));
    EXPECT_EQ(upgrades, 1);
    ASSERT_TRUE(files::writeGbkLines(shell::othersetPath(), {"2024-05-15", shell::kNoUpdateYet, "1"}));
    // Opening for writing creates an empty file, which is enough: the marker counts by its
    // existence, not its content.
    QFile(pf.file("data/UpdateOK.ini")).open(QIODevice::WriteOnly);
    EXPECT_TRUE(shell::takeInstalledUpdate(kTaskDay.addDays(1), [&] { ++upgrades; }));
    // When the file already has its lines, only the second, the update day, is replaced; the first
    // and third stay.
    EXPECT_EQ(files::readGbkLines(shell::othersetPath()), (QStringList{"2024-05-15", "2024-05-16", "1"}));
}

TEST(UpdateSteps, AStagedCheckerIsInstalledBySizeOnly) {
    ProgramFolder pf;
    ASSERT_TRUE(QDir(pf.path()).mkpath("update"));
    // Opening for writing cuts off any earlier content, so the file has exactly the given size
    // even when it is written a second time.
    const auto write = [&](const char* file, qint64 size) {
        QFile f(pf.file(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(size, 'x'));
    };
    EXPECT_FALSE(shell::stagedCheckerWanted());
    write("update/Tovrel", 700000);
    // The limit itself is too small: 700000 bytes are refused and 700001 accepted.
    EXPECT_FALSE(shell::stagedCheckerWanted());
    write("update/Tovrel", 700001);
    EXPECT_TRUE(shell::stagedCheckerWanted());
    write("Tovrel", 700001);
    EXPECT_FALSE(shell::stagedCheckerWanted());
    // Any difference in size counts, even when the installed file is the larger one. With equal
    // sizes, as in the step before, nothing is to be installed.
    write("Tovrel", 800000);
    EXPECT_TRUE(shell::stagedCheckerWanted());
    EXPECT_TRUE(shell::installStagedChecker([] { return false; }));
    // 700001 is the size of the staged file, so it has replaced the larger one of 800000, and it
    // is gone from the update folder afterwards.
    EXPECT_EQ(QFileInfo(pf.file("Tovrel")).size(), 700001);
    EXPECT_FALSE(QFile::exists(pf.file("update/Tovrel")));
}

}  // namespace
