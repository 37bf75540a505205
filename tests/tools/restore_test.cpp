#include "platform/db/connection.h"
#include "platform/db/database_file.h"
#include "platform/files/line_file.h"
#include "platform/os/single_instance.h"
#include "shell/login_logic.h"
#include "shell/programs.h"
#include "tests/fixtures/foreign_database.h"
#include "tests/fixtures/network_folder.h"
#include "tests/fixtures/read_only_file.h"
#include "tests/tools/tools_fixture.h"
#include "tools/restore/restore_form.h"
#include "tools/restore/restore_logic.h"
#include <optional>
#include <sqlite3.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kDone = QStringLiteral("操作完成！");
const QString kKept = QStringLiteral("默认数据库已备份为[old.mdb文件]，点确定后开始恢复操作。");
const QString kInUse = QStringLiteral("数据库文件正在使用中,请检查软件是否仍未关闭,操作失败！");
const QString kNotUsable = QStringLiteral("所选文件不是本软件可用的数据库文件，不能用来恢复。");

class RestoreTest : public ToolsTest {
protected:
    // Restores data/`name`, counting the safety-copy messages.
    restore::Outcome restoreFile(const QString& name, const restore::Operator& who = kAdmin) {
        db::Connection::closeAll();
        return restore::restoreBackup(pf.file(QStringLiteral("data/") + name), who, [this] { ++kept; });
    }
    QString old() const { return pf.file(QStringLiteral("data/old.mdb")); }
    int kept = 0;
};

TEST_F(RestoreTest, ADatedCopyReplacesTheDatabaseAndTheOldOneIsKept) {
    markLive(QStringLiteral("mark-1"));
    backupAs(QStringLiteral("2024-05-01.mdb"));
    markLive(QStringLiteral("mark-2"));

    restore::Outcome outcome = restoreFile(QStringLiteral("2024-05-01.mdb"));
    EXPECT_TRUE(outcome.done);
    EXPECT_EQ(outcome.message, kDone);
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(marksOf(pf.databasePath()), QStringList{"mark-1"});
    EXPECT_EQ(marksOf(old()), (QStringList{"mark-1", "mark-2"}));
    EXPECT_EQ(marksOf(pf.file("data/2024-05-01.mdb")), QStringList{"mark-1"});
    EXPECT_FALSE(QFile::exists(pf.file("data/restore.part")));

    // A second restore keeps the database live at that moment.
    markLive(QStringLiteral("mark-3"));
    ASSERT_TRUE(restoreFile(QStringLiteral("2024-05-01.mdb")).done);
    EXPECT_EQ(marksOf(old()), (QStringList{"mark-1", "mark-3"}));

    // The safety copy itself goes back without being replaced by itself.
    kept = 0;
    outcome = restoreFile(QStringLiteral("old.mdb"));
    EXPECT_TRUE(outcome.done);
    EXPECT_EQ(kept, 0);
    EXPECT_EQ(marksOf(pf.databasePath()), (QStringList{"mark-1", "mark-3"}));
    EXPECT_EQ(marksOf(old()), (QStringList{"mark-1", "mark-3"}));
}

// A backup another connection still writes to holds part of itself in its
// write-ahead log: the restore takes that too.
TEST_F(RestoreTest, WhatABackupsLogHoldsIsRestoredToo) {
    markLive(QStringLiteral("mark-1"));
    const QString backup = backupAs(QStringLiteral("busy.mdb"));
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(backup).constData(), &writer), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(writer,
                           "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                           "insert into 日志表(操作员,操作,时间) values('管理员','mark-in-log','2024-05-01 10:00:00')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    ASSERT_TRUE(QFile::exists(backup + "-wal"));
    EXPECT_TRUE(restoreFile(QStringLiteral("busy.mdb")).done);
    sqlite3_close(writer);
    EXPECT_EQ(marksOf(pf.databasePath()), (QStringList{"mark-1", "mark-in-log"}));
}

