/*
 * Calls the settings form's backup handlers directly and checks what they say and what they leave
 * on disk. SetUp pins the clock, creates the backup folder and builds the form on form1. A test
 * queues typed names and answers in script, calls a handler, then compares the messages, the list
 * and the files. The form looks at form1 at the time of the call, so tests can switch BackupPath
 * or ConnStr after it was built.
 */
#include "platform/os/program_folder.h"
#include "shell/login_logic.h"
#include "shell/main_window.h"
#include "shell/settings_form.h"
#include "tests/fixtures/program_folder.h"
#include "tests/fixtures/scripted_dialogs.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include "tests/fixtures/main_window_on_context.h"

namespace {

const QString kBackupDone = QStringLiteral("备份操作完成。");

class SettingsBackupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The pruning test depends on this moment: the start of 2025-03-05 is then 31 days and one
        // second back, the start of 2025-03-06 only 30 days and one second.
        os::setFixedNow(QDateTime(QDate(2025, 4, 5), QTime(0, 0, 1)));
        ASSERT_TRUE(QDir().mkpath(folder()));
        form1.ConnStr = pf.connectionString();
        // Grants all 100 positions, so that a missing right is not what stops a handler.
        form1.CurUserRights = QString(100, u'1');
        form1.BackupPath = folder();
        form = std::make_unique<TSysSetForm>(form1);
    }
    void TearDown() override { os::setFixedNow({}); }

    QString folder() const { return pf.file(QStringLiteral("备份")); }
    QString inFolder(const QString& name) const { return QDir(folder()).filePath(name); }
    // The content is no database, which lets a test tell an untouched file from one replaced by a
    // real backup. A failed ASSERT_TRUE here returns from this helper only; the calling test runs
    // on.
    void place(const QString& name) const {
        QFile f(inFolder(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(3000, 'x'));
    }
    // Reads the widget and not the folder, so it shows the state of the last refresh. Sorting
    // keeps the comparisons independent of the order of the rows.
    QStringList listed() const {
        QStringList names;
        for (int i = 0; i < form->ListView1->topLevelItemCount(); ++i)
            names << form->ListView1->topLevelItem(i)->text(0);
        names.sort();
        return names;
    }
    // If no row has the name, the current item stays as it was, so the list must first be
    // refreshed for the right folder.
    void select(const QString& name) {
        for (int i = 0; i < form->ListView1->topLevelItemCount(); ++i)
            if (form->ListView1->topLevelItem(i)->text(0) == name)
                form->ListView1->setCurrentItem(form->ListView1->topLevelItem(i));
    }

    ProgramFolder pf{ProgramFolder::Database::File};
    ScriptedDialogs script;
    MainWindowOnContext form1;
    // Declared last and so destroyed first, while the form1 it was built on still exists.
    std::unique_ptr<TSysSetForm> form;
};

}  // namespace

TEST_F(SettingsBackupTest, AManualBackupTakesTheTypedNameAndIsListed) {
    script.inputs = {QStringLiteral("月底 (3)")};
    form->FlatButton4Click();
    EXPECT_EQ(script.texts(), QStringList{kBackupDone});
    ASSERT_TRUE(QFileInfo::exists(inFolder(QStringLiteral("月底 (3).mdb"))));
    EXPECT_EQ(listed(), QStringList{QStringLiteral("月底 (3).mdb")});
    const QTreeWidgetItem* row = form->ListView1->topLevelItem(0);
    // Integer division rounds down: a file of 3000 bytes would be listed as 2K.
    EXPECT_EQ(row->text(1), QString::number(QFileInfo(inFolder(QStringLiteral("月底 (3).mdb"))).size() / 1024) + 'K');
    EXPECT_FALSE(row->text(2).isEmpty());

    // Cancelled or blank: nothing happens.
    script.shown.clear();
    // Each click takes one entry: nullopt is the cancelled dialog, the two spaces are the blank
    // name.
    script.inputs = {std::nullopt, QStringLiteral("  ")};
    form->FlatButton4Click();
    form->FlatButton4Click();
    EXPECT_TRUE(script.shown.empty());
}

