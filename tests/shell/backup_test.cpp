/*
 * Exercises the backup of a database in a file and of one on a server, and the check that lets a
 * change go ahead only once its backup is made. Both kinds of backup report success, the path
 * written and a reason for failure, and both write the given name followed by .mdb into a folder
 * that must exist already. Beyond the reported outcome, the tests look at what is on disk: the
 * content of the copy, older copies of the same name, half-written files and the live database.
 */
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/server_admin.h"
#include "platform/db/server_dump.h"
#include "platform/os/program_folder.h"
#include "shell/app_context.h"
#include "shell/backup_progress.h"
#include "tests/fixtures/damaged_page.h"
#include "tests/fixtures/program_folder.h"
#include "tests/fixtures/scripted_dialogs.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

class BackupTest : public ::testing::Test {
protected:
    QString folder() const { return pf.file(QStringLiteral("备份")); }
    // Bakdata refuses a folder that does not exist instead of creating it, so the fixture makes it
    // first.
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(folder())); }
    // Read with a connection of its own: the programs' shared connection of a
    // path would still see the file that a newer copy replaced.
    static int rowsOf(const QString& file) {
        sqlite3* copy = nullptr;
        sqlite3_stmt* count = nullptr;
        // Stays -1 if opening, preparing or stepping fails, so an unreadable copy cannot pass for
        // an empty table.
        int rows = -1;
        if (sqlite3_open_v2(file.toUtf8().constData(), &copy, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(copy, "select count(*) from 仓库表", -1, &count, nullptr) == SQLITE_OK &&
            sqlite3_step(count) == SQLITE_ROW)
            rows = sqlite3_column_int(count, 0);
        // Both calls accept null, and SQLite may hand back a handle even when opening fails, so
        // they run on every path.
        sqlite3_finalize(count);
        sqlite3_close_v2(copy);
        return rows;
    }

    ProgramFolder pf{ProgramFolder::Database::File};
    ScriptedDialogs dialogs;
};

TEST_F(BackupTest, NamesThatWouldLeaveTheFolderOrBreakAFileNameAreRefused) {
    for (const QString name : {"../x", "..", "a/b", "a\\b", "c:x", ".hidden", "a*b", "x\ny", "  "})
        EXPECT_FALSE(shell::backupNameRefusal(name).isEmpty()) << name.toStdString();
    for (const QString name : {"2025-03-05", "自动备份", "月底 (3)", "shop_v1.2"})
        EXPECT_TRUE(shell::backupNameRefusal(name).isEmpty()) << name.toStdString();
    // Bakdata has to refuse by itself, whether or not the caller checked the name first. Joined to
    // the folder, this name would land one level up, as escape.mdb beside 备份.
    const auto outcome = shell::Bakdata(pf.connectionString(), folder(), QStringLiteral("../escape"));
    EXPECT_FALSE(outcome.ok);
    EXPECT_FALSE(QFileInfo::exists(pf.file(QStringLiteral("escape.mdb"))));
}

TEST_F(BackupTest, CopyHoldsEveryCommittedRowAndReplacesAnOlderCopyOfTheName) {
    pf.exec(QStringLiteral("insert into 仓库表(仓库) values ('一号')"));
    auto outcome = shell::Bakdata(pf.connectionString(), folder(), QStringLiteral("2025-03-05"));
    ASSERT_TRUE(outcome.ok) << outcome.why.toStdString();
    EXPECT_EQ(outcome.path, QDir(folder()).filePath(QStringLiteral("2025-03-05.mdb")));
    // The table may already hold rows, so the second copy is compared with this count, not with a
    // fixed number.
    const int first = rowsOf(outcome.path);

    pf.exec(QStringLiteral("insert into 仓库表(仓库) values ('二号')"));
    outcome = shell::Bakdata(pf.connectionString(), folder(), QStringLiteral("2025-03-05"));
    ASSERT_TRUE(outcome.ok);
    EXPECT_EQ(rowsOf(outcome.path), first + 1);
    EXPECT_FALSE(QFileInfo::exists(outcome.path + QStringLiteral(".part")));
}

TEST_F(BackupTest, TheOpenDatabaseAndAMissingFolderAreNeverTargets) {
    const QByteArray live = [&] {
        QFile f(pf.databasePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // The folder data and the name data join to data/data.mdb, the live file itself.
    auto outcome = shell::Bakdata(pf.connectionString(), pf.file(QStringLiteral("data")), QStringLiteral("data"));
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.why, QStringLiteral("这个是软件正在使用的数据库，不能用作备份名称。"));
    outcome = shell::Bakdata(pf.connectionString(), pf.file(QStringLiteral("无此文件夹")), QStringLiteral("x"));
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.why.startsWith(QStringLiteral("备份文件夹不存在")));
}