// What may not be restored, or by whom, changes nothing: the live database
// keeps every byte, and no safety copy or half-made copy is left.
TEST_F(RestoreTest, RefusalsLeaveTheDatabaseAsItWas) {
    markLive(QStringLiteral("mark-live"));
    backupAs(QStringLiteral("good.mdb"));
    pf.exec(QStringLiteral("insert into 员工资料表(姓名,密码,权限,可登录) values('店员', :p, :r, -1)"),
            {{QStringLiteral("p"), QStringLiteral("c4ca4238a0b923820dcc509a6f75849b")},  // "1"
             {QStringLiteral("r"), QString(90, u'1') + u'0' + QString(9, u'1')}});
    {
        QFile text(pf.file("data/text.mdb"));
        text.open(QIODevice::WriteOnly);
        text.write("这不是数据库");
    }
    writeForeignDatabase(pf.file("data/foreign.mdb"), "CREATE TABLE notes (t TEXT)");
    {
        QFile cut(pf.file("data/cut.mdb"));
        const QByteArray whole = bytesOf(backupAs(QStringLiteral("whole.mdb")));
        cut.open(QIODevice::WriteOnly);
        cut.write(whole.left(whole.size() / 2));
    }
    const QByteArray before = liveBytes();

    struct Case {
        const char* file;
        restore::Operator who;
        QString message;
        bool ostrandRunning = false;
    };
    const Case cases[] = {
        {"good.mdb", kAdmin, kInUse, true},
        {"text.mdb", kAdmin, kNotUsable},
        {"foreign.mdb", kAdmin, kNotUsable},
        {"cut.mdb", kAdmin, kNotUsable},
        {"good.mdb", {QStringLiteral("管理员"), QStringLiteral("485")}, QStringLiteral("密码错误！")},
        {"good.mdb", {QStringLiteral("店员"), QStringLiteral("1")}, QStringLiteral("您没有91号权限!")},
        {"good.mdb", {QStringLiteral("无此人"), QStringLiteral("1")},
         QStringLiteral("该用户不存在或者没有在人员管理里面选中[可登录]的选项。")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + (" " + c.who.name.toStdString()));
        std::optional<os::SingleInstance> ostrand;
        if (c.ostrandRunning) ostrand.emplace(shell::ostrandInstance());
        const restore::Outcome outcome = restoreFile(QString::fromLatin1(c.file), c.who);
        EXPECT_FALSE(outcome.done);
        EXPECT_EQ(outcome.message, c.message);
        EXPECT_EQ(kept, 0);
        EXPECT_EQ(liveBytes(), before);
        EXPECT_FALSE(QFile::exists(old()));
        EXPECT_FALSE(QFile::exists(pf.file("data/restore.part")));
    }
}

// Another program that has the database open, reading, writing or only
// holding it, keeps it: what it commits would be in neither the restored
// file nor old.mdb.
TEST_F(RestoreTest, AnotherProgramWithTheDatabaseOpenKeepsIt) {
    markLive(QStringLiteral("mark-live"));
    backupAs(QStringLiteral("good.mdb"));
    const char* const begins[] = {
        "BEGIN; SELECT count(*) FROM 日志表",
        "BEGIN IMMEDIATE; INSERT INTO 日志表(操作员,操作,时间) VALUES('管理员','mark-other','2024-05-01 10:00:00')",
        "SELECT count(*) FROM 日志表",
    };
    for (const char* begin : begins) {
        SCOPED_TRACE(begin);
        {
            const OtherProgram other(pf.databasePath());
            ASSERT_EQ(other.exec(begin), SQLITE_OK);
            const restore::Outcome outcome = restoreFile(QStringLiteral("good.mdb"));
            EXPECT_FALSE(outcome.done);
            EXPECT_EQ(outcome.message, kInUse);
            EXPECT_EQ(kept, 0);
            EXPECT_FALSE(QFile::exists(old()));
            EXPECT_FALSE(QFile::exists(pf.file("data/restore.part")));
            ASSERT_EQ(other.exec("INSERT INTO 日志表(操作员,操作,时间) VALUES('管理员','mark-after','2024-05-01 10:00:00')"),
                      SQLITE_OK);
            if (std::string_view(begin).starts_with("BEGIN")) {
                ASSERT_EQ(other.exec("COMMIT"), SQLITE_OK);
            }
        }
        QStringList expected{"mark-live"};
        if (std::string_view(begin).starts_with("BEGIN IMMEDIATE")) expected << "mark-other";
        expected << "mark-after";
        EXPECT_EQ(marksOf(pf.databasePath()), expected);
        pf.exec(QStringLiteral("delete from 日志表 where 操作 in ('mark-other','mark-after')"));
        db::Connection::closeAll();
    }
}