TEST_F(SettingsBackupTest, AManualBackupReplacesAnOlderCopyOfItsNameOnlyWhenTold) {
    // The proposed name is today's, the name the day's automatic copy has.
    place(QStringLiteral("2025-04-05.mdb"));
    const QString question = QStringLiteral("备份文件[2025-04-05.mdb]已存在，是否替换原来的备份？");
    // Opens the file anew on each call, so it sees the bytes after the latest click. If the file
    // can't be opened it gives an empty array, which fails both checks that use it.
    const auto held = [&] {
        QFile f(inFolder(QStringLiteral("2025-04-05.mdb")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    script.inputs = {QStringLiteral("2025-04-05")};
    script.answers = {ui::Answer::No};
    form->FlatButton4Click();
    EXPECT_EQ(script.texts(), QStringList{question});
    EXPECT_EQ(script.shown.front().buttons, ui::Buttons::YesNo);
    EXPECT_EQ(held(), QByteArray(3000, 'x'));

    script.shown.clear();
    // The outer spaces are dropped from the name, since the question again says 2025-04-05.mdb.
    script.inputs = {QStringLiteral(" 2025-04-05 ")};
    script.answers = {ui::Answer::Yes};
    form->FlatButton4Click();
    EXPECT_EQ(script.texts(), (QStringList{question, kBackupDone}));
    // An SQLite database file begins with this text, so the 3000 x's have given way to a database.
    EXPECT_TRUE(held().startsWith("SQLite format 3"));

    // A free name is not asked about, nor the open database, which is refused.
    script.shown.clear();
    script.inputs = {QStringLiteral("2025-04-05b")};
    form->FlatButton4Click();
    EXPECT_EQ(script.texts(), QStringList{kBackupDone});
    form1.BackupPath = pf.file(QStringLiteral("data/"));
    script.shown.clear();
    // With the folder set to data/, this name leads to the live data.mdb. That file exists, yet
    // the refusal is the only message: it comes instead of the question about replacing.
    script.inputs = {QStringLiteral("data")};
    form->FlatButton4Click();
    EXPECT_EQ(script.texts(),
              QStringList{QStringLiteral("备份没有完成。\n这个是软件正在使用的数据库，不能用作备份名称。")});
}

TEST_F(SettingsBackupTest, ANameThatWouldLeaveTheFolderIsRefused) {
    script.inputs = {QStringLiteral("../../逃出")};
    form->FlatButton4Click();
    // Exactly one message that is not the success text is required; its wording is left open.
    ASSERT_EQ(script.shown.size(), 1u);
    EXPECT_NE(script.lastText(), kBackupDone);
    EXPECT_FALSE(QFileInfo::exists(pf.file(QStringLiteral("逃出.mdb"))));
    EXPECT_TRUE(QDir(pf.path()).entryList({QStringLiteral("*.mdb")}, QDir::Files).isEmpty());
    EXPECT_TRUE(listed().isEmpty());
}

TEST_F(SettingsBackupTest, TheDeliveredDatabaseAndTheOpenOneAreNeverDeleted) {
    // The default folder lists the live database.
    form1.BackupPath = pf.file(QStringLiteral("data/"));
    form->RefreshBackupList();
    select(QStringLiteral("data.mdb"));
    form->FlatButton1Click();
    EXPECT_EQ(script.texts(), QStringList{QStringLiteral("这个是软件本身在使用的默认数据库，不能删除。")});
    EXPECT_TRUE(QFileInfo::exists(pf.databasePath()));

    // An account set in the backup folder, open as the working database.
    form1.BackupPath = folder();
    ASSERT_TRUE(QFile::copy(pf.databasePath(), inFolder(QStringLiteral("2025-01-01.mdb"))));
    // The refusal follows the connection string and not the file's place or name, so this copy
    // becomes protected once ConnStr points to it.
    form1.ConnStr = shell::connectionStringFor(inFolder(QStringLiteral("2025-01-01.mdb")));
    form->RefreshBackupList();
    select(QStringLiteral("2025-01-01.mdb"));
    script.shown.clear();
    form->FlatButton1Click();
    EXPECT_EQ(script.texts(), QStringList{QStringLiteral("这个是软件正在使用的数据库，不能删除。")});
    // Nor does pruning take it, although its name is an old date.
    script.shown.clear();
    form->FlatButton8Click();
    EXPECT_TRUE(QFileInfo::exists(inFolder(QStringLiteral("2025-01-01.mdb"))));
}

TEST_F(SettingsBackupTest, DeletingAskedForAndDoneOnYesOnly) {
    place(QStringLiteral("旧的.mdb"));
    form->RefreshBackupList();
    select(QStringLiteral("旧的.mdb"));
    script.answers = {ui::Answer::No};
    form->FlatButton1Click();
    EXPECT_EQ(script.texts(),
              QStringList{QStringLiteral("确认要删除[旧的.mdb]数据库吗？如该数据库在使用中则不能删除。")});
    EXPECT_TRUE(QFileInfo::exists(inFolder(QStringLiteral("旧的.mdb"))));
    script.answers = {ui::Answer::Yes};
    // The row is not selected again: it is still the current one after the No.
    form->FlatButton1Click();
    EXPECT_FALSE(QFileInfo::exists(inFolder(QStringLiteral("旧的.mdb"))));
    EXPECT_TRUE(listed().isEmpty());
}

TEST_F(SettingsBackupTest, PruningRemovesOnlyDailyCopiesOlderThan31Days) {
    // Two of the six go: 2025-03-05, just past the limit, and 2025-02-01, whose upper-case
    // extension still counts. A name with anything besides the date is kept, even 2025-03-01备份,
    // and the .txt file is not listed at all, hence five rows below.
    for (const char* name : {"2025-03-05.mdb", "2025-02-01.MDB", "2025-03-06.mdb", "自动备份.mdb",
                             "2025-03-01备份.mdb", "2025-01-01.txt"})
        place(QString::fromUtf8(name));
    form->RefreshBackupList();
    script.answers = {ui::Answer::No};
    form->FlatButton8Click();
    EXPECT_EQ(listed().size(), 5);

    script.shown.clear();
    // The one queued answer was used up by the first click; without one, this click goes through
    // with the deletion.
    form->FlatButton8Click();
    EXPECT_EQ(script.texts().last(), QStringLiteral("删除操作完毕！"));
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("2025-03-01备份.mdb"), QStringLiteral("2025-03-06.mdb"),
                                     QStringLiteral("自动备份.mdb")}));
    EXPECT_TRUE(QFileInfo::exists(inFolder(QStringLiteral("2025-01-01.txt"))));
}

TEST_F(SettingsBackupTest, TheFolderButtonFillsTheBoxAndAnEmptyFolderListsNothing) {
    script.files = {pf.file(QStringLiteral("别处"))};
    form->RzButtonEdit1ButtonClick();
    EXPECT_EQ(form->RzButtonEdit1->text(), pf.file(QStringLiteral("别处")));
    EXPECT_EQ(script.fileDialogs.first().section('|', 0, 0), QStringLiteral("请指定文件夹"));

    place(QStringLiteral("a.mdb"));
    form->RefreshBackupList();
    form1.BackupPath = QStringLiteral("  ");
    // The first refresh lists a.mdb although the box already names another folder, so the list
    // follows form1.BackupPath and not the box. The blank path then leaves the rows of that
    // refresh in place.
    form->RefreshBackupList();
    EXPECT_EQ(listed(), QStringList{QStringLiteral("a.mdb")});
}