// The copy's check reads every page: damage the programs have not read yet
// is said as damage, and the program writes to the file no more. Whether
// the damage was met before or is found by the check, the backup writes
// nothing into the file either: the start's writes stay in the log beside
// it, as they were, for the restore's safety copy.
TEST(DamagedBackup, ADamagedPageIsSaidAsDamageAndNothingIsWrittenIntoTheFile) {
    for (const bool metBefore : {false, true}) {
        SCOPED_TRACE(metBefore ? "met before the backup" : "found by the backup's check");
        ProgramFolder pf{ProgramFolder::Database::File};
        const QString folder = pf.file(QStringLiteral("备份"));
        ASSERT_TRUE(QDir().mkpath(folder));
        // Closed before the file is altered behind SQLite's back: an open connection could go on
        // answering from pages it has cached.
        db::Connection::closeAll();
        zeroRootPage(pf.databasePath(), QStringLiteral("属性设置表"));
        pf.exec(QStringLiteral("insert into 仓库表(仓库) values ('一号')"));  // the start's writes go through
        if (metBefore) {
            // Reading the zeroed table makes the program meet the damage before the backup does;
            // in the other round the backup's own check is the first to find it.
            EXPECT_THROW(db::Query::scalar(pf.connectionString(), QStringLiteral("select * from 属性设置表")),
                         db::DbError);
        }
        // Taken after the insert, so the comparisons below show what the backup and the refused
        // write add, not the start's writes.
        const QByteArray before = writtenBytesOf(pf.databasePath());

        const auto outcome = shell::Bakdata(pf.connectionString(), folder, QStringLiteral("每日备份"));
        EXPECT_FALSE(outcome.ok);
        const QString shown = QDir::toNativeSeparators(QDir(folder).filePath(QStringLiteral("每日备份.mdb")));
        EXPECT_EQ(outcome.why, QStringLiteral("没有写成备份文件%1。\n").arg(shown) + db::damagedMessage(false));
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList());
        EXPECT_EQ(writtenBytesOf(pf.databasePath()), before);
        // The insert goes to a table that was not zeroed, yet must be refused as Damaged, since
        // finding the damage stops further writing to the file.
        try {
            pf.exec(QStringLiteral("insert into 仓库表(仓库) values ('二号')"));
            ADD_FAILURE() << "written after the damage was found";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.kind(), db::DbError::Kind::Damaged);
        }
        // Closing the last connection is the moment SQLite normally moves a write-ahead log into
        // the database file, so the bytes are compared once more after it.
        db::Connection::closeAll();
        EXPECT_EQ(writtenBytesOf(pf.databasePath()), before);
    }
}

TEST_F(BackupTest, AChangeThatNeedsABackupStopsWhenTheBackupFails) {
    shell::AppContext form;
    form.ConnStr = pf.connectionString();
    form.BackupPath = folder();
    EXPECT_TRUE(shell::backupBeforeChange(form));
    EXPECT_TRUE(QFileInfo::exists(QDir(folder()).filePath(QStringLiteral("自动备份.mdb"))));

    // A folder that is not there makes the backup fail; the caller learns it from false and the
    // user from the dialog.
    form.BackupPath = pf.file(QStringLiteral("拔掉的U盘"));
    EXPECT_FALSE(shell::backupBeforeChange(form));
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("自动备份失败，操作没有进行。")));
}

// On a server a backup is the server's own dump, under the names and in the
// folder the file's copies have, read back whole before it counts as made.
class ServerBackupTest : public ::testing::Test {
protected:
    QString folder() const { return server.file(QStringLiteral("备份")); }
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, so with a file database nothing below
        // is tried.
        if (!server.onServer()) GTEST_SKIP() << "for a database on a server";
        ASSERT_TRUE(QDir().mkpath(folder()));
    }
    // Looks for the PostgreSQL archive signature first, then requires 仓库表 in the dump's list of
    // contents, so a dump of a database without that table does not pass.
    static bool isDumpOfTheShop(const QString& file) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly) || f.read(5) != "PGDMP") return false;
        const QStringList contents = db::dumpContents(file);
        return std::any_of(contents.begin(), contents.end(),
                           [](const QString& e) { return db::isDumpedTable(e, QStringLiteral("仓库表")); });
    }
    ProgramFolder server;
    ScriptedDialogs dialogs;
};

TEST_F(ServerBackupTest, EveryBackupIsADumpOfTheServerDatabaseReadBackFirst) {
    auto outcome = shell::Bakdata(server.connectionString(), folder(), QStringLiteral("2025-03-05"));
    ASSERT_TRUE(outcome.ok) << outcome.why.toStdString();
    EXPECT_EQ(outcome.path, QDir(folder()).filePath(QStringLiteral("2025-03-05.mdb")));
    EXPECT_TRUE(isDumpOfTheShop(outcome.path));

    shell::AppContext form;
    form.ConnStr = server.connectionString();
    form.BackupPath = folder();
    const QString automatic = QDir(folder()).filePath(QStringLiteral("自动备份.mdb"));
    ASSERT_TRUE(shell::backupBeforeChange(form));
    EXPECT_TRUE(isDumpOfTheShop(automatic));
    const QByteArray made = [&] {
        QFile f(automatic);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    // A dump that cannot be made stops the change and leaves the older copy.
    form.ConnStr = db::withServerDatabase(server.connectionString(), QStringLiteral("no_such_shop"));
    // Only the database name was changed, to one the server does not have, so the dump fails while
    // a good older copy exists under the same name.
    EXPECT_FALSE(shell::backupBeforeChange(form));
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("自动备份失败，操作没有进行。")));
    QFile f(automatic);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), made);
    EXPECT_FALSE(QFileInfo::exists(automatic + QStringLiteral(".part")));
}

}  // namespace