// Another program that had the database open without reading it yet, or
// that opens it while a backup is restored, finds the old file once its
// turn comes: its save must not go into that file (old.mdb), nor into a log
// that the restored file would take for its own.
TEST_F(RestoreTest, ALateSaveOfAnotherProgramIsRefusedOrInTheRestoredFile) {
    markLive(QStringLiteral("mark-1"));
    backupAs(QStringLiteral("good.mdb"));
    // The live file grows apart from the backup, page by page.
    pf.exec(QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n where i < 5000) "
                           "insert into 日志表(操作员,操作,时间) select '管理员', printf('row-%05d', i), "
                           "'2024-05-01 10:00:00' from n"));
    expectLateSavesRefusedOrKept([this](const std::function<void()>& whileHeld) {
        db::Connection::closeAll();
        return restore::restoreBackup(pf.file(QStringLiteral("data/good.mdb")), kAdmin, {},
                                      [&](const QString& step) {
                                          if (step == QStringLiteral("正在替换数据库文件……")) whileHeld();
                                      })
            .done;
    });
    EXPECT_EQ(db::integrityProblems(old(), false), QStringList());
}

// A restore stopped midway leaves its copy of the backup behind: the next
// one clears it. One that cannot be cleared is named.
TEST_F(RestoreTest, ACopyLeftByAStoppedRestoreIsCleared) {
    markLive(QStringLiteral("mark-1"));
    backupAs(QStringLiteral("good.mdb"));
    markLive(QStringLiteral("mark-2"));
    const QString staged = pf.file("data/restore.part");
    for (const char* suffix : {"", "-journal"}) {
        QFile left(staged + QLatin1String(suffix));
        ASSERT_TRUE(left.open(QIODevice::WriteOnly));
        left.write("left over");
    }
    EXPECT_TRUE(restoreFile(QStringLiteral("good.mdb")).done);
    EXPECT_EQ(marksOf(pf.databasePath()), QStringList{"mark-1"});
    EXPECT_FALSE(QFile::exists(staged));
    EXPECT_FALSE(QFile::exists(staged + "-journal"));

    ASSERT_TRUE(QDir().mkpath(staged + "/inside"));
    const QByteArray before = liveBytes();
    kept = 0;
    EXPECT_EQ(restoreFile(QStringLiteral("old.mdb")).message,
              QStringLiteral("操作失败，请尝试重启电脑再操作，或参考软件[帮助信息]菜单->[在线帮助]的手动Kastrel办法。"
                             "\n请先删除文件 %1 再恢复。")
                  .arg(QDir::toNativeSeparators(staged)));
    EXPECT_EQ(liveBytes(), before);
}

// Whether this process holds a lock of the file's, as the kernel lists them.
bool lockedByThisProcess(const QString& path) {
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return false;
    const QString inode = QString::number(st.st_ino);
    const QString pid = QString::number(QCoreApplication::applicationPid());
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& line : locks.readAll().split('\n')) {
        const QStringList fields = QString::fromLatin1(line).split(u' ', Qt::SkipEmptyParts);
        if (fields.size() > 5 && fields[4] == pid && fields[5].section(u':', 2) == inode) return true;
    }
    return false;
}

// A restore stopped once it had kept the live database leaves old.mdb a
// second name of that file. Restored, it is read while the file stays held
// for the tool alone, and whatever the stopped run left is cleared.
TEST_F(RestoreTest, ASafetyCopyLeftUnderASecondNameIsRestoredWhileTheDatabaseIsHeld) {
    markLive(QStringLiteral("mark-1"));
    ASSERT_EQ(::link(QFile::encodeName(pf.databasePath()).constData(), QFile::encodeName(old()).constData()), 0);
    ASSERT_EQ(::link(QFile::encodeName(pf.databasePath()).constData(),
                     QFile::encodeName(pf.file("data/old.part")).constData()),
              0);
    bool heldAfterTheCopy = false;
    const restore::Outcome outcome =
        restore::restoreBackup(old(), kAdmin, [this] { ++kept; }, [&](const QString& step) {
            if (step == QStringLiteral("正在检查所选的数据库文件……")) heldAfterTheCopy = lockedByThisProcess(pf.databasePath());
        });
    EXPECT_TRUE(outcome.done) << outcome.message.toStdString();
    EXPECT_TRUE(heldAfterTheCopy);
    EXPECT_EQ(kept, 0);
    EXPECT_EQ(QDir(pf.file("data")).entryList(QDir::Files), (QStringList{"data.mdb", "old.mdb"}));
    EXPECT_EQ(marksOf(pf.databasePath()), QStringList{"mark-1"});

    // Kept again by the next restore, which does not leave a second name
    // behind where old.mdb already is one of the live file.
    ASSERT_EQ(::unlink(QFile::encodeName(old()).constData()), 0);
    ASSERT_EQ(::link(QFile::encodeName(pf.databasePath()).constData(), QFile::encodeName(old()).constData()), 0);
    backupAs(QStringLiteral("good.mdb"));
    EXPECT_TRUE(restoreFile(QStringLiteral("good.mdb")).done);
    EXPECT_EQ(QDir(pf.file("data")).entryList(QDir::Files), (QStringList{"data.mdb", "good.mdb", "old.mdb"}));
}

TEST_F(RestoreTest, NoRestoreWithoutASafetyCopy) {
    markLive(QStringLiteral("mark-live"));
    backupAs(QStringLiteral("good.mdb"));
    // Something in the way of data/old.mdb that cannot be replaced.
    ASSERT_TRUE(QDir(pf.path()).mkpath("data/old.mdb/inside"));
    const QByteArray before = liveBytes();
    const restore::Outcome outcome = restoreFile(QStringLiteral("good.mdb"));
    EXPECT_FALSE(outcome.done);
    EXPECT_TRUE(outcome.message.startsWith(QStringLiteral("默认数据库备份为[old.mdb文件]失败，恢复操作已取消")))
        << outcome.message.toStdString();
    EXPECT_EQ(kept, 0);
    EXPECT_EQ(liveBytes(), before);
    EXPECT_FALSE(QFile::exists(pf.file("data/restore.part")));
}

// A database that cannot be replaced (the file, or the folder it is
// renamed in, cannot be written) is named so before anything is checked,
// said or copied.
TEST_F(RestoreTest, AnUnwritableDatabaseIsRefusedBeforeAnythingIsDone) {
    if (runAgainBoundByPermissions()) return;
    markLive(QStringLiteral("mark-live"));
    backupAs(QStringLiteral("good.mdb"));
    const QByteArray before = liveBytes();
    // The backup's copy leaves the file's log beside it as it found it.
    const QStringList filesBefore = QDir(pf.file("data")).entryList(QDir::Files);
    for (const QString& unwritable : {pf.databasePath(), pf.file("data")}) {
        SCOPED_TRACE(unwritable.toStdString());
        {
            const ReadOnlyFile readOnly(unwritable);
            ASSERT_TRUE(readOnly.applied());
            const restore::Outcome outcome = restoreFile(QStringLiteral("good.mdb"));
            EXPECT_FALSE(outcome.done);
            EXPECT_EQ(outcome.message, QStringLiteral("数据库文件 data.mdb 不能写入（只读或没有写入权限），"
                                                      "请去掉文件的只读属性或给予写入权限后再打开软件。"));
            EXPECT_EQ(kept, 0);
        }
        EXPECT_EQ(liveBytes(), before);
        EXPECT_EQ(QDir(pf.file("data")).entryList(QDir::Files), filesBefore);
    }
}

// A database in a network folder is no database to restore into: refused
// before the engine opened it, with nothing copied, checked or kept there.
TEST_F(RestoreTest, ADatabaseInANetworkFolderIsRefusedBeforeAnythingIsDone) {
    markLive(QStringLiteral("mark-live"));
    backupAs(QStringLiteral("good.mdb"));
    db::Connection::closeAll();
    const QByteArray before = liveBytes();
    const QStringList names = NetworkFolder::namesIn(pf.file("data"));
    const NetworkFolder share(pf.file("data"));
    const restore::Outcome outcome = restoreFile(QStringLiteral("good.mdb"));
    EXPECT_FALSE(outcome.done);
    EXPECT_EQ(outcome.message, shell::networkFolderMessage(QStringLiteral("data.mdb")));
    EXPECT_EQ(kept, 0);
    EXPECT_EQ(NetworkFolder::namesIn(pf.file("data")), names);
    EXPECT_EQ(liveBytes(), before);
}

// A database that no longer opens is what a restore is for: it is kept as
// it is, and the operator answers to the copy that replaces it.
TEST_F(RestoreTest, ABrokenDatabaseIsReplacedAndKeptAsItWas) {
    markLive(QStringLiteral("mark-good"));
    backupAs(QStringLiteral("good.mdb"));
    {
        QFile live(pf.databasePath());
        live.open(QIODevice::WriteOnly | QIODevice::Truncate);
        live.write("broken");
    }
    EXPECT_EQ(restoreFile(QStringLiteral("good.mdb"), {QStringLiteral("管理员"), QStringLiteral("1")}).message,
              QStringLiteral("密码错误！"));
    EXPECT_EQ(bytesOf(pf.databasePath()), "broken");
    EXPECT_TRUE(restoreFile(QStringLiteral("good.mdb")).done);
    EXPECT_EQ(marksOf(pf.databasePath()), QStringList{"mark-good"});
    EXPECT_EQ(bytesOf(old()), "broken");
}

TEST(RestoreRules, TheLiveDatabaseIsNeverChosen) {
    for (const char* name : {"data.mdb", "Data.mdb", "DATA.MDB"})
        EXPECT_EQ(restore::chosenNameRefusal(QString::fromLatin1(name)),
                  QStringLiteral("这是软件默认使用的数据库文件，不能用来恢复。"));
    for (const char* name : {"old.mdb", "2024-05-01.mdb", "data.mdb.mdb"})
        EXPECT_EQ(restore::chosenNameRefusal(QString::fromLatin1(name)), QString());
}

// The folder of data.ini's line 53 is listed, without its subfolders; with
// nothing there, or no folder named, the data folder is.
TEST_F(RestoreTest, TheConfiguredFolderIsListedElseTheDataFolder) {
    const auto writeIni = [&](const QString& folder) {
        QStringList lines(62);
        lines[52] = QStringLiteral("[数据库备份路径]");
        lines[53] = folder;
        ASSERT_TRUE(files::writeGbkLines(pf.file("data/data.ini"), lines));
    };
    const auto names = [](const QStringList& files) {
        QStringList out;
        for (const QString& f : files) out << QFileInfo(f).fileName();
        out.sort();
        return out;
    };
    const QString backups = pf.file("backups");
    ASSERT_TRUE(QDir(backups).mkpath("deeper"));
    QFile(backups + "/deeper/inner.mdb").open(QIODevice::WriteOnly);
    QFile(pf.file("data/2024-01-01.MDB")).open(QIODevice::WriteOnly);

    writeIni(backups);
    restore::BackupFolder configured = restore::configuredBackupFolder();
    EXPECT_EQ(configured.path, backups + '/');
    EXPECT_EQ(configured.problem, QString());
    restore::Listing listing = restore::listBackups(configured.path);
    EXPECT_EQ(listing.folder, pf.file("data/"));
    EXPECT_EQ(names(listing.files), (QStringList{"2024-01-01.MDB", "data.mdb"}));

    QFile(backups + "/自动备份.mdb").open(QIODevice::WriteOnly);
    QFile(backups + "/notes.txt").open(QIODevice::WriteOnly);
    listing = restore::listBackups(configured.path);
    EXPECT_EQ(listing.folder, backups + '/');
    EXPECT_EQ(names(listing.files), QStringList{"自动备份.mdb"});

    for (const QString& folder : {QString(), pf.file("no-such-folder")}) {
        writeIni(folder);
        configured = restore::configuredBackupFolder();
        EXPECT_EQ(configured.path, pf.file("data/"));
        EXPECT_FALSE(configured.problem.isEmpty());
    }
    QFile::remove(pf.file("data/data.ini"));
    EXPECT_EQ(restore::configuredBackupFolder().path, pf.file("data/"));
}

TEST_F(RestoreTest, TheWindowListsRefusesAndRestores) {
    markLive(QStringLiteral("mark-1"));
    backupAs(QStringLiteral("2024-05-01.mdb"));
    markLive(QStringLiteral("mark-2"));
    restore::TForm1 form;
    form.show();
    EXPECT_EQ(form.RzButtonEdit1->text(), pf.file("data/"));
    QStringList listed;
    for (int i = 0; i < form.ListView1->topLevelItemCount(); ++i) listed << form.ListView1->topLevelItem(i)->text(0);
    listed.sort();
    EXPECT_EQ(listed, (QStringList{"2024-05-01.mdb", "data.mdb"}));
    // data.ini is missing in a fresh folder: said once, and the data folder listed.
    ASSERT_EQ(dialogs.shown.size(), 1u);
    dialogs.shown.clear();
    dialogs.busySteps.clear();

    const auto choose = [&](const QString& name) {
        const auto found = form.ListView1->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        form.ListView1->setCurrentItem(found[0]);
    };
    form.FlatButton5Click();
    choose(QStringLiteral("data.mdb"));
    form.FlatButton5Click();
    choose(QStringLiteral("2024-05-01.mdb"));
    form.Edit1->setText(kAdmin.name);
    form.Edit2->setText(kAdmin.password);
    db::Connection::closeAll();
    form.FlatButton5Click();
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("请选择一个数据库文件"),
                                            QStringLiteral("这是软件默认使用的数据库文件，不能用来恢复。"),
                                            kKept, kDone}));
    // The busy window steps aside while the person reads the safety copy's
    // message (it stood above the message, which could not be read), and is
    // gone at the end.
    EXPECT_EQ(dialogs.busySteps, (QStringList{"", "", "", ""}));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(marksOf(pf.databasePath()), QStringList{"mark-1"});
}

}  // namespace
